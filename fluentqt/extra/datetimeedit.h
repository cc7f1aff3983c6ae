/*
 * Declares a QDateTimeEdit subclass whose error and symbol state live in a SpinBoxBase held by
 * unique_ptr. The out-of-line destructor lets the helper stay an incomplete type in this header.
 */
#pragma once

#include <QDateTimeEdit>

#include <memory>

namespace FluentQt {

class SpinBoxBase;

// A date and time editor with step buttons at its right end.
class DateTimeEdit : public QDateTimeEdit
{
    Q_OBJECT
    Q_PROPERTY(bool isError READ isError WRITE setError NOTIFY errorChanged)
    Q_PROPERTY(bool symbolVisible READ isSymbolVisible WRITE setSymbolVisible)

public:
    explicit DateTimeEdit(QWidget *parent = nullptr);
    ~DateTimeEdit() override;

    bool isError() const;
    bool isSymbolVisible() const;
    // Hands out the helper without giving up ownership; it lives as long as the editor.
    SpinBoxBase *spinBoxBase() const { return m_base.get(); }

signals:
    // Emitted only when setError actually changes the state.
    void errorChanged(bool error);

public slots:
    void setError(bool error);
    void setSymbolVisible(bool visible);

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    std::unique_ptr<SpinBoxBase> m_base;
};

} // namespace FluentQt

/*
 * Declares a decimal spin box that keeps its error and symbol state in a SpinBoxBase owned through
 * unique_ptr. The destructor is declared here and defined where the helper type is complete.
 */
#pragma once

#include <QDoubleSpinBox>

#include <memory>

namespace FluentQt {

class SpinBoxBase;

// A decimal spin box with step buttons at its right end.
class DoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
    Q_PROPERTY(bool isError READ isError WRITE setError NOTIFY errorChanged)
    Q_PROPERTY(bool symbolVisible READ isSymbolVisible WRITE setSymbolVisible)

public:
    explicit DoubleSpinBox(QWidget *parent = nullptr);
    ~DoubleSpinBox() override;

    bool isError() const;
    bool isSymbolVisible() const;
    // Gives access to the helper; ownership stays with the spin box.
    SpinBoxBase *spinBoxBase() const { return m_base.get(); }

signals:
    // Emitted only when setError reports a change.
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

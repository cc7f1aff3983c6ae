#pragma once

#include <QAbstractScrollArea>
#include <QPointer>
#include <QWidget>


namespace FluentQt {

// Draws the accent line along the bottom of a multi-line editor's viewport while it has focus.
class EditLayer : public QWidget
{
    Q_OBJECT

public:
    explicit EditLayer(QAbstractScrollArea *edit);

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QAbstractScrollArea> m_edit;
};

} // namespace FluentQt

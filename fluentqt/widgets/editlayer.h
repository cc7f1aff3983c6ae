#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QPointer>
#include <QWidget>


namespace FluentQt {

// Fills a strip `thickness` high along the bottom of `widget` (within its contents margins), rounded at
// its lower corners: the focus line of the edits.
void paintFocusLine(QWidget *widget, qreal thickness, const QColor &color);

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

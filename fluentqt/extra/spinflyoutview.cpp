/*
 * Builds the flyout panel of a compact spin box. An up and a down step button, each 36x36, are
 * stacked in a vertical layout with 6-pixel margins and no spacing. The panel is painted as a
 * rounded rectangle whose fill and border follow the theme. The owner reaches the two buttons
 * through upButton and downButton to connect them.
 */
#include "fluentqt/extra/spinflyoutview.h"

#include "fluentqt/extra/spinflyoutbutton.h"
#include "fluentqt/widgets/painttheme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace FluentQt {

SpinFlyoutView::SpinFlyoutView(QWidget *parent)
    : FlyoutViewBase(parent)
{
    m_upButton = new SpinFlyoutButton(SpinIconType::Up, this);
    m_downButton = new SpinFlyoutButton(SpinIconType::Down, this);
    m_vBoxLayout = new QVBoxLayout(this);
    for (SpinFlyoutButton *button : {m_upButton, m_downButton}) {
        button->setFixedSize(36, 36);
        button->setIconSize(QSize(13, 13));
    }
    m_vBoxLayout->setContentsMargins(6, 6, 6, 6);
    m_vBoxLayout->setSpacing(0);
    m_vBoxLayout->addWidget(m_upButton);
    m_vBoxLayout->addWidget(m_downButton);
}

void SpinFlyoutView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    // The theme is read on each paint, so a theme switch shows on the next repaint.
    const bool dark = isDarkThemeNow();
    painter.setBrush(dark ? QColor(46, 46, 46) : QColor(249, 249, 249));
    painter.setPen(dark ? QColor(0, 0, 0, 51) : QColor(0, 0, 0, 15));
    // The rectangle is inset by one pixel so the border stroke stays inside the widget and is not
    // clipped at its edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

} // namespace FluentQt

#include "moc_spinflyoutview.cpp"

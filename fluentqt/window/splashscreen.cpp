/*
 * Paints a window-background cover with an icon widget kept centred at a fixed size. A title bar
 * handed to it is reparented, stretched to full width on each resize and kept hidden. finish
 * closes the cover.
 */
#include "fluentqt/window/splashscreen.h"

#include "fluentqt/widgets/iconwidget.h"
#include "fluentqt/window/windowbackdrop.h"

#include <QPainter>

namespace FluentQt {

SplashScreen::SplashScreen(const QIcon &icon, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_iconWidget(new IconWidget(this))
{
    m_iconWidget->setIcon(icon);
    // Applies the default 96 by 96 size and centres the icon.
    setIconSize(m_iconSize);
}

void SplashScreen::setIcon(const QIcon &icon)
{
    m_icon = icon;
    m_iconWidget->setIcon(icon);
    update();
}

void SplashScreen::setIconSize(const QSize &size)
{
    m_iconSize = size;
    m_iconWidget->setFixedSize(size);
    m_iconWidget->setIconSize(size);
    centreIcon();
}

void SplashScreen::centreIcon()
{
    // Example: a 400 by 300 cover with a 96-pixel icon puts it at (152, 102).
    m_iconWidget->move(width() / 2 - m_iconSize.width() / 2, height() / 2 - m_iconSize.height() / 2);
}

void SplashScreen::setTitleBar(QWidget *titleBar)
{
    // The previous title bar is deleted later, unless the same one is set again.
    if (m_titleBar && m_titleBar != titleBar)
        m_titleBar->deleteLater();
    m_titleBar = titleBar;
    if (!titleBar)
        return;
    titleBar->setParent(this);
    titleBar->raise();
    titleBar->resize(width(), titleBar->height());
    titleBar->hide();
}

void SplashScreen::finish()
{
    close();
}

void SplashScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fluentWindowBackground(false));
    painter.drawRect(rect());
}

void SplashScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    centreIcon();
    if (m_titleBar)
        m_titleBar->resize(width(), m_titleBar->height());
}

} // namespace FluentQt

#include "moc_splashscreen.cpp"

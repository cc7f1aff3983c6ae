/*
 * Implements the icon widget. Its setters ignore changes that change nothing, a new icon size
 * triggers a relayout because the size hint follows it, and painting centres the icon, clipped to
 * the widget.
 */
#include "fluentqt/widgets/iconwidget.h"

#include "fluentqt/foundation/stylesheet.h"

#include <QPainter>

namespace FluentQt {

IconWidget::IconWidget(QWidget *parent)
    : QWidget(parent)
{
    // Lets a style sheet background be drawn for this plain QWidget, even though paintEvent draws
    // only the icon.
    setAttribute(Qt::WA_StyledBackground);
    setStyleName(this, QStringLiteral("IconWidget"));
}

QSize IconWidget::sizeHint() const
{
    // Never smaller than 20 x 20; for example, a 32 x 16 icon gives a 32 x 20 hint.
    return m_iconSize.expandedTo(QSize(20, 20));
}

void IconWidget::setIcon(const QIcon &icon)
{
    if (icon.cacheKey() == m_icon.cacheKey())
        return;
    m_icon = icon;
    update();
    emit iconChanged(m_icon);
}

void IconWidget::setIcon(FluentIcon icon)
{
    setIcon(fluentIcon(icon, Theme::Auto));
}

void IconWidget::setIconSize(const QSize &size)
{
    // Zero or negative sides become 1.
    const QSize bounded(qMax(size.width(), 1), qMax(size.height(), 1));
    if (bounded == m_iconSize)
        return;
    m_iconSize = bounded;
    // sizeHint depends on the icon size, so the layout is told to ask again.
    updateGeometry();
    update();
}

void IconWidget::paintEvent(QPaintEvent *)
{
    if (m_icon.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const int w = m_iconSize.width() <= 0 ? width() : qMin(m_iconSize.width(), width());
    const int h = m_iconSize.height() <= 0 ? height() : qMin(m_iconSize.height(), height());
    // Centres the icon; for example, a 20 x 20 icon in a 30 x 24 widget is painted at (5, 2).
    const QRect target((width() - w) / 2, (height() - h) / 2, w, h);
    m_icon.paint(&painter, target, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}

} // namespace FluentQt

#include "moc_iconwidget.cpp"

/*
 * Draws the icon badge: a filled disc in the inherited background colour, with the icon centred
 * over it. Setting an icon the badge already holds does nothing, and the icon size is kept at
 * least 1 x 1.
 */
#include "fluentqt/widgets/iconinfobadge.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/painttheme.h"

#include <QPainter>

#include <algorithm>

namespace FluentQt {

IconInfoBadge::IconInfoBadge(QWidget *parent)
    : InfoBadge(parent)
{
    // Clears any inherited text so that only the icon shows.
    setText(QString());
    setStyleName(this, QStringLiteral("IconInfoBadge"));
    // A fixed square keeps the ellipse drawn over rect() a circle.
    setFixedSize(16, 16);
    resize(16, 16);
}

QSize IconInfoBadge::sizeHint() const
{
    return QSize(16, 16);
}

void IconInfoBadge::setIcon(const QIcon &icon)
{
    // Equal cache keys mean the same icon data, so the repaint and the signal are skipped.
    if (icon.cacheKey() == m_icon.cacheKey())
        return;
    m_icon = icon;
    update();
    emit iconChanged(m_icon);
}

void IconInfoBadge::setIcon(FluentIcon icon)
{
    // Dark icons on the bright dark-theme colours, white ones on the deep light-theme colours.
    setIcon(fluentIcon(icon, isDarkThemeNow() ? Theme::Light : Theme::Dark));
}

void IconInfoBadge::setIconSize(const QSize &size)
{
    // Zero or negative sides become 1.
    const QSize bounded(std::max(1, size.width()), std::max(1, size.height()));
    if (bounded == m_iconSize)
        return;
    m_iconSize = bounded;
    update();
}

void IconInfoBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    painter.drawEllipse(rect());
    if (m_icon.isNull())
        return;
    // Never larger than the badge itself; the default 8 x 8 icon lands at (4, 4) inside the 16 x
    // 16 disc.
    const int w = std::min(m_iconSize.width(), width());
    const int h = std::min(m_iconSize.height(), height());
    m_icon.paint(&painter, QRect((width() - w) / 2, (height() - h) / 2, w, h), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}

} // namespace FluentQt

#include "moc_iconinfobadge.cpp"

/*
 * Paints a pill-shaped badge whose fill comes from custom light and dark colours if a light one is
 * set, or otherwise from a per-level, per-theme palette. Changing the level writes a "level"
 * dynamic property and reapplies the style name, so stylesheet rules can key on it, and then emits
 * levelChanged. The size hints keep the width at least equal to the height, which makes short text
 * render as a circle. Painting centres the text, eliding it when it is wider than the badge.
 */
#include "fluentqt/widgets/infobadge.h"

// The moc code below registers the slot's argument type, which needs the complete class.
#include "fluentqt/widgets/infobadgemanager.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/widgets/painttheme.h"

#include <QPainter>

#include <algorithm>

namespace FluentQt {

namespace {

// Every named level except Attention has fixed light and dark colours; Attention, and any value
// the switch does not list, falls through to the current accent colour.
QColor levelColor(InfoLevel level)
{
    const bool dark = isDarkThemeNow();
    switch (level) {
    case InfoLevel::Info:
        return dark ? QColor(157, 157, 157) : QColor(138, 138, 138);
    case InfoLevel::Success:
        return dark ? QColor(108, 203, 95) : QColor(15, 123, 15);
    case InfoLevel::Warning:
        return dark ? QColor(255, 244, 206) : QColor(157, 93, 0);
    case InfoLevel::Error:
        return dark ? QColor(255, 153, 164) : QColor(196, 43, 28);
    case InfoLevel::Attention:
        break;
    }
    return currentAccentColor();
}

} // namespace

InfoBadge::InfoBadge(QWidget *parent)
    : QLabel(parent)
{
    // Registering here, in every constructor, makes the InfoLevel type known to the meta-type
    // system before any signal carrying it is emitted.
    registerInfoLevelMetaType();
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TranslucentBackground);
    // Mouse events pass through to the widget underneath, so a badge on top of a button does not
    // block its clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    // Runs with the default Attention level, so a badge built without a level is styled as
    // Attention.
    applyLevelStyle();
}

InfoBadge::InfoBadge(const QString &text, InfoLevel level, QWidget *parent)
    : InfoBadge(parent)
{
    setText(text);
    // setLevel returns early when the level equals the current one, so constructing with Attention
    // neither restyles nor emits levelChanged.
    setLevel(level);
}

QColor InfoBadge::backgroundColor() const
{
    // Custom colours apply only once a light colour is valid; a dark colour set on its own is
    // ignored and the level colour is used.
    if (m_lightBackgroundColor.isValid()) {
        if (isDarkThemeNow() && m_darkBackgroundColor.isValid())
            return m_darkBackgroundColor;
        return m_lightBackgroundColor;
    }
    return levelColor(m_level);
}

QSize InfoBadge::sizeHint() const
{
    QSize size = QLabel::sizeHint();
    // For example, a hint of 8x16 for a single digit becomes 16x16, a circle once the corners are
    // rounded by half the height.
    size.setWidth(std::max(size.width(), size.height()));
    return size;
}

QSize InfoBadge::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    size.setWidth(std::max(size.width(), size.height()));
    return size;
}

void InfoBadge::setLevel(InfoLevel level)
{
    if (level == m_level)
        return;
    m_level = level;
    applyLevelStyle();
    emit levelChanged(level);
}

void InfoBadge::setLightBackgroundColor(const QColor &color)
{
    m_lightBackgroundColor = color;
    // Until a dark colour is set, the dark theme reuses the light one.
    if (!m_darkBackgroundColor.isValid())
        m_darkBackgroundColor = color;
    update();
}

void InfoBadge::setDarkBackgroundColor(const QColor &color)
{
    // An invalid colour resets the dark colour to the light one instead of clearing it.
    m_darkBackgroundColor = color.isValid() ? color : m_lightBackgroundColor;
    update();
}

void InfoBadge::setManager(InfoBadgeManager *manager)
{
    // Only stores the pointer; the badge does nothing else with it here.
    m_manager = manager;
}

void InfoBadge::applyLevelStyle()
{
    setProperty("level", infoLevelName(m_level));
    // Also on dot and icon badges: a later level change leaves them styled as "InfoBadge".
    setStyleName(this, QStringLiteral("InfoBadge"));
}

void InfoBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    // Half the height rounds the short sides fully, for example a radius of 8 for a 16 px badge.
    const qreal radius = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // A badge laid out narrower than its text shows the text's start and an ellipsis rather than
    // a middle cut off at both ends.
    if (fontMetrics().horizontalAdvance(text()) <= width()) {
        painter.drawText(rect(), Qt::AlignCenter, text());
        return;
    }
    // For example, a radius of 8 gives a padding of 4 px per side, so the elided text gets width()
    // - 8.
    const int padding = qRound(radius / 2);
    const QRect textRect = rect().adjusted(padding, 0, -padding, 0);
    painter.drawText(textRect, Qt::AlignCenter, fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}

} // namespace FluentQt

#include "moc_infobadge.cpp"

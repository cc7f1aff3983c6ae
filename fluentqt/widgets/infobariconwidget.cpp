/*
 * Paints an info bar's 15 x 15 icon inside a fixed 36 x 36 widget. A custom QIcon, when set, wins
 * over the type; otherwise the type and the light or dark theme pick an SVG from the resources.
 * Only the Info SVG is read as text and recoloured before rendering.
 */
#include "fluentqt/widgets/infobariconwidget.h"

#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/widgets/painttheme.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace FluentQt {

InfoBarIconWidget::InfoBarIconWidget(InfoBarIcon icon, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
{
    setFixedSize(36, 36);
}

void InfoBarIconWidget::setIcon(InfoBarIcon icon)
{
    // Setting the same type returns early, so it does not clear a custom icon.
    if (icon == m_icon)
        return;
    m_icon = icon;
    m_customIcon = QIcon();
    update();
}

void InfoBarIconWidget::setIcon(InfoBarSeverity severity)
{
    // Values 1 to 3 map to the same-numbered icon, e.g. Error (3) gives InfoBarIcon::Error; Info
    // and any other value give Info.
    const int value = int(severity);
    setIcon(value >= 1 && value <= 3 ? InfoBarIcon(value) : InfoBarIcon::Info);
}

void InfoBarIconWidget::setIcon(const QIcon &icon)
{
    m_customIcon = icon;
    update();
}

void InfoBarIconWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRect target(10, 10, 15, 15);
    const QString theme = isDarkThemeNow() ? QStringLiteral("dark") : QStringLiteral("light");
    if (m_customIcon.isNull() && m_icon == InfoBarIcon::Info) {
        QFile file(QStringLiteral(":/fluentqt/images/info_bar/Info_%1.svg").arg(theme));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // Only the light file carries this disc colour, so only it follows the accent.
            QByteArray svg = file.readAll();
            const QByteArray accent = currentAccentColor().name().toLatin1();
            // Both spellings are replaced because the byte replace is case sensitive.
            svg.replace("#00b7c3", accent);
            svg.replace("#00B7C3", accent);
            QSvgRenderer renderer(svg);
            renderer.render(&painter, QRectF(target));
            return;
        }
    }
    // Also reached when the Info file cannot be opened; the same file is then loaded without
    // recolouring.
    const QIcon icon = m_customIcon.isNull()
                           ? QIcon(QStringLiteral(":/fluentqt/images/info_bar/%1_%2.svg").arg(infoBarIconName(m_icon), theme))
                           : m_customIcon;
    icon.paint(&painter, target, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}

} // namespace FluentQt

#include "moc_infobariconwidget.cpp"

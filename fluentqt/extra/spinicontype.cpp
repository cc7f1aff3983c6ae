/*
 * Loads a spin arrow as a pixmap from an SVG resource. The path is chosen by the arrow direction
 * and the effective theme: white art on a dark theme, black on a light one.
 */
#include "fluentqt/extra/spinicontype.h"

#include "fluentqt/widgets/painttheme.h"

#include <QIcon>
#include <QPixmap>

namespace FluentQt {

QPixmap spinIconPixmap(SpinIconType type, int side)
{
    const QString path = QStringLiteral(":/fluentqt/images/spin_box/%1_%2.svg")
                             .arg(type == SpinIconType::Up ? QStringLiteral("Up") : QStringLiteral("Down"),
                                  isDarkThemeNow() ? QStringLiteral("white") : QStringLiteral("black"));
    const QPixmap pixmap = QIcon(path).pixmap(QSize(side, side));
    // A missing or unloadable resource yields a transparent square of the requested size, so
    // callers can still draw into their fixed rectangles.
    if (pixmap.isNull()) {
        QPixmap blank(side, side);
        blank.fill(Qt::transparent);
        return blank;
    }
    // The pixmap is scaled again so the result stays within side x side even if the icon engine
    // returned another size.
    return pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace FluentQt

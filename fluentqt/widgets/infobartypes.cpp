/*
 * Gives the name part of an icon type's resource file name; any unlisted value falls to Info.
 */
#include "fluentqt/widgets/infobartypes.h"

namespace FluentQt {

QString infoBarIconName(InfoBarIcon icon)
{
    switch (icon) {
    case InfoBarIcon::Success:
        return QStringLiteral("Success");
    case InfoBarIcon::Warning:
        return QStringLiteral("Warning");
    case InfoBarIcon::Error:
        return QStringLiteral("Error");
    default:
        return QStringLiteral("Info");
    }
}

} // namespace FluentQt

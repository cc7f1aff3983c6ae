/*
 * Names each InfoLevel for the badge's property and registers the enum under its qualified name.
 */
#include "fluentqt/widgets/infolevel.h"

namespace FluentQt {

QString infoLevelName(InfoLevel level)
{
    switch (level) {
    case InfoLevel::Success:
        return QStringLiteral("Success");
    case InfoLevel::Attention:
        return QStringLiteral("Attention");
    case InfoLevel::Warning:
        return QStringLiteral("Warning");
    case InfoLevel::Error:
        return QStringLiteral("Error");
    case InfoLevel::Info:
        break;
    }
    return QStringLiteral("Info");
}

void registerInfoLevelMetaType()
{
    // The function-local static runs the registration on the first call only.
    static const int id = qRegisterMetaType<FluentQt::InfoLevel>("FluentQt::InfoLevel");
    Q_UNUSED(id);
}

} // namespace FluentQt

#include "fluentqt/foundation/fontfamilies.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace FluentQt {

namespace {

// Reading the font database is slow with many fonts; it is read once per process.
const QStringList &installedFamilies()
{
    static const QStringList families = QFontDatabase::families();
    return families;
}

bool isInstalled(const QString &family)
{
    return installedFamilies().contains(family, Qt::CaseInsensitive);
}

} // namespace

QStringList defaultFontFamilies()
{
    return {QStringLiteral("Segoe UI"), QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Microsoft YaHei")};
}

QStringList resolveFontFamilies(const QStringList &requested)
{
    QStringList result;
    for (const QString &name : requested) {
        const QString family = name.trimmed();
        if (family.isEmpty() || result.contains(family))
            continue;
        if (isInstalled(family))
            result.append(family);
    }
    if (result.isEmpty()) {
        for (const QString &family : defaultFontFamilies()) {
            if (isInstalled(family)) {
                result.append(family);
                break;
            }
        }
    }
    if (result.isEmpty() && qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        const QString family = QGuiApplication::font().family().trimmed();
        if (!family.isEmpty())
            result.append(family);
    }
    if (result.isEmpty())
        result.append(QStringLiteral("sans-serif"));
    return result;
}

} // namespace FluentQt

#include "fluentqt/foundation/fontfamilies.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace FluentQt {

namespace {

// Reading the font database is slow with many fonts; it is read once per process, but only once
// a GUI application exists (before that the database cannot be read and must not be cached empty).
QStringList installedFamilies()
{
    static QStringList families;
    static bool read = false;
    if (!read && qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        families = QFontDatabase::families();
        read = true;
    }
    return families;
}

bool isInstalled(const QString &family)
{
    return installedFamilies().contains(family, Qt::CaseInsensitive);
}

// Where the Windows families are missing (Linux), Simplified Chinese text would otherwise fall
// back to whichever CJK face the font configuration picks first, often with Japanese glyph forms.
const QStringList kSimplifiedChineseFamilies{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                                             QStringLiteral("WenQuanYi Micro Hei")};

QString firstInstalled(const QStringList &families)
{
    for (const QString &family : families) {
        if (isInstalled(family))
            return family;
    }
    return QString();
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
        const QString family = firstInstalled(defaultFontFamilies());
        if (!family.isEmpty())
            result.append(family);
    }
    if (result.isEmpty()) {
        const QString family = firstInstalled(kSimplifiedChineseFamilies);
        if (!family.isEmpty())
            result.append(family);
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

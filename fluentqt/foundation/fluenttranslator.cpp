/*
 * Picks the library's translation file for a locale and loads it. candidateFiles lists resource
 * paths from the most specific to the most general, and the constructor tries them for the default
 * locale until one loads.
 */
#include "fluentqt/foundation/fluenttranslator.h"

namespace FluentQt {

QStringList FluentTranslator::candidateFiles(const QLocale &locale)
{
    const QString pattern = QStringLiteral(":/fluentqt/i18n/fluentqt.%1.qm");
    QStringList candidates;
    auto add = [&candidates](const QString &file) {
        if (!candidates.contains(file))
            candidates.append(file);
    };
    const QString name = locale.name();
    const bool chinese = locale.language() == QLocale::Chinese;
    add(pattern.arg(name));
    // Traditional Chinese locales try zh_HK before the bare language. For example, zh_TW tries
    // fluentqt.zh_TW.qm, then zh_HK, then zh, then zh_CN.
    if (chinese
        && (locale.script() == QLocale::TraditionalHanScript || locale.territory() == QLocale::HongKong
            || locale.territory() == QLocale::Macao || locale.territory() == QLocale::Taiwan))
        add(pattern.arg(QStringLiteral("zh_HK")));
    add(pattern.arg(name.section(QLatin1Char('_'), 0, 0)));
    if (chinese)
        add(pattern.arg(QStringLiteral("zh_CN")));
    return candidates;
}

FluentTranslator::FluentTranslator(QObject *parent)
    : QTranslator(parent)
{
    for (const QString &candidate : candidateFiles(QLocale())) {
        // Stops at the first file that loads. If none loads, the translator stays empty.
        if (!candidate.isEmpty() && load(candidate))
            break;
    }
}

} // namespace FluentQt

#include "moc_fluenttranslator.cpp"

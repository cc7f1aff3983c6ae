#pragma once

#include <QLocale>
#include <QStringList>
#include <QTranslator>

namespace FluentQt {

// Loads the library's own translation for the default locale, if the bundle has one.
class FluentTranslator : public QTranslator
{
    Q_OBJECT

public:
    explicit FluentTranslator(QObject *parent = nullptr);

    // The resource files tried for a locale, in order.
    static QStringList candidateFiles(const QLocale &locale);
};

} // namespace FluentQt

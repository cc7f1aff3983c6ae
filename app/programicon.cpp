/*
 * Returns the application icon when it is the one last built here; otherwise builds a new one from
 * both resources.
 */
#include "app/programicon.h"

#include <QGuiApplication>

QIcon programIcon()
{
    static qint64 builtKey = 0;
    const QIcon current = QGuiApplication::windowIcon();
    if (builtKey != 0 && current.cacheKey() == builtKey)
        return current;
    QIcon icon(QStringLiteral(":/logo.ico"));
    icon.addFile(QStringLiteral(":/logo.png"));
    builtKey = icon.cacheKey();
    return icon;
}

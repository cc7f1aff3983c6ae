/*
 * Builds the https address of the latest-release JSON on the host fixed at build time.
 */
#include "update/updatefeed.h"

QUrl updateFeedUrl()
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral(VELMORIX_UPDATE_HOST));
    url.setPath(QStringLiteral("/VelmorixStudio/ota/latest.json"));
    return url;
}

#pragma once

#include "app/softwareupdatepage.h"

#include <QNetworkReply>
#include <QNetworkRequest>

// The feed address is fixed when the program is built and no control changes it; tests that
// check a page the window built point it at their own server here.
class SoftwareUpdatePageTestAccess
{
public:
    static void setFeedUrl(SoftwareUpdatePage &page, const QUrl &url) { page.manifestUrl = url; }
    // The transfer time-out of the feed request under way; 0 when none is.
    static int feedTransferTimeoutMs(const SoftwareUpdatePage &page)
    {
        return page.pendingReply ? page.pendingReply->request().transferTimeout() : 0;
    }
};

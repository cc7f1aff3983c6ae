#pragma once

#include "app/softwareupdatepage.h"

// The feed address is fixed when the program is built and no control changes it; tests that
// check a page the window built point it at their own server here.
class SoftwareUpdatePageTestAccess
{
public:
    static void setFeedUrl(SoftwareUpdatePage &page, const QUrl &url) { page.manifestUrl = url; }
};

#pragma once

#include <QUrl>

// The address of the stable update feed on the host configured at build time.
QUrl updateFeedUrl();

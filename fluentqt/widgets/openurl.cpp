/*
 * Short-circuits on an invalid URL, returning false without calling QDesktopServices.
 */
#include "fluentqt/widgets/openurl.h"

#include <QDesktopServices>

namespace FluentQt {

bool openUrlWhenValid(const QUrl &url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace FluentQt

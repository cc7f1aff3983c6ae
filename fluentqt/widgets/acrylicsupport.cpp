#include "fluentqt/widgets/acrylicsupport.h"

namespace FluentQt {

bool isAcrylicSupported()
{
    // Always true, whatever the platform.
    return true;
}

} // namespace FluentQt

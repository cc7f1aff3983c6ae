/*
 * Renders the profile's addressing for display: the long address in hex when addressMode is 1,
 * otherwise the polling address clamped to 0–63.
 */
#include "hart/hartdeviceprofile.h"

#include "hart/hartbytes.h"

QString HartDeviceProfile::addressText() const
{
    if (addressMode == 1) {
        if (longAddress.isEmpty())
            return QStringLiteral("长地址未发现");
        return QStringLiteral("长地址 %1").arg(hexBytes(longAddress));
    }
    return QStringLiteral("轮询地址 %1").arg(qBound(0, pollingAddress, 63));
}

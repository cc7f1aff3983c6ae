#pragma once

#include "hart/dd/dddeviceidentity.h"
#include "hart/hartonlinedeviceidentity.h"

#include <QList>

// Whether a DD describes the instrument that command 0 identified. Only a match (state 1) lets
// DD commands be sent; the DD revision is not compared, command 0 does not report it.
DdIdentityCheck checkDdIdentity(const HartOnlineDeviceIdentity &online, const DdDeviceIdentity &dd);

// The matching candidate with the greatest (ddRevision, headerByte23, headerByte24), the first on
// ties; a default identity (known false) when none matches.
DdDeviceIdentity bestMatchingDdIdentity(const HartOnlineDeviceIdentity &online,
                                        const QList<DdDeviceIdentity> &candidates);

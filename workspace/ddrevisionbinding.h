#pragma once

#include "dd/ddcatalog.h"
#include "dd/ddfileheader.h"
#include "hart/dd/dddeviceidentity.h"
#include "hart/hartonlinedeviceidentity.h"

#include <QString>

// Which DD revision of a package the online instrument binds. A DD package may hold binary files
// for several device and DD revisions; commands may only run for the one the command 0 identity
// binds.

// "dd/rr" of the header's device and DD revision, two lower-case hexadecimal digits each.
QString ddRevisionKey(const DdFileHeader &header);

// The identity the header claims; known only for a recognised header, which also gets its label.
DdDeviceIdentity ddIdentityFromHeader(const DdFileHeader &header);

// The header of that revision (the greatest bytes 23, then 24, among several); the primary header
// for an empty key; a header with magicOk clear when none fits.
DdFileHeader ddFileHeaderForRevision(const DdCatalog &catalog, const QString &revisionKey);

// The revision bound to the instrument: among the recognised headers that match it, the one with
// the greatest DD revision and header bytes; known false when none matches.
DdDeviceIdentity boundDdIdentity(const DdCatalog &catalog, const HartOnlineDeviceIdentity &online);

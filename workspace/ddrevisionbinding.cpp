/*
 * Works out which device and DD revision of a DD package applies. It formats "dd/rr" keys from
 * file headers and turns headers into identities. It picks the header for a given key, and matches
 * the online instrument against every recognised header through bestMatchingDdIdentity. Headers
 * with magicOk clear are never chosen.
 */
#include "workspace/ddrevisionbinding.h"

#include "dd/ddkeys.h"
#include "hart/dd/dddeviceidentitytext.h"
#include "hart/dd/ddidentitycheck.h"

#include <QList>

QString ddRevisionKey(const DdFileHeader &header)
{
    // Example: device revision 5 and DD revision 0x0A give "05/0a".
    return QStringLiteral("%1/%2")
        .arg(header.deviceRevision, 2, 16, QLatin1Char('0'))
        .arg(header.ddRevision, 2, 16, QLatin1Char('0'));
}

DdDeviceIdentity ddIdentityFromHeader(const DdFileHeader &header)
{
    DdDeviceIdentity identity;
    identity.known = header.magicOk;
    identity.manufacturerId = header.manufacturerId;
    identity.deviceType = header.deviceType;
    identity.deviceRevision = header.deviceRevision;
    identity.ddRevision = header.ddRevision;
    identity.headerByte23 = header.headerByte23;
    identity.headerByte24 = header.headerByte24;
    // An unrecognised header keeps an empty label, so no revision key is claimed for it.
    if (identity.known)
        identity.label = ddRevisionKey(header);
    return identity;
}

DdFileHeader ddFileHeaderForRevision(const DdCatalog &catalog, const QString &revisionKey)
{
    if (revisionKey.trimmed().isEmpty())
        return primaryDdFileHeader(catalog);
    // Both sides pass through normalizeDdDeviceKey, so they compare in the same form.
    const QString wanted = normalizeDdDeviceKey(revisionKey);
    DdFileHeader best;
    bool found = false;
    for (const DdFileHeader &header : catalog.fileHeaders()) {
        if (!header.magicOk || normalizeDdDeviceKey(ddRevisionKey(header)) != wanted)
            continue;
        // Among files of one revision, the greatest byte 23 wins, with byte 24 breaking ties. On a
        // full tie the first header seen stays, since the comparison is strict.
        if (!found || header.headerByte23 > best.headerByte23
            || (header.headerByte23 == best.headerByte23 && header.headerByte24 > best.headerByte24)) {
            best = header;
            found = true;
        }
    }
    // A default-constructed header tells the caller no recognised file has that revision.
    if (!found)
        return DdFileHeader();
    return best;
}

DdDeviceIdentity boundDdIdentity(const DdCatalog &catalog, const HartOnlineDeviceIdentity &online)
{
    QList<DdDeviceIdentity> candidates;
    for (const DdFileHeader &header : catalog.fileHeaders()) {
        if (header.magicOk)
            candidates.append(ddIdentityFromHeader(header));
    }
    // Only recognised headers are offered; which candidate fits the instrument is decided by
    // bestMatchingDdIdentity.
    return bestMatchingDdIdentity(online, candidates);
}

/*
 * Decides whether a DD header identity describes the instrument that answered command 0, and
 * chooses among several DD candidates. checkDdIdentity returns state 0 when the identities cannot
 * be compared, state 2 with every difference listed, and state 1 on a match.
 * bestMatchingDdIdentity runs that check on each candidate and ranks only the matches.
 */
#include "hart/dd/ddidentitycheck.h"

#include <QStringList>

#include <tuple>

namespace {

DdIdentityCheck verdict(int state, const QString &message)
{
    return DdIdentityCheck{state, message};
}

auto rank(const DdDeviceIdentity &identity)
{
    // Device revision is left out of the rank because every match already has the same device
    // revision as the online device.
    return std::make_tuple(identity.ddRevision, identity.headerByte23, identity.headerByte24);
}

} // namespace

DdIdentityCheck checkDdIdentity(const HartOnlineDeviceIdentity &online, const DdDeviceIdentity &dd)
{
    // The checks run in order and the first failure supplies the message: the online identity is
    // checked first, then the DD identity.
    if (!online.valid)
        return verdict(0, QStringLiteral("尚未通过 CMD 0 建立在线设备身份，DD 仅可浏览"));
    if (!online.manufacturerKnown || online.expandedDeviceType == 0 || online.longAddress.size() != 5)
        return verdict(0, QStringLiteral("CMD 0 身份缺少可验证的厂商或设备类型，DD 仅可浏览"));
    if (!dd.known)
        return verdict(0, QStringLiteral("DD 二进制头身份未识别，禁止执行 DD 命令"));
    if (dd.manufacturerId > 0xFFFF || dd.deviceType > 0xFFFF)
        return verdict(0, QStringLiteral("DD 身份超出 CMD 0 可比较范围，禁止执行 DD 命令"));

    // Old DDs name an 8-bit manufacturer and device type, which together form the expanded type.
    const quint32 expectedType = dd.manufacturerId <= 0xFF && dd.deviceType <= 0xFF
                                     ? dd.manufacturerId * 256 + dd.deviceType
                                     : dd.deviceType;
    // All differences are collected, not only the first one, so the message names every mismatch.
    QStringList differences;
    if (online.manufacturerId != dd.manufacturerId) {
        differences << QStringLiteral("厂商在线 %1 / DD %2")
                           .arg(hexCodeText(online.manufacturerId, 4), hexCodeText(dd.manufacturerId, 6));
    }
    if (online.expandedDeviceType != expectedType) {
        differences << QStringLiteral("Expanded Device Type 在线 %1 / DD %2")
                           .arg(hexCodeText(online.expandedDeviceType, 4), hexCodeText(expectedType, 4));
    }
    if (online.deviceRevision != dd.deviceRevision) {
        differences << QStringLiteral("Device Rev 在线 %1 / DD %2")
                           .arg(int(online.deviceRevision))
                           .arg(int(dd.deviceRevision));
    }
    if (!differences.isEmpty()) {
        return verdict(2, QStringLiteral("在线设备与 DD 身份不匹配：%1；DD 仅可浏览")
                              .arg(differences.join(QStringLiteral("；"))));
    }
    // The DD revision is only reported here, never compared.
    return verdict(1, QStringLiteral("在线设备身份匹配；DD Rev %1 是描述文件修订，不由 CMD 0 报告")
                          .arg(int(dd.ddRevision)));
}

DdDeviceIdentity bestMatchingDdIdentity(const HartOnlineDeviceIdentity &online,
                                        const QList<DdDeviceIdentity> &candidates)
{
    const DdDeviceIdentity *best = nullptr;
    for (const DdDeviceIdentity &candidate : candidates) {
        if (checkDdIdentity(online, candidate).state != 1)
            continue;
        // The strict comparison keeps the first match on ties. best points into candidates, which
        // stays alive until the copy is returned.
        if (!best || rank(candidate) > rank(*best))
            best = &candidate;
    }
    return best ? *best : DdDeviceIdentity();
}

// The identity gate of the DD device page: which DD revision the online instrument binds,
// whether a revision may execute, and the shared-session badge.
#include "workspace/dddevicepage.h"

#include "dd/ddkeys.h"
#include "fluentqt/widgets/infobadge.h"
#include "hart/dd/ddidentitycheck.h"
#include "hart/harttransport.h"
#include "workspace/ddrevisionbinding.h"

// Returns the label of the revision boundDdIdentity picks for the catalog and current online
// identity, or an empty string when no revision is known to be bound.
QString DdDevicePage::boundRevisionKey() const
{
    const DdDeviceIdentity bound = boundDdIdentity(catalog, onlineIdentity);
    return bound.known ? bound.label : QString();
}

// Builds a copy of the stored profile with this page's object name, display name and, if a
// transport exists, its port name; the stored deviceProfile is left unchanged.
HartDeviceProfile DdDevicePage::sessionProfile() const
{
    HartDeviceProfile profile = deviceProfile;
    profile.id = objectName();
    profile.title = displayName;
    if (transport)
        profile.portName = transport->portName();
    return profile;
}

// The badge has three tiers, checked in order: no open transport, then no valid CMD 0 identity,
// then the identity check result. refreshDetailContent runs even when there is no badge.
void DdDevicePage::updateIdentityStatus()
{
    if (identityBadge) {
        if (!transport || !transport->isOpen()) {
            identityBadge->setText(QStringLiteral("共享会话未连接"));
            identityBadge->setLevel(FluentQt::InfoLevel::Attention);
            identityBadge->setToolTip(QStringLiteral("请在“通用设备”页选择串口并建立 HART 会话"));
        } else if (!onlineIdentity.valid) {
            identityBadge->setText(QStringLiteral("等待 CMD 0 身份 · 仅浏览"));
            identityBadge->setLevel(FluentQt::InfoLevel::Warning);
            identityBadge->setToolTip(QStringLiteral("连接已建立，但尚未取得有效 CMD 0 在线身份；DD 命令不会发送"));
        } else {
            const DdDeviceIdentity bound = boundDdIdentity(catalog, onlineIdentity);
            // When no revision is bound, the online identity is checked against the header
            // returned for an empty revision key, so the tooltip still carries a check message.
            const DdIdentityCheck check = bound.known
                ? checkDdIdentity(onlineIdentity, bound)
                : checkDdIdentity(onlineIdentity, ddIdentityFromHeader(ddFileHeaderForRevision(catalog, QString())));
            const HartDeviceProfile profile = sessionProfile();
            const QString toolTip = QStringLiteral("%1 · %2 · 前导符 %3\n在线：%4\nDD：%5\n%6")
                                        .arg(transport->portName(), profile.addressText())
                                        .arg(profile.preambles)
                                        .arg(onlineIdentity.summaryText(), identitySummary(), check.message);
            // Only state 1 counts as a match; any other state shows the browse-only error badge.
            if (check.state == 1) {
                identityBadge->setText(QStringLiteral("DD 身份匹配 · %1").arg(transport->portName()));
                identityBadge->setLevel(FluentQt::InfoLevel::Success);
            } else {
                identityBadge->setText(QStringLiteral("DD 身份不匹配 · 仅浏览"));
                identityBadge->setLevel(FluentQt::InfoLevel::Error);
            }
            identityBadge->setToolTip(toolTip);
        }
    }
    refreshDetailContent();
}

// Execution is allowed only when the requested revision is known, a bound revision exists, both
// labels are equal after normalizeDdDeviceKey, and checkDdIdentity returns state 1; every other
// path sets a refusal message.
bool DdDevicePage::canExecuteRevision(const QString &revisionKey, QString *reason) const
{
    const DdDeviceIdentity bound = boundDdIdentity(catalog, onlineIdentity);
    const DdDeviceIdentity dd = ddIdentityFromHeader(ddFileHeaderForRevision(catalog, revisionKey));
    QString refusal;
    if (!dd.known) {
        refusal = QStringLiteral("DD 修订身份无法确定，禁止执行 DD 命令");
    } else if (!bound.known) {
        // With nothing bound, checkDdIdentity's message becomes the reason, with a generic
        // fallback if it is empty, so execution is refused either way.
        refusal = checkDdIdentity(onlineIdentity, dd).message;
        if (refusal.isEmpty())
            refusal = QStringLiteral("DD 包内没有与在线设备精确匹配的修订，禁止执行 DD 命令");
    } else if (normalizeDdDeviceKey(dd.label) == normalizeDdDeviceKey(bound.label)) {
        const DdIdentityCheck check = checkDdIdentity(onlineIdentity, dd);
        if (check.state != 1)
            refusal = check.message.isEmpty() ? QStringLiteral("DD 身份校验未通过，禁止执行 DD 命令") : check.message;
    } else {
        refusal = QStringLiteral("DD 修订 %1 不是在线设备绑定的执行修订 %2，仅可浏览").arg(dd.label, bound.label);
    }
    // reason is optional; when given, it is cleared on success so text from an earlier refusal
    // does not remain.
    if (reason) {
        if (refusal.isEmpty())
            reason->clear();
        else
            *reason = refusal;
    }
    // The result depends only on whether a refusal message was set.
    return refusal.isEmpty();
}

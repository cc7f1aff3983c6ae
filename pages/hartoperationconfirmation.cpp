/*
 * Puts every HART command that changes the device behind a user confirmation and builds the text
 * that confirmation shows. confirmHartOperation lets read-only commands through without a dialog
 * and refuses writes that have no valid online identity. Otherwise it asks the user, using
 * confirmOperationDialog when fluentDialogs is set and standard Qt dialogs when it is not. On the
 * Qt path a high-risk command also needs the code from hartConfirmationCode to be typed in. Every
 * path shows the same multi-line summary from describeHartOperation.
 */
#include "pages/hartoperationconfirmation.h"

#include "fluentqt/widgets/messagebox.h"
#include "hart/hartbytes.h"
#include "hart/hartwritesafety.h"

#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace {

const QString blockedTitle = QStringLiteral("操作已阻止");
// The two leading newlines put the question in its own paragraph after the description it is
// appended to.
const QString confirmQuestion = QStringLiteral("\n\n确认对上述在线设备执行此操作吗？");

// Shows a notice with one button saying the operation was refused. fluentDialogs picks the
// widget-library box or a standard Qt warning, so the notice matches the dialog style the caller
// asked for.
void showBlocked(QWidget *parent, const QString &text, bool fluentDialogs)
{
    if (fluentDialogs) {
        FluentQt::MessageBox box(blockedTitle, text, parent);
        box.setObjectName(QStringLiteral("ddOperationBlockedDialog"));
        box.yesButton()->setText(QStringLiteral("知道了"));
        // The notice is only acknowledged, so the cancel button is hidden.
        box.hideCancelButton();
        box.exec();
        return;
    }
    QMessageBox::warning(parent, blockedTitle, text, QMessageBox::Ok);
}

} // namespace

bool confirmHartOperation(QWidget *parent, const HartCommandRiskAssessment &assessment,
                          const HartOperationRequest &request)
{
    if (!assessment.modifiesDevice)
        return true;
    // A write is refused here, before any description is built, when no identity has come from
    // command 0. There would be no device to show and nothing to build the confirmation code from.
    if (!request.identity.valid) {
        showBlocked(parent, QStringLiteral("修改设备前必须先用 CMD 0 建立有效的在线设备身份。"), request.fluentDialogs);
        return false;
    }
    const QString text = describeHartOperation(assessment, request);
    // The widget-library path uses one confirm/cancel box for both risk levels. Only its title
    // marks high risk, and no code has to be typed.
    if (request.fluentDialogs) {
        return confirmOperationDialog(parent,
                                      assessment.highRisk ? QStringLiteral("确认高风险 HART 操作")
                                                          : QStringLiteral("确认 HART 写入"),
                                      text);
    }
    if (assessment.highRisk) {
        const QString code = hartConfirmationCode(request.label, request.identity);
        bool ok = false;
        const QString typed = QInputDialog::getText(parent, QStringLiteral("高风险 HART 操作"),
                                                    text + QStringLiteral("\n\n请输入确认码 %1：").arg(code),
                                                    QLineEdit::Normal, QString(), &ok);
        // A cancelled input dialog returns false without the mismatch warning.
        if (!ok)
            return false;
        // The comparison ignores surrounding whitespace and letter case, so " pt101-abcdef "
        // matches "PT101-ABCDEF".
        if (typed.trimmed().compare(code, Qt::CaseInsensitive) == 0)
            return true;
        QMessageBox::warning(parent, blockedTitle, QStringLiteral("确认码不匹配，未发送命令。"), QMessageBox::Ok);
        return false;
    }
    // Cancel is the default button, so pressing Enter does not send the write.
    const int answer = QMessageBox::warning(parent, QStringLiteral("确认 HART 写入"), text + confirmQuestion,
                                            QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel);
    return answer == QMessageBox::Yes;
}

QString describeHartOperation(const HartCommandRiskAssessment &assessment, const HartOperationRequest &request)
{
    QStringList lines;
    const QString operation = request.operation.trimmed();
    // An empty or all-blank operation name falls back to a generic HART command label.
    lines << QStringLiteral("操作：%1").arg(operation.isEmpty() ? QStringLiteral("HART 命令") : operation);
    const QString command = request.command.trimmed();
    if (!command.isEmpty())
        lines << QStringLiteral("命令：%1").arg(command);
    lines << QStringLiteral("风险：%1").arg(riskClassText(assessment.riskClass));
    lines << QStringLiteral("在线设备：%1").arg(request.identity.summaryText());
    // When a payload is present it is shown as hex. A write with neither a payload nor decoded
    // fields gets an explicit empty marker. A read with no payload gets no payload line at all.
    if (!request.payload.isEmpty())
        lines << QStringLiteral("请求载荷：%1").arg(hexBytes(request.payload));
    else if (assessment.modifiesDevice && request.fieldLines.isEmpty())
        lines << QStringLiteral("请求载荷：<空>");
    if (!request.fieldLines.isEmpty()) {
        lines << QStringLiteral("请求字段/值：");
        for (const QString &line : request.fieldLines)
            lines << QStringLiteral("  %1").arg(line);
    }
    lines << QStringLiteral("依据：%1").arg(assessment.explanation);
    // The assessment's own readback basis is shown when it has one. Otherwise a default statement
    // about independent readback and comparison field by field after the ACK is shown.
    if (assessment.readbackRequired) {
        lines << QStringLiteral("验证：%1")
                     .arg(assessment.readbackBasis.isEmpty()
                              ? QStringLiteral("每条组态写入在 ACK 后都必须执行独立回读并逐字段比对")
                              : assessment.readbackBasis);
    }
    return lines.join(QLatin1Char('\n'));
}

bool confirmOperationDialog(QWidget *parent, const QString &title, const QString &text)
{
    FluentQt::MessageBox box(title, text + confirmQuestion, parent);
    box.setObjectName(QStringLiteral("ddOperationConfirmationDialog"));
    box.setContentCopyable(true);
    box.yesButton()->setText(QStringLiteral("确认执行"));
    box.cancelButton()->setText(QStringLiteral("取消"));
    // Focus starts on cancel, so a stray Enter dismisses the box instead of confirming it.
    box.cancelButton()->setFocus();
    return box.exec() == QDialog::Accepted;
}

QString hartConfirmationCode(const QString &label, const HartOnlineDeviceIdentity &identity)
{
    // The label is trimmed, upper-cased and stripped of spaces, and an empty label becomes "HART".
    // After a hyphen come the low 24 bits of deviceId as six zero-padded hex digits, and the whole
    // result is upper-cased. For example, label "pt 101" with deviceId 0x12ABCDEF gives
    // "PT101-ABCDEF".
    QString text = label.trimmed().toUpper();
    text.remove(QLatin1Char(' '));
    if (text.isEmpty())
        text = QStringLiteral("HART");
    return QStringLiteral("%1-%2")
        .arg(text)
        .arg(identity.deviceId & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
        .toUpper();
}

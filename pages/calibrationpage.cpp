/*
 * Builds a calibration page with three cards: a fixed loop current (command 40), a loop current
 * trim at 4 and 20 mA (45/46), and a PV trim. The PV trim runs as a chain: readPvTrimRules clears
 * the stored codes and sends 50. A good 50 answer makes handleCalibrationResponse send 81 for the
 * returned device variable code. The 81 answer stores the unit code and enables the low and high
 * trim buttons according to its support code; trimPvPoint then sends 82 with those codes.
 * resetPvTrim, also run on every device profile change, puts both codes back to -1 and disables
 * the buttons, so old rules cannot reach another instrument.
 */
#include "pages/calibrationpage.h"

#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/widgets/bodylabel.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/combobox.h"
#include "fluentqt/widgets/lineedit.h"
#include "fluentqt/widgets/primarypushbutton.h"
#include "fluentqt/widgets/pushbutton.h"
#include "hart/hartbytes.h"
#include "hart/hartframe.h"
#include "hart/hartstatus.h"
#include "fluentqt/widgets/headercardwidget.h"
#include "monitor/pagehelpers.h"
#include "pages/homepage.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Shared by all three cards, in QMargins order: left, top, right, bottom, in pixels.
const QMargins kCardMargins(12, 8, 12, 10);

// 10 px between rows inside a card body, with no outer margin.
QVBoxLayout *cardLayout(QWidget *content)
{
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    return layout;
}

// One column of cards with 12 px spacing; the constructor adds a trailing stretch, so cards keep
// their natural height at the top.
QVBoxLayout *columnLayout()
{
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    return layout;
}

FluentQt::LineEdit *createEdit(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *edit = new FluentQt::LineEdit(text, parent);
    edit->setObjectName(objectName);
    return edit;
}

} // namespace

// The two columns get equal stretch. resetPvTrim is connected only after createPvTrimCard has made
// the buttons it disables.
CalibrationPage::CalibrationPage(HomePage *homePage, QWidget *parent)
    : InstrumentOperationPage(homePage, parent)
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(12);
    auto *content = new QWidget(this);
    root->addWidget(content, 1);
    auto *columns = new QHBoxLayout(content);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(12);
    QVBoxLayout *left = columnLayout();
    QVBoxLayout *right = columnLayout();
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    left->addWidget(createFixedCurrentCard(content));
    left->addWidget(createLoopTrimCard(content));
    left->addStretch(1);
    right->addWidget(createPvTrimCard(content));
    right->addStretch(1);

    // Another port or polling address may be another instrument: its trim rules are unknown.
    if (homePage)
        connect(homePage, &HomePage::deviceProfileChanged, this, &CalibrationPage::resetPvTrim);
}

// The row order is label (112 px), edit (112 px), optional unit label, an 8 px gap, optional
// button (at least 100 px), and a stretch that is always last. trimRow relies on the stretch being
// the last item when it inserts a second button.
QWidget *CalibrationPage::makeCalibrationRow(const QString &labelText, QLineEdit *edit, const QString &unitText,
                                             QAbstractButton *button, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    FluentQt::BodyLabel *label = createBodyLabel(labelText, row, 112);
    label->setFixedWidth(112);
    layout->addWidget(label);
    if (edit) {
        edit->setParent(row);
        edit->setFixedWidth(112);
        layout->addWidget(edit);
    }
    if (!unitText.isEmpty())
        layout->addWidget(new FluentQt::BodyLabel(unitText, row));
    layout->addSpacing(8);
    if (button) {
        button->setParent(row);
        button->setMinimumWidth(100);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return row;
}

QWidget *CalibrationPage::createFixedCurrentCard(QWidget *parent)
{
    FluentQt::HeaderCardWidget *card =
        createHeaderCard(QStringLiteral("固定电流输出"), nullptr, parent, nullptr, kCardMargins);
    auto *body = new QWidget(card->view());
    QVBoxLayout *layout = cardLayout(body);

    auto *presetRow = new QHBoxLayout;
    presetRow->setContentsMargins(0, 0, 0, 0);
    presetRow->setSpacing(8);
    FluentQt::BodyLabel *presetLabel = createBodyLabel(QStringLiteral("输出电流"), body, 112);
    presetLabel->setFixedWidth(112);
    presetCurrentCombo = new FluentQt::ComboBox(body);
    presetCurrentCombo->setObjectName(QStringLiteral("presetCurrentCombo"));
    for (const char *value : {"4.000", "8.000", "12.000", "16.000", "20.000"})
        presetCurrentCombo->addItem(QStringLiteral("%1 mA").arg(QLatin1String(value)), QIcon(), QString::fromLatin1(value));
    presetCurrentCombo->setFixedWidth(112);
    auto *presetButton = new FluentQt::PrimaryPushButton(QStringLiteral("设置固定输出"), body);
    presetButton->setIcon(FluentQt::fluentIcon(FluentQt::FluentIcon::Send, FluentQt::Theme::Auto));
    presetButton->setMinimumWidth(120);
    connect(presetButton, &QAbstractButton::clicked, this,
            [this] { setFixedCurrent(presetCurrentCombo->currentData().toString().toDouble()); });
    presetRow->addWidget(presetLabel);
    presetRow->addWidget(presetCurrentCombo);
    presetRow->addWidget(presetButton);
    presetRow->addStretch(1);
    layout->addLayout(presetRow);

    // Starts with "10.000" filled in, unlike the PV edits, which start empty.
    customCurrentEdit = createEdit(QStringLiteral("customCurrentEdit"), QStringLiteral("10.000"), body);
    auto *customButton = new FluentQt::PushButton(QStringLiteral("设置自定义输出"), body);
    // The custom edit is passed as the source, so a value outside 0–30 is refused against this
    // field.
    connect(customButton, &QAbstractButton::clicked, this, [this] {
        double current = 0;
        if (readNumber(customCurrentEdit, &current, QStringLiteral("自定义电流")))
            setFixedCurrent(current, customCurrentEdit);
    });
    layout->addWidget(makeCalibrationRow(QStringLiteral("自定义电流"), customCurrentEdit, QStringLiteral("mA"),
                                         customButton, body));
    layout->addWidget(new FluentQt::CaptionLabel(
        QStringLiteral("CMD 40 · 数值 0.0 表示退出固定电流模式；执行校正前请串联高精度电流表。"), body));

    auto *leaveButton = new FluentQt::PushButton(QStringLiteral("退出固定电流模式"), card->headerView());
    leaveButton->setMinimumWidth(136);
    // Sends 0.0, which the caption names as leaving fixed current mode.
    connect(leaveButton, &QAbstractButton::clicked, this, [this] { setFixedCurrent(0); });
    card->viewLayout()->addWidget(body, 0);
    addHeaderCardWidget(card, leaveButton);
    return card;
}

QWidget *CalibrationPage::createLoopTrimCard(QWidget *parent)
{
    FluentQt::HeaderCardWidget *card =
        createHeaderCard(QStringLiteral("回路电流输出校正"), nullptr, parent, nullptr, kCardMargins);
    auto *body = new QWidget(card->view());
    QVBoxLayout *layout = cardLayout(body);

    // Each row: the measured current, a button that first fixes the output at the end point and
    // the trim itself right after it.
    const auto trimRow = [this, body](const QString &labelText, FluentQt::LineEdit *edit, double endPoint,
                                      int command, const QString &trimText, const QString &operationName) {
        // A double passed to arg prints 4.0 as "4", so the label reads "先输出 4 mA".
        auto *fixButton = new FluentQt::PushButton(QStringLiteral("先输出 %1 mA").arg(endPoint), body);
        connect(fixButton, &QAbstractButton::clicked, this, [this, endPoint] { setFixedCurrent(endPoint); });
        QWidget *row = makeCalibrationRow(labelText, edit, QStringLiteral("mA"), fixButton, body);
        auto *trimButton = new FluentQt::PrimaryPushButton(trimText, row);
        connect(trimButton, &QAbstractButton::clicked, this,
                [this, command, edit, operationName] { trimLoopCurrent(command, edit, operationName); });
        auto *rowLayout = static_cast<QHBoxLayout *>(row->layout());
        // Index count − 1 is the trailing stretch, so the trim button lands after the fix button
        // and the row stays left-aligned.
        rowLayout->insertWidget(rowLayout->count() - 1, trimButton);
        return row;
    };
    lowMeasuredCurrentEdit = createEdit(QStringLiteral("lowMeasuredCurrentEdit"), QStringLiteral("4.000"), body);
    highMeasuredCurrentEdit = createEdit(QStringLiteral("highMeasuredCurrentEdit"), QStringLiteral("20.000"), body);
    // The low row fixes 4 mA and trims with command 45; the high row fixes 20 mA and uses 46.
    layout->addWidget(trimRow(QStringLiteral("外部实测低端"), lowMeasuredCurrentEdit, 4, 45, QStringLiteral("校正 4 mA"),
                              QStringLiteral("校正回路电流零点")));
    layout->addWidget(trimRow(QStringLiteral("外部实测高端"), highMeasuredCurrentEdit, 20, 46,
                              QStringLiteral("校正 20 mA"), QStringLiteral("校正回路电流增益")));
    layout->addWidget(new FluentQt::CaptionLabel(
        QStringLiteral("标准流程：CMD 40 固定到端点 → 输入电流表实测值 → CMD 45/46 写入校正。"), body));
    card->viewLayout()->addWidget(body, 0);
    return card;
}

QWidget *CalibrationPage::createPvTrimCard(QWidget *parent)
{
    FluentQt::HeaderCardWidget *card =
        createHeaderCard(QStringLiteral("仪表输入 / 主变量校正"), nullptr, parent, nullptr, kCardMargins);
    auto *body = new QWidget(card->view());
    QVBoxLayout *layout = cardLayout(body);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    auto *zeroButton = new FluentQt::PushButton(QStringLiteral("设置当前过程为 PV 零点"), body);
    connect(zeroButton, &QAbstractButton::clicked, this,
            [this] { sendPageCommand(43, {}, QStringLiteral("设置主变量零点")); });
    auto *rulesButton = new FluentQt::PrimaryPushButton(QStringLiteral("读取 PV 校正规则"), body);
    connect(rulesButton, &QAbstractButton::clicked, this, &CalibrationPage::readPvTrimRules);
    actions->addWidget(zeroButton);
    actions->addWidget(rulesButton);
    actions->addStretch(1);
    layout->addLayout(actions);

    pvTrimRulesLabel = new FluentQt::CaptionLabel(
        QStringLiteral("低点/高点校正前先读取 CMD 81；单位码和允许范围由仪表返回。"), body);
    pvTrimRulesLabel->setObjectName(QStringLiteral("pvTrimRulesLabel"));
    layout->addWidget(pvTrimRulesLabel);

    pvLowValueEdit = createEdit(QStringLiteral("pvLowValueEdit"), QString(), body);
    pvHighValueEdit = createEdit(QStringLiteral("pvHighValueEdit"), QString(), body);
    // Disabled until an 81 answer names a support code that allows that point.
    pvLowTrimButton = new FluentQt::PushButton(QStringLiteral("校正低点"), body);
    pvHighTrimButton = new FluentQt::PushButton(QStringLiteral("校正高点"), body);
    pvLowTrimButton->setEnabled(false);
    pvHighTrimButton->setEnabled(false);
    connect(pvLowTrimButton, &QAbstractButton::clicked, this, [this] { trimPvPoint(0); });
    connect(pvHighTrimButton, &QAbstractButton::clicked, this, [this] { trimPvPoint(1); });
    layout->addWidget(makeCalibrationRow(QStringLiteral("当前施加低点值"), pvLowValueEdit, QString(), pvLowTrimButton, body));
    layout->addWidget(
        makeCalibrationRow(QStringLiteral("当前施加高点值"), pvHighValueEdit, QString(), pvHighTrimButton, body));
    layout->addWidget(new FluentQt::CaptionLabel(
        QStringLiteral("CMD 43：PV 零点；CMD 50 获取实际 PV 设备变量码，再由 CMD 81/82 读取规则并校正。"), body));
    card->viewLayout()->addWidget(body, 0);
    return card;
}

void CalibrationPage::setFixedCurrent(double current, QLineEdit *source)
{
    // Written as a negated range test, so NaN fails both comparisons and is refused too. Both ends
    // count: 0 and 30 pass.
    if (!(current >= 0 && current <= 30)) {
        refuseValue(source, QStringLiteral("固定输出电流应在 0–30 mA 范围内"));
        return;
    }
    // Exactly 0 is labelled as leaving fixed mode; any other value is shown with three decimals,
    // so 12.5 becomes "12.500 mA".
    const QString operation = current == 0 ? QStringLiteral("退出固定电流模式")
                                           : QStringLiteral("固定输出 %1 mA").arg(current, 0, 'f', 3);
    sendPageCommand(40, hartFloatBytes(current), operation);
}

// Only checks that the text parses; the measured current is sent as a 4-byte float with no range
// check.
void CalibrationPage::trimLoopCurrent(int command, QLineEdit *edit, const QString &operationName)
{
    double measured = 0;
    if (!readNumber(edit, &measured, QStringLiteral("外部实测电流")))
        return;
    sendPageCommand(command, hartFloatBytes(measured),
                    QStringLiteral("%1 · 实测 %2 mA").arg(operationName, QString::number(measured, 'f', 4)));
}

void CalibrationPage::readPvTrimRules()
{
    // Refuses while another operation is pending, because the chain that starts here sends 81 on
    // its own when 50 answers.
    if (pendingOperationId != 0) {
        refuseWhileBusy();
        return;
    }
    // Clears codes and buttons before sending, so rules from an earlier read cannot be used while
    // the chain is running.
    resetPvTrim();
    sendPageCommand(50, {}, QStringLiteral("读取 PV 实际设备变量码"));
}

void CalibrationPage::trimPvPoint(int point)
{
    // Both codes must be known, which only an 81 answer guarantees after a reset.
    if (pvDeviceVariableCode < 0 || pvTrimUnitCode < 0) {
        setCommunicationStatus(QStringLiteral("请先读取 PV 校正规则"), FluentQt::InfoLevel::Warning);
        return;
    }
    const bool lower = point == 0;
    double value = 0;
    if (!readNumber(lower ? pvLowValueEdit : pvHighValueEdit, &value,
                    lower ? QStringLiteral("低点值") : QStringLiteral("高点值")))
        return;
    // Seven bytes: device variable code, point number (1 for low, 2 for high), unit code, then the
    // value as a 4-byte float.
    QByteArray payload;
    payload.append(char(pvDeviceVariableCode));
    payload.append(char(point + 1));
    payload.append(char(pvTrimUnitCode));
    payload.append(hartFloatBytes(value));
    sendPageCommand(82, payload,
                    QStringLiteral("PV %1校正 · %2")
                        .arg(lower ? QStringLiteral("低点") : QStringLiteral("高点"), QString::number(value, 'g', 8)));
}

// Also the slot for deviceProfileChanged; it only clears state and sends nothing.
void CalibrationPage::resetPvTrim()
{
    pvDeviceVariableCode = -1;
    pvTrimUnitCode = -1;
    pvLowTrimButton->setEnabled(false);
    pvHighTrimButton->setEnabled(false);
}

void CalibrationPage::handleOperationFrame(int commandNumber, const HartFrame &frame, bool readBack)
{
    // The decision is made from the frame's own command number and response code, not from these
    // arguments.
    Q_UNUSED(commandNumber);
    Q_UNUSED(readBack);
    handleCalibrationResponse(frame);
}

void CalibrationPage::handleCalibrationResponse(const HartFrame &frame)
{
    // The commands this page sends; frames for others are dropped with the pending number cleared.
    static const QList<int> handled = {40, 43, 45, 46, 50, 81, 82};
    if (!isAcceptedAcknowledgement(frame, handled)) {
        pendingCommandNumber = -1;
        return;
    }
    const int command = frame.commandNumber();
    appendCommunicationHistory(QStringLiteral("RX CMD %1 · %2").arg(QString::number(command), hexBytes(frame.data)));
    const quint8 code = quint8(frame.data.at(0));
    // A nonzero code that isn't a warning for this command stops the handling with an error.
    // Warning codes fall through and are decoded like success.
    if (code != 0 && !isWarningResponseCode(command, code)) {
        setCommunicationStatus(QStringLiteral("CMD %1 返回%2").arg(QString::number(command), describeResponseCode(code)),
                               FluentQt::InfoLevel::Error);
        pendingCommandNumber = -1;
        return;
    }
    const QByteArray payload = frame.payload();
    // Cleared before every branch below, including the one that immediately sends command 81.
    pendingCommandNumber = -1;
    if (command == 50 && payload.size() >= 4) {
        pvDeviceVariableCode = quint8(payload.at(0));
        // Codes 244–255 end the chain here. After readPvTrimRules, pvTrimUnitCode is still -1, so
        // trimPvPoint keeps refusing.
        if (pvDeviceVariableCode >= 244) {
            setCommunicationStatus(
                QStringLiteral("CMD 50 返回的 PV 设备变量码 %1 不可用于 CMD 81/82").arg(pvDeviceVariableCode),
                FluentQt::InfoLevel::Error);
            return;
        }
        sendPageCommand(81, QByteArray(1, char(pvDeviceVariableCode)),
                        QStringLiteral("读取 PV 设备变量 %1 校正规则").arg(pvDeviceVariableCode));
        return;
    }
    // These answers echo a current as a float at offset 0, shown with four decimals.
    if ((command == 40 || command == 45 || command == 46) && payload.size() >= 4) {
        setCommunicationStatus(QStringLiteral("CMD %1 成功 · 仪表返回 %2 mA")
                                   .arg(QString::number(command), QString::number(hartFloatAt(payload, 0), 'f', 4)),
                               FluentQt::InfoLevel::Success);
        return;
    }
    // Needs 23 bytes: variable code, support code, unit code, then floats at 3, 7, 11 and 15 shown
    // as the low and high ranges. Support 1 enables only low, 2 only high, 3 both, and any other
    // value neither.
    if (command == 81 && payload.size() >= 23) {
        pvDeviceVariableCode = quint8(payload.at(0));
        const int support = quint8(payload.at(1));
        pvTrimUnitCode = quint8(payload.at(2));
        const auto value = [&payload](int offset) { return QString::number(hartFloatAt(payload, offset), 'g', 7); };
        pvTrimRulesLabel->setText(QStringLiteral("仪表返回：支持码 %1 · 单位码 %2 · 低点 %3…%4 · 高点 %5…%6")
                                      .arg(QString::number(support), QString::number(pvTrimUnitCode), value(3),
                                           value(7), value(11), value(15)));
        pvLowTrimButton->setEnabled(support == 1 || support == 3);
        pvHighTrimButton->setEnabled(support == 2 || support == 3);
        setCommunicationStatus(QStringLiteral("PV 校正规则读取成功"), FluentQt::InfoLevel::Success);
        return;
    }
    // Other accepted answers, such as 43, 82 or answers too short for the branches above, get the
    // generic report.
    reportAcceptedResponse(command, code);
}

#include "moc_calibrationpage.cpp"

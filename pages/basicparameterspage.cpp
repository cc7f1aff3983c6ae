/*
 * Builds a page of four cards whose buttons send device commands through sendPageCommand and whose
 * fields are refilled from the answers. Each write handler reads a widget, checks the value and
 * packs the payload bytes before sending them with a command number and an operation text. Floats
 * are packed by hartFloatBytes, integers by bigEndianBytes and text by packHartAscii. Answers
 * enter through handleOperationFrame: decodeResponse keeps only acknowledged commands from its
 * list, decodePayload updates widgets by command number, and pendingCommandNumber goes back to -1
 * on every way out of decodeResponse. Commands 108 and 109 choose a one-byte or a longer payload
 * from the online device identity's universal revision.
 */
#include "pages/basicparameterspage.h"

#include "fluentqt/widgets/bodylabel.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/combobox.h"
#include "fluentqt/widgets/infobadge.h"
#include "fluentqt/widgets/lineedit.h"
#include "fluentqt/widgets/primarypushbutton.h"
#include "fluentqt/widgets/pushbutton.h"
#include "hart/hartbytes.h"
#include "hart/hartcommontables.h"
#include "hart/hartframe.h"
#include "hart/hartonlinedeviceidentity.h"
#include "fluentqt/widgets/headercardwidget.h"
#include "monitor/pagehelpers.h"
#include "pages/hartpackedascii.h"
#include "pages/homepage.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Shared by all four header cards, in QMargins order: left, top, right, bottom, in pixels.
const QMargins kCardMargins(12, 8, 12, 10);

// Uses 'g' with 8 significant digits, so a long value is rounded rather than printed in full:
// 12345678.9 becomes "12345679", and 0.5 stays "0.5".
QString numberText(double value)
{
    return QString::number(value, 'g', 8);
}

// Creates an unparented-by-layout edit under parent; the object name is set so the edit can be
// told apart by name, and an empty placeholder leaves the field blank.
FluentQt::LineEdit *createEdit(const QString &objectName, const QString &placeholder, QWidget *parent)
{
    auto *edit = new FluentQt::LineEdit(parent);
    edit->setObjectName(objectName);
    edit->setPlaceholderText(placeholder);
    return edit;
}

// Installs a vertical layout on content with no margins and 8 px spacing. The measurement, range
// and burst cards stack their rows with it; the identity card uses a grid instead.
QVBoxLayout *cardLayout(QWidget *content)
{
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return layout;
}

} // namespace

// The two column layouts get stretch 5 and 7, so spare width is shared about 5:12 and 7:12. For
// example, 1200 px of spare width gives roughly 500 px to the measurement and range cards and 700
// px to the identity and burst cards.
BasicParametersPage::BasicParametersPage(HomePage *homePage, QWidget *parent)
    : InstrumentOperationPage(homePage, parent)
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(12);
    auto *content = new QWidget(this);
    root->addWidget(content, 1);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(12);
    auto *columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(12);
    contentLayout->addLayout(columns, 1);
    auto *left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(12);
    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(12);
    columns->addLayout(left, 5);
    columns->addLayout(right, 7);

    left->addWidget(createMeasurementCard(content));
    left->addWidget(createRangeCard(content));
    right->addWidget(createIdentityCard(content));
    right->addWidget(createBurstCard(content));
}

// Returns defaultValue for a null combo and for data that does not convert to int, such as an
// empty combo with no current item. Callers choose the default per field: 0 for unit and transfer
// function, 1 for loop current mode and burst command.
int BasicParametersPage::comboValue(const FluentQt::ComboBox *combo, int defaultValue)
{
    if (!combo)
        return defaultValue;
    bool ok = false;
    const int value = combo->currentData().toInt(&ok);
    return ok ? value : defaultValue;
}

// Used by decodePayload so that codes an answer carries but the fixed lists lack still show up.
// The first unknown value appends one item with text; a later answer with the same value finds
// that item again, so no duplicate is added.
void BasicParametersPage::selectComboValue(FluentQt::ComboBox *combo, int value, const QString &text)
{
    if (!combo)
        return;
    int index = combo->findData(value);
    if (index < 0) {
        combo->addItem(text, QIcon(), value);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

// Builds one row: a label fixed at 104 px, an optional field fixed at 132 px, an optional button
// at least 104 px wide, then a stretch that keeps them left-aligned. setParent moves the field and
// the button into the row, so the row owns them. A null field or button just leaves that slot out,
// as the read-only sensor rows do.
QWidget *BasicParametersPage::addParameterRow(const QString &labelText, QWidget *field, QAbstractButton *button,
                                              QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    FluentQt::BodyLabel *label = createBodyLabel(labelText, row, 104);
    label->setFixedWidth(104);
    layout->addWidget(label);
    if (field) {
        field->setParent(row);
        field->setFixedWidth(132);
        layout->addWidget(field);
    }
    if (button) {
        button->setParent(row);
        button->setMinimumWidth(104);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return row;
}

// The three edits are read-only and are filled only by the command 14 branch of decodePayload. The
// header button sends command 14 with an empty payload.
QWidget *BasicParametersPage::createMeasurementCard(QWidget *parent)
{
    FluentQt::HeaderCardWidget *card =
        createHeaderCard(QStringLiteral("测量范围与精度"), nullptr, parent, nullptr, kCardMargins);
    auto *body = new QWidget(card->view());
    QVBoxLayout *layout = cardLayout(body);
    sensorUpperLimitEdit = createEdit(QStringLiteral("sensorUpperLimitEdit"), QString(), body);
    sensorLowerLimitEdit = createEdit(QStringLiteral("sensorLowerLimitEdit"), QString(), body);
    minimumSpanEdit = createEdit(QStringLiteral("minimumSpanEdit"), QString(), body);
    for (FluentQt::LineEdit *edit : {sensorUpperLimitEdit, sensorLowerLimitEdit, minimumSpanEdit})
        edit->setReadOnly(true);
    layout->addWidget(addParameterRow(QStringLiteral("传感器上限"), sensorUpperLimitEdit, nullptr, body));
    layout->addWidget(addParameterRow(QStringLiteral("传感器下限"), sensorLowerLimitEdit, nullptr, body));
    layout->addWidget(addParameterRow(QStringLiteral("最小量程"), minimumSpanEdit, nullptr, body));
    sensorInfoLabel = new FluentQt::CaptionLabel(QStringLiteral("尚未读取 CMD 14"), body);
    sensorInfoLabel->setObjectName(QStringLiteral("sensorInfoLabel"));
    layout->addWidget(sensorInfoLabel);

    // Parented to the card header and placed there by addHeaderCardWidget rather than in the body
    // rows.
    auto *readButton = new FluentQt::PushButton(QStringLiteral("读取 CMD 14"), card->headerView());
    connect(readButton, &QAbstractButton::clicked, this,
            [this] { sendPageCommand(14, {}, QStringLiteral("读取 PV 传感器信息")); });
    card->viewLayout()->addWidget(body, 0);
    addHeaderCardWidget(card, readButton);
    return card;
}

// Each row pairs an input with its own write button. The header button reads command 15, whose
// answer refills unit, range, damping and transfer function together.
QWidget *BasicParametersPage::createRangeCard(QWidget *parent)
{
    FluentQt::HeaderCardWidget *card =
        createHeaderCard(QStringLiteral("量程与信号参数"), nullptr, parent, nullptr, kCardMargins);
    auto *body = new QWidget(card->view());
    QVBoxLayout *layout = cardLayout(body);

    unitCombo = new FluentQt::ComboBox(body);
    unitCombo->setObjectName(QStringLiteral("unitCombo"));
    // Item data is the unit code as int, so comboValue(unitCombo, 0) yields the byte that
    // writeUnit and writeRange send.
    for (const HartUnitEntry &unit : unitTableEntries(-1))
        unitCombo->addItem(QStringLiteral("%1 · 代码 %2").arg(unitCodeText(unit.code, -1), QString::number(unit.code)),
                           QIcon(), int(unit.code));
    auto *unitButton = new FluentQt::PushButton(QStringLiteral("写入单位"), body);
    connect(unitButton, &QAbstractButton::clicked, this, &BasicParametersPage::writeUnit);
    layout->addWidget(addParameterRow(QStringLiteral("PV / 量程单位"), unitCombo, unitButton, body));

    auto *rangePair = new QWidget(body);
    auto *pairLayout = new QHBoxLayout(rangePair);
    pairLayout->setContentsMargins(0, 0, 0, 0);
    pairLayout->setSpacing(6);
    rangeUpperEdit = createEdit(QStringLiteral("rangeUpperEdit"), QStringLiteral("上限"), rangePair);
    rangeLowerEdit = createEdit(QStringLiteral("rangeLowerEdit"), QStringLiteral("下限"), rangePair);
    pairLayout->addWidget(rangeUpperEdit);
    pairLayout->addWidget(rangeLowerEdit);
    auto *rangeButton = new FluentQt::PrimaryPushButton(QStringLiteral("写入量程"), body);
    connect(rangeButton, &QAbstractButton::clicked, this, &BasicParametersPage::writeRange);
    layout->addWidget(addParameterRow(QStringLiteral("量程上限 / 下限"), rangePair, rangeButton, body));

    dampingEdit = createEdit(QStringLiteral("dampingEdit"), QStringLiteral("秒"), body);
    auto *dampingButton = new FluentQt::PushButton(QStringLiteral("写入阻尼"), body);
    connect(dampingButton, &QAbstractButton::clicked, this, &BasicParametersPage::writeDamping);
    layout->addWidget(addParameterRow(QStringLiteral("阻尼时间（s）"), dampingEdit, dampingButton, body));

    transferFunctionCombo = new FluentQt::ComboBox(body);
    transferFunctionCombo->setObjectName(QStringLiteral("transferFunctionCombo"));
    // Fixed set of transfer function codes offered. A code the device reports outside this set is
    // appended by selectComboValue in the 15 and 47 branches.
    static const int transferFunctions[] = {0,  1,  2,  3,  4,  5,  6,   10,  11,  12,  15,  16,  17,  30,  31,  32,  34,  37,
                                            40, 41, 42, 43, 44, 45, 100, 101, 102, 103, 104, 105, 106, 107, 230, 231, 232, 233};
    // Each label is the table "3" text for the code, then " · " and the decimal code.
    for (const int code : transferFunctions)
        transferFunctionCombo->addItem(
            QStringLiteral("%1 · %2").arg(commonTableEntryText(QStringLiteral("3"), uint(code)), QString::number(code)),
            QIcon(), code);
    auto *transferButton = new FluentQt::PushButton(QStringLiteral("写入特性"), body);
    connect(transferButton, &QAbstractButton::clicked, this, &BasicParametersPage::writeTransferFunction);
    layout->addWidget(addParameterRow(QStringLiteral("输出特性"), transferFunctionCombo, transferButton, body));

    // Keeps this placeholder text until a command 15 answer replaces it with alarm, write-protect
    // and unit text.
    rangeInfoLabel = new FluentQt::CaptionLabel(QStringLiteral("尚未读取 CMD 15"), body);
    rangeInfoLabel->setObjectName(QStringLiteral("rangeInfoLabel"));
    layout->addWidget(rangeInfoLabel);

    auto *readButton = new FluentQt::PushButton(QStringLiteral("读取 CMD 15"), card->headerView());
    connect(readButton, &QAbstractButton::clicked, this,
            [this] { sendPageCommand(15, {}, QStringLiteral("读取仪表配置")); });
    card->viewLayout()->addWidget(body, 0);
    addHeaderCardWidget(card, readButton);
    return card;
}

// The grid has six columns: label, field, label, field, read button, write button. Columns 1 and 3
// stretch, so the edits take the spare width. Row 0 holds the identity text across all six
// columns.
QWidget *BasicParametersPage::createIdentityCard(QWidget *parent)
{
    FluentQt::HeaderCardWidget *card =
        createHeaderCard(QStringLiteral("仪表与传感器信息"), nullptr, parent, nullptr, kCardMargins);
    auto *body = new QWidget(card->view());
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    const auto label = [body](const QString &text) { return new FluentQt::BodyLabel(text, body); };
    // handler may be a member function pointer or a lambda; connect uses this as context, so the
    // slot is dropped together with the page.
    const auto button = [this, body](const QString &text, auto handler) {
        auto *pushButton = new FluentQt::PushButton(text, body);
        connect(pushButton, &QAbstractButton::clicked, this, handler);
        return pushButton;
    };
    // button is captured by reference, but only while this function runs. The connected slot
    // captures this, command and operation by value.
    const auto readButton = [&button, this](const QString &text, int command, const QString &operation) {
        return button(text, [this, command, operation] { sendPageCommand(command, {}, operation); });
    };

    identityLabel = new FluentQt::CaptionLabel(QStringLiteral("尚未读取仪表标识"), body);
    identityLabel->setObjectName(QStringLiteral("identityLabel"));
    identityLabel->setWordWrap(true);
    grid->addWidget(identityLabel, 0, 0, 1, 6);

    // 32 characters go into the 24 bytes that writeMessage packs, the same 4:3 character-to-byte
    // ratio as tag 8→6 and descriptor 16→12.
    messageEdit = createEdit(QStringLiteral("messageEdit"), QStringLiteral("最多 32 字符"), body);
    messageEdit->setMaxLength(32);
    grid->addWidget(label(QStringLiteral("设备信息")), 1, 0);
    grid->addWidget(messageEdit, 1, 1, 1, 3);
    grid->addWidget(readButton(QStringLiteral("读取 12"), 12, QStringLiteral("读取设备信息")), 1, 4);
    grid->addWidget(button(QStringLiteral("写入 17"), &BasicParametersPage::writeMessage), 1, 5);

    tagEdit = createEdit(QStringLiteral("tagEdit"), QStringLiteral("8 字符"), body);
    tagEdit->setMaxLength(8);
    descriptorEdit = createEdit(QStringLiteral("descriptorEdit"), QStringLiteral("16 字符"), body);
    descriptorEdit->setMaxLength(16);
    grid->addWidget(label(QStringLiteral("标记")), 2, 0);
    grid->addWidget(tagEdit, 2, 1);
    grid->addWidget(label(QStringLiteral("描述符")), 2, 2);
    grid->addWidget(descriptorEdit, 2, 3);
    grid->addWidget(readButton(QStringLiteral("读取 13"), 13, QStringLiteral("读取标记、描述符和日期")), 2, 4);
    grid->addWidget(button(QStringLiteral("写入 18"), &BasicParametersPage::writeTagDescriptorDate), 2, 5);

    // Free text here; writeTagDescriptorDate checks the format and the year range only when
    // writing.
    dateEdit = createEdit(QStringLiteral("dateEdit"), QStringLiteral("YYYY-MM-DD"), body);
    // The placeholder range is the three-byte limit that writeFinalAssembly enforces.
    finalAssemblyEdit = createEdit(QStringLiteral("finalAssemblyEdit"), QStringLiteral("0–16777215"), body);
    grid->addWidget(label(QStringLiteral("日期")), 3, 0);
    grid->addWidget(dateEdit, 3, 1);
    grid->addWidget(label(QStringLiteral("装配号")), 3, 2);
    grid->addWidget(finalAssemblyEdit, 3, 3);
    grid->addWidget(readButton(QStringLiteral("读取 16"), 16, QStringLiteral("读取最终装配号")), 3, 4);
    grid->addWidget(button(QStringLiteral("写入 19"), &BasicParametersPage::writeFinalAssembly), 3, 5);

    // Read-only; filled from bytes 0–2 of a command 14 answer.
    sensorSerialEdit = createEdit(QStringLiteral("sensorSerialEdit"), QStringLiteral("来自 CMD 14"), body);
    sensorSerialEdit->setReadOnly(true);
    pollingAddressCombo = new FluentQt::ComboBox(body);
    pollingAddressCombo->setObjectName(QStringLiteral("pollingAddressCombo"));
    // Offers 0–63, the same range the command 6 branch of decodePayload produces with its 0x3F
    // mask.
    for (int address = 0; address <= 63; ++address)
        pollingAddressCombo->addItem(QString::number(address), QIcon(), address);
    grid->addWidget(label(QStringLiteral("传感器序列号")), 4, 0);
    grid->addWidget(sensorSerialEdit, 4, 1);
    grid->addWidget(label(QStringLiteral("短地址")), 4, 2);
    grid->addWidget(pollingAddressCombo, 4, 3);
    grid->addWidget(button(QStringLiteral("写入 CMD 6"), &BasicParametersPage::writePollingAddress), 4, 4, 1, 2);

    // Index 1 (data 1) is current by default; writePollingAddress also falls back to 1 when the
    // combo has no usable data.
    loopCurrentModeCombo = new FluentQt::ComboBox(body);
    loopCurrentModeCombo->setObjectName(QStringLiteral("loopCurrentModeCombo"));
    loopCurrentModeCombo->addItem(QStringLiteral("禁用回路电流 · 0"), QIcon(), 0);
    loopCurrentModeCombo->addItem(QStringLiteral("启用回路电流 · 1"), QIcon(), 1);
    loopCurrentModeCombo->setCurrentIndex(1);
    grid->addWidget(label(QStringLiteral("回路电流模式")), 5, 0);
    grid->addWidget(loopCurrentModeCombo, 5, 1, 1, 2);
    grid->addWidget(new FluentQt::CaptionLabel(QStringLiteral("CMD 6 的地址与回路模式独立设置"), body), 5, 3, 1, 3);

    grid->addWidget(new FluentQt::CaptionLabel(QStringLiteral("厂商扩展：需实际发送帧或 DD 方法"), body), 6, 0, 1, 3);
    // Both need vendor commands or a DD method; they only point the user there.
    auto *factoryReset = new FluentQt::PushButton(QStringLiteral("恢复出厂设置"), body);
    auto *sensorBackup = new FluentQt::PushButton(QStringLiteral("备份传感器数据"), body);
    for (FluentQt::PushButton *vendorButton : {factoryReset, sensorBackup}) {
        vendorButton->setEnabled(false);
        vendorButton->setToolTip(QStringLiteral("需要设备厂商命令或 DD 方法"));
    }
    grid->addWidget(factoryReset, 6, 3, 1, 2);
    grid->addWidget(sensorBackup, 6, 5);

    // Command 0 with an empty payload; the answer rewrites identityLabel and selects the polling
    // address held in the home page profile.
    auto *readIdentity = new FluentQt::PushButton(QStringLiteral("读取 CMD 0"), card->headerView());
    connect(readIdentity, &QAbstractButton::clicked, this,
            [this] { sendPageCommand(0, {}, QStringLiteral("读取仪表标识")); });
    card->viewLayout()->addWidget(body, 0);
    addHeaderCardWidget(card, readIdentity);
    return card;
}

// Unlike the other cards, this one has no header button. The read button sends command 105 with
// one zero byte, which the operation text names as burst message 0. Enter and leave both go
// through setBurstMode, and the caption states the message-0 and revision rules.
QWidget *BasicParametersPage::createBurstCard(QWidget *parent)
{
    FluentQt::HeaderCardWidget *card =
        createHeaderCard(QStringLiteral("脉冲模式测试"), nullptr, parent, nullptr, kCardMargins);
    auto *body = new QWidget(card->view());
    QVBoxLayout *layout = cardLayout(body);

    burstCommandCombo = new FluentQt::ComboBox(body);
    burstCommandCombo->setObjectName(QStringLiteral("burstCommandCombo"));
    for (const int command : {1, 2, 3, 9, 33, 38, 48})
        burstCommandCombo->addItem(QStringLiteral("CMD %1").arg(command), QIcon(), command);
    auto *commandButton = new FluentQt::PushButton(QStringLiteral("设置脉冲命令"), body);
    connect(commandButton, &QAbstractButton::clicked, this, &BasicParametersPage::writeBurstCommand);
    layout->addWidget(addParameterRow(QStringLiteral("脉冲命令号"), burstCommandCombo, commandButton, body));

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    auto *readState = new FluentQt::PushButton(QStringLiteral("读取状态"), body);
    connect(readState, &QAbstractButton::clicked, this,
            [this] { sendPageCommand(105, QByteArray(1, '\0'), QStringLiteral("读取脉冲消息 0 配置")); });
    auto *enter = new FluentQt::PrimaryPushButton(QStringLiteral("进入脉冲模式"), body);
    connect(enter, &QAbstractButton::clicked, this, [this] { setBurstMode(true); });
    auto *leave = new FluentQt::PushButton(QStringLiteral("退出脉冲模式"), body);
    connect(leave, &QAbstractButton::clicked, this, [this] { setBurstMode(false); });
    buttons->addWidget(readState);
    buttons->addWidget(enter);
    buttons->addWidget(leave);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    burstStateBadge = new FluentQt::InfoBadge(QStringLiteral("状态未知"), FluentQt::InfoLevel::Attention, body);
    burstStateBadge->setObjectName(QStringLiteral("burstStateBadge"));
    layout->addWidget(burstStateBadge, 0, Qt::AlignLeft);
    layout->addWidget(new FluentQt::CaptionLabel(
        QStringLiteral("CMD 108/109 配置消息 0；HART 7+ 使用当前格式，HART 5/6 自动使用兼容格式。"), body));
    card->viewLayout()->addWidget(body, 0);
    return card;
}

void BasicParametersPage::writeUnit()
{
    // One byte: the unit code from the combo, or 0 when the combo has no int data. The command 44
    // branch of decodePayload reads the answer back from byte 0.
    sendPageCommand(44, QByteArray(1, char(comboValue(unitCombo, 0))), QStringLiteral("写入 PV 单位"));
}

// Both fields must parse. Because || short-circuits, a bad upper value stops before the lower one
// is read. The payload is 9 bytes: unit at 0, upper float at 1–4, lower float at 5–8, the same
// layout the command 35 branch decodes.
void BasicParametersPage::writeRange()
{
    double upper = 0;
    double lower = 0;
    if (!readNumber(rangeUpperEdit, &upper, QStringLiteral("量程上限"))
        || !readNumber(rangeLowerEdit, &lower, QStringLiteral("量程下限")))
        return;
    const QByteArray payload = QByteArray(1, char(comboValue(unitCombo, 0))) + hartFloatBytes(upper) + hartFloatBytes(lower);
    sendPageCommand(35, payload, QStringLiteral("写入 PV 量程"));
}

void BasicParametersPage::writeDamping()
{
    double damping = 0;
    // Zero is accepted; only values below zero are refused.
    if (!readNumber(dampingEdit, &damping, QStringLiteral("阻尼时间")))
        return;
    if (damping < 0) {
        refuseValue(dampingEdit, QStringLiteral("阻尼时间不能为负数"));
        return;
    }
    // A single 4-byte float, read back from offset 0 by the command 34 branch.
    sendPageCommand(34, hartFloatBytes(damping), QStringLiteral("写入 PV 阻尼"));
}

void BasicParametersPage::writeTransferFunction()
{
    sendPageCommand(47, QByteArray(1, char(comboValue(transferFunctionCombo, 0))), QStringLiteral("写入 PV 输出特性"));
}

void BasicParametersPage::writeMessage()
{
    // Packs the text into exactly 24 bytes, the size that the 12/17 branch of decodePayload needs
    // before it unpacks.
    sendPageCommand(17, packHartAscii(messageEdit->text(), 24), QStringLiteral("写入设备信息"));
}

void BasicParametersPage::writeTagDescriptorDate()
{
    // The regex requires exactly four, two and two digits, so a value such as "2000-1-5" is
    // refused before QDate parsing.
    static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QString text = dateEdit->text().trimmed();
    const QDate date = isoDate.match(text).hasMatch() ? QDate::fromString(text, Qt::ISODate) : QDate();
    // The year is sent as year − 1900 in one byte (0–255), hence 1900–2155. For example, 2000 goes
    // out as 100, and 2156 would need 256, which does not fit.
    if (!date.isValid() || date.year() < 1900 || date.year() > 2155) {
        refuseValue(dateEdit, QStringLiteral("日期格式应为 YYYY-MM-DD，年份范围 1900–2155"));
        return;
    }
    // The payload is 21 bytes: tag in 6 bytes, descriptor in 12, then day, month and year − 1900
    // at offsets 18, 19 and 20, the layout the 13/18 branch decodes.
    QByteArray payload = packHartAscii(tagEdit->text(), 6) + packHartAscii(descriptorEdit->text(), 12);
    payload.append(char(date.day()));
    payload.append(char(date.month()));
    payload.append(char(date.year() - 1900));
    sendPageCommand(18, payload, QStringLiteral("写入标记、描述符和日期"));
}

void BasicParametersPage::writeFinalAssembly()
{
    // Digits only, so an empty text, a sign, inner spaces or hex letters fail before conversion.
    // toULongLong then sets ok false when the value is too large for 64 bits.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString text = finalAssemblyEdit->text().trimmed();
    bool ok = digits.match(text).hasMatch();
    const qulonglong number = ok ? text.toULongLong(&ok, 10) : 0;
    // 0xFFFFFF is the largest value three bytes hold: 16777215 goes out as FF FF FF, and 16777216
    // is refused.
    if (!ok || number > 0xFFFFFF) {
        refuseValue(finalAssemblyEdit, QStringLiteral("装配号应为 0–16777215 的整数"));
        return;
    }
    sendPageCommand(19, bigEndianBytes(number, 3), QStringLiteral("写入最终装配号"));
}

void BasicParametersPage::writePollingAddress()
{
    // The payload is two bytes, address then loop current mode. The command 6 branch reads the
    // answer in the same order and pushes the address to the home page.
    const int address = comboValue(pollingAddressCombo, 0);
    const int mode = comboValue(loopCurrentModeCombo, 1);
    QByteArray payload;
    payload.append(char(address));
    payload.append(char(mode));
    sendPageCommand(6, payload,
                    QStringLiteral("写入短地址 %1 · 回路电流模式 %2").arg(QString::number(address), QString::number(mode)));
}

// False with no home page or no valid online identity, so the longer 7+ form is used until a valid
// identity reports revision 6 or lower.
bool BasicParametersPage::usesCompatibleBurstForm() const
{
    if (!homePage)
        return false;
    const HartOnlineDeviceIdentity identity = homePage->onlineDeviceIdentity();
    return identity.valid && identity.universalRevision <= 6;
}

void BasicParametersPage::writeBurstCommand()
{
    // Defaults to 1 when the combo has no int data.
    const int command = comboValue(burstCommandCombo, 1);
    QByteArray payload;
    if (usesCompatibleBurstForm()) {
        // One byte cannot name a larger command; truncated it would set another one.
        if (command < 0 || command > 0xFF) {
            setCommunicationStatus(QStringLiteral("HART 5/6 兼容格式只能设置 0–255 的脉冲命令号，CMD %1 无法写入").arg(command),
                                   FluentQt::InfoLevel::Error);
            return;
        }
        payload.append(char(command));
    } else {
        // The 7+ form is the command as two big-endian bytes plus a zero byte: CMD 48 becomes 00
        // 30 00. The & 0xFFFF keeps only the low 16 bits. The 108 branch of decodePayload reads
        // two bytes when the answer has at least three, and byte 0 otherwise.
        payload = bigEndianBytes(quint64(command) & 0xFFFF, 2);
        payload.append('\0');
    }
    sendPageCommand(108, payload, QStringLiteral("设置脉冲命令号"));
}

void BasicParametersPage::setBurstMode(bool on)
{
    // Sends 0x01 to enter and 0x00 to leave. A revision-7 device gets a second zero byte (01 00 to
    // enter); a revision 5/6 device gets just 01. The 109 branch reads the state from byte 0.
    QByteArray payload(1, char(on ? 0x01 : 0x00));
    if (!usesCompatibleBurstForm())
        payload.append('\0');
    sendPageCommand(109, payload, on ? QStringLiteral("进入脉冲模式") : QStringLiteral("退出脉冲模式"));
}

void BasicParametersPage::handleOperationFrame(int commandNumber, const HartFrame &frame, bool readBack)
{
    // Logs every incoming operation frame, with " VERIFY" after "RX" when readBack is set, before
    // any filtering. decodeResponse then adds its own line for frames it accepts.
    appendCommunicationHistory(QStringLiteral("RX%1 CMD %2 · %3")
                                   .arg(readBack ? QStringLiteral(" VERIFY") : QString(),
                                        QString::number(commandNumber), hexBytes(frame.data)));
    decodeResponse(frame);
}

// Frames that fail isAcceptedAcknowledgement only clear pendingCommandNumber. Accepted frames are
// logged and decoded first, then reported with the response code in data byte 0, so the widgets
// are current when the status appears.
void BasicParametersPage::decodeResponse(const HartFrame &frame)
{
    // The commands this page sends. An answer to any other command is dropped without decoding.
    static const QList<int> accepted = {0, 6, 12, 13, 14, 15, 16, 17, 18, 19, 34, 35, 44, 47, 105, 108, 109};
    if (!isAcceptedAcknowledgement(frame, accepted)) {
        pendingCommandNumber = -1;
        return;
    }
    const int command = frame.commandNumber();
    appendCommunicationHistory(QStringLiteral("RX CMD %1 · %2").arg(QString::number(command), hexBytes(frame.data)));
    decodePayload(command, frame.payload());
    reportAcceptedResponse(command, quint8(frame.data.at(0)));
    pendingCommandNumber = -1;
}

// The helper lambdas read p at fixed offsets without a bounds check; each branch checks size
// first. A branch whose answer is too short changes nothing.
void BasicParametersPage::decodePayload(int command, const QByteArray &p)
{
    const auto byteAt = [&p](int offset) { return quint8(p.at(offset)); };
    const auto number = [&p](int offset, int count) { return readBigEndianUnsigned(p, offset, count); };
    const auto floatText = [&p](int offset) { return numberText(hartFloatAt(p, offset)); };
    const auto selectUnit = [this](quint8 unit) { selectComboValue(unitCombo, unit, unitCodeText(unit, -1)); };
    const auto selectTransferFunction = [this](quint8 code) {
        selectComboValue(transferFunctionCombo, code, commonTableEntryText(QStringLiteral("3"), code));
    };
    const auto selectBurstCommand = [this](int burstCommand) {
        selectComboValue(burstCommandCombo, burstCommand, QStringLiteral("CMD %1").arg(burstCommand));
    };
    const qsizetype size = p.size();
    switch (command) {
    case 0: {
        // Needs 12 bytes: device type in bytes 1–2, revision in byte 4, device ID in bytes 9–11.
        // The manufacturer ID in bytes 17–18 is used only when 19 or more bytes arrived.
        if (size < 12)
            return;
        const quint16 deviceType = quint16(number(1, 2));
        const int revision = byteAt(4);
        const quint32 deviceId = quint32(number(9, 3));
        QString manufacturer;
        QString device;
        if (size >= 19) {
            const quint16 manufacturerId = quint16(number(17, 2));
            manufacturer = manufacturerText(manufacturerId);
            device = deviceTypeText(manufacturerId, deviceType);
        } else {
            manufacturer = QStringLiteral("未返回厂商代码");
            // toUpper applies to the whole string, so type 0x1a2b shows as "0X1A2B".
            device = QStringLiteral("扩展设备类型 0x%1").arg(deviceType, 4, 16, QLatin1Char('0')).toUpper();
        }
        identityLabel->setText(QStringLiteral("厂商：%1 · 设备：%2 · HART %3 · 设备 ID 0x%4")
                                   .arg(manufacturer, device, QString::number(revision),
                                        QStringLiteral("%1").arg(deviceId, 6, 16, QLatin1Char('0')).toUpper()));
        // Takes the address from the home page profile rather than from the answer, because this
        // answer carries none in the bytes read here.
        const int address = homePage ? homePage->deviceProfile().pollingAddress : 0;
        selectComboValue(pollingAddressCombo, address, QStringLiteral("地址 %1").arg(address));
        break;
    }
    case 6: {
        if (size < 2)
            return;
        // The mask keeps the low six bits, so 0x45 shows as address 5. The home page is then
        // updated so it follows the new address.
        const int address = byteAt(0) & 0x3F;
        const int mode = byteAt(1);
        selectComboValue(pollingAddressCombo, address, QStringLiteral("地址 %1").arg(address));
        selectComboValue(loopCurrentModeCombo, mode, QStringLiteral("回路电流模式 %1").arg(mode));
        if (homePage)
            homePage->setPollingAddress(address);
        break;
    }
    // Both commands carry the 24-byte packed message; a shorter answer leaves the edit as it is.
    case 12:
    case 17:
        if (size >= 24)
            messageEdit->setText(unpackHartAscii(p, 0, 24));
        break;
    case 13:
    case 18: {
        // 21 bytes: tag bytes 0–5, descriptor 6–17, then day, month and year − 1900.
        if (size < 21)
            return;
        tagEdit->setText(unpackHartAscii(p, 0, 6));
        descriptorEdit->setText(unpackHartAscii(p, 6, 12));
        const int day = byteAt(18);
        const int month = byteAt(19);
        const int year = byteAt(20) + 1900;
        const QDate date(year, month, day);
        // An impossible date is shown raw and unpadded: bytes day 0, month 13 and year 100 give
        // "2000-13-0".
        dateEdit->setText(date.isValid() ? date.toString(Qt::ISODate)
                                         : QStringLiteral("%1-%2-%3").arg(year).arg(month).arg(day));
        break;
    }
    case 16:
    case 19:
        if (size >= 3)
            finalAssemblyEdit->setText(QString::number(number(0, 3)));
        break;
    case 14: {
        // 16 bytes: serial in bytes 0–2, unit code in byte 3, then upper limit, lower limit and
        // minimum span as floats at 4, 8 and 12.
        if (size < 16)
            return;
        const quint64 serial = number(0, 3);
        const int unit = byteAt(3);
        sensorUpperLimitEdit->setText(floatText(4));
        sensorLowerLimitEdit->setText(floatText(8));
        minimumSpanEdit->setText(floatText(12));
        sensorSerialEdit->setText(QString::number(serial));
        sensorInfoLabel->setText(QStringLiteral("传感器序列号 %1 · 单位码 %2").arg(QString::number(serial), QString::number(unit)));
        break;
    }
    case 15: {
        // 18 bytes: alarm code in byte 0, transfer function in byte 1, unit in byte 2, upper range
        // at 3, lower range at 7, damping at 11, and the byte shown as write protection at 15.
        if (size < 18)
            return;
        const quint8 alarm = byteAt(0);
        const quint8 transferFunction = byteAt(1);
        const quint8 unit = byteAt(2);
        selectUnit(unit);
        selectTransferFunction(transferFunction);
        rangeUpperEdit->setText(floatText(3));
        rangeLowerEdit->setText(floatText(7));
        dampingEdit->setText(floatText(11));
        rangeInfoLabel->setText(QStringLiteral("报警 %1 · 写保护 %2 · 单位 %3")
                                    .arg(commonTableEntryText(QStringLiteral("6"), alarm),
                                         commonTableEntryText(QStringLiteral("7"), byteAt(15)), unitCodeText(unit, -1)));
        break;
    }
    case 34:
        if (size >= 4)
            dampingEdit->setText(floatText(0));
        break;
    case 35:
        // Mirrors the 9-byte layout that writeRange builds.
        if (size < 9)
            return;
        selectUnit(byteAt(0));
        rangeUpperEdit->setText(floatText(1));
        rangeLowerEdit->setText(floatText(5));
        break;
    case 44:
        if (size >= 1)
            selectUnit(byteAt(0));
        break;
    case 47:
        if (size >= 1)
            selectTransferFunction(byteAt(0));
        break;
    case 105: {
        if (size < 1)
            return;
        // Any nonzero state byte counts as running and sets the badge to success level.
        const bool running = byteAt(0) != 0;
        // The command number needs a second byte (or the 16-bit form behind command 31); a
        // one-byte answer names none, and "CMD -1" would go out as FF FF on the next write.
        int burstCommand = -1;
        if (size >= 2)
            burstCommand = byteAt(1);
        // The 16-bit form applies only with byte 1 equal to 31 and at least 14 bytes; for example,
        // bytes 12–13 of 01 2C give CMD 300.
        if (size >= 14 && byteAt(1) == 31)
            burstCommand = int(number(12, 2));
        const QString state = running ? QStringLiteral("运行中") : QStringLiteral("已停止");
        burstStateBadge->setText(burstCommand >= 0 ? QStringLiteral("%1 · CMD %2").arg(state).arg(burstCommand) : state);
        burstStateBadge->setLevel(running ? FluentQt::InfoLevel::Success : FluentQt::InfoLevel::Attention);
        if (burstCommand >= 0)
            selectBurstCommand(burstCommand);
        break;
    }
    case 108:
        // Three or more bytes mean the two-byte form of writeBurstCommand; shorter answers hold
        // one byte.
        if (size >= 1)
            selectBurstCommand(size >= 3 ? int(number(0, 2)) : byteAt(0));
        break;
    case 109:
        if (size < 1)
            return;
        // Shows state only, because this answer names no command number.
        burstStateBadge->setText(byteAt(0) != 0 ? QStringLiteral("运行中") : QStringLiteral("已停止"));
        burstStateBadge->setLevel(byteAt(0) != 0 ? FluentQt::InfoLevel::Success : FluentQt::InfoLevel::Attention);
        break;
    default:
        break;
    }
}

#include "moc_basicparameterspage.cpp"

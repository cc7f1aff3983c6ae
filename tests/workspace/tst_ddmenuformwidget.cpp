/*
 * Drives DdMenuFormWidget, which renders one DdMenu of a DdCatalog as a batch bar followed by
 * cards and buttons. Before each test, init builds a fresh catalogue, a variable-to-commands table
 * and a window. It wires the form's three callbacks so that lookups read m_commandsOf, single
 * sends append to m_sent and batches append to m_batches, and it spies on messageRequested. render
 * calls setMenu with a cache keyed by command number and then field name, and flushes deferred
 * deletes so that widget searches see only the new entries. Each test then finds widgets by their
 * visible text and compares tooltips, enabled states, emitted signals and recorded payloads.
 */
#include "workspace/ddmenuformwidget.h"

#include "dd/ddcatalog.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/combobox.h"
#include "fluentqt/widgets/lineedit.h"
#include "fluentqt/widgets/primarypushbutton.h"
#include "fluentqt/widgets/pushbutton.h"
#include "fluentqt/widgets/simplecardwidget.h"
#include "fluentqt/widgets/strongbodylabel.h"
#include "fluentqt/widgets/tooltip.h" // the filter header needs the whole class
#include "fluentqt/widgets/tooltipfilter.h"
#include "hart/dd/ddcommanddefinitions.h"
#include "tests/fluentqt/widgetpaintcheck.h"
#include "tests/support/ddfiles/ddtestdevice.h"
#include "tests/workspace/workspacetestcatalog.h"
#include "tests/workspace/workspacewidgettest.h"
#include "workspace/ddbitfieldeditor.h"

#include <QLayout>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace WorkspaceWidgetTest;
using Cache = QHash<int, QHash<QString, QString>>;

// The DD menu form on hand-built catalogues and on one loaded from a DD file, driven through its
// buttons, combo boxes and edits; every callback and message is recorded and compared.
class TestDdMenuFormWidget : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and rebuilds all state, so tests that edit m_commandsOf or replace
    // callbacks do not affect later ones.
    void init();
    void cleanup();
    void entriesInMenuOrder();
    void methodCards();
    void nothingToRender();
    void closedSession();
    void commandChoice();
    void valueTexts();
    void directWrites();
    void writeThatDoesNotEncode();
    void batchRead();
    void batchWrite();
    void batchWriteRefusals();
    void batchWriteUsesLowestCommand();
    void rerenderFromCallback();
    void loadedDdFile();
    void snapshots();

private:
    // sessionOpen is passed straight to setMenu; closedSession and methodCards render with it
    // false.
    void render(const DdMenu &menu, const Cache &values, bool sessionOpen = true);

    // The form keeps only a pointer to this catalogue, set in init, so it must outlive the form.
    DdCatalog m_catalog;
    // The lookup returns these lists in their stored order, and that order decides which read or
    // write a row uses (see commandChoice).
    QHash<QString, QList<HartCommandDefinition>> m_commandsOf;
    QWidget *m_window = nullptr;
    DdMenuFormWidget *m_form = nullptr;
    // One entry per call of the single-send callback: the command id and the payload bytes.
    QList<QPair<QString, QByteArray>> m_sent;
    // One entry per batch-runner call: the requests in order, and true for a write batch or false
    // for a read batch.
    QList<QPair<QList<DdMenuCommandRequest>, bool>> m_batches;
    // Owned by the test, deleted in cleanup.
    QSignalSpy *m_messages = nullptr;
};

namespace {

HartPayloadField field(const QString &name, const QString &typeName, int byteLength)
{
    return WorkspaceWidgetTest::payloadField(name, typeName, byteLength);
}

// The id encodes kind, number and unsendability, e.g. command(44, "write", false) gives
// "dd:write:44:blocked". The kind keeps its casing, e.g. "dd:Read:15".
HartCommandDefinition command(int number, const QString &kind, bool sendable,
                              const QList<HartPayloadField> &requestFields = {},
                              const QByteArray &defaultRequest = QByteArray())
{
    HartCommandDefinition c;
    c.id = QStringLiteral("dd:%1:%2%3").arg(kind).arg(number).arg(sendable ? "" : ":blocked");
    c.kind = kind;
    c.commandNumber = number;
    c.sendable = sendable;
    c.requestFields = requestFields;
    c.defaultRequest = defaultRequest;
    return c;
}

DdObject object(const QString &name, const QString &typeName, int sizeBytes, const QString &labelEn = QString(),
                const QString &labelZh = QString(), const QString &units = QString())
{
    DdObject o;
    o.kind = QStringLiteral("variable");
    o.name = name;
    o.symbolType = QStringLiteral("VARIABLE");
    o.typeName = typeName;
    o.sizeBytes = sizeBytes;
    o.labelEn = labelEn;
    o.labelZh = labelZh;
    o.unitsText = units;
    return o;
}

// mask selects the bits in the raw value, and shift moves them down to the option value, e.g. mask
// 0x30 with shift 4 reads bits 4 and 5.
DdBitField bits(const QString &name, quint64 mask, int shift, const QList<quint64> &options,
                const QMap<quint64, QString> &texts = {})
{
    DdBitField b;
    b.name = name;
    b.mask = mask;
    b.shift = shift;
    b.options = options;
    b.optionTexts = texts;
    return b;
}

// The kinds are cased differently on purpose: "Read" and "Write" rows are still treated as reads
// and writes below, so the form matches kind without regard to case.
const HartCommandDefinition kRead3 = command(3, QStringLiteral("read"), true, {}, QByteArray::fromHex("03"));
// Unsendable, and placed first in pv_damping's list to show that rows skip unsendable reads.
const HartCommandDefinition kRead14 = command(14, QStringLiteral("READ"), false);
const HartCommandDefinition kRead15 = command(15, QStringLiteral("Read"), true, {}, QByteArray::fromHex("0f"));

// Option 0 has both labels, option 1 has English only and option 250 has none; valueTexts expects
// the combo to show "0 · 高报", "1 · Low" and "250".
HartPayloadField alarmField()
{
    HartPayloadField f = field(QStringLiteral("alarm_mode"), QStringLiteral("ENUMERATED"), 1);
    f.options = {{0, QStringLiteral("High"), QStringLiteral("高报")}, {1, QStringLiteral("Low"), QString()},
                 {250, QString(), QString()}};
    return f;
}

// Its Chinese label is the name the batch-write refusal uses ("缺少字段 量程单位").
HartPayloadField rangeUnitsField()
{
    HartPayloadField f = field(QStringLiteral("range_units"), QStringLiteral("UNSIGNED"), 1);
    f.labelZh = QStringLiteral("量程单位");
    return f;
}

HartPayloadField dampingField()
{
    HartPayloadField f = field(QStringLiteral("pv_damping"), QStringLiteral("FLOAT"), 4);
    f.unitsText = QStringLiteral("s");
    return f;
}

// Worked example with the cached value 33 (0x21): valve_action = 0x21 & 0x03 = 1 (REVERSE), and
// flow_char = (0x21 & 0x30) >> 4 = 2 (Linear), matching the caption in valueTexts.
const QList<DdBitField> kValveBits{bits(QStringLiteral("valve_action"), 0x03, 0, {0, 1}, {{0, "DIRECT"}, {1, "REVERSE"}}),
                                   bits(QStringLiteral("flow_char"), 0x30, 4, {0, 1, 2}, {{2, "Linear"}})};

HartCommandDefinition write34() { return command(34, QStringLiteral("write"), true, {dampingField()}); }
// Three request fields, so the upper and lower range rows get a full-form button instead of a
// direct write. "Upper_Range_Value" still matches the variable upper_range_value despite its
// casing.
HartCommandDefinition write35()
{
    return command(35, QStringLiteral("Write"), true,
                   {rangeUnitsField(), field(QStringLiteral("Upper_Range_Value"), QStringLiteral("FLOAT"), 4),
                    field(QStringLiteral("lower_range_value"), QStringLiteral("FLOAT"), 4)});
}
HartCommandDefinition write44() { return command(44, QStringLiteral("write"), true, {alarmField()}); }
// Two bytes, so a written value is encoded as four hex digits, e.g. 0x0021.
HartCommandDefinition write50()
{
    HartPayloadField f = field(QStringLiteral("valve_flags"), QStringLiteral("UNSIGNED"), 2);
    f.bitFields = kValveBits;
    return command(50, QStringLiteral("write"), true, {f});
}

// Item order is checked in entriesInMenuOrder; the "command" and "unknown" items get no entry at
// all.
DdMenu mainMenu()
{
    return workspaceTestMenu(QStringLiteral("main_menu"),
                             {{"variable", "pv_damping"},
                              {"command", "write_pv_damping"},
                              {"menu", "device_setup"},
                              {"variable", "upper_range_value"},
                              {"variable", "lower_range_value"},
                              {"collection", "range_collection"},
                              {"variable", "alarm_mode"},
                              {"array", "burst_array"},
                              {"variable", "valve_flags"},
                              {"edit-display", "zero_trim_display"},
                              {"unknown", "mystery"},
                              {"variable", "read_only_var"},
                              {"variable", "unknown_var"}});
}

// Every value is cached under command 15; range_units is not a menu item but is needed for the
// batch write of command 35.
const Cache kValues{{15,
                     {{"pv_damping", "2.5"},
                      {"upper_range_value", "100"},
                      {"lower_range_value", "0"},
                      {"range_units", "7"},
                      {"alarm_mode", "1"},
                      {"valve_flags", "33"}}}};

// Returns nullptr for both no match and several matches, so QVERIFY on the result also proves the
// text is unique.
QAbstractButton *onlyButton(QWidget *parent, const QString &text)
{
    const QList<QAbstractButton *> found = buttonsWithText(parent, text);
    return found.size() == 1 ? found.first() : nullptr;
}

// Looks only at direct children, so a filter installed on a parent does not count.
bool hasToolTipFilter(QWidget *widget)
{
    return widget->findChild<FluentQt::ToolTipFilter *>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

// Big-endian IEEE bytes, matching the payload the form encodes, e.g. 1.25f gives 3f a0 00 00.
QByteArray floatBytes(float value)
{
    quint32 raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    QByteArray bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((raw >> shift) & 0xFF));
    return bytes;
}

} // namespace

void TestDdMenuFormWidget::init()
{
    m_catalog = DdCatalog();
    DdObject valve = object(QStringLiteral("valve_flags"), QStringLiteral("BIT_ENUMERATED"), 2, QStringLiteral("Valve Flags"));
    valve.bitFields = kValveBits;
    DdCatalogTestAccess::objects(m_catalog)
        << object(QStringLiteral("pv_damping"), QStringLiteral("FLOAT"), 4, QStringLiteral("Damping"), QString(),
                  QStringLiteral("s"))
        << object(QStringLiteral("upper_range_value"), QStringLiteral("FLOAT"), 4, QString(), QString(),
                  QStringLiteral("bar"))
        << object(QStringLiteral("lower_range_value"), QStringLiteral("FLOAT"), 4, QStringLiteral("Lower Range Value"),
                  QStringLiteral("量程低限"), QStringLiteral("bar"))
        << object(QStringLiteral("alarm_mode"), QStringLiteral("ENUMERATED"), 1, QStringLiteral("Alarm mode"))
        << valve << object(QStringLiteral("read_only_var"), QStringLiteral("UNSIGNED"), 1);
    // last() is read_only_var here, which is given no enum values and mA units two lines below.
    DdCatalogTestAccess::objects(m_catalog).last().enumValues = {};
    // Index 3 is alarm_mode in the order appended above. These catalogue texts give the
    // current-value caption "低报", while the combo uses the field options.
    DdCatalogTestAccess::objects(m_catalog)[3].enumValues = {{0, "high", "High", "高报"}, {1, "low", "Low", "低报"}};
    DdCatalogTestAccess::objects(m_catalog).last().unitsText = QStringLiteral("mA");

    // The Basic Setup label is what the sub-menu button shows as "进入 基本设置".
    DdMenu setup = workspaceTestSubMenus(QStringLiteral("device_setup"), {});
    setup.labelEn = QStringLiteral("Basic Setup");
    addWorkspaceTestMenus(m_catalog, {mainMenu(), setup});

    // read_only_var's write 60 carries only a field named "other", so that row stays read-only.
    m_commandsOf = {
        {"pv_damping", {kRead14, kRead15, kRead3, write34()}},
        {"upper_range_value", {kRead15, write35()}},
        {"lower_range_value", {kRead15, write35()}},
        {"alarm_mode", {kRead15, write44()}},
        {"valve_flags", {kRead15, write50()}},
        {"read_only_var", {kRead3, command(60, QStringLiteral("write"), true, {field("other", "UNSIGNED", 1)})}},
    };

    m_window = new QWidget;
    m_window->resize(760, 900);
    auto *layout = new QVBoxLayout(m_window);
    // Hidden until a render; entriesInMenuOrder checks that setMenu shows it.
    m_form = new DdMenuFormWidget(m_window);
    layout->addWidget(m_form);
    m_form->hide();
    m_form->setCatalog(&m_catalog);
    // Reads m_commandsOf at call time, so a test can edit the table and render again to see the
    // change.
    m_form->setVariableCommandLookup([this](const QString &name) { return m_commandsOf.value(name); });
    // Returns true, i.e. every recorded send counts as accepted.
    m_form->setSendCommand([this](const HartCommandDefinition &c, const QByteArray &payload) {
        m_sent.append({c.id, payload});
        return true;
    });
    m_form->setBatchRunner([this](const QList<DdMenuCommandRequest> &requests, bool write) {
        m_batches.append({requests, write});
    });
    // Each emission records the message text and a flag, which is true in every message checked
    // here.
    m_messages = new QSignalSpy(m_form, &DdMenuFormWidget::messageRequested);
    m_sent.clear();
    m_batches.clear();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestDdMenuFormWidget::cleanup()
{
    delete m_messages;
    m_messages = nullptr;
    // Deletes the form too, as it is a child of the window, so m_form is only nulled.
    delete m_window;
    m_window = nullptr;
    m_form = nullptr;
}

void TestDdMenuFormWidget::render(const DdMenu &menu, const Cache &values, bool sessionOpen)
{
    m_form->setMenu(menu, values, sessionOpen);
    // The form deletes old entries later (see rerenderFromCallback); flushing here keeps them out
    // of findChildren.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void TestDdMenuFormWidget::entriesInMenuOrder()
{
    render(mainMenu(), kValues);
    QVERIFY(m_form->isVisible());
    QLayout *layout = m_form->layout();
    QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(layout->spacing(), 8);

    // Bar first, then one entry per item that has one, in DD order, then the stretch.
    QStringList order;
    // The spacer has no widget and appears as "stretch"; cards are named by their title label.
    for (int i = 0; i < layout->count(); ++i) {
        QWidget *widget = layout->itemAt(i)->widget();
        if (!widget)
            order.append(QStringLiteral("stretch"));
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            order.append(button->text());
        else if (auto *card = qobject_cast<FluentQt::SimpleCardWidget *>(widget))
            order.append(card->findChild<FluentQt::StrongBodyLabel *>()->text());
    }
    // Expected order: the bar first, then one entry per renderable item in DD order. Plain
    // variables are cards titled by their translated names; sub-menus and object items are buttons
    // prefixed with 进入 or 打开.
    QCOMPARE(order, (QStringList{"菜单批量操作", "阻尼", "进入 基本设置", "量程上限", "量程低限", "打开 量程collection",
                                 "报警模式", "打开 突发array", "阀门flags", "打开 零点校正显示",
                                 "读取ONLYVAR", "Unknown Var", "stretch"}));

    QAbstractButton *subMenu = onlyButton(m_form, QStringLiteral("进入 基本设置"));
    QVERIFY(subMenu);
    QCOMPARE(subMenu->minimumHeight(), 38);
    QCOMPARE(subMenu->toolTip(), QStringLiteral("DD 子菜单：device_setup"));
    QVERIFY(hasToolTipFilter(subMenu));
    QVERIFY(!static_cast<FluentQt::PushButton *>(subMenu)->icon().isNull());
    QSignalSpy menus(m_form, &DdMenuFormWidget::menuRequested);
    QSignalSpy objects(m_form, &DdMenuFormWidget::objectRequested);
    QTest::mouseClick(subMenu, Qt::LeftButton);
    QCOMPARE(menus.count(), 1);
    QCOMPARE(menus.at(0).at(0).toString(), QStringLiteral("device_setup"));

    // Each object button emits objectRequested with kind and name and has no tooltip.
    for (const auto &[text, kind, name] : {std::tuple{"打开 量程collection", "collection", "range_collection"},
                                           std::tuple{"打开 突发array", "array", "burst_array"},
                                           std::tuple{"打开 零点校正显示", "edit-display", "zero_trim_display"}}) {
        QAbstractButton *button = onlyButton(m_form, QString::fromUtf8(text));
        QVERIFY(button);
        QVERIFY(button->toolTip().isEmpty());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(objects.last(), (QList<QVariant>{QString::fromUtf8(kind), QString::fromUtf8(name)}));
    }
    // Exactly three, so the earlier sub-menu click emitted none.
    QCOMPARE(objects.count(), 3);

    // The title's tool tip names the DD's labels, a dash for each missing one.
    FluentQt::SimpleCardWidget *upper = rowCard(m_form, QStringLiteral("upper_range_value"));
    QVERIFY(upper);
    auto *title = upper->findChild<FluentQt::StrongBodyLabel *>();
    // upper_range_value has neither label, so both lines show a dash.
    QCOMPARE(title->toolTip(), QStringLiteral("upper_range_value\nDD 标签：—\n中文标签：—"));
    QVERIFY(hasToolTipFilter(title));
    QCOMPARE(rowCard(m_form, QStringLiteral("lower_range_value"))->findChild<FluentQt::StrongBodyLabel *>()->toolTip(),
             QStringLiteral("lower_range_value\nDD 标签：Lower Range Value\n中文标签：量程低限"));
    QCOMPARE(upper->borderRadius(), 7);
    QCOMPARE(upper->layout()->contentsMargins(), QMargins(10, 8, 10, 9));
    QCOMPARE(m_messages->count(), 0);
}

void TestDdMenuFormWidget::methodCards()
{
    // local_method runs locally, sending_method sends commands, odd_method holds an unsupported
    // statement, and missing_method is listed in the menu but not in the catalogue.
    auto &methods = DdCatalogTestAccess::methods(m_catalog);
    DdMethod runsLocally;
    runsLocally.name = QStringLiteral("local_method");
    runsLocally.sourceText = QStringLiteral("x = 1;");
    runsLocally.labelEn = QStringLiteral("Loop Test");
    DdMethod sends = runsLocally;
    sends.name = QStringLiteral("sending_method");
    sends.labelEn = QString();
    sends.commandsSent = {41, 3, 41, 128};
    sends.commandTransactions = {{41, 10}, {128, 0}};
    DdMethod unsupported = runsLocally;
    unsupported.name = QStringLiteral("odd_method");
    unsupported.sourceText = QStringLiteral("foo();");
    methods << runsLocally << sends << unsupported;
    const DdMenu menu = workspaceTestMenu(QStringLiteral("methods"), {{"method", "local_method"},
                                                                      {"method", "sending_method"},
                                                                      {"method", "odd_method"},
                                                                      {"method", "missing_method"}});

    // Only the sending method's button depends on the session; the others are the same in both
    // passes.
    for (const bool open : {true, false}) {
        render(menu, {}, open);
        const QList<QAbstractButton *> runs = buttonsWithText(m_form, QStringLiteral("运行方法"));
        QCOMPARE(runs.size(), 4);
        QStringList states;
        for (QAbstractButton *run : runs) {
            QVERIFY(hasToolTipFilter(run));
            states.append(QStringLiteral("%1 %2").arg(run->isEnabled() ? "on" : "off", run->toolTip()));
        }
        QCOMPARE(states, (QStringList{"on 按 DD METHOD 顺序执行",
                                      open ? QStringLiteral("on 按 DD METHOD 顺序执行")
                                           : QStringLiteral("off 该方法会发送命令，请先建立共享会话"),
                                      "off 安全校验未通过，仅可查看：尚未支持语句：foo()",
                                      "off 安全校验未通过，仅可查看：方法无可用语句"}));
    }
    const QStringList captions = captionTexts(m_form);
    QVERIFY(captions.contains(QStringLiteral("本地 METHOD · local_method")));
    // Commands are listed once each: those with a transaction come first with it in hex (10 gives
    // 0A), then the plain 3.
    QVERIFY(captions.contains(QStringLiteral("关联 CMD/事务 41[0A], 128[00], 3 · sending_method")));
    // A method missing from the catalogue is captioned like a local one.
    QVERIFY(captions.contains(QStringLiteral("本地 METHOD · missing_method")));
    const QStringList titles = [&] {
        QStringList t;
        // mid(1) skips the first card, the batch bar.
        for (FluentQt::SimpleCardWidget *card : cards(m_form).mid(1))
            t.append(card->findChild<FluentQt::StrongBodyLabel *>()->text());
        return t;
    }();
    // odd_method copied runsLocally's English label and so shares its title; the other two are
    // translated from their identifiers.
    QCOMPARE(titles, (QStringList{"回路测试", "sending方法", "回路测试", "missing方法"}));

    QSignalSpy methodsRequested(m_form, &DdMenuFormWidget::methodRequested);
    QTest::mouseClick(buttonsWithText(m_form, QStringLiteral("运行方法")).at(0), Qt::LeftButton);
    // The loop ended with a closed session, so this second button is disabled and emits nothing.
    QTest::mouseClick(buttonsWithText(m_form, QStringLiteral("运行方法")).at(1), Qt::LeftButton); // disabled
    QCOMPARE(methodsRequested.count(), 1);
    QCOMPARE(methodsRequested.at(0).at(0).toString(), QStringLiteral("local_method"));
}

void TestDdMenuFormWidget::nothingToRender()
{
    const DdMenu onlyCommands = workspaceTestMenu(QStringLiteral("cmds"), {{"command", "c"}, {"unknown", "u"}});
    render(onlyCommands, kValues);
    QVERIFY(m_form->isVisible());
    QAbstractButton *readAll = onlyButton(m_form, QStringLiteral("一键读取"));
    QAbstractButton *writeAll = onlyButton(m_form, QStringLiteral("一键写入"));
    QVERIFY(readAll && writeAll);
    QVERIFY(!readAll->isEnabled());
    QVERIFY(!writeAll->isEnabled());
    QCOMPARE(readAll->toolTip(), QStringLiteral("该菜单没有可执行的读取命令"));
    QCOMPARE(writeAll->toolTip(), QStringLiteral("该菜单没有可写变量"));
    QVERIFY(qobject_cast<FluentQt::PrimaryPushButton *>(writeAll));
    // Bar, notice label and stretch; index 1 is the notice.
    QCOMPARE(m_form->layout()->count(), 3);
    QCOMPARE(qobject_cast<QLabel *>(m_form->layout()->itemAt(1)->widget())->text(),
             QStringLiteral("该菜单没有可渲染的控件。"));

    // No catalogue, or a menu without a name: empty and hidden.
    m_form->setMenu(DdMenu(), kValues, true);
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_form->layout()->count(), 0);
    m_form->setCatalog(nullptr);
    m_form->setMenu(mainMenu(), kValues, true);
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_form->layout()->count(), 0);

    // Without callbacks every row is read-only and the buttons do nothing.
    m_form->setCatalog(&m_catalog);
    // With no lookup no row finds a command, so neither read nor write buttons appear.
    m_form->setVariableCommandLookup({});
    render(mainMenu(), kValues);
    QVERIFY(buttonsWithText(m_form, QStringLiteral("读取")).isEmpty());
    QVERIFY(buttonsWithText(m_form, QStringLiteral("写入")).isEmpty());
    // Captions read "name · symbol type · units"; a variable missing from the catalogue shows
    // 类型未知.
    QVERIFY(captionTexts(m_form).contains(QStringLiteral("upper_range_value · VARIABLE · bar")));
    QVERIFY(captionTexts(m_form).contains(QStringLiteral("unknown_var · 类型未知")));
}

void TestDdMenuFormWidget::closedSession()
{
    render(mainMenu(), kValues, false);
    for (QAbstractButton *read : buttonsWithText(m_form, QStringLiteral("读取")))
        QVERIFY(!read->isEnabled());
    const QList<QAbstractButton *> writes = buttonsWithText(m_form, QStringLiteral("写入"));
    // Single writes come from pv_damping, alarm_mode and valve_flags.
    QCOMPARE(writes.size(), 3);
    for (QAbstractButton *write : writes)
        QVERIFY(!write->isEnabled());
    const QList<QAbstractButton *> fullWrites = buttonsWithText(m_form, QStringLiteral("完整写入"));
    // The two write-35 rows only open a form, so they stay enabled without a session.
    QCOMPARE(fullWrites.size(), 2);
    for (QAbstractButton *write : fullWrites)
        QVERIFY(write->isEnabled());
    for (const QString &text : {QStringLiteral("一键读取"), QStringLiteral("一键写入")}) {
        QAbstractButton *button = onlyButton(m_form, text);
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->toolTip(), QStringLiteral("请先建立共享 HART 会话"));
        QVERIFY(hasToolTipFilter(button));
    }
    // Clicks on the disabled buttons must leave both recorders empty.
    QTest::mouseClick(writes.first(), Qt::LeftButton);
    QTest::mouseClick(onlyButton(m_form, QStringLiteral("一键写入")), Qt::LeftButton);
    QVERIFY(m_sent.isEmpty());
    QVERIFY(m_batches.isEmpty());
}

void TestDdMenuFormWidget::commandChoice()
{
    render(mainMenu(), kValues);
    // An unsendable read before sendable ones: the first sendable one.
    QAbstractButton *read = onlyButton(rowCard(m_form, QStringLiteral("pv_damping")), QStringLiteral("读取"));
    QCOMPARE(read->toolTip(), QStringLiteral("读取 CMD 15"));
    QCOMPARE(read->minimumWidth(), 76);
    QVERIFY(hasToolTipFilter(read));
    QTest::mouseClick(read, Qt::LeftButton);
    // A single read sends the command's default request as payload.
    QCOMPARE(m_sent, (QList<QPair<QString, QByteArray>>{{kRead15.id, kRead15.defaultRequest}}));

    // A write command without a field of the variable's name leaves the row read-only.
    FluentQt::SimpleCardWidget *readOnly = rowCard(m_form, QStringLiteral("read_only_var"));
    QVERIFY(buttonsWithText(readOnly, QStringLiteral("写入")).isEmpty());
    QVERIFY(buttonsWithText(readOnly, QStringLiteral("完整写入")).isEmpty());
    QVERIFY(captionTexts(readOnly).contains(QStringLiteral("read_only_var · VARIABLE · mA")));
    QCOMPARE(onlyButton(readOnly, QStringLiteral("读取"))->toolTip(), QStringLiteral("读取 CMD 3"));

    // Two request fields: the full form of the command opens instead.
    QAbstractButton *full = onlyButton(rowCard(m_form, QStringLiteral("upper_range_value")), QStringLiteral("完整写入"));
    QCOMPARE(full->minimumWidth(), 92);
    QCOMPARE(full->toolTip(), QStringLiteral("打开 CMD 35 的完整参数表单"));
    QSignalSpy commands(m_form, &DdMenuFormWidget::commandRequested);
    QTest::mouseClick(full, Qt::LeftButton);
    QCOMPARE(commands.count(), 1);
    // commandRequested carries the command id, not its number.
    QCOMPARE(commands.at(0).at(0).toString(), write35().id);

    // A sendable write command after an unsendable one wins; an unsendable single-field write
    // opens the full form.
    HartCommandDefinition blocked = write34();
    blocked.id = QStringLiteral("dd:write:34:blocked");
    blocked.sendable = false;
    // The sendable write after the blocked one is chosen, and the new list has no read, so the
    // read button disappears.
    m_commandsOf[QStringLiteral("pv_damping")] = {blocked, write34()};
    m_commandsOf[QStringLiteral("alarm_mode")] = {command(44, QStringLiteral("write"), false, {alarmField()})};
    render(mainMenu(), kValues);
    QCOMPARE(onlyButton(rowCard(m_form, QStringLiteral("pv_damping")), QStringLiteral("写入"))->toolTip(),
             QStringLiteral("写入 CMD 34"));
    QVERIFY(buttonsWithText(rowCard(m_form, QStringLiteral("pv_damping")), QStringLiteral("读取")).isEmpty());
    QAbstractButton *alarm = onlyButton(rowCard(m_form, QStringLiteral("alarm_mode")), QStringLiteral("完整写入"));
    QVERIFY(alarm);
    QTest::mouseClick(alarm, Qt::LeftButton);
    // The full form opens even for the unsendable command, carrying its blocked id.
    QCOMPARE(commands.last().at(0).toString(), QStringLiteral("dd:write:44:blocked"));
    QCOMPARE(m_messages->count(), 0);
}

void TestDdMenuFormWidget::valueTexts()
{
    render(mainMenu(), kValues);
    QVERIFY(captionTexts(rowCard(m_form, QStringLiteral("pv_damping"))).contains(QStringLiteral("当前：2.5 s")));
    QVERIFY(captionTexts(rowCard(m_form, QStringLiteral("upper_range_value"))).contains(QStringLiteral("当前：100 bar")));
    // The enum text comes from the catalogue, followed by the raw value and its one-byte hex.
    QVERIFY(captionTexts(rowCard(m_form, QStringLiteral("alarm_mode"))).contains(QStringLiteral("当前：低报 · 1 (0x01)")));
    const QStringList valve = captionTexts(rowCard(m_form, QStringLiteral("valve_flags")));
    // Raw value 33 shown as 0x0021, four hex digits for the two-byte field.
    QVERIFY(valve.contains(QStringLiteral("当前：原码 33（0x0021，DD 未提供枚举含义）")));
    QVERIFY(valve.contains(QStringLiteral("DD 解析：Valve Action=1（反作用（REVERSE））；Flow Char=2（线性（Linear））")));
    QVERIFY(captionTexts(rowCard(m_form, QStringLiteral("read_only_var"))).contains(QStringLiteral("尚未读取")));

    // Editors start at the cached value.
    auto *damping = rowCard(m_form, QStringLiteral("pv_damping"))->findChild<FluentQt::LineEdit *>();
    QCOMPARE(damping->text(), QStringLiteral("2.5"));
    QCOMPARE(damping->placeholderText(), QStringLiteral("输入数值，单位 s"));
    QVERIFY(damping->isClearButtonEnabled());
    auto *alarm = rowCard(m_form, QStringLiteral("alarm_mode"))->findChild<FluentQt::ComboBox *>();
    QCOMPARE(comboTexts(alarm), (QStringList{"0 · 高报", "1 · Low", "250"}));
    // Index 1 holds option value 1, the cached value.
    QCOMPARE(alarm->currentIndex(), 1);
    auto *bitsEditor = rowCard(m_form, QStringLiteral("valve_flags"))->findChild<DdBitFieldEditor *>();
    QVERIFY(bitsEditor);
    QCOMPARE(bitsEditor->valueText(), QStringLiteral("33"));

    // Nothing cached: defaults, and the placeholder names the field.
    render(mainMenu(), {});
    QVERIFY(captionTexts(rowCard(m_form, QStringLiteral("pv_damping"))).contains(QStringLiteral("尚未读取")));
    // A row whose write needs the full form still has an editor for the batch write.
    QCOMPARE(rowCard(m_form, QStringLiteral("upper_range_value"))->findChild<FluentQt::LineEdit *>()->text(),
             QStringLiteral("0"));
    auto *alarmDefault = rowCard(m_form, QStringLiteral("alarm_mode"))->findChild<FluentQt::ComboBox *>();
    QCOMPARE(alarmDefault->currentIndex(), 0);
    QCOMPARE(rowCard(m_form, QStringLiteral("pv_damping"))->findChild<FluentQt::LineEdit *>()->text(), QStringLiteral("0"));
    QCOMPARE(rowCard(m_form, QStringLiteral("valve_flags"))->findChild<DdBitFieldEditor *>()->valueText(),
             QStringLiteral("0"));
    // This field has no units, so the placeholder names the translated field instead.
    m_commandsOf[QStringLiteral("pv_damping")] = {command(34, QStringLiteral("write"), true,
                                                          {field(QStringLiteral("pv_damping"), "FLOAT", 4)})};
    render(mainMenu(), {});
    QCOMPARE(rowCard(m_form, QStringLiteral("pv_damping"))->findChild<FluentQt::LineEdit *>()->placeholderText(),
             QStringLiteral("输入 PV阻尼"));
}

// Single writes from each kind of editor, changed through the keyboard and the combo boxes.
void TestDdMenuFormWidget::directWrites()
{
    render(mainMenu(), kValues);
    auto *damping = rowCard(m_form, QStringLiteral("pv_damping"))->findChild<FluentQt::LineEdit *>();
    // selectAll makes the typed text replace the cached 2.5.
    damping->selectAll();
    QTest::keyClicks(damping, QStringLiteral("1.25"));
    QTest::mouseClick(onlyButton(rowCard(m_form, QStringLiteral("pv_damping")), QStringLiteral("写入")), Qt::LeftButton);

    auto *alarm = rowCard(m_form, QStringLiteral("alarm_mode"))->findChild<FluentQt::ComboBox *>();
    // Index 2 is option 250, sent as the single byte fa.
    QVERIFY(chooseComboItem(alarm, 2));
    QTest::mouseClick(onlyButton(rowCard(m_form, QStringLiteral("alarm_mode")), QStringLiteral("写入")), Qt::LeftButton);

    auto *valve = rowCard(m_form, QStringLiteral("valve_flags"));
    const QList<FluentQt::ComboBox *> groups = valve->findChildren<FluentQt::ComboBox *>();
    QCOMPARE(groups.size(), 2);
    // Option 0 of valve_action clears bits 0 and 1 of 33 (0x21), leaving 0x20, sent as 0020.
    QVERIFY(chooseComboItem(groups.at(0), 0));
    QTest::mouseClick(onlyButton(valve, QStringLiteral("写入")), Qt::LeftButton);

    QCOMPARE(m_sent, (QList<QPair<QString, QByteArray>>{{write34().id, floatBytes(1.25f)},
                                                        {write44().id, QByteArray::fromHex("fa")},
                                                        {write50().id, QByteArray::fromHex("0020")}}));
    QCOMPARE(m_messages->count(), 0);

    // Without a send callback the write does nothing.
    m_form->setSendCommand({});
    QTest::mouseClick(onlyButton(valve, QStringLiteral("写入")), Qt::LeftButton);
    QCOMPARE(m_sent.size(), 3);
}

void TestDdMenuFormWidget::writeThatDoesNotEncode()
{
    render(mainMenu(), kValues);
    auto *damping = rowCard(m_form, QStringLiteral("pv_damping"))->findChild<FluentQt::LineEdit *>();
    damping->clear();
    // "fast" cannot be parsed as FLOAT, so nothing is sent and one message is emitted; the edit
    // keeps the bad text.
    QTest::keyClicks(damping, QStringLiteral("fast"));
    QTest::mouseClick(onlyButton(rowCard(m_form, QStringLiteral("pv_damping")), QStringLiteral("写入")), Qt::LeftButton);
    QVERIFY(m_sent.isEmpty());
    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(m_messages->at(0), (QList<QVariant>{QStringLiteral("字段 pv_damping（FLOAT）的输入无法解析：fast"), true}));
    QCOMPARE(damping->text(), QStringLiteral("fast"));

    // The batch write names the command the field belongs to.
    QTest::mouseClick(onlyButton(m_form, QStringLiteral("一键写入")), Qt::LeftButton);
    QVERIFY(m_batches.isEmpty());
    QCOMPARE(m_messages->count(), 2);
    QCOMPARE(m_messages->at(1),
             (QList<QVariant>{QStringLiteral("CMD 34：字段 pv_damping（FLOAT）的输入无法解析：fast"), true}));
}

// Rows sharing a read command read it once; the batch runs in ascending command number.
void TestDdMenuFormWidget::batchRead()
{
    render(mainMenu(), kValues);
    QAbstractButton *readAll = onlyButton(m_form, QStringLiteral("一键读取"));
    QVERIFY(readAll->isEnabled());
    QCOMPARE(readAll->toolTip(), QStringLiteral("按命令去重后依次读取菜单全部变量"));
    // Five rows share command 15 and read_only_var uses 3; the batch holds each once, ascending.
    QTest::mouseClick(readAll, Qt::LeftButton);
    QCOMPARE(m_batches.size(), 1);
    QCOMPARE(m_batches.at(0).second, false);
    QStringList sent;
    for (const DdMenuCommandRequest &request : m_batches.at(0).first)
        sent.append(QStringLiteral("%1 %2").arg(request.command.id, QString::fromLatin1(request.payload.toHex())));
    QCOMPARE(sent, (QStringList{"dd:read:3 03", "dd:Read:15 0f"}));
    QVERIFY(m_sent.isEmpty());

    // Without a batch runner the click adds no batch.
    m_form->setBatchRunner({});
    QTest::mouseClick(readAll, Qt::LeftButton);
    QCOMPARE(m_batches.size(), 1);
}

void TestDdMenuFormWidget::batchWrite()
{
    render(mainMenu(), kValues);
    QAbstractButton *writeAll = onlyButton(m_form, QStringLiteral("一键写入"));
    QVERIFY(writeAll->isEnabled());
    QCOMPARE(writeAll->toolTip(), QStringLiteral("保留回读字段并写入菜单当前值"));

    // Clearing an edit writes the value last read; range_units, which the menu does not show,
    // keeps its read-back value; two rows of one command give one request with both fields.
    auto *upper = rowCard(m_form, QStringLiteral("upper_range_value"))->findChild<FluentQt::LineEdit *>();
    upper->selectAll();
    QTest::keyClicks(upper, QStringLiteral("150"));
    auto *damping = rowCard(m_form, QStringLiteral("pv_damping"))->findChild<FluentQt::LineEdit *>();
    QTest::mouseClick(damping->clearButton(), Qt::LeftButton);
    QCOMPARE(damping->text(), QString());
    QTest::mouseClick(writeAll, Qt::LeftButton);

    QCOMPARE(m_messages->count(), 0);
    QCOMPARE(m_batches.size(), 1);
    QVERIFY(m_batches.at(0).second);
    QStringList sent;
    for (const DdMenuCommandRequest &request : m_batches.at(0).first)
        sent.append(QStringLiteral("%1 %2").arg(request.command.id, QString::fromLatin1(request.payload.toHex())));
    // Worked payload for 35: range_units 07 from the cache, then 150 typed into the edit, then the
    // cached 0. Requests are ordered by command number.
    QCOMPARE(sent, (QStringList{"dd:write:34 " + floatBytes(2.5f).toHex(),
                                "dd:Write:35 07" + floatBytes(150.0f).toHex() + floatBytes(0.0f).toHex(),
                                "dd:write:44 01", "dd:write:50 0021"}));
    QVERIFY(m_sent.isEmpty());
}

void TestDdMenuFormWidget::batchWriteRefusals()
{
    // No response has reported range_units yet.
    Cache partial = kValues;
    // Without range_units the whole batch is refused, since command 35 cannot be filled.
    partial[15].remove(QStringLiteral("range_units"));
    render(mainMenu(), partial);
    QTest::mouseClick(onlyButton(m_form, QStringLiteral("一键写入")), Qt::LeftButton);
    QVERIFY(m_batches.isEmpty());
    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(m_messages->at(0),
             (QList<QVariant>{QStringLiteral("CMD 35 缺少字段 量程单位 的回读值；请先点击“一键读取”，收到响应后再写入。"), true}));
    QString error;
    // buildWriteRequests reports the same text through its out parameter and accepts nullptr.
    QVERIFY(m_form->buildWriteRequests(&error).isEmpty());
    QCOMPARE(error, m_messages->at(0).at(0).toString());
    QVERIFY(m_form->buildWriteRequests(nullptr).isEmpty());

    // After a read reported it, the same batch goes out with the reported value.
    partial[3].insert(QStringLiteral("range_units"), QStringLiteral("12"));
    render(mainMenu(), partial);
    const QList<DdMenuCommandRequest> requests = m_form->buildWriteRequests(&error);
    QVERIFY(error.isEmpty());
    QCOMPARE(requests.size(), 4);
    QCOMPARE(requests.at(1).payload.left(1), QByteArray::fromHex("0c"));

    // No sendable write command in the menu.
    const DdMenu readOnly = workspaceTestMenu(QStringLiteral("ro"), {{"variable", "read_only_var"}});
    render(readOnly, kValues);
    QAbstractButton *writeAll = onlyButton(m_form, QStringLiteral("一键写入"));
    QVERIFY(!writeAll->isEnabled());
    QCOMPARE(writeAll->toolTip(), QStringLiteral("该菜单没有可写变量"));
    // The stale text shows that the error is overwritten, not appended to.
    error = QStringLiteral("stale");
    QVERIFY(m_form->buildWriteRequests(&error).isEmpty());
    QCOMPARE(error, QStringLiteral("该菜单没有可执行的写入命令。"));
    // An unsendable write enables the bar button, but the batch is refused with a message.
    m_commandsOf[QStringLiteral("read_only_var")] = {
        command(60, QStringLiteral("write"), false, {field("read_only_var", "UNSIGNED", 1)})};
    render(readOnly, kValues);
    QVERIFY(onlyButton(m_form, QStringLiteral("一键写入"))->isEnabled());
    QTest::mouseClick(onlyButton(m_form, QStringLiteral("一键写入")), Qt::LeftButton);
    QCOMPARE(m_messages->last(), (QList<QVariant>{QStringLiteral("该菜单没有可执行的写入命令。"), true}));
    QVERIFY(m_batches.isEmpty());
}

// Several commands cached a value for a field the menu does not show: the lowest command
// number gives it, however the cache's hash happens to be ordered.
void TestDdMenuFormWidget::batchWriteUsesLowestCommand()
{
    Cache values = kValues;
    values[15].remove(QStringLiteral("range_units"));
    // Inserts values under 200, 193 and so on down to 25, each equal to its command number.
    for (int number = 200; number > 20; number -= 7)
        values[number].insert(QStringLiteral("range_units"), QString::number(number % 256));
    // Command 16's empty value is passed over, and 15 has none, so command 17's 9 is expected.
    values[16].insert(QStringLiteral("range_units"), QString());
    values[17].insert(QStringLiteral("range_units"), QStringLiteral("9"));
    render(mainMenu(), values);
    QString error;
    const QList<DdMenuCommandRequest> requests = m_form->buildWriteRequests(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(requests.at(1).command.commandNumber, 35);
    QCOMPARE(requests.at(1).payload.left(1), QByteArray::fromHex("09"));
}

// The page renders the form again from inside a callback (its confirmation dialog runs an event
// loop): the clicked button is deleted later, never under its own feet.
void TestDdMenuFormWidget::rerenderFromCallback()
{
    render(mainMenu(), kValues);
    int renders = 0;
    m_form->setSendCommand([&](const HartCommandDefinition &, const QByteArray &) {
        ++renders;
        // Rendering from inside the send callback; the clicked button must survive until the
        // callback returns.
        m_form->setMenu(mainMenu(), kValues, true);
        QCoreApplication::processEvents();
        return true;
    });
    QPointer<QAbstractButton> write = onlyButton(rowCard(m_form, QStringLiteral("pv_damping")), QStringLiteral("写入"));
    QTest::mouseClick(write, Qt::LeftButton);
    QCOMPARE(renders, 1);
    // The old button is still alive, only hidden, until deferred deletes run.
    QVERIFY(write && !write->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!write);
    QCOMPARE(buttonsWithText(m_form, QStringLiteral("写入")).size(), 3);

    // clear hides the form and deletes every child once deferred deletes run.
    m_form->clear();
    QVERIFY(!m_form->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_form->findChildren<QWidget *>().isEmpty());
}

// A catalogue read from a generated DD file, with the command definitions derived from it.
void TestDdMenuFormWidget::loadedDdFile()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    // The cache-root environment variable points into the temporary directory only around the
    // load.
    qputenv("VELMORIX_DD_CACHE_ROOT", work.filePath(QStringLiteral("cache")).toUtf8());
    const DdTestDevice device;
    QVERIFY(device.writer.writeTo(work.filePath(QStringLiteral("set/0103.fm8"))));
    DdCatalog loaded;
    QString error;
    QVERIFY2(loaded.load(work.filePath(QStringLiteral("set")), &error), qPrintable(error));
    qunsetenv("VELMORIX_DD_CACHE_ROOT");
    const QList<HartCommandDefinition> definitions = ddCommandDefinitions(loaded);

    m_form->setCatalog(&loaded);
    // A definition counts for a variable when any request or response field matches its name
    // without regard to case. The lambda captures the local definitions, so it is only valid
    // during this test.
    m_form->setVariableCommandLookup([&](const QString &name) {
        QList<HartCommandDefinition> found;
        for (const HartCommandDefinition &definition : definitions) {
            const auto carries = [&](const QList<HartPayloadField> &fields) {
                return std::any_of(fields.cbegin(), fields.cend(), [&](const HartPayloadField &f) {
                    return f.name.compare(name, Qt::CaseInsensitive) == 0;
                });
            };
            if (carries(definition.requestFields) || carries(definition.responseFields))
                found.append(definition);
        }
        return found;
    });

    // menu_1 lists var_1, var_3, var_5, var_7, write_cmd_1, read_cmd_3 and method_1; write_cmd_1
    // (command 129) writes var_1 alone and reports it back.
    const QString root = QStringLiteral("root_menu");
    const DdMenu menu = loaded.menuByName(QStringLiteral("menu_1"));
    QCOMPARE(menu.items.size(), 7);
    // The one cached value sits under command 129, the write that reports var_1 back.
    render(menu, Cache{{129, {{"var_1", "42.5"}}}});
    QStringList titles;
    for (FluentQt::SimpleCardWidget *card : cards(m_form).mid(1))
        titles.append(card->findChild<FluentQt::StrongBodyLabel *>()->text());
    // The two command items give no entry, so four variables and the method remain.
    QCOMPARE(titles, (QStringList{"变量 1", "变量 3", "变量 5", "变量 7", "方法1"}));

    FluentQt::SimpleCardWidget *var1 = rowCard(m_form, QStringLiteral("var_1"));
    QVERIFY(captionTexts(var1).contains(QStringLiteral("当前：42.5 bar")));
    auto *edit = var1->findChild<FluentQt::LineEdit *>();
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("42.5"));
    QCOMPARE(edit->placeholderText(), QStringLiteral("输入数值，单位 bar"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("7.5"));
    QAbstractButton *write = onlyButton(var1, QStringLiteral("写入"));
    QVERIFY(write && write->isEnabled());
    QCOMPARE(write->toolTip(), QStringLiteral("写入 CMD 129"));
    QTest::mouseClick(write, Qt::LeftButton);
    QCOMPARE(m_sent.size(), 1);
    QCOMPARE(m_sent.at(0).second, floatBytes(7.5f));

    QTest::mouseClick(onlyButton(m_form, QStringLiteral("一键写入")), Qt::LeftButton);
    QCOMPARE(m_messages->count(), 0);
    QCOMPARE(m_batches.size(), 1);
    QVERIFY(m_batches.at(0).second);
    // Two requests: 129 with the typed 7.5, then 131.
    QCOMPARE(m_batches.at(0).first.size(), 2);
    QCOMPARE(m_batches.at(0).first.at(0).command.commandNumber, 129);
    QCOMPARE(m_batches.at(0).first.at(0).payload, floatBytes(7.5f));
    QCOMPARE(m_batches.at(0).first.at(1).command.commandNumber, 131);

    // menu_0: its variables are reported by the read commands 128 and 130, read in that order.
    render(loaded.menuByName(QStringLiteral("menu_0")), {});
    QCOMPARE(onlyButton(rowCard(m_form, QStringLiteral("var_2")), QStringLiteral("读取"))->toolTip(),
             QStringLiteral("读取 CMD 130"));
    QTest::mouseClick(onlyButton(m_form, QStringLiteral("一键读取")), Qt::LeftButton);
    QCOMPARE(m_batches.size(), 2);
    QVERIFY(!m_batches.at(1).second);
    QList<int> numbers;
    for (const DdMenuCommandRequest &request : m_batches.at(1).first) {
        numbers.append(request.command.commandNumber);
        // Read requests carry each command's default request unchanged.
        QCOMPARE(request.payload, request.command.defaultRequest);
    }
    QCOMPARE(numbers, (QList<int>{128, 130}));

    // The root menu's sub-menus, shown with their Chinese labels.
    render(loaded.menuByName(root), {});
    QVERIFY(onlyButton(m_form, QStringLiteral("进入 菜单 0")));
    QVERIFY(onlyButton(m_form, QStringLiteral("进入 菜单 1")));
    // The form points back at the member catalogue before the local one is destroyed.
    m_form->setCatalog(&m_catalog);
}

void TestDdMenuFormWidget::snapshots()
{
    render(mainMenu(), kValues);
    // A taller window so that the whole form fits in the saved snapshots.
    m_window->resize(760, 1100);
    QCoreApplication::processEvents();
    WidgetPaintCheck::saveThemeSnapshots(m_window, QStringLiteral("dd-menu-form"));
    const QImage image = WidgetPaintCheck::renderOn(m_form, Qt::white);
    QVERIFY(!image.isNull());
}

QTEST_MAIN(TestDdMenuFormWidget)
#include "tst_ddmenuformwidget.moc"

// The DD device page on DDs shaped to take its rarer paths: menus that list themselves, the tree
// filters in menu mode, the starting values of the request editors and the run buttons of the
// detail window. No HART session is open.
#include "fluentqt/widgets/combobox.h"
#include "fluentqt/window/pivot.h"
#include "tests/dd/ddcatalogtestaccess.h"
#include "tests/workspace/dddevicepagetestaccess.h"
#include "tests/workspace/dddevicepagetestdd.h"
#include "tests/workspace/workspacewidgettest.h"
#include "workspace/ddbitfieldeditor.h"
#include "workspace/ddlabeltranslation.h"
#include "workspace/ddmenuformwidget.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QtTest>

using Access = DdDevicePageTestAccess;
using namespace DdTreeRoles;
using namespace DdTestBytes;

namespace {

constexpr quint32 kRootMenu = 0x30000;
constexpr quint32 kIdentityMenu = 0x30001;
constexpr quint32 kInfoMenu = 0x30002;
constexpr quint32 kSetupMenu = 0x30003;
constexpr quint32 kRangeMode = 0x10010;

// The page test DD with its menus replaced by the given ones.
DdTestFileWriter withMenus(const QList<QPair<QByteArray, QList<quint32>>> &menus, quint32 firstId = kRootMenu)
{
    DdTestFileWriter w = DdDevicePageTestDd::writer();
    w.items.removeIf([](const DdTestItem &item) { return item.typeCode == 0x03; });
    quint32 id = firstId;
    for (const auto &menu : menus)
        w.addMenu(id++, menu.first, menu.second);
    return w;
}

const QList<quint32> kIdentityItems{DdDevicePageTestDd::kTag, DdDevicePageTestDd::kDescriptor, DdDevicePageTestDd::kDate,
                                    0x20001, 0x20003, 0x40000, 0x40001};
const QList<quint32> kInfoItems{DdDevicePageTestDd::kMessage, DdDevicePageTestDd::kPv, 0x20000, 0x20004};

// The page test DD plus a setup menu: an enumeration with a default and a write command that no
// read command pairs, a write without request structure and a read without command number
// (neither may be sent), and three METHODs: one that sends nothing, one with a statement the interpreter
// cannot run, one that sends a command the DD has no template for.
DdTestFileWriter pathsWriter()
{
    DdTestFileWriter w = withMenus({{"root_menu", {kIdentityMenu, kInfoMenu, kSetupMenu}},
                                    {"identity_menu", kIdentityItems},
                                    {"info_menu", kInfoItems},
                                    {"setup_menu", {kRangeMode, 0x20010, 0x20011, 0x20012, 0x40010, 0x40011, 0x40012}}});
    w.addVariable(kRangeMode, "range_mode", typeElement(0x86, 1) + floatAttribute(19, 2.0f),
                  enumerationElement(enumEntryLong(0, 1, 1) + enumEntryLong(1, 1, 2) + enumEntryLong(2, 1, 0)));
    const QByteArray status = reference(0x0C, 150) + reference(0x0C, 151);
    w.addCommand(0x20010, "write_range_mode",
                 commandNumber(141) + operation(2) + templateElement(reference(0x0C, kRangeMode))
                     + templateElement(status + reference(0x0C, kRangeMode)));
    w.addCommand(0x20011, "write_unstructured",
                 commandNumber(142) + operation(2) + templateElement(QByteArray()) + templateElement(status));
    w.addCommand(0x20012, "read_unnumbered", QByteArray());
    const auto method = [&w](quint32 id, const QByteArray &name, const QByteArray &source) {
        w.addNamedItem(0x05, id, name, {}, element(0x03, source + QByteArray(1, '\0')));
    };
    method(0x40010, "local_method", "{\n  x = 1;\n}");
    method(0x40011, "unsupported_method", "{\n  foo();\n}");
    method(0x40012, "vendor_method", "{\n  send(150, 0);\n}");
    return w;
}

void showPage(DdDevicePage &page)
{
    page.resize(1200, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
}

void setBrowseMode(DdDevicePage &page, const QString &mode)
{
    page.findChild<FluentQt::Pivot *>(QStringLiteral("ddBrowseMode"))->setCurrentItem(mode);
}

void setFilter(DdDevicePage &page, const QString &filter)
{
    page.findChild<FluentQt::Pivot *>(QStringLiteral("ddCommandFilter"))->setCurrentItem(filter);
}

QList<QTreeWidgetItem *> itemsOfKind(DdDevicePage &page, const QString &kind)
{
    QList<QTreeWidgetItem *> found;
    for (QTreeWidgetItemIterator it(Access::tree(page)); *it; ++it) {
        if ((*it)->data(0, ItemKindRole).toString() == kind)
            found.append(*it);
    }
    return found;
}

QList<QTreeWidgetItem *> menuRows(DdDevicePage &page, const QString &name)
{
    QList<QTreeWidgetItem *> found;
    for (QTreeWidgetItem *item : itemsOfKind(page, QStringLiteral("menu"))) {
        if (item->data(0, MenuNameRole).toString() == name)
            found.append(item);
    }
    return found;
}

QStringList shownNames(DdDevicePage &page, const QString &kind)
{
    QStringList names;
    for (QTreeWidgetItem *item : itemsOfKind(page, kind))
        names.append(item->data(0, DdNameRole).toString());
    return names;
}

QList<int> shownCommandNumbers(DdDevicePage &page)
{
    QList<int> numbers;
    for (QTreeWidgetItem *item : itemsOfKind(page, QStringLiteral("command"))) {
        bool ok = false;
        const int number = item->text(1).toInt(&ok);
        numbers.append(ok ? number : -1);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

int treeItemCount(DdDevicePage &page)
{
    int count = 0;
    for (QTreeWidgetItemIterator it(Access::tree(page)); *it; ++it)
        ++count;
    return count;
}

// The entries of the menu form now on screen whose text starts with prefix.
QStringList formButtons(DdMenuFormWidget *form, const QString &prefix)
{
    QStringList texts;
    for (int i = 0; i < form->layout()->count(); ++i) {
        auto *button = qobject_cast<QAbstractButton *>(form->layout()->itemAt(i)->widget());
        if (button && button->text().startsWith(prefix))
            texts.append(button->text());
    }
    return texts;
}

HartCommandDefinition definition(const QString &name, int number, const QString &kind,
                                 const QList<HartPayloadField> &request, const QList<HartPayloadField> &response)
{
    HartCommandDefinition command;
    command.id = QStringLiteral("dd:03/01:%1:%2").arg(number).arg(name);
    command.title = name;
    command.ddName = name;
    command.kind = kind;
    command.origin = 1;
    command.commandNumber = number;
    command.ddRevision = QStringLiteral("03/01");
    command.requestFields = request;
    command.responseFields = response;
    command.sendable = true;
    command.sendStatus = QStringLiteral("DD 模板已解析");
    return command;
}

} // namespace

Q_DECLARE_METATYPE(QList<HartPayloadOption>)

class TestDdDevicePagePaths : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        QVERIFY(pathsWriter().writeTo(m_work.filePath(QStringLiteral("paths/0301.fm8"))));
        // The reader drops a menu's reference to itself; the test adds it to the loaded catalogue.
        QVERIFY(withMenus({{"root_menu", {kIdentityMenu}}, {"identity_menu", kIdentityItems}})
                    .writeTo(m_work.filePath(QStringLiteral("itself/0301.fm8"))));
        // root_menu lists info_menu, which lists root_menu.
        QVERIFY(withMenus({{"root_menu", {kIdentityMenu, kInfoMenu}},
                           {"identity_menu", kIdentityItems},
                           {"info_menu", {DdDevicePageTestDd::kMessage, kRootMenu}}})
                    .writeTo(m_work.filePath(QStringLiteral("through-sub/0301.fm8"))));
    }

    // A menu that lists itself, directly or through a sub-menu, is expanded once: the tree shows
    // the repeated menu as one more row without children, and its form is one level.
    void selfListingMenu_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("lister");      // the menu that lists root_menu
        QTest::addColumn<int>("items");           // rows of the whole tree
        QTest::addColumn<QStringList>("entries"); // sub-menu entries of the lister's form
        // root, identity_menu with 3 variables, commands 13 and 18 under the first and two
        // METHODs (their commands already shown), the repeated root; through a sub-menu also
        // info_menu with message and its commands 12 and 17.
        QTest::newRow("itself") << "itself" << "root_menu" << 10 << QStringList{"identity_menu", "root_menu"};
        QTest::newRow("through a sub-menu") << "through-sub" << "info_menu" << 14 << QStringList{"root_menu"};
    }
    void selfListingMenu()
    {
        QFETCH(QString, set);
        QFETCH(QString, lister);
        QFETCH(int, items);
        QFETCH(QStringList, entries);
        DdDevicePage page(m_work.filePath(set), nullptr);
        showPage(page);
        QVERIFY(page.isLoaded());
        if (set == QLatin1String("itself")) {
            QList<DdMenu> &menus = DdCatalogTestAccess::menus(Access::catalog(page));
            for (DdMenu &menu : menus) {
                if (menu.name == QLatin1String("root_menu"))
                    menu.items.append(DdMenuItem{QStringLiteral("menu"), kRootMenu, QStringLiteral("root_menu")});
            }
            buildMenuIndex(Access::catalog(page));
            Access::rebuildTree(page);
        }

        const QList<QTreeWidgetItem *> roots = menuRows(page, QStringLiteral("root_menu"));
        QCOMPARE(roots.size(), 2);
        QCOMPARE(roots.at(0)->parent(), nullptr);
        QCOMPARE(roots.at(1)->childCount(), 0);
        QCOMPARE(roots.at(1)->parent()->data(0, MenuNameRole).toString(), lister);
        QCOMPARE(treeItemCount(page), items);

        // Selecting rows neither rebuilds the tree nor loops: the form of the lister shows one
        // entry per sub-menu item, and entering the repeated root selects the top row.
        QSignalSpy rebuilt(Access::tree(page)->model(), &QAbstractItemModel::modelReset);
        QVERIFY(Access::clickItem(page, menuRows(page, lister).first()));
        auto *form = page.findChild<DdMenuFormWidget *>();
        QVERIFY(form && form->isVisibleTo(Access::dialog(page)));
        QStringList expected;
        for (const QString &name : std::as_const(entries))
            expected.append(QStringLiteral("进入 %1").arg(translateDdLabel(name, QString(), QString())));
        QCOMPARE(formButtons(form, QStringLiteral("进入 ")), expected);
        QCOMPARE(WorkspaceWidgetTest::buttonsWithText(form, QStringLiteral("一键读取")).size(), 1);

        QAbstractButton *enterRoot = nullptr;
        for (QAbstractButton *button : form->findChildren<QAbstractButton *>()) {
            if (button->isVisibleTo(form) && button->toolTip() == QStringLiteral("DD 子菜单：root_menu"))
                enterRoot = button;
        }
        QVERIFY(enterRoot);
        QTest::mouseClick(enterRoot, Qt::LeftButton);
        QCOMPARE(Access::tree(page)->currentItem(), roots.at(0));
        QCOMPARE(Access::menuPath(page), QList<QString>{QStringLiteral("root_menu")});

        // The repeated row shows the root menu's form (two sub-menus in both DDs); its path is
        // the root alone.
        QVERIFY(Access::clickItem(page, roots.at(1)));
        QCOMPARE(formButtons(form, QStringLiteral("进入 ")).size(), 2);
        QCOMPARE(Access::menuPath(page), QList<QString>{QStringLiteral("root_menu")});
        QCOMPARE(rebuilt.count(), 0);

        // The page still answers: a queued call runs and a search rebuilds the tree.
        bool queued = false;
        QTimer::singleShot(0, &page, [&queued] { queued = true; });
        QTRY_VERIFY(queued);
        QTest::keyClicks(page.findChild<QLineEdit *>(QStringLiteral("ddCommandSearch")), QStringLiteral("root"));
        QCOMPARE(menuRows(page, QStringLiteral("root_menu")).size(), 2);
    }

    // The menu tree searches names and labels; a menu without matching content stays only when
    // its own name or labels match.
    void menuSearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("menus");
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QStringList>("methods");
        QTest::newRow("empty") << "" << QStringList{"root_menu", "identity_menu", "info_menu", "setup_menu"}
                               << QStringList{"tag", "descriptor", "date", "message", "pressure_value", "range_mode"}
                               << QStringList{"write_identity_method", "read_identity_method", "local_method",
                                              "unsupported_method", "vendor_method"};
        // The write command of range_mode passes the search by its DD name; it is listed under
        // the variable.
        QTest::newRow("variable name") << "RANGE_mode" << QStringList{"root_menu", "setup_menu"}
                                       << QStringList{"range_mode"} << QStringList{};
        QTest::newRow("menu name only") << "setup_m" << QStringList{"root_menu", "setup_menu"} << QStringList{}
                                        << QStringList{};
        QTest::newRow("method name") << "local" << QStringList{"root_menu", "setup_menu"} << QStringList{}
                                     << QStringList{"local_method"};
    }
    void menuSearch()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, menus);
        QFETCH(QStringList, variables);
        QFETCH(QStringList, methods);
        DdDevicePage page(m_work.filePath(QStringLiteral("paths")), nullptr);
        showPage(page);
        QTest::keyClicks(page.findChild<QLineEdit *>(QStringLiteral("ddCommandSearch")), search);
        QCOMPARE(shownNames(page, QStringLiteral("menu")), menus);
        QCOMPARE(shownNames(page, QStringLiteral("variable")), variables);
        QCOMPARE(shownNames(page, QStringLiteral("method")), methods);
    }

    // The filter selector is hidden in menu mode, yet the key chosen in commands mode still
    // restricts the command rows of the menu tree.
    void menuFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QStringList>("directions");
        QTest::addColumn<QStringList>("states");
        // -1: the command without number, shown as "--".
        QTest::newRow("all") << "all" << QList<int>{-1, 12, 13, 17, 18, 130, 141, 142}
                             << QStringList{"写入", "读取"} << QStringList{"可发送", "仅浏览"};
        QTest::newRow("read") << "read" << QList<int>{-1, 12, 13, 130} << QStringList{"读取"}
                              << QStringList{"可发送", "仅浏览"};
        QTest::newRow("write") << "write" << QList<int>{17, 18, 141, 142} << QStringList{"写入"}
                               << QStringList{"可发送", "仅浏览"};
        QTest::newRow("ready") << "ready" << QList<int>{12, 13, 17, 18, 130, 141} << QStringList{"写入", "读取"}
                               << QStringList{"可发送"};
    }
    void menuFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QList<int>, numbers);
        QFETCH(QStringList, directions);
        QFETCH(QStringList, states);
        DdDevicePage page(m_work.filePath(QStringLiteral("paths")), nullptr);
        showPage(page);
        setBrowseMode(page, QStringLiteral("commands"));
        setFilter(page, filter);
        setBrowseMode(page, QStringLiteral("menu"));
        QVERIFY(page.findChild<FluentQt::Pivot *>(QStringLiteral("ddCommandFilter"))->isHidden());
        QCOMPARE(menuRows(page, QStringLiteral("root_menu")).size(), 1);

        QCOMPARE(shownCommandNumbers(page), numbers);
        QStringList shownDirections;
        QStringList shownStates;
        for (QTreeWidgetItem *item : itemsOfKind(page, QStringLiteral("command"))) {
            if (!shownDirections.contains(item->text(2)))
                shownDirections.append(item->text(2));
            if (!shownStates.contains(item->text(3)))
                shownStates.append(item->text(3));
        }
        std::sort(shownDirections.begin(), shownDirections.end());
        std::sort(directions.begin(), directions.end());
        std::sort(shownStates.begin(), shownStates.end());
        std::sort(states.begin(), states.end());
        QCOMPARE(shownDirections, directions);
        QCOMPARE(shownStates, states);

        // A search narrows the filtered rows further: only CMD 18 carries "18", and only where
        // the key lets it through.
        QTest::keyClicks(page.findChild<QLineEdit *>(QStringLiteral("ddCommandSearch")), QStringLiteral("18"));
        QCOMPARE(shownCommandNumbers(page), numbers.contains(18) ? QList<int>{18} : QList<int>{});
    }

    // The enumeration editor of a DD write starts on the option of the variable's default.
    void enumerationDefaultFromTheDd()
    {
        DdDevicePage page(m_work.filePath(QStringLiteral("paths")), nullptr);
        showPage(page);
        setBrowseMode(page, QStringLiteral("commands"));
        QVERIFY(Access::clickItem(page, Access::commandItem(page, 141)));
        auto *mode = qobject_cast<FluentQt::ComboBox *>(Access::editors(page).value(0));
        QVERIFY(mode);
        QCOMPARE(mode->count(), 3);
        QCOMPARE(mode->currentIndex(), 2);
        QCOMPARE(mode->currentData().toInt(), 2);

        // No read command carries range_mode: the fill button stays disabled and says why.
        QPushButton *fill = Access::fillButton(page);
        QVERIFY(fill->isVisibleTo(Access::dialog(page)));
        QVERIFY(!fill->isEnabled());
        QCOMPARE(fill->toolTip(), QStringLiteral("当前命令没有字段匹配的配对读命令"));
        QVERIFY(!Access::overview(page).contains(QStringLiteral("配对读命令：")));
    }

    // The starting option of an enumeration editor: the last option whose value is the default
    // text, else the first.
    void enumerationStartOption_data()
    {
        QTest::addColumn<QList<HartPayloadOption>>("options");
        QTest::addColumn<double>("defaultValue");
        QTest::addColumn<int>("current");
        const QList<HartPayloadOption> three{{0, "Off", {}}, {1, "On", {}}, {2, "Auto", {}}};
        QTest::newRow("default picks its option") << three << 1.0 << 1;
        QTest::newRow("default matches no option") << three << 7.0 << 0;
        QTest::newRow("several options of the default")
            << QList<HartPayloadOption>{{1, "a", {}}, {2, "b", {}}, {2, "c", {}}, {3, "d", {}}} << 2.0 << 2;
        QTest::newRow("negative default") << QList<HartPayloadOption>{{0, "x", {}}, {-1, "y", {}}} << -1.0 << 1;
    }
    void enumerationStartOption()
    {
        QFETCH(QList<HartPayloadOption>, options);
        QFETCH(double, defaultValue);
        QFETCH(int, current);
        DdDevicePage page(m_work.filePath(QStringLiteral("paths")), nullptr);
        showPage(page);
        HartPayloadField field = WorkspaceWidgetTest::payloadField(QStringLiteral("test_mode"), QStringLiteral("ENUMERATED"), 1);
        field.options = options;
        field.hasDefault = true;
        field.defaultValue = defaultValue;
        Access::addCommand(page, definition(QStringLiteral("write_test_mode"), 200, QStringLiteral("write"), {field}, {}));
        setBrowseMode(page, QStringLiteral("commands"));
        QVERIFY(Access::clickItem(page, Access::commandItem(page, 200)));
        auto *combo = qobject_cast<FluentQt::ComboBox *>(Access::editors(page).value(0));
        QVERIFY(combo);
        QCOMPARE(combo->count(), options.size());
        QCOMPARE(combo->currentIndex(), current);
    }

    // A bit-field editor starts on the field's default and takes a paired read's value written
    // in hexadecimal.
    void bitFieldStartAndFill()
    {
        DdDevicePage page(m_work.filePath(QStringLiteral("paths")), nullptr);
        showPage(page);
        DdBitField low;
        low.name = QStringLiteral("low_bits");
        low.mask = 0x0F;
        low.options = {0, 2, 5, 10};
        DdBitField high;
        high.name = QStringLiteral("high_bits");
        high.mask = 0x30;
        high.shift = 4;
        high.options = {0, 1, 2};
        HartPayloadField field = WorkspaceWidgetTest::payloadField(QStringLiteral("test_flags"), QStringLiteral("BIT_ENUMERATED"), 1);
        field.bitFields = {low, high};
        field.hasDefault = true;
        field.defaultValue = 10;
        Access::addCommand(page, definition(QStringLiteral("write_test_flags"), 201, QStringLiteral("write"), {field}, {}));
        Access::addCommand(page, definition(QStringLiteral("read_test_flags"), 202, QStringLiteral("read"), {}, {field}));
        setBrowseMode(page, QStringLiteral("commands"));
        QVERIFY(Access::clickItem(page, Access::commandItem(page, 201)));
        auto *bits = qobject_cast<DdBitFieldEditor *>(Access::editors(page).value(0));
        QVERIFY(bits);
        QCOMPARE(bits->value(), quint64(10));

        Access::setResponseCache(page, {{202, {{QStringLiteral("test_flags"), QStringLiteral("0x25")}}}});
        QPushButton *fill = Access::fillButton(page);
        QVERIFY(fill->isEnabled());
        QTest::mouseClick(fill, Qt::LeftButton);
        QCOMPARE(Access::logCount(page, QStringLiteral("已用 CMD 202 上次响应填充 1/1 个写字段。")), 1);
        bits = qobject_cast<DdBitFieldEditor *>(Access::editors(page).value(0));
        QCOMPARE(bits->value(), quint64(0x25));

        Access::setResponseCache(page, {{202, {{QStringLiteral("test_flags"), QStringLiteral("0x0A")}}}});
        QTest::mouseClick(fill, Qt::LeftButton);
        QCOMPARE(qobject_cast<DdBitFieldEditor *>(Access::editors(page).value(0))->value(), quint64(10));
    }

    // The run buttons of METHODs in the detail window and in the menu form, without a session.
    void methodRunButtons_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("formToolTip");
        QTest::addColumn<QString>("overviewLine");
        QTest::newRow("sends nothing") << "local_method" << true << "运行 METHOD 脚本子集" << "按 DD METHOD 顺序执行"
                                       << "关联 HART 命令：\n    无";
        QTest::newRow("unsupported statement")
            << "unsupported_method" << false << "METHOD 安全校验未通过：尚未支持语句：foo()"
            << "安全校验未通过，仅可查看：尚未支持语句：foo()"
            << "安全校验：未通过，仅可查看，禁止发送（尚未支持语句：foo()）。";
        QTest::newRow("command without template")
            << "vendor_method" << false << "该方法会发送命令，请先建立共享会话" << "该方法会发送命令，请先建立共享会话"
            << "关联 HART 命令：\n    CMD 150（无模板）";
    }
    void methodRunButtons()
    {
        QFETCH(QString, method);
        QFETCH(bool, enabled);
        QFETCH(QString, toolTip);
        QFETCH(QString, formToolTip);
        QFETCH(QString, overviewLine);
        DdDevicePage page(m_work.filePath(QStringLiteral("paths")), nullptr);
        showPage(page);

        // The setup menu's form first: its METHOD card says the same as the detail window.
        QVERIFY(Access::clickItem(page, Access::objectItem(page, QStringLiteral("menu"), QStringLiteral("setup_menu"))));
        auto *form = page.findChild<DdMenuFormWidget *>();
        QAbstractButton *cardRun = nullptr;
        for (QAbstractButton *button : WorkspaceWidgetTest::buttonsWithText(form, QStringLiteral("运行方法"))) {
            for (QWidget *card = button->parentWidget(); card && card != form; card = card->parentWidget()) {
                for (const QString &caption : WorkspaceWidgetTest::captionTexts(card)) {
                    if (caption.endsWith(QStringLiteral(" · ") + method))
                        cardRun = button;
                }
            }
        }
        QVERIFY(cardRun);
        QCOMPARE(cardRun->isEnabled(), enabled);
        QCOMPARE(cardRun->toolTip(), formToolTip);

        QVERIFY(Access::clickItem(page, Access::objectItem(page, QStringLiteral("method"), method)));
        QVERIFY2(Access::overview(page).contains(overviewLine), qPrintable(Access::overview(page)));
        QPushButton *run = Access::runButton(page);
        QVERIFY(run->isVisibleTo(Access::dialog(page)));
        QCOMPARE(run->isEnabled(), enabled);
        QCOMPARE(run->toolTip(), toolTip);
        if (!enabled)
            return;

        // Without a session the METHOD runs to its end: no confirmation, no lease, nothing sent.
        QTest::mouseClick(run, Qt::LeftButton);
        QTRY_COMPARE(Access::logCount(page, QStringLiteral("方法 %1 执行完成").arg(method)), 1);
        QCOMPARE(Access::logCount(page, QStringLiteral("开始运行方法 %1（1 步）").arg(method)), 1);
        QCOMPARE(Access::logCount(page, QStringLiteral("请先建立共享会话")), 0);
        QCOMPARE(Access::lease(page), quint64(0));
        QTRY_VERIFY(Access::runButton(page)->isEnabled());
    }

private:
    QTemporaryDir m_work;
};

QTEST_MAIN(TestDdDevicePagePaths)
#include "tst_dddevicepagepaths.moc"

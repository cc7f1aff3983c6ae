// The DD device page without a HART session: its DD tree, the detail window for each kind of DD
// object, a page whose DD did not load. Its command library and the tree's layout have programs of
// their own.
#include "tests/workspace/dddevicepagetestaccess.h"
#include "tests/workspace/dddevicepagetestfixture.h"
#include "workspace/ddlabeltranslation.h"

#include <QDir>
#include <QScopeGuard>
#include <QtTest>

using Access = DdDevicePageTestAccess;
using namespace DdTreeRoles;

class TestDdDevicePage : public QObject, private DdDevicePageTestFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(writeTestSet()); }

    // A catalogue loaded elsewhere (the workspace loads it on a worker thread) makes the same page
    // without reading the DD again; one that did not load makes the failed page.
    void builtFromLoadedCatalog()
    {
        const QString set = m_work.filePath(QStringLiteral("set"));
        DdCatalog catalog;
        QString error;
        QVERIFY2(catalog.load(set, &error), qPrintable(error));
        DdDevicePage fromPath(set, nullptr);
        QVERIFY(fromPath.isLoaded());
        const QString moved = m_work.filePath(QStringLiteral("set-moved"));
        QVERIFY(QDir().rename(set, moved));
        const auto restore = qScopeGuard([&] { QDir().rename(moved, set); });

        DdDevicePage page(catalog, nullptr);
        QVERIFY(page.isLoaded());
        QCOMPARE(page.identitySummary(), fromPath.identitySummary());
        QCOMPARE(Access::treeStatus(page)->text(), Access::treeStatus(fromPath)->text());
        QCOMPARE(Access::tree(page)->topLevelItemCount(), Access::tree(fromPath)->topLevelItemCount());
        QVERIFY(Access::objectItem(page, QStringLiteral("variable"), QStringLiteral("tag")));

        DdDevicePage failed(DdCatalog(), nullptr);
        QVERIFY(!failed.isLoaded());
        QCOMPARE(failed.loadError(), QStringLiteral("DD 加载失败"));
    }

    void browsesWithoutSession()
    {
        DdDevicePage page(m_work.filePath(QStringLiteral("set")), nullptr);
        showPage(page);
        QVERIFY(page.isLoaded());
        QCOMPARE(Access::badge(page)->text(), QStringLiteral("共享会话未连接"));
        QCOMPARE(Access::badge(page)->level(), FluentQt::InfoLevel::Attention);
        QCOMPARE(Access::logCount(page, QStringLiteral("共享 HART 会话不可用。")), 1);
        QVERIFY(page.identitySummary().contains(QStringLiteral("Device Rev 3")));

        // Menu mode: the root menu with its two sub-menus and the first command/method/variable current.
        QTreeWidget *tree = Access::tree(page);
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem *root = tree->topLevelItem(0);
        QCOMPARE(root->data(0, MenuNameRole).toString(), QStringLiteral("root_menu"));
        QCOMPARE(root->childCount(), 2);
        QCOMPARE(root->child(0)->data(0, DdNameRole).toString(), QStringLiteral("identity_menu"));
        QVERIFY(tree->currentItem());
        QCOMPARE(tree->currentItem()->data(0, ItemKindRole).toString(), QStringLiteral("variable"));
        QVERIFY(Access::treeStatus(page)->text().startsWith(QStringLiteral("DD 菜单 · 3 个菜单 / 2 个方法")));

        // Command 13 is listed once under the tag variable (the first sibling that carries it), so
        // the menu's own command entry and the other variables show no second row.
        QTreeWidgetItem *tag = Access::objectItem(page, QStringLiteral("variable"), QStringLiteral("tag"));
        QVERIFY(tag);
        QCOMPARE(tag->text(0), QStringLiteral("位号"));
        QTreeWidgetItem *descriptor = Access::objectItem(page, QStringLiteral("variable"), QStringLiteral("descriptor"));
        QVERIFY(descriptor);
        QCOMPARE(descriptor->text(3), QStringLiteral("见同级命令"));
        QVERIFY(descriptor->toolTip(0).contains(QStringLiteral("其中 2 条已在同级菜单其他项下展示（去重）")));

        // A send from a row is refused by the identity gate, in red, and nothing else happens.
        QTreeWidgetItem *read13 = Access::commandItem(page, 13);
        QAbstractButton *rowSend = Access::rowSendButton(page, read13);
        QVERIFY(rowSend && rowSend->isEnabled());
        Access::clickItem(page, read13);
        QTest::mouseClick(rowSend, Qt::LeftButton);
        const QString refusal = QStringLiteral("尚未通过 CMD 0 建立在线设备身份，DD 仅可浏览");
        QCOMPARE(Access::logCount(page, refusal), 1);
        QCOMPARE(Access::logColor(page, refusal), QStringLiteral("#c42b1c"));
    }

    void objectDetails()
    {
        DdDevicePage page(m_work.filePath(QStringLiteral("set")), nullptr);
        showPage(page);
        // A menu two levels down: breadcrumb root > identity_menu, the back button selects the root.
        QVERIFY(Access::clickItem(page, Access::objectItem(page, QStringLiteral("menu"), QStringLiteral("identity_menu"))));
        QTRY_VERIFY(Access::dialog(page)->isVisible());
        QCOMPARE(Access::menuPath(page), (QList<QString>{QStringLiteral("root_menu"), QStringLiteral("identity_menu")}));
        QVERIFY(Access::dialog(page)->windowTitle().startsWith(QStringLiteral("DD 菜单 · ")));
        QVERIFY(!Access::sendButton(page)->isVisibleTo(Access::dialog(page)));
        QTest::mouseClick(Access::parentMenuButton(page), Qt::LeftButton);
        QCOMPARE(Access::tree(page)->currentItem()->data(0, MenuNameRole).toString(), QStringLiteral("root_menu"));
        QCOMPARE(Access::menuPath(page), QList<QString>{QStringLiteral("root_menu")});
        QVERIFY(!Access::parentMenuButton(page)->isEnabled());

        // A METHOD that sends a command cannot run without a session.
        QVERIFY(Access::clickItem(page, Access::objectItem(page, QStringLiteral("method"),
                                                           QStringLiteral("write_identity_method"))));
        QVERIFY(Access::overview(page).contains(QStringLiteral("关联 HART 命令：\n    CMD 18 · ")));
        QVERIFY(Access::overview(page).contains(QStringLiteral("安全校验：通过")));
        QVERIFY(!Access::runButton(page)->isEnabled());
        QCOMPARE(Access::runButton(page)->toolTip(), QStringLiteral("该方法会发送命令，请先建立共享会话"));

        // A variable with unit and an upper bound only.
        QVERIFY(Access::clickItem(page, Access::objectItem(page, QStringLiteral("variable"),
                                                           QStringLiteral("pressure_value"))));
        const QString overview = Access::overview(page);
        QVERIFY2(overview.contains(QStringLiteral("单位：")) && overview.contains(QStringLiteral(" / 0x7")),
                 qPrintable(overview));
        QVERIFY2(overview.contains(QStringLiteral("量程：? ~ 250")), qPrintable(overview));
        QVERIFY2(overview.contains(QStringLiteral("    CMD 130 · ")), qPrintable(overview));
        QCOMPARE(Access::preview(page)->item(0, 1)->text(), QStringLiteral("请选择变量下的关联命令"));

        // A unit text without a unit code: the code reads "?", never "-1".
        DdObject unitOnly;
        unitOnly.name = QStringLiteral("level");
        unitOnly.unitsText = QStringLiteral("m");
        Access::showVariable(page, unitOnly);
        QVERIFY2(Access::overview(page).contains(QStringLiteral("单位：? (m) / 0x?")), qPrintable(Access::overview(page)));
        QVERIFY(Access::overview(page).contains(QStringLiteral("    无匹配模板")));
    }

    // A variable without a label of its own shows its name; it never borrows the text of another
    // string (string 0 of the test DD is the device title "Test device").
    void unlabelledVariableShowsItsName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("descriptor") << "descriptor";
        QTest::newRow("date") << "date";
        QTest::newRow("message") << "message";
    }
    void unlabelledVariableShowsItsName()
    {
        QFETCH(QString, name);
        DdDevicePage page(m_work.filePath(QStringLiteral("set")), nullptr);
        showPage(page);
        QTreeWidgetItem *item = Access::objectItem(page, QStringLiteral("variable"), name);
        QVERIFY(item);
        QCOMPARE(item->text(0), translateDdLabel(name, QString(), QString()));
        QVERIFY2(item->toolTip(0).startsWith(name + QStringLiteral("\n / \n")), qPrintable(item->toolTip(0)));
        QVERIFY(Access::clickItem(page, item));
        const QString overview = Access::overview(page);
        QVERIFY2(overview.startsWith(QStringLiteral("变量：%1\n").arg(translateDdLabel(name, QString(), QString()))),
                 qPrintable(overview));
        QVERIFY2(!overview.contains(QStringLiteral("Test device")), qPrintable(overview));
    }

    void methodSourceSummary_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("ellipsis");
        QTest::newRow("240") << 240 << false;
        QTest::newRow("241") << 241 << true;
    }
    void methodSourceSummary()
    {
        QFETCH(int, length);
        QFETCH(bool, ellipsis);
        DdDevicePage page(m_work.filePath(QStringLiteral("set")), nullptr);
        showPage(page);
        DdMethod method;
        method.name = QStringLiteral("long_method");
        method.sourceText = QString(length, QLatin1Char('x'));
        method.commandsSent = {130};
        method.commandTransactions = {{130, 5}, {130, 10}};
        Access::showMethod(page, method);
        const QString overview = Access::overview(page);
        QVERIFY(overview.contains(QStringLiteral("CMD 130 · 厂商事务载荷 0X05、0X0A（可发送）")));
        QCOMPARE(overview.endsWith(QStringLiteral("...")), ellipsis);
    }

    void displayNameIgnoresBlanks()
    {
        DdDevicePage page(m_work.filePath(QStringLiteral("set")), nullptr);
        showPage(page);
        page.setDisplayName(QStringLiteral("  压力变送器 "));
        page.setDisplayName(QStringLiteral("   "));
        QVERIFY(page.findChild<QLabel *>()->parent());
        QCOMPARE(page.findChildren<QLabel *>().first()->text(), QStringLiteral("压力变送器"));
    }

    void loadFailureStillBuildsThePage()
    {
        DdDevicePage page(m_work.filePath(QStringLiteral("missing")), nullptr);
        QVERIFY(!page.isLoaded());
        QVERIFY(!page.loadError().isEmpty());
        QCOMPARE(page.identitySummary(), QStringLiteral("DD 设备身份未解析"));
        QCOMPARE(Access::tree(page)->topLevelItemCount(), 0);
    }

    void generationSkipsZero()
    {
        DdDevicePage page(m_work.filePath(QStringLiteral("set")), nullptr);
        showPage(page);
        Access::setGeneration(page, std::numeric_limits<quint64>::max());
        Access::advanceGeneration(page);
        QCOMPARE(Access::generation(page), quint64(1));
    }
};

QTEST_MAIN(TestDdDevicePage)
#include "tst_dddevicepage.moc"

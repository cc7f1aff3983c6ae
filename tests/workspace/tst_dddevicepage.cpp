// The DD device page without a HART session: its DD tree and command library, the detail window
// for each kind of DD object, the request editors and the identity gate's refusals.
#include "fluentqt/widgets/combobox.h"
#include "fluentqt/widgets/treeitemdelegate.h"
#include "fluentqt/window/pivot.h"
#include "tests/fluentqt/widgetpaintcheck.h"
#include "tests/workspace/dddevicepagetestaccess.h"
#include "tests/workspace/dddevicepagetestdd.h"
#include "workspace/commandnamedelegate.h"
#include "workspace/ddlabeltranslation.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>
#include <QtTest>

using Access = DdDevicePageTestAccess;
using namespace DdTreeRoles;

namespace {

// Lays out the first column as the page's delegate does, but paints only the row background.
class BareNameDelegate : public CommandNameDelegate
{
public:
    using CommandNameDelegate::CommandNameDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        FluentQt::TreeItemDelegate::paint(painter, option, index);
    }
};

} // namespace

class TestDdDevicePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        QVERIFY(DdDevicePageTestDd::writer().writeTo(m_work.filePath(QStringLiteral("set/0301.fm8"))));
    }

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

    void commandLibraryGroupsFiltersAndSearch_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("all") << "all" << "" << QStringList{"在线参数", "设备设置", "厂商功能"}
                             << QList<int>{12, 13, 17, 18, 130, 140};
        QTest::newRow("write") << "write" << "" << QStringList{"设备设置", "厂商功能"} << QList<int>{17, 18, 140};
        QTest::newRow("read") << "read" << "" << QStringList{"在线参数", "厂商功能"} << QList<int>{12, 13, 130};
        QTest::newRow("number search") << "all" << "13" << QStringList{"在线参数", "厂商功能"} << QList<int>{13, 130};
        QTest::newRow("dd name search") << "all" << "LOOP_mode" << QStringList{"厂商功能"} << QList<int>{130, 140};
        QTest::newRow("nothing") << "all" << "zzz" << QStringList{} << QList<int>{};
    }
    void commandLibraryGroupsFiltersAndSearch()
    {
        QFETCH(QString, filter);
        QFETCH(QString, search);
        QFETCH(QStringList, groups);
        QFETCH(QList<int>, numbers);
        DdDevicePage page(m_work.filePath(QStringLiteral("set")), nullptr);
        showPage(page);
        page.findChild<FluentQt::Pivot *>(QStringLiteral("ddBrowseMode"))->setCurrentItem(QStringLiteral("commands"));
        auto *filterSelector = page.findChild<FluentQt::Pivot *>(QStringLiteral("ddCommandFilter"));
        QVERIFY(!filterSelector->isHidden());
        filterSelector->setCurrentItem(filter);
        QTest::keyClicks(page.findChild<QLineEdit *>(QStringLiteral("ddCommandSearch")), search);

        QTreeWidget *tree = Access::tree(page);
        QStringList shownGroups;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            shownGroups.append(tree->topLevelItem(i)->text(0));
        QCOMPARE(shownGroups, groups);
        QList<int> shown;
        Access::findItem(page, [&](QTreeWidgetItem *item) {
            if (item->data(0, ItemKindRole).toString() == QLatin1String("command"))
                shown.append(item->text(1).toInt());
            return false;
        });
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, numbers);
        QCOMPARE(Access::treeStatus(page)->text(),
                 QStringLiteral("命令库 · 显示 %1 / 6 条 · 中文为辅助推测，DD 英文原文始终保留").arg(numbers.size()));
        if (numbers.isEmpty())
            QCOMPARE(Access::overview(page), QStringLiteral("没有符合当前条件的 DD 命令。"));
    }

    void commandDetailEditorsAndPreview()
    {
        DdDevicePage page(m_work.filePath(QStringLiteral("set")), nullptr);
        showPage(page);
        page.findChild<FluentQt::Pivot *>(QStringLiteral("ddBrowseMode"))->setCurrentItem(QStringLiteral("commands"));
        QVERIFY(Access::clickItem(page, Access::commandItem(page, 140)));
        QTRY_VERIFY(Access::dialog(page)->isVisible());
        QVERIFY(Access::dialog(page)->windowTitle().startsWith(QStringLiteral("CMD 140 · ")));
        WidgetPaintCheck::saveThemeSnapshots(&page, QStringLiteral("dd-device-page-commands"));
        WidgetPaintCheck::saveThemeSnapshots(Access::dialog(page), QStringLiteral("dd-device-page-command-detail"));
        const QString overview = Access::overview(page);
        QVERIFY2(overview.contains(QStringLiteral("配对读命令：CMD 130（先发送该读命令后再填充）")), qPrintable(overview));
        QVERIFY2(overview.contains(QStringLiteral("整值 {0=")), qPrintable(overview));

        // Request fields: the enumeration as a combo box, the bit-packed flags as a line edit.
        const QList<QWidget *> editors = Access::editors(page);
        QCOMPARE(editors.size(), 2);
        auto *mode = qobject_cast<FluentQt::ComboBox *>(editors[0]);
        auto *flags = qobject_cast<QLineEdit *>(editors[1]);
        QVERIFY(mode && flags);
        QCOMPARE(mode->count(), 2);
        QCOMPARE(flags->accessibleName(), QStringLiteral("请求字段 alarm_flags"));

        // Payload structure: request rows first; the packed field occupies one byte after the mode.
        QTableWidget *table = Access::payloadTable(page);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("请求"));
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("1"));
        QVERIFY2(table->item(1, 4)->text().startsWith(QStringLiteral("命令打包 bit5:4")), qPrintable(table->item(1, 4)->text()));
        QCOMPARE(table->item(2, 0)->text(), QStringLiteral("响应"));

        // No session: the frame needs a long address, so the preview shows the writer's refusal.
        QTableWidget *preview = Access::preview(page);
        QCOMPARE(preview->rowCount(), 1);
        QCOMPARE(preview->item(0, 0)->text(), QStringLiteral("预览"));
        QVERIFY(preview->item(0, 1)->text().contains(QStringLiteral("CMD 140")));
        QVERIFY(!Access::sendButton(page)->isEnabled());
        QCOMPARE(Access::sendButton(page)->toolTip(), QStringLiteral("请先在通用设备页建立连接"));

        // Typed values survive refreshes while the command stays selected; another selection and
        // coming back builds fresh editors with the defaults.
        flags->setText(QStringLiteral("2"));
        Access::setResponseCache(page, {});
        QCOMPARE(Access::editors(page).value(1), flags);
        QCOMPARE(flags->text(), QStringLiteral("2"));
        QVERIFY(Access::clickItem(page, Access::commandItem(page, 12)));
        QVERIFY(Access::hexEdit(page)->isVisibleTo(Access::dialog(page)));
        QVERIFY(Access::clickItem(page, Access::commandItem(page, 140)));
        QCOMPARE(qobject_cast<QLineEdit *>(Access::editors(page).value(1))->text(), QStringLiteral("0"));
    }

    void fillFromLastRead_data()
    {
        QTest::addColumn<QString>("cachedMode");
        QTest::addColumn<int>("modeIndex");
        QTest::addColumn<QString>("report");
        QTest::newRow("integer picks its option") << "1" << 1 << "已用 CMD 130 上次响应填充 2/2 个写字段。";
        // A text that is no integer must not select the option of value 0.
        QTest::newRow("no integer leaves the editor") << "Automatic" << 1 << "已用 CMD 130 上次响应填充 1/2 个写字段。";
        QTest::newRow("unknown value leaves the editor") << "7" << 1 << "已用 CMD 130 上次响应填充 1/2 个写字段。";
    }
    void fillFromLastRead()
    {
        QFETCH(QString, cachedMode);
        QFETCH(int, modeIndex);
        QFETCH(QString, report);
        DdDevicePage page(m_work.filePath(QStringLiteral("set")), nullptr);
        showPage(page);
        page.findChild<FluentQt::Pivot *>(QStringLiteral("ddBrowseMode"))->setCurrentItem(QStringLiteral("commands"));
        QVERIFY(Access::clickItem(page, Access::commandItem(page, 140)));
        QPushButton *fill = Access::fillButton(page);
        QVERIFY(fill->isVisibleTo(Access::dialog(page)));
        QVERIFY(!fill->isEnabled());
        QCOMPARE(fill->toolTip(), QStringLiteral("请先发送配对读命令 CMD 130"));

        auto *mode = qobject_cast<FluentQt::ComboBox *>(Access::editors(page).value(0));
        QVERIFY(mode);
        mode->setCurrentIndex(1);
        Access::setResponseCache(page, {{130, {{QStringLiteral("loop_mode"), cachedMode},
                                               {QStringLiteral("alarm_flags"), QStringLiteral("3")}}}});
        QVERIFY(fill->isEnabled());
        if (cachedMode == QLatin1String("1"))
            mode->setCurrentIndex(0);
        QTest::mouseClick(fill, Qt::LeftButton);
        QCOMPARE(Access::logCount(page, report), 1);
        mode = qobject_cast<FluentQt::ComboBox *>(Access::editors(page).value(0));
        QCOMPARE(mode->currentIndex(), modeIndex);
        QCOMPARE(qobject_cast<QLineEdit *>(Access::editors(page).value(1))->text(), QStringLiteral("3"));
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

    // The text columns remember measured sizes: rows and columns must still come out as the
    // tree's own delegate lays them out, also after the font changes without a rebuild.
    void textColumnSizesFollowTheFont()
    {
        DdDevicePage page(m_work.filePath(QStringLiteral("set")), nullptr);
        showPage(page);
        QTreeWidget *tree = Access::tree(page);
        QAbstractItemDelegate *cached = tree->itemDelegateForColumn(1);
        // Owned by the tree, which may still ask it when a comparison fails.
        auto *reference = new FluentQt::TreeItemDelegate(tree);
        auto geometry = [tree](QAbstractItemDelegate *delegate) {
            for (int column = 1; column < 5; ++column)
                tree->setItemDelegateForColumn(column, delegate);
            tree->doItemsLayout();
            QList<QRect> rects;
            for (int column = 1; column < 5; ++column)
                rects.append(QRect(0, 0, static_cast<QAbstractItemView *>(tree)->sizeHintForColumn(column), 0));
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                rects.append(tree->visualItemRect(*it));
            return rects;
        };
        const QList<QRect> before = geometry(cached);
        QVERIFY(before.size() > 8);
        QCOMPARE(geometry(reference), before);

        QFont larger = tree->font();
        larger.setPointSizeF(larger.pointSizeF() * 2);
        tree->setFont(larger);
        const QList<QRect> after = geometry(cached);
        QVERIFY(after != before);
        QCOMPARE(geometry(reference), after);
        geometry(cached);
    }

    void treeColumnsShowTitlesWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("column");
        const char *const titles[] = {"name", "cmd", "direction", "state", "send"};
        // At 760 the first column is held at its title and the tree scrolls sideways.
        for (const int width : {1200, 760}) {
            for (int column = 0; column < 5; ++column)
                QTest::addRow("%d %s", width, titles[column]) << width << column;
        }
    }

    // Every title of the tree is painted whole, padding and border of its section included, and
    // so are the cells of the columns sized to their contents; the first column fills the rest.
    void treeColumnsShowTitlesWhole()
    {
        QFETCH(int, width);
        QFETCH(int, column);
        DdDevicePage page(m_work.filePath(QStringLiteral("set")), nullptr);
        page.resize(width, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTreeWidget *tree = Access::tree(page);
        QHeaderView *header = tree->header();
        const auto others = [header] {
            int sum = 0;
            for (int section = 1; section < 5; ++section)
                sum += header->sectionSize(section);
            return sum;
        };
        // A wide tree is filled exactly; a narrow one is wider than its viewport.
        if (width == 1200)
            QTRY_COMPARE(header->sectionSize(0) + others(), tree->viewport()->width());
        else
            QTRY_VERIFY(header->sectionSize(0) + others() > tree->viewport()->width());
        // No selected row fills the cells; a narrow tree is scrolled to the column.
        tree->clearSelection();
        tree->horizontalScrollBar()->setValue(header->sectionPosition(column));
        QList<QWidget *> surfaces = {header};
        // The names elide on purpose in a narrow first column.
        if (column != 0)
            surfaces.append(tree->viewport());
        const WidgetPaintCheck::ColumnInk ink = WidgetPaintCheck::columnInk(header, column, surfaces);
        QVERIFY(ink.laidOut.value(0) > 0);
        QCOMPARE(ink.laidOut, ink.widened);
    }

    // The branch chevron of a menu row ends left of the row's name.
    void chevronsLeaveTheNamesFree()
    {
        DdDevicePage page(m_work.filePath(QStringLiteral("set")), nullptr);
        showPage(page);
        QTreeWidget *tree = Access::tree(page);
        QTreeWidgetItem *root = tree->topLevelItem(0);
        QVERIFY(root && root->childCount() > 0 && root->isExpanded());
        QTreeWidgetItem *menu = root->child(0);
        QVERIFY(menu->childCount() > 0);
        tree->clearSelection();
        const QRect row = tree->visualItemRect(menu);
        const int firstColumnEnd = tree->header()->sectionSize(0);

        const QImage named = WidgetPaintCheck::renderOn(tree->viewport(), Qt::white);
        // The same rows without their names: the first column's delegate paints only its base.
        QAbstractItemDelegate *nameDelegate = tree->itemDelegateForColumn(0);
        auto *bareDelegate = new BareNameDelegate(tree);
        tree->setItemDelegateForColumn(0, bareDelegate);
        const QImage bare = WidgetPaintCheck::renderOn(tree->viewport(), Qt::white);
        tree->setItemDelegateForColumn(0, nameDelegate);

        int chevronEnd = -1;
        int textStart = -1;
        for (int x = 0; x < firstColumnEnd; ++x) {
            for (int y = row.top(); y <= row.bottom(); ++y) {
                if (bare.pixelColor(x, y).lightness() < 160)
                    chevronEnd = x;
                if (textStart < 0 && named.pixelColor(x, y) != bare.pixelColor(x, y))
                    textStart = x;
            }
        }
        QVERIFY(chevronEnd > row.left() - tree->indentation());
        QVERIFY(textStart > 0);
        QVERIFY2(chevronEnd + 2 < textStart, qPrintable(QStringLiteral("chevron ends at %1, text starts at %2")
                                                            .arg(chevronEnd)
                                                            .arg(textStart)));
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

private:
    static void showPage(DdDevicePage &page)
    {
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
    }

    QTemporaryDir m_work;
};

QTEST_MAIN(TestDdDevicePage)
#include "tst_dddevicepage.moc"

// The DD device page's command library without a HART session: its groups, filters and search, the
// request editors with their preview, and filling them from the last response.
#include "fluentqt/widgets/combobox.h"
#include "fluentqt/window/pivot.h"
#include "tests/fluentqt/widgetpaintcheck.h"
#include "tests/workspace/dddevicepagetestaccess.h"
#include "tests/workspace/dddevicepagetestfixture.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

using Access = DdDevicePageTestAccess;
using namespace DdTreeRoles;

// Each slot builds its own page from the DD set written under m_work, so state never carries over
// between slots; the fixture supplies writeTestSet, showPage and m_work.
class TestDdDevicePageCommands : public QObject, private DdDevicePageTestFixture
{
    Q_OBJECT

private slots:
    // Runs once before every other slot; if the set is not written, every page below would take
    // the failed-load path instead.
    void initTestCase() { QVERIFY(writeTestSet()); }

    // Each row gives the filter item, the typed search, the expected top-level group titles in
    // order and the expected command numbers in ascending order. The "number search" row expects
    // "13" to match both 13 and 130, and the "dd name search" row expects "LOOP_mode" to match DD
    // names regardless of case.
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
        // The filter pivot only matters in the command library, so the browse mode is switched to
        // "commands" before the filter is checked for visibility.
        page.findChild<FluentQt::Pivot *>(QStringLiteral("ddBrowseMode"))->setCurrentItem(QStringLiteral("commands"));
        auto *filterSelector = page.findChild<FluentQt::Pivot *>(QStringLiteral("ddCommandFilter"));
        QVERIFY(!filterSelector->isHidden());
        filterSelector->setCurrentItem(filter);
        // An empty search types nothing, which leaves the list governed by the filter alone.
        QTest::keyClicks(page.findChild<QLineEdit *>(QStringLiteral("ddCommandSearch")), search);

        // Groups are compared in tree order, so a change in group ordering fails this even if the
        // same groups appear.
        QTreeWidget *tree = Access::tree(page);
        QStringList shownGroups;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            shownGroups.append(tree->topLevelItem(i)->text(0));
        QCOMPARE(shownGroups, groups);
        QList<int> shown;
        // The callback always returns false so the walk never stops early, and every command row's
        // number is taken from column 1.
        Access::findItem(page, [&](QTreeWidgetItem *item) {
            if (item->data(0, ItemKindRole).toString() == QLatin1String("command"))
                shown.append(item->text(1).toInt());
            return false;
        });
        // Rows come out grouped, not numbered, so they are sorted before comparing with the
        // expected list.
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, numbers);
        // The denominator stays 6, the size of the whole library, whatever the filter; only the
        // shown count changes, for example 3 for the "write" row.
        QCOMPARE(Access::treeStatus(page)->text(),
                 QStringLiteral("命令库 · 显示 %1 / 6 条 · 中文为辅助推测，DD 英文原文始终保留").arg(numbers.size()));
        // Only an empty result replaces the overview with the no-match text.
        if (numbers.isEmpty())
            QCOMPARE(Access::overview(page), QStringLiteral("没有符合当前条件的 DD 命令。"));
    }

    // Command 140 is the write command whose paired read is 130, which gives it both an
    // enumeration field and a packed-flags field.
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
        // Editors come in request-field order: index 0 is the loop mode enumeration with its two
        // options, index 1 is alarm_flags.
        QCOMPARE(editors.size(), 2);
        auto *mode = qobject_cast<FluentQt::ComboBox *>(editors[0]);
        auto *flags = qobject_cast<QLineEdit *>(editors[1]);
        QVERIFY(mode && flags);
        QCOMPARE(mode->count(), 2);
        QCOMPARE(flags->accessibleName(), QStringLiteral("请求字段 alarm_flags"));

        // Payload structure: request rows first; the packed field occupies one byte after the mode.
        QTableWidget *table = Access::payloadTable(page);
        // Request rows precede the response rows, so row 2 is the first response row once the two
        // request fields are listed.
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
        // Setting an empty response cache forces a refresh; the same editor object must still be
        // in place and keep the typed "2".
        Access::setResponseCache(page, {});
        QCOMPARE(Access::editors(page).value(1), flags);
        QCOMPARE(flags->text(), QStringLiteral("2"));
        // Command 12 has no request fields, so its window shows the raw hex editor instead of
        // field editors.
        QVERIFY(Access::clickItem(page, Access::commandItem(page, 12)));
        QVERIFY(Access::hexEdit(page)->isVisibleTo(Access::dialog(page)));
        QVERIFY(Access::clickItem(page, Access::commandItem(page, 140)));
        // Coming back after another selection rebuilds the editors, so the flags field is back to
        // its default "0".
        QCOMPARE(qobject_cast<QLineEdit *>(Access::editors(page).value(1))->text(), QStringLiteral("0"));
    }

    // Each row names the accessible name of the field that must hold focus; command 12 has no
    // fields, so its raw payload editor is expected.
    void commandWindowOpensInFirstField_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("field");
        QTest::newRow("line edit") << 17 << "请求字段 message";
        QTest::newRow("combo box") << 140 << "请求字段 loop_mode";
        QTest::newRow("raw payload") << 12 << "DD 命令请求载荷";
    }
    void commandWindowOpensInFirstField()
    {
        QFETCH(int, command);
        QFETCH(QString, field);
        DdDevicePage page(m_work.filePath(QStringLiteral("set")), nullptr);
        showPage(page);
        page.findChild<FluentQt::Pivot *>(QStringLiteral("ddBrowseMode"))->setCurrentItem(QStringLiteral("commands"));
        QDialog *window = Access::dialog(page);
        // Only line edits and plain text edits are read; any other widget yields an empty string.
        const auto typedText = [](QWidget *widget) {
            if (auto *line = qobject_cast<QLineEdit *>(widget))
                return line->text();
            if (auto *text = qobject_cast<QPlainTextEdit *>(widget))
                return text->toPlainText();
            return QString();
        };
        const auto selectedText = [](QWidget *widget) {
            if (auto *line = qobject_cast<QLineEdit *>(widget))
                return line->selectedText();
            if (auto *text = qobject_cast<QPlainTextEdit *>(widget))
                return text->textCursor().selectedText();
            return QString();
        };

        // Opened twice, the second time after the value was typed and the keyboard moved on: each
        // time the first field has the keyboard with its whole value selected, so typing replaces it.
        for (const QString &typed : {QStringLiteral("42"), QStringLiteral("43")}) {
            QVERIFY(Access::clickItem(page, Access::commandItem(page, command)));
            QTRY_VERIFY(window->isActiveWindow());
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            QCOMPARE(focus->accessibleName(), field);
            // A combo box has no text selection to compare, so the check ends after confirming it
            // has focus.
            if (qobject_cast<FluentQt::ComboBox *>(focus))
                return;
            // Selected text equal to the full text means the whole value is selected, so the typed
            // keys replace it rather than append to it.
            QCOMPARE(selectedText(focus), typedText(focus));
            QTest::keyClicks(focus, typed);
            QCOMPARE(typedText(focus), typed);
            QTest::keyClick(window, Qt::Key_Tab);
            // Closed, the page's window is the active one again, as a window manager makes it.
            window->hide();
            page.activateWindow();
            QTRY_VERIFY(page.isActiveWindow());
        }
    }

    // Rows give the cached loop_mode text, the combo index expected afterwards and the logged
    // report; only an integer with a matching option counts toward 2/2, otherwise just alarm_flags
    // is filled.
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
        // The fill button stays disabled until the cache holds a response for the paired read 130.
        QVERIFY(!fill->isEnabled());
        QCOMPARE(fill->toolTip(), QStringLiteral("请先发送配对读命令 CMD 130"));

        auto *mode = qobject_cast<FluentQt::ComboBox *>(Access::editors(page).value(0));
        QVERIFY(mode);
        // Preselecting index 1 makes an untouched editor show 1, which is what the rows with a
        // non-integer or unknown value expect.
        mode->setCurrentIndex(1);
        Access::setResponseCache(page, {{130, {{QStringLiteral("loop_mode"), cachedMode},
                                               {QStringLiteral("alarm_flags"), QStringLiteral("3")}}}});
        QVERIFY(fill->isEnabled());
        // For the integer row the index is reset to 0 first, so reaching index 1 can only come
        // from the fill.
        if (cachedMode == QLatin1String("1"))
            mode->setCurrentIndex(0);
        QTest::mouseClick(fill, Qt::LeftButton);
        QCOMPARE(Access::logCount(page, report), 1);
        // The editor is looked up again after the fill rather than reusing the earlier pointer.
        mode = qobject_cast<FluentQt::ComboBox *>(Access::editors(page).value(0));
        QCOMPARE(mode->currentIndex(), modeIndex);
        // alarm_flags is filled with "3" in every row, which is the field behind the 1/2 count.
        QCOMPARE(qobject_cast<QLineEdit *>(Access::editors(page).value(1))->text(), QStringLiteral("3"));
    }
};

// QTEST_MAIN creates the application object the widgets need and runs every private slot in
// declaration order.
QTEST_MAIN(TestDdDevicePageCommands)
#include "tst_dddevicepagecommands.moc"

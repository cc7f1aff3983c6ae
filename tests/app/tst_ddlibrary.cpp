/*
 * Drives the DD device library through a real MainWindow: each test imports packages with
 * DdLibraryTest::importPackage and reads the window's state through MainWindowTestAccess. Tests
 * that check persistence close their first window in an inner scope and then build a second one in
 * the same isolated home, so the second window sees only what was saved to the settings file and
 * the managed folder. The home is isolated once for the whole program, and the program files are
 * reset before every test. Failures such as an unwritable settings file or a blocked library
 * folder are checked for leaving no record, page, card or folder behind.
 */
#include "app/ddpackagefiles.h"
#include "app/lazyddworkspacepage.h"
#include "app/mainwindow.h"
#include "app/renamedevicedialog.h"
#include "app/settingsfile.h"
#include "dd/ddcache.h"
#include "dd/ddcatalog.h"
#include "dd/ddlibrarymetadata.h"
#include "fluentqt/widgets/infobar.h"
#include "fluentqt/widgets/lineedit.h"
#include "fluentqt/widgets/messagebox.h"
#include "fluentqt/widgets/strongbodylabel.h"
#include "fluentqt/widgets/subtitlelabel.h"
#include "fluentqt/window/fluenttitlebar.h"
#include "fluentqt/window/navigationinterface.h"
#include "fluentqt/window/navigationpanel.h"
#include "fluentqt/window/navigationtreewidget.h"
#include "hart/dd/dddeviceidentitytext.h"
#include "pages/homepage.h"
#include "tests/app/ddlibrarytestsupport.h"
#include "tests/app/mainwindowtestaccess.h"
#include "tests/fluentqt/widgetpaintcheck.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

using Access = MainWindowTestAccess;

// The DD device library as a technician uses it: import, search, rename and delete devices that
// survive a restart, and the failures that leave nothing half-done. Refused, large and stopped
// imports have a program of their own.
class TestDdLibrary : public QObject, private DdLibraryTest::Fixture
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once, init before every slot, and the test slots in the order they
    // are declared.
    void initTestCase();
    void init();
    void importSurvivesRestart();
    void workspaceBuiltWhenOpened();
    void searchCards();
    void cardsLaidOutWhenPageShown();
    void renameSurvivesRestart();
    void deleteSurvivesRestart();
    void deleteKeepsExternalArchive();
    void saveFailureRollsBack();
    void copyFailure();
};

void TestDdLibrary::initTestCase()
{
    // If this fails, initTestCase fails and Qt Test runs none of the later slots, so no window
    // ever touches a real home folder.
    QVERIFY(isolateHome());
    // The settings file of older releases belongs beside the executable, in the folder that the
    // test programs share: a window starting here while another program migrates one there would
    // take over its entries and save them as its own.
    Access::setLegacySettingsPath(m_home.filePath(QStringLiteral("program/velmorix-studio.ini")));
}

void TestDdLibrary::init()
{
    // Each slot expects an empty library at its start; importSurvivesRestart, for example, counts
    // exactly one record after one import.
    DdLibraryTest::resetProgramFiles();
}

void TestDdLibrary::importSurvivesRestart()
{
    const QString zip = package(QStringLiteral("Pressure.ZIP"));
    QVERIFY(!zip.isEmpty());
    QString error;
    // The package id is a 64-character string; the record's id, its route key ("dd-" plus id) and
    // its managed folder name all come from it.
    const QString id = ddPackageIdOfFile(zip, &error);
    QCOMPARE(id.size(), 64);
    DdCatalog catalog;
    QVERIFY2(catalog.load(zip, &error), qPrintable(error));
    const QString name = formatDeviceIdentityShort(catalog).trimmed();
    QVERIFY(!name.isEmpty());

    {
        MainWindow w;
        QVERIFY(DdLibraryTest::importPackage(w, zip));
        QCOMPARE(Access::status(w), QStringLiteral("已添加专用设备：%1").arg(name));
        QCOMPARE(Access::library(w).size(), 1);
        const DdLibraryRecord record = Access::library(w).first();
        QCOMPARE(record.id, id);
        QCOMPARE(record.routeKey, QStringLiteral("dd-") + id);
        // The managed copy sits in a folder named by the id and keeps the archive's own file name
        // and case.
        QCOMPARE(record.managedPath, QDir(managedDirectory()).filePath(id + QStringLiteral("/Pressure.ZIP")));
        QCOMPARE(record.archiveSize, QFileInfo(zip).size());
        QCOMPARE(record.identitySummary, formatDeviceIdentitySummary(catalog));
        // The managed copy yields the same id as the imported file.
        QCOMPARE(ddPackageIdOfFile(record.managedPath, nullptr), id);
        QCOMPARE(currentRoute(w), record.routeKey);
        QCOMPARE(Access::caption(w)->text(), name);
        QVERIFY(Access::emptyState(w)->isHidden());
        // Tests find a device's card and labels by the object names "dd-card-", "dd-details-" and
        // "dd-title-" followed by the id.
        auto *card = Access::cardContainer(w)->findChild<FluentQt::CardWidget *>(QStringLiteral("dd-card-") + id);
        QVERIFY(card);
        auto *details = card->findChild<FluentQt::CaptionLabel *>(QStringLiteral("dd-details-") + id);
        // The details text has three lines: the summary, fixed text with the first 12 characters
        // of the id in upper case, and the package name. An id starting "0123456789abcdef" shows
        // as "DD 0123456789AB".
        QCOMPARE(details->text(), QStringLiteral("%1\n独立设备工作区 · DD %2\n包：Pressure.ZIP")
                                      .arg(record.identitySummary, id.left(12).toUpper()));
        QCOMPARE(details->toolTip(), QDir::toNativeSeparators(record.managedPath));

        // The same content under another name opens the device that is there.
        w.switchTo(QStringLiteral("home"));
        const QString copy = m_work.filePath(QStringLiteral("renamed-copy.zip"));
        // QFile::copy refuses to overwrite an existing file, so a copy left by an earlier run is
        // removed first.
        QFile::remove(copy);
        QVERIFY(QFile::copy(zip, copy));
        QVERIFY(DdLibraryTest::importPackage(w, copy));
        QCOMPARE(Access::status(w), QStringLiteral("%1 已在专用设备中，已打开现有页面。").arg(name));
        QCOMPARE(Access::library(w).size(), 1);
        QCOMPARE(currentRoute(w), record.routeKey);
        // The managed folder still holds one id folder: content that is already present is not
        // stored twice.
        QCOMPARE(QDir(managedDirectory()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{id});
    }

    // The original may go away: the library works from its managed copy.
    QVERIFY(QFile::remove(zip));
    // The restarted window is never shown, which is why its restore message goes only to the
    // status line.
    MainWindow restarted;
    QCOMPARE(Access::library(restarted).size(), 1);
    QCOMPARE(Access::library(restarted).first().displayName, name);
    // A hidden window reports success in its status line only.
    QVERIFY(restarted.findChildren<FluentQt::InfoBar *>().isEmpty());
    QCOMPARE(Access::status(restarted),
             QStringLiteral("已从元数据恢复 1 个专用设备；进入工作区时再加载完整 DD。"));
    QCOMPARE(currentRoute(restarted), QStringLiteral("home"));
    auto *page = restarted.navigationInterface()->widget(QStringLiteral("dd-") + id);
    QVERIFY(page);
    // The page exists from the start, but its workspace stays unbuilt until the user opens it.
    QCOMPARE(page->property("ddWorkspaceLoaded").toBool(), false);
    QCOMPARE(page->windowTitle(), name);
    QVERIFY(Access::emptyState(restarted)->isHidden());
}

void TestDdLibrary::workspaceBuiltWhenOpened()
{
    const QString zip = package(QStringLiteral("lazy.zip"));
    const QString id = ddPackageIdOfFile(zip, nullptr);
    {
        MainWindow w;
        QVERIFY(DdLibraryTest::importPackage(w, zip));
        QCOMPARE(Access::library(w).size(), 1);
    }
    // Older records carry no identity summary; the first build supplies and saves it.
    {
        // The braces destroy this QSettings, which writes its change to disk before the next
        // window reads the file.
        QSettings settings = settingsFile();
        QList<DdLibraryRecord> records;
        QVERIFY(loadDdLibraryMetadata(settings.value(QStringLiteral("ddLibrary/packagesV2")).toByteArray(), &records,
                                      nullptr, nullptr));
        records.first().identitySummary.clear();
        settings.setValue(QStringLiteral("ddLibrary/packagesV2"), saveDdLibraryMetadata(records));
    }

    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *details = Access::cardContainer(w)->findChild<FluentQt::CaptionLabel *>(QStringLiteral("dd-details-") + id);
    // With the summary cleared, the card shows a fixed placeholder as its first line until the
    // workspace is built.
    QVERIFY(details->text().startsWith(QStringLiteral("DD 设备身份未解析\n")));
    auto *page = w.navigationInterface()->widget(QStringLiteral("dd-") + id);
    QCOMPARE(page->property("ddWorkspaceLoaded").toBool(), false);

    auto *card = Access::cardContainer(w)->findChild<FluentQt::CardWidget *>(QStringLiteral("dd-card-") + id);
    QPushButton *enter = nullptr;
    for (QPushButton *button : card->findChildren<QPushButton *>()) {
        if (button->accessibleName() == QStringLiteral("进入独立设备工作区"))
            enter = button;
    }
    QVERIFY(enter);
    // The enter button is on a card of the management page, so that page is shown first for the
    // click to reach it.
    w.switchTo(QStringLiteral("dd-root"));
    QTest::mouseClick(enter, Qt::LeftButton);
    QCOMPARE(currentRoute(w), QStringLiteral("dd-") + id);
    // QTRY polls, because the workspace may finish building after the click returns.
    QTRY_VERIFY(page->property("ddWorkspaceLoaded").toBool());

    DdCatalog catalog;
    QVERIFY(catalog.load(zip, nullptr));
    const QString summary = formatDeviceIdentitySummary(catalog);
    QCOMPARE(Access::library(w).first().identitySummary, summary);
    QVERIFY(details->text().startsWith(summary + QLatin1Char('\n')));
    QList<DdLibraryRecord> saved;
    QVERIFY(loadDdLibraryMetadata(settingsFile().value(QStringLiteral("ddLibrary/packagesV2")).toByteArray(), &saved,
                                  nullptr, nullptr));
    // The built summary now appears in three places: the record in memory, the card text and the
    // saved metadata.
    QCOMPARE(saved.first().identitySummary, summary);

    // The workspace's own way back leads to the management page.
    QAbstractButton *back = nullptr;
    for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
        if (button->accessibleName() == QStringLiteral("返回 DD 设备管理页"))
            back = button;
    }
    QVERIFY(back);
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(currentRoute(w), QStringLiteral("dd-root"));
}

void TestDdLibrary::searchCards()
{
    const QString first = package(QStringLiteral("alpha-pump.zip"), 1, 3);
    const QString second = package(QStringLiteral("beta-valve.zip"), 2, 4);
    MainWindow w;
    QVERIFY(DdLibraryTest::importPackage(w, first));
    QVERIFY(DdLibraryTest::importPackage(w, second));
    // Two records show that the two packages received different ids.
    QCOMPARE(Access::library(w).size(), 2);
    const QString secondId = Access::library(w).at(1).id;

    // query is the text typed into the search field; found is both the count in the status line
    // and the number of cards left visible.
    struct Case
    {
        QString query;
        int found;
    };
    const QList<Case> cases{
        {QStringLiteral("BETA-VALVE"), 1},             // the archive's name, typed in upper case
        {QStringLiteral("  alpha-pump.zip  "), 1},     // blanks around the query are ignored
        {secondId.left(10).toUpper(), 1},              // the package id
        {QStringLiteral("独立设备工作区"), 0},          // fixed words of the card are not searched
        {QStringLiteral("vendor-none"), 0},
    };
    FluentQt::SearchLineEdit *search = Access::search(w);
    for (const Case &c : cases) {
        // Setting the text alone filters the cards and updates the status, since both are checked
        // immediately with no further action.
        search->setText(c.query);
        QCOMPARE(Access::status(w), QStringLiteral("找到 %1 个专用设备。").arg(c.found));
        int visible = 0;
        for (FluentQt::CardWidget *card : Access::cardContainer(w)->findChildren<FluentQt::CardWidget *>()) {
            // Only cards named "dd-card-" are counted, so any other card in the container does not
            // affect the count.
            if (card->objectName().startsWith(QLatin1String("dd-card-")) && !card->isHidden())
                ++visible;
        }
        QCOMPARE(visible, c.found);
    }
    search->clear();
    QCOMPARE(Access::status(w), QStringLiteral("共 2 个专用设备。"));

    // The identity summary is searched in lower case, whatever case the user types; both
    // devices share manufacturer and device type.
    const QString identity = Access::library(w).first().identitySummary.section(QStringLiteral(" · "), 0, 1);
    QVERIFY(!identity.isEmpty());
    // The text must contain lower-case letters, so that a match on the upper-cased query shows the
    // search ignores case.
    QVERIFY(identity != identity.toUpper());
    search->setText(identity.toUpper());
    QCOMPARE(Access::status(w), QStringLiteral("找到 2 个专用设备。"));

    search->clear();
    w.switchTo(QStringLiteral("dd-root"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The window must be exposed before the page can be painted in each theme.
    WidgetPaintCheck::saveThemeSnapshots(&w, QStringLiteral("dd-management-page"));
}

// The management page waits hidden in the page stack while the window is built; the cards of
// its devices are laid out when it is first shown and then show their whole text, one below
// the other. A device added while the page is shown (the import then opens its workspace) gets
// a visible card as well.
void TestDdLibrary::cardsLaidOutWhenPageShown()
{
    MainWindow w;
    QVERIFY(DdLibraryTest::importPackage(w, package(QStringLiteral("alpha-pump.zip"), 1, 3)));
    QVERIFY(DdLibraryTest::importPackage(w, package(QStringLiteral("beta-valve.zip"), 2, 4)));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The lookup runs again each time, because an import adds a card that an earlier list would
    // not include.
    const auto deviceCards = [&w] {
        QList<FluentQt::CardWidget *> cards;
        for (FluentQt::CardWidget *card : Access::cardContainer(w)->findChildren<FluentQt::CardWidget *>()) {
            if (card->objectName().startsWith(QLatin1String("dd-card-")))
                cards.append(card);
        }
        return cards;
    };
    QCOMPARE(deviceCards().size(), 2);

    w.switchTo(QStringLiteral("dd-root"));
    // QTRY waits for the first layout, which happens only when the hidden page is shown.
    QTRY_VERIFY(deviceCards().last()->isVisible());
    QVERIFY(DdLibraryTest::importPackage(w, package(QStringLiteral("gamma-sensor.zip"), 3, 5)));
    const QList<FluentQt::CardWidget *> cards = deviceCards();
    QCOMPARE(cards.size(), 3);
    QVERIFY(!cards.last()->isHidden());
    // The import opened the new device's workspace, so the management page is shown again before
    // its layout is checked.
    w.switchTo(QStringLiteral("dd-root"));
    QTRY_VERIFY(cards.last()->isVisible());
    // Lets any pending layout work run before the card geometry is read.
    QCoreApplication::processEvents();
    int previousBottom = -1;
    for (FluentQt::CardWidget *card : cards) {
        QVERIFY(card->isVisible());
        // Each card begins below the bottom of the previous one, so the cards neither overlap nor
        // change order.
        QVERIFY(card->geometry().top() > previousBottom);
        previousBottom = card->geometry().bottom();
        auto *details = card->findChild<FluentQt::CaptionLabel *>(QStringLiteral("dd-details-")
                                                                  + card->objectName().mid(8));
        QVERIFY(details);
        QCOMPARE(details->textInteractionFlags(), Qt::TextSelectableByMouse);
        QVERIFY(details->width() > 100);
        // A label shorter than heightForWidth at its width would cut off wrapped lines of the
        // details text.
        QVERIFY2(details->height() >= details->heightForWidth(details->width()),
                 qPrintable(QStringLiteral("%1 < %2").arg(details->height()).arg(details->heightForWidth(details->width()))));
    }
}

void TestDdLibrary::renameSurvivesRestart()
{
    const QString zip = package(QStringLiteral("rename.zip"));
    const QString id = ddPackageIdOfFile(zip, nullptr);
    const QString route = QStringLiteral("dd-") + id;
    {
        MainWindow w;
        QVERIFY(DdLibraryTest::importPackage(w, zip));
        const QString oldName = Access::library(w).first().displayName;

        // As the user meets the dialog: the name selected in the field that has the keyboard, so
        // that typing replaces it. Blanks are refused, by Return as by the button, and the dialog
        // stays; the same name with blanks around it changes nothing.
        bool refused = false;
        // The handler is set up before the call that opens the dialog. A QCOMPARE that fails
        // inside it only returns from the lambda.
        DdLibraryTest::answerDialog<RenameDeviceDialog>([&refused, oldName](RenameDeviceDialog *dialog) {
            QCOMPARE(QApplication::focusWidget(), dialog->nameEdit);
            QCOMPARE(dialog->nameEdit->text(), oldName);
            QCOMPARE(dialog->nameEdit->selectedText(), oldName);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("   "));
            QCOMPARE(dialog->nameEdit->text(), QStringLiteral("   "));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // The result leaves the lambda through a flag, because a QVERIFY inside the lambda
            // could not stop the test function.
            refused = dialog->isVisible() && dialog->errorLabel->isVisibleTo(dialog)
                && dialog->errorLabel->text() == QStringLiteral("设备名称不能为空") && dialog->nameEdit->isError();
            // Once trimmed, this is the old name again, so saving it changes nothing and the
            // "marker" status stays in place.
            dialog->nameEdit->setText(QStringLiteral("  ") + oldName + QStringLiteral(" "));
            QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);
        });
        w.showDdLibraryStatus(QStringLiteral("marker"));
        w.renameDedicatedDevice(id);
        // A failure inside the handler is seen here, and the test stops before later steps use the
        // dialog's result.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(refused);
        QCOMPARE(Access::status(w), QStringLiteral("marker"));

        // A second rename, now from the device's own page: again the field has the keyboard, and
        // Return saves.
        DdLibraryTest::answerDialog<RenameDeviceDialog>([oldName](RenameDeviceDialog *dialog) {
            QCOMPARE(QApplication::focusWidget(), dialog->nameEdit);
            QCOMPARE(dialog->nameEdit->selectedText(), oldName);
            // The blanks are trimmed off, so the saved name is the text between them.
            dialog->nameEdit->setText(QStringLiteral(" 一号泵 "));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        w.switchTo(route);
        w.renameDedicatedDevice(id);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Access::status(w), QStringLiteral("已将专用设备重命名为：一号泵"));
        QCOMPARE(Access::library(w).first().displayName, QStringLiteral("一号泵"));
        QCOMPARE(Access::caption(w)->text(), QStringLiteral("一号泵"));
        // The new name reaches the library record, the page caption, the navigation tree item and
        // the card title.
        QCOMPARE(w.navigationInterface()->panel()->treeWidget(route)->text(), QStringLiteral("一号泵"));
        QCOMPARE(Access::cardContainer(w)->findChild<FluentQt::StrongBodyLabel *>(QStringLiteral("dd-title-") + id)->text(),
                 QStringLiteral("一号泵"));
        // The workspace is not built yet: its placeholder names the device anew.
        auto *page = static_cast<LazyDdWorkspacePage *>(w.navigationInterface()->widget(route));
        QCOMPARE(page->findChild<FluentQt::SubtitleLabel *>()->text(), QStringLiteral("准备加载 一号泵"));

        // Cancel keeps the name.
        DdLibraryTest::answerDialog<RenameDeviceDialog>([](RenameDeviceDialog *dialog) {
            dialog->nameEdit->setText(QStringLiteral("不保存"));
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        });
        w.renameDedicatedDevice(id);
        QCOMPARE(Access::library(w).first().displayName, QStringLiteral("一号泵"));
    }
    MainWindow restarted;
    QCOMPARE(Access::library(restarted).first().displayName, QStringLiteral("一号泵"));
    // The name is also saved on its own under "ddLibrary/displayNames/" plus the id.
    QCOMPARE(settingsFile().value(QStringLiteral("ddLibrary/displayNames/") + id).toString(), QStringLiteral("一号泵"));
}

void TestDdLibrary::deleteSurvivesRestart()
{
    const QString zip = package(QStringLiteral("delete.zip"));
    const QString id = ddPackageIdOfFile(zip, nullptr);
    const QString route = QStringLiteral("dd-") + id;
    {
        MainWindow w;
        QVERIFY(DdLibraryTest::importPackage(w, zip));
        const DdLibraryRecord record = Access::library(w).first();

        // Cancelling the confirmation first must leave the device in the library.
        DdLibraryTest::answerDialog<FluentQt::MessageBox>([](FluentQt::MessageBox *box) {
            QCOMPARE(box->cancelButton()->text(), QStringLiteral("取消"));
            QTest::mouseClick(box->cancelButton(), Qt::LeftButton);
        });
        w.removeDedicatedDevice(id);
        QCOMPARE(Access::library(w).size(), 1);

        QString content;
        // The box's text is captured here and checked after the box has closed.
        DdLibraryTest::answerDialog<FluentQt::MessageBox>([&content](FluentQt::MessageBox *box) {
            content = box->content();
            QCOMPARE(box->yesButton()->text(), QStringLiteral("删除"));
            QTest::mouseClick(box->yesButton(), Qt::LeftButton);
        });
        w.removeDedicatedDevice(id);
        QVERIFY(content.startsWith(QStringLiteral("确定删除“%1”吗？").arg(record.displayName)));
        QCOMPARE(Access::status(w), QStringLiteral("已删除专用设备：%1").arg(record.displayName));
        QVERIFY(Access::library(w).isEmpty());
        QVERIFY(!w.navigationInterface()->widget(route));
        QVERIFY(!w.navigationInterface()->panel()->treeWidget(route));
        // QTRY allows for the card being removed after this call returns rather than during it.
        QTRY_VERIFY(!Access::cardContainer(w)->findChild<FluentQt::CardWidget *>(QStringLiteral("dd-card-") + id));
        QVERIFY(!Access::emptyState(w)->isHidden());
        QVERIFY(!QFileInfo::exists(record.managedPath));
        // The id folder is removed along with the managed copy, while the archive the user
        // imported stays in place.
        QVERIFY(!QFileInfo::exists(QFileInfo(record.managedPath).absolutePath()));
        QVERIFY(QFileInfo::exists(zip));
        QVERIFY(settingsFile().value(QStringLiteral("ddLibrary/managedZipPaths")).toStringList().isEmpty());
    }
    MainWindow restarted;
    QVERIFY(Access::library(restarted).isEmpty());
    QCOMPARE(Access::status(restarted), QStringLiteral("尚未添加 DD 设备。"));
}

void TestDdLibrary::deleteKeepsExternalArchive()
{
    const QString zip = package(QStringLiteral("external/device.zip"));
    const QString id = ddPackageIdOfFile(zip, nullptr);
    // A path written straight into the settings before the window starts makes the window load an
    // archive that lies outside the managed folder.
    settingsFile().setValue(QStringLiteral("ddLibrary/managedZipPaths"), QStringList{zip});
    MainWindow w;
    QCOMPARE(Access::library(w).size(), 1);
    DdLibraryTest::answerDialog<FluentQt::MessageBox>(
        [](FluentQt::MessageBox *box) { QTest::mouseClick(box->yesButton(), Qt::LeftButton); });
    w.removeDedicatedDevice(id);
    // The message names the device and gives the kept file path with native separators.
    QCOMPARE(Access::status(w), QStringLiteral("已移除专用设备：device；外部 DD 文件不在受管库内，已保留：%1")
                                    .arg(QDir::toNativeSeparators(zip)));
    QVERIFY(QFileInfo::exists(zip));
    QVERIFY(Access::library(w).isEmpty());
}

void TestDdLibrary::saveFailureRollsBack()
{
    const QString zip = package(QStringLiteral("unsaved.zip"));
    const QString id = ddPackageIdOfFile(zip, nullptr);
    // The window is built while the settings file is still a normal file, so startup reads it as
    // usual.
    MainWindow w;
    // A folder where the settings file belongs: the file can be neither read nor written.
    QVERIFY(QFile::remove(settingsFilePath()));
    // A folder now sits where the settings file should be, which makes the save during the import
    // fail.
    QVERIFY(QDir().mkpath(settingsFilePath()));
    QVERIFY(DdLibraryTest::importPackage(w, zip));
    QCOMPARE(Access::status(w), QStringLiteral("DD 加载失败：用户配置目录不可写：%1").arg(settingsFilePath()));
    QVERIFY(Access::library(w).isEmpty());
    QVERIFY(!w.navigationInterface()->widget(QStringLiteral("dd-") + id));
    QVERIFY(!Access::cardContainer(w)->findChild<FluentQt::CardWidget *>(QStringLiteral("dd-card-") + id));
    // No id folder is left in the managed directory after the save fails.
    QVERIFY(!QFileInfo::exists(QDir(managedDirectory()).filePath(id)));
    QVERIFY(!Access::emptyState(w)->isHidden());
    // Removing the folder lets a later QSettings create a normal file at the same path again.
    QVERIFY(QDir(settingsFilePath()).removeRecursively());

    // Once the file can be written again, the next setting saved (the update page's switch) writes
    // nothing of the failed save: the next start shows no entry for a package it never kept.
    QSettings(settingsFilePath(), QSettings::IniFormat).setValue(QStringLiteral("updates/checkOnStartup"), false);
    QVERIFY(!settingsFile().contains(QStringLiteral("ddLibrary/packagesV2")));
    MainWindow restarted;
    QVERIFY(Access::library(restarted).isEmpty());
    // The restarted window also lists nothing as unavailable, so no trace of the package is left.
    QVERIFY(Access::unavailable(restarted).isEmpty());
}

void TestDdLibrary::copyFailure()
{
    const QString zip = package(QStringLiteral("nocopy.zip"));
    // A plain file at the library folder's path makes creating the id folder under it fail.
    QVERIFY(DdTestFiles::writeBytes(managedDirectory(), "a file where the library folder belongs"));
    MainWindow w;
    QVERIFY(DdLibraryTest::importPackage(w, zip));
    // The message names the id folder the import tried to create, written with native separators.
    const QString folder = QDir(managedDirectory()).filePath(ddPackageIdOfFile(zip, nullptr));
    QCOMPARE(Access::status(w),
             QStringLiteral("DD 保存失败：无法创建 DD 库目录: %1").arg(QDir::toNativeSeparators(folder)));
    QVERIFY(Access::library(w).isEmpty());
    // Removing the file stops the blocked path from affecting anything that runs later in this
    // program.
    QVERIFY(QFile::remove(managedDirectory()));
}

// QTEST_MAIN creates the application object and runs the slots.
QTEST_MAIN(TestDdLibrary)
#include "tst_ddlibrary.moc"

#include "app/ddpackagefiles.h"
#include "app/lazyddworkspacepage.h"
#include "app/mainwindow.h"
#include "app/renamedevicedialog.h"
#include "app/settingsfile.h"
#include "dd/ddcatalog.h"
#include "dd/ddlibrarymetadata.h"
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

#include <QAbstractButton>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <memory>

using Access = MainWindowTestAccess;

// The main window with its pages and caption, and the DD device library as a technician uses it:
// import, search, rename and delete devices that survive a restart, and settings of older releases.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void startsOnHome();
    void pageCaptions_data();
    void pageCaptions();
    void captionStaysCentred();
    void homeOpensManagement();
    void importRefused_data();
    void importRefused();
    void importSurvivesRestart();
    void workspaceBuiltWhenOpened();
    void searchCards();
    void renameSurvivesRestart();
    void deleteSurvivesRestart();
    void migrateOlderSettings();
    void migrateDefaultStore();
    void restoreUnusable_data();
    void restoreUnusable();
    void archiveSizeWrittenBack();
    void deleteKeepsExternalArchive();
    void saveFailureRollsBack();
    void copyFailure();

private:
    QString package(const QString &fileName, quint8 deviceRevision = 1, quint8 ddRevision = 3);
    QString managedDirectory() const { return ddLibraryDirectory(); }
    static QSettings settingsFile() { return QSettings(settingsFilePath(), QSettings::IniFormat); }
    static QString currentRoute(const MainWindow &w)
    {
        return w.currentInterface() ? w.currentInterface()->objectName() : QString();
    }

    QTemporaryDir m_home;
    QTemporaryDir m_work;
};

void TestMainWindow::initTestCase()
{
    QVERIFY(m_home.isValid() && m_work.isValid());
    DdLibraryTest::isolate(m_home);
}

void TestMainWindow::init()
{
    DdLibraryTest::resetProgramFiles();
}

QString TestMainWindow::package(const QString &fileName, quint8 deviceRevision, quint8 ddRevision)
{
    return DdLibraryTest::makePackage(m_work.path(), fileName, deviceRevision, ddRevision);
}

void TestMainWindow::startsOnHome()
{
    MainWindow w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Velmorix Studio 0.3.6"));
    QCOMPARE(w.minimumSize(), QSize(1120, 740));
    QCOMPARE(w.size(), QSize(1320, 880));
    QVERIFY(!w.windowIcon().isNull());
    QCOMPARE(currentRoute(w), QStringLiteral("home"));
    QVERIFY(qobject_cast<HomePage *>(w.currentInterface()));
    QCOMPARE(Access::caption(w)->objectName(), QStringLiteral("centerTitleLabel"));
    QCOMPARE(Access::caption(w)->text(), QStringLiteral("HART 通用设备"));
    QVERIFY(Access::caption(w)->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(!Access::emptyState(w)->isHidden());
    QCOMPARE(Access::status(w), QStringLiteral("尚未添加 DD 设备。"));
    QVERIFY(Access::library(w).isEmpty());
}

void TestMainWindow::pageCaptions_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("caption");
    QTest::newRow("settings") << "instrument-settings" << "仪表设置与校正";
    QTest::newRow("management") << "dd-root" << "DD 设备管理";
    QTest::newRow("update") << "software-update" << "软件更新";
    QTest::newRow("home again") << "home" << "HART 通用设备";
}

void TestMainWindow::pageCaptions()
{
    QFETCH(QString, route);
    QFETCH(QString, caption);
    MainWindow w;
    if (route == QLatin1String("home"))
        QVERIFY(w.switchTo(QStringLiteral("dd-root")));
    QVERIFY(w.switchTo(route));
    QCOMPARE(currentRoute(w), route);
    QCOMPARE(Access::caption(w)->text(), caption);
}

void TestMainWindow::captionStaysCentred()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const QSize &size : {QSize(1320, 880), QSize(1500, 900), QSize(1120, 740)}) {
        w.resize(size);
        QWidget *bar = w.titleBar();
        FluentQt::CaptionLabel *caption = Access::caption(w);
        QTRY_COMPARE(caption->x(), qMax(0, (bar->width() - caption->width()) / 2));
        QCOMPARE(caption->y(), qMax(0, (bar->height() - caption->height()) / 2));
    }
    // A caption wider than the bar starts at its left edge.
    w.switchTo(QStringLiteral("dd-root"));
    w.currentInterface()->setWindowTitle(QString(400, QLatin1Char('W')));
    w.refreshCenterTitle();
    QCOMPARE(Access::caption(w)->x(), 0);
}

void TestMainWindow::homeOpensManagement()
{
    MainWindow w;
    auto *home = qobject_cast<HomePage *>(w.currentInterface());
    QVERIFY(home);
    QAbstractButton *button = nullptr;
    const QList<QAbstractButton *> buttons = home->findChildren<QAbstractButton *>();
    for (QAbstractButton *candidate : buttons) {
        if (candidate->toolTip() == QStringLiteral("打开 DD 设备管理页"))
            button = candidate;
    }
    QVERIFY(button);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(currentRoute(w), QStringLiteral("dd-root"));
    QCOMPARE(Access::caption(w)->text(), QStringLiteral("DD 设备管理"));
}

void TestMainWindow::importRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing" << "DD 加载失败：压缩包不存在。";
    QTest::newRow("directory") << "directory" << "DD 加载失败：压缩包不存在。";
    QTest::newRow("bak after zip") << "bak" << "DD 加载失败：请选择 .zip 压缩包。";
    QTest::newRow("empty") << "empty" << "DD 加载失败：压缩包为空。";
    QTest::newRow("no DD inside") << "nodd" << "DD 校验失败：";
}

void TestMainWindow::importRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString folder = m_work.filePath(QStringLiteral("refused-") + kind);
    QVERIFY(QDir().mkpath(folder));
    QString path = folder + QStringLiteral("/device.zip");
    if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("bak")) {
        path = package(QStringLiteral("refused-bak/device.zip.bak"));
    } else if (kind == QLatin1String("empty")) {
        QVERIFY(DdTestFiles::writeBytes(path, QByteArray()));
    } else if (kind == QLatin1String("nodd")) {
        QVERIFY(DdTestFiles::writeBytes(folder + QStringLiteral("/src/readme.txt"), "not a DD"));
        QVERIFY(DdTestFiles::zipDirectory(folder + QStringLiteral("/src"), path));
    }

    MainWindow w;
    w.importDdPackage(path);
    QVERIFY2(Access::status(w).startsWith(message), qPrintable(Access::status(w)));
    QVERIFY(Access::library(w).isEmpty());
    QVERIFY(!Access::emptyState(w)->isHidden());
    QVERIFY(!settingsFile().contains(QStringLiteral("ddLibrary/packagesV2")));
    QVERIFY(!QFileInfo::exists(managedDirectory()) || QDir(managedDirectory()).isEmpty());
}

void TestMainWindow::importSurvivesRestart()
{
    const QString zip = package(QStringLiteral("Pressure.ZIP"));
    QVERIFY(!zip.isEmpty());
    QString error;
    const QString id = ddPackageIdOfFile(zip, &error);
    QCOMPARE(id.size(), 64);
    DdCatalog catalog;
    QVERIFY2(catalog.load(zip, &error), qPrintable(error));
    const QString name = formatDeviceIdentityShort(catalog).trimmed();
    QVERIFY(!name.isEmpty());

    {
        MainWindow w;
        w.importDdPackage(zip);
        QCOMPARE(Access::status(w), QStringLiteral("已添加专用设备：%1").arg(name));
        QCOMPARE(Access::library(w).size(), 1);
        const DdLibraryRecord record = Access::library(w).first();
        QCOMPARE(record.id, id);
        QCOMPARE(record.routeKey, QStringLiteral("dd-") + id);
        QCOMPARE(record.managedPath, QDir(managedDirectory()).filePath(id + QStringLiteral("/Pressure.ZIP")));
        QCOMPARE(record.archiveSize, QFileInfo(zip).size());
        QCOMPARE(record.identitySummary, formatDeviceIdentitySummary(catalog));
        QCOMPARE(ddPackageIdOfFile(record.managedPath, nullptr), id);
        QCOMPARE(currentRoute(w), record.routeKey);
        QCOMPARE(Access::caption(w)->text(), name);
        QVERIFY(Access::emptyState(w)->isHidden());
        auto *card = Access::cardContainer(w)->findChild<FluentQt::CardWidget *>(QStringLiteral("dd-card-") + id);
        QVERIFY(card);
        auto *details = card->findChild<FluentQt::CaptionLabel *>(QStringLiteral("dd-details-") + id);
        QCOMPARE(details->text(), QStringLiteral("%1\n独立设备工作区 · DD %2\n包：Pressure.ZIP")
                                      .arg(record.identitySummary, id.left(12).toUpper()));
        QCOMPARE(details->toolTip(), QDir::toNativeSeparators(record.managedPath));

        // The same content under another name opens the device that is there.
        w.switchTo(QStringLiteral("home"));
        const QString copy = m_work.filePath(QStringLiteral("renamed-copy.zip"));
        QFile::remove(copy);
        QVERIFY(QFile::copy(zip, copy));
        w.importDdPackage(copy);
        QCOMPARE(Access::status(w), QStringLiteral("%1 已在专用设备中，已打开现有页面。").arg(name));
        QCOMPARE(Access::library(w).size(), 1);
        QCOMPARE(currentRoute(w), record.routeKey);
        QCOMPARE(QDir(managedDirectory()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{id});
    }

    // The original may go away: the library works from its managed copy.
    QVERIFY(QFile::remove(zip));
    MainWindow restarted;
    QCOMPARE(Access::library(restarted).size(), 1);
    QCOMPARE(Access::library(restarted).first().displayName, name);
    QCOMPARE(Access::status(restarted),
             QStringLiteral("已从元数据恢复 1 个专用设备；进入工作区时再加载完整 DD。"));
    QCOMPARE(currentRoute(restarted), QStringLiteral("home"));
    auto *page = restarted.navigationInterface()->widget(QStringLiteral("dd-") + id);
    QVERIFY(page);
    QCOMPARE(page->property("ddWorkspaceLoaded").toBool(), false);
    QCOMPARE(page->windowTitle(), name);
    QVERIFY(Access::emptyState(restarted)->isHidden());
}

void TestMainWindow::workspaceBuiltWhenOpened()
{
    const QString zip = package(QStringLiteral("lazy.zip"));
    const QString id = ddPackageIdOfFile(zip, nullptr);
    {
        MainWindow w;
        w.importDdPackage(zip);
        QCOMPARE(Access::library(w).size(), 1);
    }
    // Older records carry no identity summary; the first build supplies and saves it.
    {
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
    w.switchTo(QStringLiteral("dd-root"));
    QTest::mouseClick(enter, Qt::LeftButton);
    QCOMPARE(currentRoute(w), QStringLiteral("dd-") + id);
    QTRY_VERIFY(page->property("ddWorkspaceLoaded").toBool());

    DdCatalog catalog;
    QVERIFY(catalog.load(zip, nullptr));
    const QString summary = formatDeviceIdentitySummary(catalog);
    QCOMPARE(Access::library(w).first().identitySummary, summary);
    QVERIFY(details->text().startsWith(summary + QLatin1Char('\n')));
    QList<DdLibraryRecord> saved;
    QVERIFY(loadDdLibraryMetadata(settingsFile().value(QStringLiteral("ddLibrary/packagesV2")).toByteArray(), &saved,
                                  nullptr, nullptr));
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

void TestMainWindow::searchCards()
{
    const QString first = package(QStringLiteral("alpha-pump.zip"), 1, 3);
    const QString second = package(QStringLiteral("beta-valve.zip"), 2, 4);
    MainWindow w;
    w.importDdPackage(first);
    w.importDdPackage(second);
    QCOMPARE(Access::library(w).size(), 2);
    const QString secondId = Access::library(w).at(1).id;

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
        search->setText(c.query);
        QCOMPARE(Access::status(w), QStringLiteral("找到 %1 个专用设备。").arg(c.found));
        int visible = 0;
        for (FluentQt::CardWidget *card : Access::cardContainer(w)->findChildren<FluentQt::CardWidget *>()) {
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
    QVERIFY(identity != identity.toUpper());
    search->setText(identity.toUpper());
    QCOMPARE(Access::status(w), QStringLiteral("找到 2 个专用设备。"));
}

void TestMainWindow::renameSurvivesRestart()
{
    const QString zip = package(QStringLiteral("rename.zip"));
    const QString id = ddPackageIdOfFile(zip, nullptr);
    const QString route = QStringLiteral("dd-") + id;
    {
        MainWindow w;
        w.importDdPackage(zip);
        const QString oldName = Access::library(w).first().displayName;

        // Blanks are refused in the dialog; the same name with blanks around it changes nothing.
        bool refused = false;
        DdLibraryTest::answerDialog<RenameDeviceDialog>([&refused, oldName](RenameDeviceDialog *dialog) {
            QCOMPARE(dialog->nameEdit->text(), oldName);
            QCOMPARE(dialog->nameEdit->selectedText(), oldName);
            dialog->nameEdit->setText(QStringLiteral("   "));
            QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);
            refused = dialog->isVisible() && dialog->errorLabel->isVisibleTo(dialog)
                && dialog->errorLabel->text() == QStringLiteral("设备名称不能为空") && dialog->nameEdit->isError();
            dialog->nameEdit->setText(QStringLiteral("  ") + oldName + QStringLiteral(" "));
            QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);
        });
        w.showDdLibraryStatus(QStringLiteral("marker"));
        w.renameDedicatedDevice(id);
        QVERIFY(refused);
        QCOMPARE(Access::status(w), QStringLiteral("marker"));

        DdLibraryTest::answerDialog<RenameDeviceDialog>([](RenameDeviceDialog *dialog) {
            dialog->nameEdit->setText(QStringLiteral(" 一号泵 "));
            QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);
        });
        w.switchTo(route);
        w.renameDedicatedDevice(id);
        QCOMPARE(Access::status(w), QStringLiteral("已将专用设备重命名为：一号泵"));
        QCOMPARE(Access::library(w).first().displayName, QStringLiteral("一号泵"));
        QCOMPARE(Access::caption(w)->text(), QStringLiteral("一号泵"));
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
    QCOMPARE(settingsFile().value(QStringLiteral("ddLibrary/displayNames/") + id).toString(), QStringLiteral("一号泵"));
}

void TestMainWindow::deleteSurvivesRestart()
{
    const QString zip = package(QStringLiteral("delete.zip"));
    const QString id = ddPackageIdOfFile(zip, nullptr);
    const QString route = QStringLiteral("dd-") + id;
    {
        MainWindow w;
        w.importDdPackage(zip);
        const DdLibraryRecord record = Access::library(w).first();

        DdLibraryTest::answerDialog<FluentQt::MessageBox>([](FluentQt::MessageBox *box) {
            QCOMPARE(box->cancelButton()->text(), QStringLiteral("取消"));
            QTest::mouseClick(box->cancelButton(), Qt::LeftButton);
        });
        w.removeDedicatedDevice(id);
        QCOMPARE(Access::library(w).size(), 1);

        QString content;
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
        QTRY_VERIFY(!Access::cardContainer(w)->findChild<FluentQt::CardWidget *>(QStringLiteral("dd-card-") + id));
        QVERIFY(!Access::emptyState(w)->isHidden());
        QVERIFY(!QFileInfo::exists(record.managedPath));
        QVERIFY(!QFileInfo::exists(QFileInfo(record.managedPath).absolutePath()));
        QVERIFY(QFileInfo::exists(zip));
        QVERIFY(settingsFile().value(QStringLiteral("ddLibrary/managedZipPaths")).toStringList().isEmpty());
    }
    MainWindow restarted;
    QVERIFY(Access::library(restarted).isEmpty());
    QCOMPARE(Access::status(restarted), QStringLiteral("尚未添加 DD 设备。"));
}

void TestMainWindow::migrateOlderSettings()
{
    const QString first = package(QStringLiteral("older/first.zip"), 1, 3);
    const QString second = package(QStringLiteral("older/second.zip"), 2, 3);
    const QString firstId = ddPackageIdOfFile(first, nullptr);
    const QString secondId = ddPackageIdOfFile(second, nullptr);
    {
        QSettings settings = settingsFile();
        settings.setValue(QStringLiteral("ddLibrary/managedZipPaths"), QStringList{first, second, m_work.filePath("gone.zip")});
        // The map form of older releases, and the group form, which wins for the same id.
        settings.setValue(QStringLiteral("ddLibrary/displayNames"),
                          QVariantMap{{firstId, QStringLiteral("旧名")}, {secondId, QStringLiteral("二号阀")}});
    }
    {
        // Written separately: a key cannot hold a value and a group at once in one write.
        QFile file(settingsFilePath());
        QVERIFY(file.open(QIODevice::Append));
        file.write(QStringLiteral("\n[ddLibrary]\ndisplayNames\\%1=一号泵\n").arg(firstId).toUtf8());
    }

    MainWindow w;
    QCOMPARE(Access::library(w).size(), 2);
    QCOMPARE(Access::library(w).at(0).displayName, QStringLiteral("一号泵"));
    QCOMPARE(Access::library(w).at(1).displayName, QStringLiteral("二号阀"));
    QCOMPARE(Access::library(w).at(0).managedPath, first);
    QCOMPARE(Access::status(w), QStringLiteral("已从元数据恢复 2 个专用设备；进入工作区时再加载完整 DD。 1 个保存项不可用。"));

    QSettings settings = settingsFile();
    QList<DdLibraryRecord> saved;
    QVERIFY(loadDdLibraryMetadata(settings.value(QStringLiteral("ddLibrary/packagesV2")).toByteArray(), &saved, nullptr,
                                  nullptr));
    QCOMPARE(saved.size(), 2);
    QCOMPARE(settings.value(QStringLiteral("ddLibrary/managedZipPaths")).toStringList(), (QStringList{first, second}));
    settings.beginGroup(QStringLiteral("ddLibrary/displayNames"));
    QCOMPARE(settings.childKeys().size(), 2);
    QCOMPARE(settings.value(firstId).toString(), QStringLiteral("一号泵"));
    settings.endGroup();
    QVERIFY(!settings.value(QStringLiteral("ddLibrary/displayNames")).isValid()); // the map form is gone
    // Migrated archives stay where they were.
    QVERIFY(!QFileInfo::exists(managedDirectory()) || QDir(managedDirectory()).isEmpty());
}

void TestMainWindow::migrateDefaultStore()
{
    const QString zip = package(QStringLiteral("store/Flow Meter.zip"));
    {
        QSettings store;
        store.setValue(QStringLiteral("ddLibrary/managedZipPaths"), QStringList{zip});
        store.setValue(QStringLiteral("ddLibrary/displayNames"), QVariantMap{{ddPackageIdOfFile(zip, nullptr), "不读"}});
    }
    MainWindow w;
    QCOMPARE(Access::library(w).size(), 1);
    QCOMPARE(Access::library(w).first().displayName, QStringLiteral("Flow Meter"));
    QVERIFY(settingsFile().contains(QStringLiteral("ddLibrary/packagesV2")));
}

void TestMainWindow::restoreUnusable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("not JSON") << "json" << "没有可恢复的专用设备，1 个保存项不可用。";
    QTest::newRow("other size") << "size" << "没有可恢复的专用设备，1 个保存项不可用。";
    QTest::newRow("bad id and missing file") << "entries" << "没有可恢复的专用设备，2 个保存项不可用。";
    QTest::newRow("outside, other content") << "content" << "没有可恢复的专用设备，1 个保存项不可用。";
}

void TestMainWindow::restoreUnusable()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QByteArray value = "{not json";
    if (kind != QLatin1String("json")) {
        const QString zip = package(QStringLiteral("unusable/%1.zip").arg(kind));
        DdLibraryRecord record;
        record.id = ddPackageIdOfFile(zip, nullptr);
        record.managedPath = zip;
        record.displayName = QStringLiteral("泵");
        record.archiveSize = QFileInfo(zip).size();
        QList<DdLibraryRecord> records{record};
        if (kind == QLatin1String("size")) {
            records.first().archiveSize += 1;
        } else if (kind == QLatin1String("entries")) {
            records.first().id = QStringLiteral("xyz");
            DdLibraryRecord missing = record;
            missing.managedPath = m_work.filePath(QStringLiteral("missing.zip"));
            records.append(missing);
        } else {
            // Same size, other bytes: only the hash tells.
            QByteArray bytes;
            {
                QFile file(zip);
                QVERIFY(file.open(QIODevice::ReadOnly));
                bytes = file.readAll();
            }
            bytes[bytes.size() - 1] = char(bytes.at(bytes.size() - 1) ^ 0x55);
            QVERIFY(DdTestFiles::writeBytes(zip, bytes));
        }
        value = saveDdLibraryMetadata(records);
    }
    settingsFile().setValue(QStringLiteral("ddLibrary/packagesV2"), value);

    MainWindow w;
    QVERIFY(Access::library(w).isEmpty());
    QCOMPARE(Access::status(w), message);
    QVERIFY(!Access::emptyState(w)->isHidden());
}

void TestMainWindow::archiveSizeWrittenBack()
{
    const QString zip = package(QStringLiteral("sizeless/device.zip"));
    DdLibraryRecord record;
    record.id = ddPackageIdOfFile(zip, nullptr).toUpper();
    record.managedPath = zip;
    record.displayName = QStringLiteral("无大小");
    settingsFile().setValue(QStringLiteral("ddLibrary/packagesV2"), saveDdLibraryMetadata({record}));

    MainWindow w;
    QCOMPARE(Access::library(w).size(), 1);
    QCOMPARE(Access::library(w).first().routeKey, QStringLiteral("dd-") + record.id.toLower());
    QList<DdLibraryRecord> saved;
    QVERIFY(loadDdLibraryMetadata(settingsFile().value(QStringLiteral("ddLibrary/packagesV2")).toByteArray(), &saved,
                                  nullptr, nullptr));
    QCOMPARE(saved.first().archiveSize, QFileInfo(zip).size());
}

void TestMainWindow::deleteKeepsExternalArchive()
{
    const QString zip = package(QStringLiteral("external/device.zip"));
    const QString id = ddPackageIdOfFile(zip, nullptr);
    settingsFile().setValue(QStringLiteral("ddLibrary/managedZipPaths"), QStringList{zip});
    MainWindow w;
    QCOMPARE(Access::library(w).size(), 1);
    DdLibraryTest::answerDialog<FluentQt::MessageBox>(
        [](FluentQt::MessageBox *box) { QTest::mouseClick(box->yesButton(), Qt::LeftButton); });
    w.removeDedicatedDevice(id);
    QCOMPARE(Access::status(w), QStringLiteral("已移除专用设备：device；外部 DD 文件不在受管库内，已保留：%1")
                                    .arg(QDir::toNativeSeparators(zip)));
    QVERIFY(QFileInfo::exists(zip));
    QVERIFY(Access::library(w).isEmpty());
}

void TestMainWindow::saveFailureRollsBack()
{
    const QString zip = package(QStringLiteral("unsaved.zip"));
    const QString id = ddPackageIdOfFile(zip, nullptr);
    MainWindow w;
    // A folder where the settings file belongs: the file can be neither read nor written.
    QVERIFY(QFile::remove(settingsFilePath()));
    QVERIFY(QDir().mkpath(settingsFilePath()));
    w.importDdPackage(zip);
    QCOMPARE(Access::status(w), QStringLiteral("DD 加载失败：用户配置目录不可写：%1").arg(settingsFilePath()));
    QVERIFY(Access::library(w).isEmpty());
    QVERIFY(!w.navigationInterface()->widget(QStringLiteral("dd-") + id));
    QVERIFY(!Access::cardContainer(w)->findChild<FluentQt::CardWidget *>(QStringLiteral("dd-card-") + id));
    QVERIFY(!QFileInfo::exists(QDir(managedDirectory()).filePath(id)));
    QVERIFY(!Access::emptyState(w)->isHidden());
    QVERIFY(QDir(settingsFilePath()).removeRecursively());
}

void TestMainWindow::copyFailure()
{
    const QString zip = package(QStringLiteral("nocopy.zip"));
    QVERIFY(DdTestFiles::writeBytes(managedDirectory(), "a file where the library folder belongs"));
    MainWindow w;
    w.importDdPackage(zip);
    const QString folder = QDir(managedDirectory()).filePath(ddPackageIdOfFile(zip, nullptr));
    QCOMPARE(Access::status(w),
             QStringLiteral("DD 保存失败：无法创建 DD 库目录: %1").arg(QDir::toNativeSeparators(folder)));
    QVERIFY(Access::library(w).isEmpty());
    QVERIFY(QFile::remove(managedDirectory()));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

#include "app/ddpackagefiles.h"
#include "app/legacysettingsfile.h"
#include "app/lazyddworkspacepage.h"
#include "app/mainwindow.h"
#include "app/renamedevicedialog.h"
#include "app/settingsfile.h"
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

#include <QAbstractButton>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <memory>

using Access = MainWindowTestAccess;

// Restoring the DD device library at start-up: the current form, the settings of older releases
// and the saved entries that can no longer be used.
class TestDdLibraryRestore : public QObject, private DdLibraryTest::Fixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void migrateOlderSettings();
    void migrateDefaultStore();
    void migrateLegacyFile();
    void restoreUnusable_data();
    void restoreUnusable();
    void archiveSizeWrittenBack();

};

void TestDdLibraryRestore::initTestCase()
{
    QVERIFY(isolateHome());
}

void TestDdLibraryRestore::init()
{
    DdLibraryTest::resetProgramFiles();
}

void TestDdLibraryRestore::migrateOlderSettings()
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
    QVERIFY(w.findChildren<FluentQt::InfoBar *>().size() == 1); // the count of unusable entries is an error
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

void TestDdLibraryRestore::migrateDefaultStore()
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

void TestDdLibraryRestore::migrateLegacyFile()
{
    const QString legacyZip = package(QStringLiteral("legacy/old.zip"), 3, 3);
    const QString ownZip = package(QStringLiteral("legacy/own.zip"), 4, 3);
    const QString legacyId = ddPackageIdOfFile(legacyZip, nullptr);
    QVERIFY(!QFileInfo::exists(legacySettingsFilePath()));
    {
        QSettings legacy(legacySettingsFilePath(), QSettings::IniFormat);
        legacy.setValue(QStringLiteral("ddLibrary/managedZipPaths"), QStringList{legacyZip});
        legacy.setValue(QStringLiteral("ddLibrary/displayNames/") + legacyId, QStringLiteral("旧版本设备"));
    }
    const auto removeLegacy = qScopeGuard([] { QFile::remove(legacySettingsFilePath()); });

    {
        MainWindow w;
        QCOMPARE(Access::library(w).size(), 1);
        QCOMPARE(Access::library(w).first().managedPath, legacyZip);
        QCOMPARE(Access::library(w).first().displayName, QStringLiteral("旧版本设备"));
    }
    // Once the settings file names archives of its own, the legacy file is not read.
    DdLibraryTest::resetProgramFiles();
    settingsFile().setValue(QStringLiteral("ddLibrary/managedZipPaths"), QStringList{ownZip});
    MainWindow w;
    QCOMPARE(Access::library(w).size(), 1);
    QCOMPARE(Access::library(w).first().managedPath, ownZip);
    QCOMPARE(Access::library(w).first().displayName, QStringLiteral("own"));
}

void TestDdLibraryRestore::restoreUnusable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("not JSON") << "json" << "没有可恢复的专用设备，1 个保存项不可用。";
    QTest::newRow("other size") << "size" << "没有可恢复的专用设备，1 个保存项不可用。";
    QTest::newRow("bad id and missing file") << "entries" << "没有可恢复的专用设备，2 个保存项不可用。";
    QTest::newRow("outside, other content") << "content" << "没有可恢复的专用设备，1 个保存项不可用。";
}

void TestDdLibraryRestore::restoreUnusable()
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
    // "不可用" makes it an error, shown as a notification even before the window appears.
    const QList<FluentQt::InfoBar *> bars = w.findChildren<FluentQt::InfoBar *>();
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.first()->type(), FluentQt::InfoBarIcon::Error);
    QCOMPARE(bars.first()->title(), QStringLiteral("DD 设备管理"));
    QCOMPARE(bars.first()->content(), message);
}

void TestDdLibraryRestore::archiveSizeWrittenBack()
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

QTEST_MAIN(TestDdLibraryRestore)
#include "tst_ddlibraryrestore.moc"

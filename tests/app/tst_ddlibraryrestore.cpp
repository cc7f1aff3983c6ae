/*
 * Tests how MainWindow restores the DD device library when it is constructed. Each test first
 * writes saved state: the packagesV2 blob from saveDdLibraryMetadata, the older managedZipPaths
 * and displayNames keys, the default QSettings store, or the legacy INI file. It then builds a
 * MainWindow and inspects the result through MainWindowTestAccess: restored and unavailable
 * entries, status text, cards, navigation items and info bars. Afterwards it reads back what the
 * window saved. savedRecords and record build and parse records, while operator== and toString let
 * QCOMPARE compare records and print them.
 */
#include "app/ddpackagefiles.h"
#include "app/legacysettingsfile.h"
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
    // QtTest calls restoreUnusable once for each row that restoreUnusable_data adds, and runs init
    // before every row.
    void restoreUnusable_data();
    void restoreUnusable();
    void archiveSizeWrittenBack();
    void missingArchiveKept();
    void removeUnavailable_data();
    void removeUnavailable();
    void importReplacesUnavailable();
    void unusedCachedPackagesRemoved();

private:
    static QList<DdLibraryRecord> savedRecords();
    static DdLibraryRecord record(const QString &zip, const QString &name);
};

// Reads packagesV2 and parses it, without asking for the two extra outputs. On a parse failure it
// only warns and returns the list as the loader left it, so the failure shows up in the caller's
// size and field comparisons.
QList<DdLibraryRecord> TestDdLibraryRestore::savedRecords()
{
    QList<DdLibraryRecord> records;
    if (!loadDdLibraryMetadata(settingsFile().value(QStringLiteral("ddLibrary/packagesV2")).toByteArray(), &records,
                               nullptr, nullptr))
        qWarning("the saved library does not parse");
    return records;
}

// Builds the record a restore should accept for an unchanged file: id from ddPackageIdOfFile, the
// file's current size, and a summary made by prefixing the name. For example, "一号泵" becomes
// "厂商：一号泵". Call it while the file exists, because QFileInfo::size returns 0 for an absent file.
DdLibraryRecord TestDdLibraryRestore::record(const QString &zip, const QString &name)
{
    DdLibraryRecord record;
    record.id = ddPackageIdOfFile(zip, nullptr);
    record.managedPath = zip;
    record.displayName = name;
    record.identitySummary = QStringLiteral("厂商：%1").arg(name);
    record.archiveSize = QFileInfo(zip).size();
    return record;
}

// Compares only these five fields, so a restored record whose other fields are filled in, such as
// routeKey, still equals one built by record(). QCOMPARE uses this for single records and for
// QList<DdLibraryRecord>.
bool operator==(const DdLibraryRecord &a, const DdLibraryRecord &b)
{
    return a.id == b.id && a.managedPath == b.managedPath && a.displayName == b.displayName
        && a.identitySummary == b.identitySummary && a.archiveSize == b.archiveSize;
}

// QTest picks up this overload to print records when a comparison fails, and it owns and frees the
// returned buffer. The four strings fill %1 to %4 in one arg call; the integer size needs a second
// call for %5.
char *toString(const DdLibraryRecord &record)
{
    return QTest::toString(QStringLiteral("%1 %2 %3 %4 %5")
                               .arg(record.id, record.managedPath, record.displayName, record.identitySummary)
                               .arg(record.archiveSize));
}

// Runs once before all tests. If isolateHome fails, QVERIFY fails initTestCase and QtTest runs no
// test function.
void TestDdLibraryRestore::initTestCase()
{
    QVERIFY(isolateHome());
}

// Runs before every test function and every data row. A test that needs a second clean start
// within one function calls resetProgramFiles itself, as migrateLegacyFile does.
void TestDdLibraryRestore::init()
{
    DdLibraryTest::resetProgramFiles();
}

// Older releases stored a path list and names by id. The third path does not exist, so two entries
// are restored and one is counted as unusable. The restore then rewrites the settings: packagesV2
// holds two records, the path list drops the dead path, and the names survive only in group form.
void TestDdLibraryRestore::migrateOlderSettings()
{
    const QString first = package(QStringLiteral("older/first.zip"), 1, 3);
    const QString second = package(QStringLiteral("older/second.zip"), 2, 3);
    const QString firstId = ddPackageIdOfFile(first, nullptr);
    const QString secondId = ddPackageIdOfFile(second, nullptr);
    {
        // Scoped so that the QSettings destructor writes these values to disk before the raw
        // append below.
        QSettings settings = settingsFile();
        settings.setValue(QStringLiteral("ddLibrary/managedZipPaths"), QStringList{first, second, m_work.filePath("gone.zip")});
        // The map form of older releases, and the group form, which wins for the same id.
        settings.setValue(QStringLiteral("ddLibrary/displayNames"),
                          QVariantMap{{firstId, QStringLiteral("旧名")}, {secondId, QStringLiteral("二号阀")}});
    }
    {
        // Written separately: a key cannot hold a value and a group at once in one write.
        QFile file(settingsFilePath());
        // In INI text a backslash in a key stands for "/", so this line reads back as
        // ddLibrary/displayNames/<firstId>.
        QVERIFY(file.open(QIODevice::Append));
        file.write(QStringLiteral("\n[ddLibrary]\ndisplayNames\\%1=一号泵\n").arg(firstId).toUtf8());
    }

    // Restoring happens in the constructor, so everything can be checked without showing the
    // window.
    MainWindow w;
    QCOMPARE(Access::library(w).size(), 2);
    QVERIFY(w.findChildren<FluentQt::InfoBar *>().size() == 1); // the count of unusable entries is an error
    QCOMPARE(Access::library(w).at(0).displayName, QStringLiteral("一号泵"));
    QCOMPARE(Access::library(w).at(1).displayName, QStringLiteral("二号阀"));
    QCOMPARE(Access::library(w).at(0).managedPath, first);
    // The status reports 2 restored entries and 1 unusable saved entry, the dead gone.zip path.
    QCOMPARE(Access::status(w), QStringLiteral("已从元数据恢复 2 个专用设备；进入工作区时再加载完整 DD。 1 个保存项不可用。"));

    QSettings settings = settingsFile();
    QList<DdLibraryRecord> saved;
    QVERIFY(loadDdLibraryMetadata(settings.value(QStringLiteral("ddLibrary/packagesV2")).toByteArray(), &saved, nullptr,
                                  nullptr));
    QCOMPARE(saved.size(), 2);
    // Only the paths that were restored remain in the rewritten list.
    QCOMPARE(settings.value(QStringLiteral("ddLibrary/managedZipPaths")).toStringList(), (QStringList{first, second}));
    settings.beginGroup(QStringLiteral("ddLibrary/displayNames"));
    QCOMPARE(settings.childKeys().size(), 2);
    QCOMPARE(settings.value(firstId).toString(), QStringLiteral("一号泵"));
    settings.endGroup();
    QVERIFY(!settings.value(QStringLiteral("ddLibrary/displayNames")).isValid()); // the map form is gone
    // Migrated archives stay where they were.
    QVERIFY(!QFileInfo::exists(managedDirectory()) || QDir(managedDirectory()).isEmpty());
}

// Older settings kept in the application's default QSettings store are read as well. The name map
// there is ignored: the display name falls back to the archive's base name, so "Flow Meter.zip"
// gives "Flow Meter". The migrated library is then written to the settings file.
void TestDdLibraryRestore::migrateDefaultStore()
{
    const QString zip = package(QStringLiteral("store/Flow Meter.zip"));
    {
        // A default-constructed QSettings uses the application's organization and name. The scope
        // writes it out before MainWindow reads it.
        QSettings store;
        store.setValue(QStringLiteral("ddLibrary/managedZipPaths"), QStringList{zip});
        store.setValue(QStringLiteral("ddLibrary/displayNames"), QVariantMap{{ddPackageIdOfFile(zip, nullptr), "不读"}});
    }
    MainWindow w;
    QCOMPARE(Access::library(w).size(), 1);
    QCOMPARE(Access::library(w).first().displayName, QStringLiteral("Flow Meter"));
    QVERIFY(settingsFile().contains(QStringLiteral("ddLibrary/packagesV2")));
}

// A settings file with no archives of its own takes the legacy file's entries and names. After a
// reset, once the settings file lists its own archive, the legacy entry is no longer restored, and
// the name falls back to the base name "own".
void TestDdLibraryRestore::migrateLegacyFile()
{
    const QString legacyZip = package(QStringLiteral("legacy/old.zip"), 3, 3);
    const QString ownZip = package(QStringLiteral("legacy/own.zip"), 4, 3);
    const QString legacyId = ddPackageIdOfFile(legacyZip, nullptr);
    // The legacy file must not exist beforehand. The scope guard below deletes it on every exit
    // from this function, including an early return from a failed check.
    QVERIFY(!QFileInfo::exists(legacySettingsFilePath()));
    {
        QSettings legacy(legacySettingsFilePath(), QSettings::IniFormat);
        legacy.setValue(QStringLiteral("ddLibrary/managedZipPaths"), QStringList{legacyZip});
        // The group form of a display name: one key per package id.
        legacy.setValue(QStringLiteral("ddLibrary/displayNames/") + legacyId, QStringLiteral("旧版本设备"));
    }
    const auto removeLegacy = qScopeGuard([] { QFile::remove(legacySettingsFilePath()); });

    {
        // Scoped so that the first window is destroyed before the program files are reset.
        MainWindow w;
        QCOMPARE(Access::library(w).size(), 1);
        QCOMPARE(Access::library(w).first().managedPath, legacyZip);
        QCOMPARE(Access::library(w).first().displayName, QStringLiteral("旧版本设备"));
    }
    // Once the settings file names archives of its own, the legacy file is not read.
    DdLibraryTest::resetProgramFiles();
    // The temporary QSettings is destroyed at the end of this statement, which writes the path
    // list before the next window reads it.
    settingsFile().setValue(QStringLiteral("ddLibrary/managedZipPaths"), QStringList{ownZip});
    MainWindow w;
    QCOMPARE(Access::library(w).size(), 1);
    QCOMPARE(Access::library(w).first().managedPath, ownZip);
    QCOMPARE(Access::library(w).first().displayName, QStringLiteral("own"));
}

// Each row names the damage applied, the expected status and the reason shown for the entry that
// is kept. An empty reason means nothing is kept: the unparsable blob yields no entry at all. In
// the "entries" row, two entries are counted as unusable but only the one whose file is absent is
// kept.
void TestDdLibraryRestore::restoreUnusable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reason"); // of the entry kept as unavailable; none when empty
    QTest::newRow("not JSON") << "json" << "没有可恢复的专用设备，1 个保存项不可用。" << "";
    QTest::newRow("other size") << "size" << "没有可恢复的专用设备，1 个保存项不可用。" << "压缩包大小与记录不符";
    QTest::newRow("bad id and missing file")
        << "entries" << "没有可恢复的专用设备，2 个保存项不可用。"
        << QStringLiteral("压缩包不存在：%1").arg(QDir::toNativeSeparators(m_work.filePath(QStringLiteral("missing.zip"))));
    QTest::newRow("outside, other content") << "content" << "没有可恢复的专用设备，1 个保存项不可用。"
                                            << "压缩包校验值与记录不符";
    QTest::newRow("not a zip") << "suffix" << "没有可恢复的专用设备，1 个保存项不可用。"
                               << QStringLiteral("不是 .zip 压缩包：%1").arg(QDir::toNativeSeparators(
                                      m_work.filePath(QStringLiteral("unusable/suffix.zip.bak"))));
    QTest::newRow("empty") << "empty" << "没有可恢复的专用设备，1 个保存项不可用。" << "压缩包为空";
}

void TestDdLibraryRestore::restoreUnusable()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(QString, reason);
    // The "json" row stores these bytes unchanged. Every other row replaces them with a serialized
    // record.
    QByteArray value = "{not json";
    if (kind != QLatin1String("json")) {
        // Each remaining kind starts from one valid record and then damages either the record or
        // its file.
        const QString zip = package(QStringLiteral("unusable/%1.zip").arg(kind));
        DdLibraryRecord record;
        record.id = ddPackageIdOfFile(zip, nullptr);
        record.managedPath = zip;
        record.displayName = QStringLiteral("泵");
        record.archiveSize = QFileInfo(zip).size();
        QList<DdLibraryRecord> records{record};
        if (kind == QLatin1String("size")) {
            // The recorded size is one byte more than the file's, so only the size check can
            // reject it.
            records.first().archiveSize += 1;
        } else if (kind == QLatin1String("entries")) {
            // An id that matches no package. The copy appended next keeps the real id but points
            // at a path with no file, so two records are saved.
            records.first().id = QStringLiteral("xyz");
            DdLibraryRecord missing = record;
            missing.managedPath = m_work.filePath(QStringLiteral("missing.zip"));
            records.append(missing);
        } else if (kind == QLatin1String("suffix")) {
            // The file keeps its content but loses the .zip suffix. Any earlier .bak file is
            // removed first, because QFile::rename fails when the target exists.
            records.first().managedPath = zip + QStringLiteral(".bak");
            QFile::remove(records.first().managedPath);
            QVERIFY(QFile::rename(zip, records.first().managedPath));
        } else if (kind == QLatin1String("empty")) {
            // The recorded and actual sizes are both zero, so they agree and the emptiness check
            // gives the reason.
            records.first().archiveSize = 0;
            QVERIFY(DdTestFiles::writeBytes(zip, QByteArray()));
        } else {
            // Same size, other bytes: only the hash tells.
            QByteArray bytes;
            {
                QFile file(zip);
                QVERIFY(file.open(QIODevice::ReadOnly));
                bytes = file.readAll();
            }
            // XOR with a nonzero mask always changes the last byte, so the content differs while
            // the length stays the same. The file must not be empty.
            bytes[bytes.size() - 1] = char(bytes.at(bytes.size() - 1) ^ 0x55);
            QVERIFY(DdTestFiles::writeBytes(zip, bytes));
        }
        value = saveDdLibraryMetadata(records);
    }
    settingsFile().setValue(QStringLiteral("ddLibrary/packagesV2"), value);

    MainWindow w;
    // No row leaves a usable device.
    QVERIFY(Access::library(w).isEmpty());
    QCOMPARE(Access::status(w), message);
    // The page is empty only without an entry kept as unavailable.
    QCOMPARE(Access::emptyState(w)->isHidden(), !reason.isEmpty());
    if (reason.isEmpty()) {
        QVERIFY(Access::unavailable(w).isEmpty());
    } else {
        QCOMPARE(Access::unavailable(w).size(), 1);
        const DdUnavailableRecord entry = Access::unavailable(w).first();
        QCOMPARE(entry.reason, reason);
        QCOMPARE(entry.record.displayName, QStringLiteral("泵"));
        // Cards for unavailable entries are named "dd-unavailable-" followed by the record id.
        auto *card = Access::cardContainer(w)->findChild<FluentQt::CardWidget *>(QStringLiteral("dd-unavailable-")
                                                                                 + entry.record.id);
        QVERIFY(card);
        QVERIFY(!card->isHidden());
        auto *details = card->findChild<FluentQt::CaptionLabel *>(QStringLiteral("dd-unavailable-details-")
                                                                  + entry.record.id);
        // Shows the reason, then a line with "DD " and the first 12 characters of the id in upper
        // case. For example, id "abcdef0123456789" gives "DD ABCDEF012345".
        QCOMPARE(details->text(), QStringLiteral("不可用：%1\nDD %2").arg(reason, entry.record.id.left(12).toUpper()));
        QVERIFY(!details->isEnabled()); // greyed
        // An unavailable entry gets no navigation item of its own.
        QVERIFY(!w.navigationInterface()->widget(QStringLiteral("dd-") + entry.record.id));
    }
    // "不可用" makes it an error, shown as a notification even before the window appears.
    const QList<FluentQt::InfoBar *> bars = w.findChildren<FluentQt::InfoBar *>();
    // Exactly one info bar in every row, carrying the same text as the status.
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.first()->type(), FluentQt::InfoBarIcon::Error);
    QCOMPARE(bars.first()->title(), QStringLiteral("DD 设备管理"));
    QCOMPARE(bars.first()->content(), message);
}

// A record saved with an upper-case id and no archive size set is still restored. Its route key
// uses the lower-case id, so "AB12…" gives "dd-ab12…", and the restore writes the file's real size
// back into packagesV2.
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

// An archive that is away at one start (on an external drive that is not mounted) keeps its
// entry: every save of that session writes it back unchanged, and the next start that finds the
// archive again restores it.
void TestDdLibraryRestore::missingArchiveKept()
{
    // Two archives, each with a distinct package id, so the two records differ.
    const QString present = package(QStringLiteral("kept/present.zip"), 1, 3);
    const QString away = package(QStringLiteral("kept/drive/away.zip"), 2, 3);
    const DdLibraryRecord first = record(present, QStringLiteral("一号泵"));
    const DdLibraryRecord second = record(away, QStringLiteral("外置盘设备"));
    settingsFile().setValue(QStringLiteral("ddLibrary/packagesV2"), saveDdLibraryMetadata({first, second}));
    // Renaming instead of deleting keeps the bytes, so the same file can be put back later under
    // its old path.
    const QString parked = away + QStringLiteral(".parked");
    QVERIFY(QFile::rename(away, parked));

    // Checks that the unavailable entry is written back unchanged, that the path list still holds
    // both paths in order, and that its group-form name remains. A failed QCOMPARE here only
    // returns from the lambda, so the test goes on and its later checks still run.
    const auto secondStaysSaved = [&] {
        const QList<DdLibraryRecord> saved = savedRecords();
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved.at(0).id, first.id);
        QCOMPARE(saved.at(1), second);
        QCOMPARE(settingsFile().value(QStringLiteral("ddLibrary/managedZipPaths")).toStringList(),
                 (QStringList{present, away}));
        QCOMPARE(settingsFile().value(QStringLiteral("ddLibrary/displayNames/") + second.id).toString(),
                 second.displayName);
    };
    {
        // The first start, with away.zip absent.
        MainWindow w;
        QCOMPARE(Access::library(w).size(), 1);
        QCOMPARE(Access::status(w),
                 QStringLiteral("已从元数据恢复 1 个专用设备；进入工作区时再加载完整 DD。 1 个保存项不可用。"));
        QCOMPARE(Access::unavailable(w).size(), 1);
        QCOMPARE(Access::unavailable(w).first().record, second);
        const QString reason = QStringLiteral("压缩包不存在：%1").arg(QDir::toNativeSeparators(away));
        QCOMPARE(Access::unavailable(w).first().reason, reason);
        auto *card =
            Access::cardContainer(w)->findChild<FluentQt::CardWidget *>(QStringLiteral("dd-unavailable-") + second.id);
        QVERIFY(card);
        // The card still shows the saved display name, even though the archive cannot be read.
        QCOMPARE(card->findChild<FluentQt::StrongBodyLabel *>()->text(), second.displayName);
        QVERIFY(card->findChild<FluentQt::CaptionLabel *>()->text().startsWith(QStringLiteral("不可用：") + reason));
        QVERIFY(!w.navigationInterface()->widget(QStringLiteral("dd-") + second.id));
        // The empty-library page stays hidden while an unavailable card is shown.
        QVERIFY(Access::emptyState(w)->isHidden());

        // The dialog answer is prepared before the call that opens the rename dialog.
        DdLibraryTest::answerDialog<RenameDeviceDialog>([](RenameDeviceDialog *dialog) {
            dialog->nameEdit->setText(QStringLiteral("二号泵"));
            QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);
        });
        // Renaming the usable entry saves the library. The check after it shows that this save
        // does not drop the unavailable entry.
        w.renameDedicatedDevice(first.id);
        QCOMPARE(Access::status(w), QStringLiteral("已将专用设备重命名为：二号泵"));
        secondStaysSaved();
        QCOMPARE(savedRecords().at(0).displayName, QStringLiteral("二号泵"));

        // What a workspace saves when it opens.
        w.updateDdIdentitySummary(first.id, QStringLiteral("厂商：新 · 设备：新"));
        secondStaysSaved();
        QCOMPARE(savedRecords().at(0).identitySummary, QStringLiteral("厂商：新 · 设备：新"));
    }

    // A start without the archive changes nothing either.
    {
        MainWindow w;
        QCOMPARE(Access::unavailable(w).size(), 1);
    }
    secondStaysSaved();

    // Once the file is back, the next start restores both records. The second record is equal
    // field by field, keeps its position at index 1, and gets a navigation item and a regular
    // "dd-card-" card.
    QVERIFY(QFile::rename(parked, away));
    MainWindow restarted;
    QCOMPARE(Access::status(restarted), QStringLiteral("已从元数据恢复 2 个专用设备；进入工作区时再加载完整 DD。"));
    QVERIFY(Access::unavailable(restarted).isEmpty());
    QCOMPARE(Access::library(restarted).size(), 2);
    const DdLibraryRecord back = Access::library(restarted).at(1);
    QCOMPARE(back, second);
    QVERIFY(restarted.navigationInterface()->widget(QStringLiteral("dd-") + second.id));
    QVERIFY(Access::cardContainer(restarted)->findChild<FluentQt::CardWidget *>(QStringLiteral("dd-card-") + second.id));
    QVERIFY(!Access::cardContainer(restarted)->findChild<FluentQt::CardWidget *>(QStringLiteral("dd-unavailable-")
                                                                                 + second.id));
}

// fileStays tells whether the recorded file is still on disk after removal. Only the external file
// with changed content survives. The absent file was never there, and the managed copy is deleted
// together with its folder.
void TestDdLibraryRestore::removeUnavailable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("fileStays");
    QTest::newRow("external, missing") << "missing" << false;
    QTest::newRow("external, other content") << "content" << true;
    QTest::newRow("managed copy, other size") << "managed" << false;
}

// The remove button of an entry that cannot be used asks first, then takes it out of the saved
// library; a file outside the managed library is never deleted.
void TestDdLibraryRestore::removeUnavailable()
{
    QFETCH(QString, kind);
    QFETCH(bool, fileStays);
    const QString zip = package(QStringLiteral("remove-%1/device.zip").arg(kind));
    DdLibraryRecord entry = record(zip, QStringLiteral("旧设备"));
    if (kind == QLatin1String("missing")) {
        QVERIFY(QFile::remove(zip));
    } else if (kind == QLatin1String("content")) {
        // Same size, other bytes, so the entry is unusable only because of its content.
        QVERIFY(DdTestFiles::writeBytes(zip, QByteArray(int(entry.archiveSize), 'x')));
    } else {
        // Puts a copy inside the managed directory, under a folder named after the id, and makes
        // the record unusable by recording a size one byte too large.
        entry.managedPath = QDir(managedDirectory()).filePath(entry.id + QStringLiteral("/device.zip"));
        QVERIFY(QDir().mkpath(QFileInfo(entry.managedPath).absolutePath()));
        QVERIFY(QFile::copy(zip, entry.managedPath));
        entry.archiveSize += 1;
    }
    settingsFile().setValue(QStringLiteral("ddLibrary/packagesV2"), saveDdLibraryMetadata({entry}));

    MainWindow w;
    QCOMPARE(Access::unavailable(w).size(), 1);
    auto *card = Access::cardContainer(w)->findChild<FluentQt::CardWidget *>(QStringLiteral("dd-unavailable-") + entry.id);
    QVERIFY(card);
    // The remove button is found by its accessible name. If several buttons match, the last one is
    // used.
    QAbstractButton *remove = nullptr;
    for (QAbstractButton *button : card->findChildren<QAbstractButton *>()) {
        if (button->accessibleName() == QStringLiteral("删除设备"))
            remove = button;
    }
    QVERIFY(remove);
    QVERIFY(remove->isEnabled());

    // Cancelling first must change nothing, either in memory or in the saved library.
    DdLibraryTest::answerDialog<FluentQt::MessageBox>(
        [](FluentQt::MessageBox *box) { QTest::mouseClick(box->cancelButton(), Qt::LeftButton); });
    remove->click();
    QCOMPARE(Access::unavailable(w).size(), 1);
    QCOMPARE(savedRecords(), QList<DdLibraryRecord>{entry});

    QString content;
    // The second press confirms the dialog and records its text, so the question can be checked.
    DdLibraryTest::answerDialog<FluentQt::MessageBox>([&content](FluentQt::MessageBox *box) {
        content = box->content();
        QTest::mouseClick(box->yesButton(), Qt::LeftButton);
    });
    remove->click();
    QVERIFY(content.startsWith(QStringLiteral("确定删除“旧设备”吗？")));
    // A file outside the managed library is kept and its path is reported. Otherwise the status
    // only reports the deletion.
    if (fileStays) {
        QCOMPARE(Access::status(w), QStringLiteral("已移除专用设备：旧设备；外部 DD 文件不在受管库内，已保留：%1")
                                        .arg(QDir::toNativeSeparators(entry.managedPath)));
    } else {
        QCOMPARE(Access::status(w), QStringLiteral("已删除专用设备：旧设备"));
    }
    QCOMPARE(QFileInfo::exists(entry.managedPath), fileStays);
    QVERIFY(Access::unavailable(w).isEmpty());
    // QTRY_VERIFY processes events and retries until the card is gone, so removal may finish after
    // the click returns.
    QTRY_VERIFY(!Access::cardContainer(w)->findChild<FluentQt::CardWidget *>(QStringLiteral("dd-unavailable-") + entry.id));
    QVERIFY(!Access::emptyState(w)->isHidden());
    QVERIFY(savedRecords().isEmpty());
    QVERIFY(settingsFile().value(QStringLiteral("ddLibrary/managedZipPaths")).toStringList().isEmpty());
    // For a managed copy, the per-id folder goes away along with the archive.
    if (kind == QLatin1String("managed"))
        QVERIFY(!QFileInfo::exists(QFileInfo(entry.managedPath).absolutePath()));

    // A later start finds nothing saved and shows the status for an empty library.
    MainWindow restarted;
    QVERIFY(Access::unavailable(restarted).isEmpty());
    QCOMPARE(Access::status(restarted), QStringLiteral("尚未添加 DD 设备。"));
}

// Importing the package of an entry that cannot be used makes it a device again, saved once.
void TestDdLibraryRestore::importReplacesUnavailable()
{
    const QString zip = package(QStringLiteral("replace/device.zip"));
    DdLibraryRecord entry = record(zip, QStringLiteral("旧设备"));
    // The record has the real id and size, but its path has no file, so it starts as unavailable.
    entry.managedPath = m_work.filePath(QStringLiteral("replace/unmounted/device.zip"));
    settingsFile().setValue(QStringLiteral("ddLibrary/packagesV2"), saveDdLibraryMetadata({entry}));

    MainWindow w;
    QCOMPARE(Access::unavailable(w).size(), 1);
    // Importing a package with the same id turns the unavailable entry into a device.
    QVERIFY(DdLibraryTest::importPackage(w, zip));
    QVERIFY2(Access::status(w).startsWith(QStringLiteral("已添加专用设备：")), qPrintable(Access::status(w)));
    QVERIFY(Access::unavailable(w).isEmpty());
    QCOMPARE(Access::library(w).size(), 1);
    QTRY_VERIFY(!Access::cardContainer(w)->findChild<FluentQt::CardWidget *>(QStringLiteral("dd-unavailable-") + entry.id));
    QVERIFY(Access::cardContainer(w)->findChild<FluentQt::CardWidget *>(QStringLiteral("dd-card-") + entry.id));
    const QList<DdLibraryRecord> saved = savedRecords();
    QCOMPARE(saved.size(), 1);
    // Only one record is saved, and its path now points into the managed directory, under the id
    // folder, rather than at the old location.
    QCOMPARE(saved.first().managedPath, QDir(managedDirectory()).filePath(entry.id + QStringLiteral("/device.zip")));
}

// A start clears the DD cache of unpacked packages that no saved entry names, usable at this start
// or not; staging folders and folders that are no package keep their place.
void TestDdLibraryRestore::unusedCachedPackagesRemoved()
{
    const QString present = package(QStringLiteral("cache/present.zip"), 1, 3);
    const QString away = package(QStringLiteral("cache/away.zip"), 2, 3);
    const QString gone = package(QStringLiteral("cache/gone.zip"), 3, 3);
    DdLibraryRecord usable = record(present, QStringLiteral("在用"));
    // Letter case of a saved id does not matter.
    usable.id = usable.id.toUpper();
    const DdLibraryRecord unavailable = record(away, QStringLiteral("外置盘"));
    settingsFile().setValue(QStringLiteral("ddLibrary/packagesV2"), saveDdLibraryMetadata({usable, unavailable}));
    // Deleting this archive makes the second entry unavailable at this start, while its cache
    // folder must still be kept.
    QVERIFY(QFile::remove(away));

    QDir cache(ddCacheRoot());
    // The cache root is cleared so that the listing below holds only the folders created here.
    QVERIFY(cache.removeRecursively());
    const QString orphan = ddPackageIdOfFile(gone, nullptr);
    // Kept are the lower-case form of the upper-cased saved id, the unavailable entry's id, a
    // staging folder named after the orphan id, and a folder that is not a package. The orphan is
    // gone.zip's id, which no saved entry names.
    const QStringList kept{usable.id.toLower(), unavailable.id, orphan + QStringLiteral(".staging-1"),
                           QStringLiteral("notes")};
    // Each folder gets one file, so none of them is empty.
    for (const QString &name : kept + QStringList{orphan})
        QVERIFY(DdTestFiles::writeBytes(cache.filePath(name + QStringLiteral("/dev/0103.sym")), "variable PV 1\n"));

    MainWindow w;
    QCOMPARE(Access::library(w).size(), 1);
    QCOMPARE(Access::unavailable(w).size(), 1);
    // Hidden entries are listed too, and both lists are sorted, so the comparison does not depend
    // on listing order.
    QStringList left = cache.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QStringList expected = kept;
    left.sort();
    expected.sort();
    QCOMPARE(left, expected);
    // The usable package's cached content is left intact, not just its folder.
    QVERIFY(QFileInfo(cache.filePath(usable.id.toLower() + QStringLiteral("/dev/0103.sym"))).isFile());
}

// QTEST_MAIN provides main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestDdLibraryRestore)
#include "tst_ddlibraryrestore.moc"

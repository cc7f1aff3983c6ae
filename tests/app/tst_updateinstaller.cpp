#include "app/softwareupdatepage.h"
#include "app/updatelaunchresult.h"
#include "app/updaterecovery.h"
#include "app/updatestate.h"
#include "fluentqt/extra/settingcard.h"
#include "fluentqt/widgets/infobar.h"
#include "tests/fluentqt/widgetpaintcheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The hand-over to the installer: the refusals of the launch, the state folder both sides
// share, and the installer script itself run by sh on a fake program folder that also holds
// the user's own files, with a sleeping child standing in for the running program.
class TestUpdateInstaller : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusals_data();
    void refusals();
    void programFolders_data();
    void programFolders();
    void helperWithoutShell();
    void successiveLaunchesUseOwnScripts();
    void launchArguments();
    void stateFolder_data();
    void stateFolder();
    void failureLog_data();
    void failureLog();
    void startConfirmation_data();
    void startConfirmation();
    void script_data();
    void script();
    void scriptWaitsForProgram();
    void scriptLogPlanted_data();
    void scriptLogPlanted();
    void realProgramConfirms();
    void failureToldOnce();
    void completedUpdateTold();
    void interruptedAtEachStep_data();
    void interruptedAtEachStep();
    void interruptedWhileConfirming_data();
    void interruptedWhileConfirming();
    void secondInstallerRefuses();
    void recoveryRestartsTheProgram();
    void removalCutShort_data();
    void removalCutShort();
    void outOfSpace_data();
    void outOfSpace();
    void signalledWhileSwapping_data();
    void signalledWhileSwapping();
    void recoveryLeavesAlone_data();
    void recoveryLeavesAlone();
    void recoveryOutcome_data();
    void recoveryOutcome();
    void recoveryStoppedAtEachStep_data();
    void recoveryStoppedAtEachStep();
    void recoveryStatus_data();
    void recoveryStatus();
    void recoveryCannotGoForward_data();
    void recoveryCannotGoForward();
    void recoveryLeavesForeignFolders_data();
    void recoveryLeavesForeignFolders();
    void lockFails_data();
    void lockFails();

private:
    QTemporaryDir m_tmp;
    QTemporaryDir m_home;
};

namespace {

const QString exeName = QStringLiteral("velmorix-studio");
const QString packageRoot = QStringLiteral("VelmorixStudio-0.4.0-linux-x64");

UpdateAsset zipAsset(qint64 size)
{
    UpdateAsset asset;
    asset.os = QStringLiteral("linux");
    asset.architecture = QStringLiteral("x64");
    asset.packageType = QStringLiteral("zip");
    asset.fileName = packageRoot + QStringLiteral(".zip");
    asset.size = size;
    return asset;
}

bool writeFile(const QString &path, const QByteArray &data, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return false;
    file.close();
    if (executable)
        return file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    return true;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Root ignores permission bits, so a folder is locked for it by the immutable attribute.
bool setLocked(const QString &path, bool locked)
{
    if (::geteuid() == 0)
        return QProcess::execute(QStringLiteral("chattr"), {locked ? "+i" : "-i", path}) == 0;
    return QFile::setPermissions(path, locked ? QFile::ReadOwner | QFile::ExeOwner
                                              : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A program that notes its name and working folder in the marker file when it starts.
QByteArray fakeProgram(const QString &version, const QString &marker)
{
    return "#!/bin/sh\necho \"" + version.toUtf8() + " $(pwd)\" >> '" + marker.toUtf8() + "'\n";
}

class EnvironmentGuard
{
public:
    explicit EnvironmentGuard(const char *name)
        : m_name(name)
        , m_set(qEnvironmentVariableIsSet(name))
        , m_value(qgetenv(name))
    {
    }
    ~EnvironmentGuard()
    {
        if (m_set)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_set;
    QByteArray m_value;
};

// The permission bits as the file system holds them.
int unixMode(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

void TestUpdateInstaller::initTestCase()
{
    QVERIFY(m_tmp.isValid() && m_home.isValid());
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    // The default state folder lies below the home folder.
    qputenv("HOME", m_home.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("bsdtar")).isEmpty(), "bsdtar is needed");
}

void TestUpdateInstaller::refusals_data()
{
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<qint64>("assetSize");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("pathVariable"); // "self": the test program's folder
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("message");

    const QString missing = QStringLiteral("已下载的更新文件不存在或大小不正确。");
    const QString notZip = QStringLiteral("Windows 更新包格式不是便携 ZIP。");
    const QString folder = QStringLiteral("当前程序目录不适合自动替换。");
    const QString zip = packageRoot + QStringLiteral(".zip");
    QTest::newRow("missing") << qint64(-1) << qint64(10) << "zip" << zip << "" << "" << missing;
    QTest::newRow("truncated") << qint64(9) << qint64(10) << "zip" << zip << "" << "" << missing;
    QTest::newRow("tar.gz") << qint64(10) << qint64(10) << "tar.gz" << zip << "" << "" << notZip;
    QTest::newRow("upper-case suffix") << qint64(10) << qint64(10) << "zip" << packageRoot + ".ZIP" << "" << "" << notZip;
    QTest::newRow("program on PATH") << qint64(10) << qint64(10) << "zip" << zip << "self" << "" << folder;
    QTest::newRow("program in home") << qint64(10) << qint64(10) << "zip" << zip << "" << "self" << folder;
}

void TestUpdateInstaller::refusals()
{
    QFETCH(qint64, fileSize);
    QFETCH(qint64, assetSize);
    QFETCH(QString, type);
    QFETCH(QString, fileName);
    QFETCH(QString, pathVariable);
    QFETCH(QString, home);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString package = dir.filePath(fileName);
    if (fileSize >= 0)
        QVERIFY(writeFile(package, QByteArray(fileSize, 'z')));
    UpdateAsset asset = zipAsset(assetSize);
    asset.packageType = type;
    asset.fileName = fileName;

    // Every refusal comes before a helper could start; an empty search path backs that up.
    QTemporaryDir emptyPath;
    EnvironmentGuard pathGuard("PATH");
    EnvironmentGuard homeGuard("HOME");
    const QString self = QCoreApplication::applicationDirPath();
    qputenv("PATH", (pathVariable == QLatin1String("self") ? self : emptyPath.path()).toLocal8Bit());
    if (home == QLatin1String("self"))
        qputenv("HOME", self.toLocal8Bit());

    const UpdateLaunchResult result = launchWindowsUpdateHelper(asset, package);
    QVERIFY(!result.ok);
    QVERIFY(!result.quitApplication);
    QCOMPARE(result.message, message);
    QCOMPARE(QDir(m_tmp.path()).entryList({QStringLiteral("VelmorixStudio-update-*")}), QStringList());
}

void TestUpdateInstaller::programFolders_data()
{
    QTest::addColumn<QString>("kind"); // "~/…": below the test's home; "<dir>/…": in its folder
    QTest::addColumn<QByteArray>("userDirs"); // the XDG user-dirs file; empty: none
    QTest::addColumn<bool>("configElsewhere"); // XDG_CONFIG_HOME outside the home folder
    QTest::addColumn<QString>("reason"); // empty: the folder can be updated; <home> and <dir> stand in

    const QString system = QStringLiteral("程序位于系统或共享目录 %1。");
    const QString personal = QStringLiteral("程序位于用户的个人文件夹 %1。");
    const QByteArray none;
    QTest::newRow("own folder") << "own" << none << false << QString();
    QTest::newRow("root") << "/" << none << false << QStringLiteral("程序位于根目录。");
    QTest::newRow("usr") << "/usr" << none << false << system.arg("/usr");
    QTest::newRow("usr/bin through bin link") << "/bin" << none << false << system.arg("/bin");
    QTest::newRow("opt") << "/opt" << none << false << system.arg("/opt");
    QTest::newRow("temporary folder") << "tmp" << none << false << system.arg(QDir::tempPath());
    QTest::newRow("home") << "home" << none << false << QStringLiteral("程序位于用户主目录。");
    QTest::newRow("on PATH") << "path" << none << false << QStringLiteral("程序目录在可执行文件搜索路径（PATH）中。");
    QTest::newRow("missing") << "missing" << none << false << QStringLiteral("程序目录不存在。");
    QTest::newRow("locked") << "locked" << none << false << QStringLiteral("当前用户无法写入程序目录。");
    // Entries are swapped inside the program folder: its parent is never written.
    QTest::newRow("locked parent") << "locked parent" << none << false << QString();

    // The user's own files live in these: a package entry of the same name would replace one.
    for (const char *name : {"Desktop", "Documents", "Downloads", "Music", "Pictures", "Videos", "Public", "Templates"})
        QTest::newRow(name) << QStringLiteral("~/%1").arg(name) << none << false << personal.arg("<home>/" + QString::fromLatin1(name));
    const QByteArray chinese = "# written by xdg-user-dirs-update\n"
                               "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n"
                               "XDG_DOWNLOAD_DIR=\"$HOME/下载\"\n"
                               "XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n";
    QTest::newRow("Chinese desktop") << "~/桌面" << chinese << false << personal.arg("<home>/桌面");
    QTest::newRow("Chinese downloads, config elsewhere") << "~/下载" << chinese << true << personal.arg("<home>/下载");
    // A renamed folder leaves the English one a user folder all the same.
    QTest::newRow("English desktop beside a Chinese one") << "~/Desktop" << chinese << false << personal.arg("<home>/Desktop");
    QTest::newRow("absolute user folder") << "<dir>/资料" << QByteArray("XDG_DOCUMENTS_DIR=\"<dir>/资料\"\n") << false
                                          << personal.arg("<dir>/资料");
    QTest::newRow("quoted characters") << "~/My \"Music\"" << QByteArray("XDG_MUSIC_DIR=\"$HOME/My \\\"Music\\\"\"\n")
                                       << false << personal.arg("<home>/My \"Music\"");

    // A folder of the program's own stays fine, wherever it lies.
    QTest::newRow("own folder in Apps") << "~/Apps/VelmorixStudio" << chinese << false << QString();
    QTest::newRow("own folder in Downloads") << "~/Downloads/VelmorixStudio" << none << false << QString();
    QTest::newRow("own folder in Chinese downloads") << "~/下载/VelmorixStudio" << chinese << false << QString();
    // Only $HOME is expanded, and only a whole line of the file counts; nothing is run.
    QTest::newRow("commented line") << "~/Apps/VelmorixStudio"
                                    << QByteArray("# XDG_DESKTOP_DIR=\"$HOME/Apps/VelmorixStudio\"\n") << false
                                    << QString();
    QTest::newRow("command substitution") << "~/VelmorixStudio"
                                          << QByteArray("XDG_VIDEOS_DIR=\"$(echo $HOME)/VelmorixStudio\"\n") << false
                                          << QString();
    QTest::newRow("relative path") << "<dir>/VelmorixStudio" << QByteArray("XDG_DESKTOP_DIR=\"VelmorixStudio\"\n")
                                   << false << QString();
}

void TestUpdateInstaller::programFolders()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, userDirs);
    QFETCH(bool, configElsewhere);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString parent = dir.filePath(QStringLiteral("install"));
    const QString own = parent + QStringLiteral("/VelmorixStudio");
    const QString home = dir.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(own));
    QVERIFY(QDir().mkpath(home));
    const auto place = [&](QString text) {
        return text.replace(QLatin1String("<home>"), home).replace(QLatin1String("<dir>"), dir.path());
    };
    reason = place(reason);

    QString folder = kind.startsWith(QLatin1Char('/')) ? kind : own;
    if (kind.startsWith(QLatin1String("~/")))
        folder = home + kind.mid(1);
    else if (kind.startsWith(QLatin1String("<dir>/")))
        folder = place(kind);
    QVERIFY(QDir().mkpath(folder));
    const QString config = configElsewhere ? dir.filePath(QStringLiteral("config")) : home + QStringLiteral("/.config");
    if (!userDirs.isEmpty())
        QVERIFY(writeFile(config + QStringLiteral("/user-dirs.dirs"), place(QString::fromUtf8(userDirs)).toUtf8()));

    QString locked;
    if (kind == QLatin1String("locked"))
        locked = own;
    else if (kind == QLatin1String("locked parent"))
        locked = parent;
    if (!locked.isEmpty() && !setLocked(locked, true))
        QSKIP("this file system cannot lock a folder");
    const auto unlock = qScopeGuard([&] {
        if (!locked.isEmpty())
            setLocked(locked, false);
    });

    // Set only after locking: chattr is looked up on the search path.
    EnvironmentGuard pathGuard("PATH");
    EnvironmentGuard homeGuard("HOME");
    EnvironmentGuard configGuard("XDG_CONFIG_HOME");
    qputenv("PATH", "/nowhere");
    qputenv("HOME", home.toLocal8Bit());
    if (configElsewhere)
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    else
        qunsetenv("XDG_CONFIG_HOME");
    if (kind == QLatin1String("home"))
        qputenv("HOME", own.toLocal8Bit());
    else if (kind == QLatin1String("path"))
        qputenv("PATH", ("/nowhere:" + own + "/").toLocal8Bit());
    else if (kind == QLatin1String("tmp"))
        folder = QDir::tempPath();
    else if (kind == QLatin1String("missing"))
        folder = own + QStringLiteral("-gone");
    QCOMPARE(programDirectoryProblem(folder), reason);
    QCOMPARE(isReplaceableProgramDirectory(folder), reason.isEmpty());
}

void TestUpdateInstaller::helperWithoutShell()
{
    // Everything passes up to the start of sh, which the search path does not hold.
    QTemporaryDir dir;
    const QString package = dir.filePath(packageRoot + QStringLiteral(".zip"));
    QVERIFY(writeFile(package, "0123456789"));
    QTemporaryDir emptyPath;
    EnvironmentGuard pathGuard("PATH");
    qputenv("PATH", emptyPath.path().toLocal8Bit());
    const UpdateLaunchResult result = launchWindowsUpdateHelper(zipAsset(10), package);
    QCOMPARE(result.message, QStringLiteral("无法启动 Windows 更新辅助程序。"));
    QVERIFY(!result.ok && !result.quitApplication);
    QCOMPARE(QDir(m_tmp.path()).entryList({QStringLiteral("VelmorixStudio-update-*")}), QStringList());
    QVERIFY(QFile::exists(package));
}

void TestUpdateInstaller::successiveLaunchesUseOwnScripts()
{
    // A stand-in for sh notes the script it was given and leaves it in place, so that the
    // installer never runs on the test program's own folder.
    QTemporaryDir dir;
    QTemporaryDir scripts;
    const QString package = dir.filePath(packageRoot + QStringLiteral(".zip"));
    const QString started = dir.filePath(QStringLiteral("started.log"));
    QVERIFY(writeFile(package, "0123456789"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("bin/sh")),
                      "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + started.toUtf8() + "'\n", true));
    EnvironmentGuard pathGuard("PATH");
    EnvironmentGuard tmpGuard("TMPDIR");
    qputenv("PATH", dir.filePath(QStringLiteral("bin")).toLocal8Bit());
    qputenv("TMPDIR", scripts.path().toLocal8Bit());

    const UpdateLaunchResult first = launchWindowsUpdateHelper(zipAsset(10), package);
    QVERIFY2(first.ok && first.quitApplication, qPrintable(first.message));
    const UpdateLaunchResult second = launchWindowsUpdateHelper(zipAsset(10), package);
    QVERIFY2(second.ok && second.quitApplication, qPrintable(second.message));

    QTRY_COMPARE_WITH_TIMEOUT(readFile(started).count('\n'), 2, 30000);
    const QStringList given = QString::fromLocal8Bit(readFile(started)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(given.size(), 2);
    QVERIFY2(given.at(0) != given.at(1), qPrintable(given.join(QLatin1Char(' '))));
    const QStringList written = QDir(scripts.path()).entryList({QStringLiteral("VelmorixStudio-update-*.sh")}, QDir::Files);
    QCOMPARE(written.size(), 2);
    QFile resource(QStringLiteral(":/app/update-installer.sh"));
    QVERIFY(resource.open(QIODevice::ReadOnly));
    const QByteArray text = resource.readAll();
    for (const QString &script : given) {
        QCOMPARE(QFileInfo(script).absolutePath(), QDir(scripts.path()).absolutePath());
        QVERIFY(written.contains(QFileInfo(script).fileName()));
        // Neither launch touched the other's script.
        QCOMPARE(readFile(script), text);
    }
}

void TestUpdateInstaller::launchArguments()
{
    // A stand-in for sh notes its arguments one per line.
    QTemporaryDir dir;
    const QString package = dir.filePath(packageRoot + QStringLiteral(".zip"));
    const QString given = dir.filePath(QStringLiteral("arguments.txt"));
    const QString state = dir.filePath(QStringLiteral("data/update"));
    QVERIFY(writeFile(package, "0123456789"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("bin/sh")),
                      "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + given.toUtf8() + "'\n", true));
    EnvironmentGuard pathGuard("PATH");
    qputenv("PATH", dir.filePath(QStringLiteral("bin")).toLocal8Bit());

    const UpdateLaunchResult result = launchWindowsUpdateHelper(zipAsset(10), package, state);
    QVERIFY2(result.ok && result.quitApplication, qPrintable(result.message));
    QTRY_COMPARE(readFile(given).count('\n'), 7);
    const QStringList arguments = QString::fromLocal8Bit(readFile(given)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(arguments.size(), 7);
    QCOMPARE(arguments.mid(1), (QStringList{QString::number(QCoreApplication::applicationPid()), package,
                                            QCoreApplication::applicationDirPath(),
                                            QFileInfo(QCoreApplication::applicationFilePath()).fileName(), packageRoot,
                                            state}));
    // Created for the installer, private to this user.
    QCOMPARE(unixMode(state), 0700);
    QFile::remove(arguments.first());
}

void TestUpdateInstaller::stateFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("usable");
    QTest::newRow("new, parents missing") << "new" << true;
    QTest::newRow("existing, open to all") << "open" << true;
    QTest::newRow("link to a folder") << "link" << false;
    QTest::newRow("a file") << "file" << false;
    QTest::newRow("relative") << "relative" << false;
}

void TestUpdateInstaller::stateFolder()
{
    QFETCH(QString, kind);
    QFETCH(bool, usable);
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    QString folder = dir.filePath(QStringLiteral("share/app/update"));
    QVERIFY(QDir().mkdir(elsewhere, QFile::Permissions(0x7755)));
    if (kind != QLatin1String("new"))
        QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
    if (kind == QLatin1String("open"))
        QVERIFY(QDir().mkdir(folder, QFile::Permissions(0x7777)));
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(elsewhere, folder));
    else if (kind == QLatin1String("file"))
        QVERIFY(writeFile(folder, "x"));
    else if (kind == QLatin1String("relative"))
        folder = QStringLiteral("share/app/update");
    const int elsewhereMode = unixMode(elsewhere);

    QCOMPARE(prepareUpdateStateFolder(folder), usable);
    if (usable) {
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(unixMode(folder), 0700);
    } else {
        // Without it the installer could neither tell a failure nor wait for the new version.
        // (An empty search path keeps a wrong start from running on this test program.)
        const QString package = dir.filePath(packageRoot + QStringLiteral(".zip"));
        QVERIFY(writeFile(package, "0123456789"));
        QTemporaryDir emptyPath;
        EnvironmentGuard pathGuard("PATH");
        qputenv("PATH", emptyPath.path().toLocal8Bit());
        const UpdateLaunchResult result = launchWindowsUpdateHelper(zipAsset(10), package, folder);
        QCOMPARE(result.message, QStringLiteral("无法创建更新状态目录。"));
        QVERIFY(!result.ok && !result.quitApplication);
        QCOMPARE(QDir(m_tmp.path()).entryList({QStringLiteral("VelmorixStudio-update-*")}), QStringList());
    }
    // A link's target is left as it was.
    QCOMPARE(unixMode(elsewhere), elsewhereMode);
}

void TestUpdateInstaller::failureLog_data()
{
    QTest::addColumn<QString>("kind"); // file, link, pipe, folder or none
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");

    QTest::newRow("one line") << "file" << QByteArray("[2024-05-01 10:00:00Z] Cannot unpack the update package: bad\n")
                              << "Cannot unpack the update package: bad";
    QTest::newRow("several lines") << "file"
                                   << QByteArray("[2024-05-01 10:00:00Z] mv: cannot move 'a'\nto 'b': Permission denied\n")
                                   << "mv: cannot move 'a' to 'b': Permission denied";
    QTest::newRow("no time stamp") << "file" << QByteArray("  left by hand \n") << "left by hand";
    QTest::newRow("UTF-8") << "file" << QByteArray("[2024-05-01 10:00:00Z] 目录 \xe2\x80\x9cx\xe2\x80\x9d\n")
                           << QStringLiteral("目录 “x”");
    QTest::newRow("long") << "file" << "[t] " + QByteArray(1000, 'a') << QString(400, u'a') + QStringLiteral("…");
    QTest::newRow("empty") << "file" << QByteArray() << QStringLiteral("未记录原因。");
    QTest::newRow("link") << "link" << QByteArray("[t] planted") << QString();
    QTest::newRow("pipe") << "pipe" << QByteArray() << QString();
    QTest::newRow("folder") << "folder" << QByteArray() << QString();
    QTest::newRow("none") << "none" << QByteArray() << QString();

    // The installer's reason keys, told in Chinese; anything else as it was written.
    QTest::newRow("exit status") << "file" << QByteArray("[2024-05-01 10:00:00Z] new-exited 127\n")
                                 << QStringLiteral("新版本在确认启动之前已退出（退出状态 127）。");
    QTest::newRow("signal") << "file" << QByteArray("[2024-05-01 10:00:00Z] interrupted TERM\n")
                            << QStringLiteral("更新安装被中断（信号 SIGTERM），已保留原版本。");
    QTest::newRow("unknown key") << "file" << QByteArray("[2024-05-01 10:00:00Z] frobnicated 3\n") << "frobnicated 3";
    // A command that failed without a word leaves its key alone: the sentence without the detail.
    QTest::newRow("key without its detail") << "file" << QByteArray("[2024-05-01 10:00:00Z] swap\n")
                                            << QStringLiteral("无法替换程序文件。");
    QTest::newRow("key with an empty detail")
        << "file" << QByteArray("[2024-05-01 10:00:00Z] unpack \n[2024-05-01 10:00:01Z] swap \n")
        << QStringLiteral("无法解压更新包。\n无法替换程序文件。");
    QTest::newRow("path key without its path") << "file" << QByteArray("[2024-05-01 10:00:00Z] kept\n")
                                               << QStringLiteral("原版本未能完整恢复，其文件保留在更新的工作目录中。");
    QTest::newRow("links left alone")
        << "file" << QByteArray("[2024-05-01 10:00:00Z] left-alone /opt/v/.VelmorixStudio-update-1\n")
        << QStringLiteral("更新的工作目录 /opt/v/.VelmorixStudio-update-1 中有链接或类型不符的条目，已原样保留。");
    QTest::newRow("forward swap failed")
        << "file" << QByteArray("[2024-05-01 10:00:00Z] recover-swap mv: No space left on device\n")
        << QStringLiteral("上次更新在替换文件时被中断，本次启动未能完成替换：mv: No space left on device");
    QTest::newRow("forward swap undone")
        << "file" << QByteArray("[2024-05-01 10:00:00Z] recover-undone mv: cannot move 'lib': Permission denied\n")
        << QStringLiteral("上次更新在替换文件时被中断，本次启动未能完成替换，已恢复原版本：mv: cannot move 'lib': Permission denied");
    QTest::newRow("no flock") << "file" << QByteArray("[2024-05-01 10:00:00Z] no-lock\n")
                              << QStringLiteral("系统中没有 flock，无法锁定程序目录。");
    QTest::newRow("locking failed") << "file" << QByteArray("[2024-05-01 10:00:00Z] no-lock flock: 9: No locks available\n")
                                    << QStringLiteral("无法锁定程序目录：flock: 9: No locks available");
    QTest::newRow("recovery failed")
        << "file" << QByteArray("[2024-05-01 10:00:00Z] recovery-failed\n")
        << QStringLiteral("无法处理上次中断的更新，其工作目录保留在程序目录中，下次启动时将再次处理。");
    // Each record its own line: an English complaint never runs into the next sentence.
    QTest::newRow("records set apart")
        << "file"
        << QByteArray("[2024-05-01 10:00:00Z] new-exited 12x\n[2024-05-01 10:00:01Z] no-random\n"
                      "[2024-05-01 10:00:02Z] mv: cannot move 'a': Permission denied\n"
                      "[2024-05-01 10:00:03Z] kept /opt/v/w\n")
        << QStringLiteral("新版本在确认启动之前已退出（退出状态 12x）。\n无法为更新的工作目录生成名称。\n"
                          "mv: cannot move 'a': Permission denied\n原版本未能完整恢复，其文件保留在 /opt/v/w 中。");
    QTest::newRow("detail of a key without one") << "file" << QByteArray("[2024-05-01 10:00:00Z] no-executable x\n")
                                                 << "no-executable x";
    QTest::newRow("long complaint") << "file" << "[2024-05-01 10:00:00Z] unpack " + QByteArray(1000, 'e')
                                    << QStringLiteral("无法解压更新包：") + QString(400, u'e') + QStringLiteral("…");
    // Where the old files were kept is the one thing the user must find: whole, spaces and all.
    const QByteArray kept = "/home/user/Apps/VelmorixStudio  " + QByteArray(600, 'k')
                            + "/.VelmorixStudio-update-989fa4512c0b4b7e9d6f1a2b3c4d5e6f";
    QTest::newRow("kept, long path")
        << "file" << "[2024-05-01 10:00:00Z] swap mv: cannot move 'lib'\n[2024-05-01 10:00:01Z] kept " + kept + "\n"
        << QStringLiteral("无法替换程序文件：mv: cannot move 'lib'\n原版本未能完整恢复，其文件保留在 %1 中。")
               .arg(QString::fromUtf8(kept));
}

void TestUpdateInstaller::failureLog()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("update-error.log"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
    QVERIFY(writeFile(elsewhere, content));
    if (kind == QLatin1String("file"))
        QVERIFY(writeFile(log, content));
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(elsewhere, log));
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(log));

    QCOMPARE(takeUpdateFailure(dir.path()), reason);
    // Told once: nothing is left to tell at the next start.
    QCOMPARE(takeUpdateFailure(dir.path()), QString());
    QCOMPARE(QFileInfo::exists(log) || QFileInfo(log).isSymLink(), kind == QLatin1String("folder"));
    QCOMPARE(readFile(elsewhere), content);
}

void TestUpdateInstaller::startConfirmation_data()
{
    QTest::addColumn<QString>("variable"); // "@" stands for the test's folder
    QTest::addColumn<bool>("written");
    QTest::newRow("set") << "@/started-1" << true;
    QTest::newRow("replaces a file") << "@/existing" << true;
    QTest::newRow("not set") << "" << false;
    QTest::newRow("folder missing") << "@/gone/started-1" << false;
    QTest::newRow("relative") << "started-1" << false;
}

void TestUpdateInstaller::startConfirmation()
{
    QFETCH(QString, variable);
    QFETCH(bool, written);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("existing")), "old"));
    const QString path = QString(variable).replace(QLatin1Char('@'), dir.path());
    EnvironmentGuard guard("VELMORIX_UPDATE_CONFIRM");
    if (variable.isEmpty())
        qunsetenv("VELMORIX_UPDATE_CONFIRM");
    else
        qputenv("VELMORIX_UPDATE_CONFIRM", path.toLocal8Bit());

    confirmUpdatedStart();
    if (written)
        QCOMPARE(readFile(path), QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    // Only the confirmation itself lies in the folder afterwards.
    QStringList expected;
    if (written)
        expected << QFileInfo(path).fileName();
    if (variable != QLatin1String("@/existing"))
        expected << QStringLiteral("existing");
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name), expected);
    // A program started from here later is not confirmed by mistake.
    QVERIFY(!qEnvironmentVariableIsSet("VELMORIX_UPDATE_CONFIRM"));
}

namespace {

// A fake program: notes its name and working folder in the marker file when it starts, then
// does what the kind says.
QByteArray fakeProgram(const QString &version, const QString &marker, const QString &kind, const QString &pidFile)
{
    QByteArray text = fakeProgram(version, marker);
    if (kind == QLatin1String("confirms") || kind == QLatin1String("not executable"))
        text += "printf started > \"$VELMORIX_UPDATE_CONFIRM\"\n";
    else if (kind == QLatin1String("exits 127"))
        text += "exit 127\n";
    else if (kind == QLatin1String("silent"))
        text += "echo $$ > '" + pidFile.toUtf8() + "'\nexec sleep 600\n";
    else if (kind.endsWith(QLatin1String(" when told"))) {
        // Holds on until the test creates the "go" file (a guard ends it after a minute).
        text += "n=0\nwhile [ ! -e '" + pidFile.toUtf8() + ".go' ] && [ $n -lt 600 ]; do sleep 0.1; n=$((n + 1)); done\n";
        text += kind.startsWith(QLatin1String("confirms")) ? "printf started > \"$VELMORIX_UPDATE_CONFIRM\"\n" : "exit 127\n";
    }
#ifdef VELMORIX_PROGRAM_FILE
    else if (kind == QLatin1String("real"))
        text += "echo $$ > '" + pidFile.toUtf8() + "'\nexec '" + QByteArray(VELMORIX_PROGRAM_FILE) + "'\n";
#endif
    return text;
}

// Every entry below a folder as "path kind content", links not followed: "L" with the link's
// text, "D" for a folder, "F" with a file's bytes.
QStringList tree(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = QDir(folder).relativeFilePath(path);
        if (info.isSymLink()) {
            char target[4096];
            const ssize_t size = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
            entries << name + QStringLiteral(" L ") + QString::fromLocal8Bit(target, size < 0 ? 0 : size);
        } else if (info.isDir()) {
            entries << name + QStringLiteral(" D");
        } else {
            entries << name + QStringLiteral(" F ") + QString::fromUtf8(readFile(path));
        }
    }
    entries.sort();
    return entries;
}

// The entries of tree() below these top-level names (keep) or below any other (!keep).
QStringList under(const QStringList &entries, const QStringList &names, bool keep)
{
    QStringList result;
    for (const QString &entry : entries) {
        bool listed = false;
        for (const QString &name : names)
            listed = listed || entry.startsWith(name + QLatin1Char(' ')) || entry.startsWith(name + QLatin1Char('/'));
        if (listed == keep)
            result << entry;
    }
    return result;
}

// One update run: a program folder that also holds the user's files and links, a package made
// by bsdtar, the state folder and the script from the program's resources, all below one
// temporary folder.
struct ScriptRun
{
    QTemporaryDir root;
    QString tmp;     // the script's temporary folder
    QString target;  // the program folder
    QString state;   // the program's private state folder
    QString outside; // folders the links point to
    QString staging; // the package's content
    QString zip;
    QString script;
    QString marker;
    QString silentPid;

    // The entries the package's top folder holds; everything else in the program folder is
    // not the update's to touch.
    static QStringList packageEntries()
    {
        return {exeName, QStringLiteral("data.bin"), QStringLiteral("lib"), QStringLiteral("share"),
                QStringLiteral("zz-locked"), QStringLiteral("-new dash"), QStringLiteral(".new-hidden"),
                QStringLiteral("with space.txt"), QStringLiteral("current")};
    }

    // newProgram: confirms, exits 127, silent, not executable or missing.
    bool prepare(const QString &zipRoot, const QString &newProgram)
    {
        tmp = root.filePath(QStringLiteral("tmp"));
        target = root.filePath(QStringLiteral("install/VelmorixStudio"));
        state = root.filePath(QStringLiteral("data/update"));
        outside = root.filePath(QStringLiteral("outside"));
        marker = root.filePath(QStringLiteral("started.log"));
        silentPid = root.filePath(QStringLiteral("silent.pid"));
        zip = root.filePath(QStringLiteral("cache/") + packageRoot + QStringLiteral(".zip"));
        script = tmp + QStringLiteral("/VelmorixStudio-update-test.sh");
        staging = root.filePath(QStringLiteral("staging/") + zipRoot);
        const QString t = target + QLatin1Char('/');
        const QString s = staging + QLatin1Char('/');
        const bool made =
            QDir().mkpath(tmp) && QDir().mkpath(QFileInfo(zip).absolutePath()) && prepareUpdateStateFolder(state)
            // The installed program.
            && writeFile(t + exeName, fakeProgram(QStringLiteral("old"), marker), true)
            && writeFile(t + QStringLiteral("data.bin"), "old data.bin") && writeFile(t + QStringLiteral("old.txt"), "old data")
            && writeFile(t + QStringLiteral("zz-locked/old.txt"), "old locked")
            && writeFile(outside + QStringLiteral("/shared/keep.txt"), "shared by the old version")
            && QFile::link(outside + QStringLiteral("/shared"), t + QStringLiteral("share"))
            // The user's files beside it.
            && writeFile(t + QStringLiteral("report.xlsx"), "quarterly numbers")
            && writeFile(t + QStringLiteral("photos/2024/beach.jpg"), "jpeg bytes")
            && writeFile(t + QStringLiteral("-user notes.txt"), "notes") && writeFile(t + QStringLiteral(".user-config"), "config")
            && writeFile(outside + QStringLiteral("/album/keep.jpg"), "album photo")
            && QFile::link(outside + QStringLiteral("/album"), t + QStringLiteral("album"))
            // The package.
            && (newProgram == QLatin1String("missing")
                || writeFile(s + exeName, fakeProgram(QStringLiteral("new"), marker, newProgram, silentPid),
                             newProgram != QLatin1String("not executable")))
            && writeFile(s + QStringLiteral("data.bin"), "new data.bin")
            && writeFile(s + QStringLiteral("lib/new.txt"), "new data")
            && writeFile(s + QStringLiteral("share/new.txt"), "new share")
            && writeFile(s + QStringLiteral("zz-locked/new.txt"), "new locked")
            && writeFile(s + QStringLiteral("-new dash"), "dash") && writeFile(s + QStringLiteral(".new-hidden"), "hidden")
            && writeFile(s + QStringLiteral("with space.txt"), "space")
            && QFile::link(QStringLiteral("lib"), s + QStringLiteral("current"));
        if (!made)
            return false;
        if (QProcess::execute(QStringLiteral("bsdtar"),
                              {"-a", "-c", "-f", zip, "-C", QFileInfo(staging).absolutePath(), zipRoot})
            != 0)
            return false;
        QFile resource(QStringLiteral(":/app/update-installer.sh"));
        return resource.open(QIODevice::ReadOnly) && writeFile(script, resource.readAll());
    }

    QStringList arguments(qint64 pid, int confirmSeconds) const
    {
        QStringList list{script, QString::number(pid), zip, target, exeName, packageRoot, state};
        if (confirmSeconds > 0)
            list << QString::number(confirmSeconds);
        return list;
    }

    // Runs the script to its end with the given process id as the program to wait for.
    bool run(qint64 pid, int confirmSeconds, QString *output, const QProcessEnvironment &extra = {})
    {
        QProcess sh;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(extra);
        env.insert(QStringLiteral("TMPDIR"), tmp);
        sh.setProcessEnvironment(env);
        sh.setWorkingDirectory(tmp);
        sh.setProcessChannelMode(QProcess::MergedChannels);
        sh.start(QStringLiteral("/bin/sh"), arguments(pid, confirmSeconds));
        // A guard against a hang only; every run ends by itself.
        const bool ok = sh.waitForFinished(300000) && sh.exitStatus() == QProcess::NormalExit;
        *output = QString::fromLocal8Bit(sh.readAll());
        return ok;
    }

    // What the run left behind: the script, the package, confirmations and work folders.
    QStringList leftovers() const
    {
        QStringList found = QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        QStringList inState = QDir(state).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        inState.removeAll(QStringLiteral("update-error.log"));
        found += inState;
        found += QDir(target).entryList({QStringLiteral(".VelmorixStudio-update-*")},
                                        QDir::AllEntries | QDir::Hidden | QDir::System);
        found += QDir(QFileInfo(target).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        found.removeAll(QStringLiteral("VelmorixStudio"));
        if (QFile::exists(zip))
            found += zip;
        return found;
    }

    QString log() const { return QString::fromUtf8(readFile(state + QStringLiteral("/update-error.log"))); }
};

// A child that has already ended: its pid no longer names a process.
// Whether no process holds the installer's lock on the program folder.
bool folderUnlocked(const QString &target)
{
    const int folder = ::open(QFile::encodeName(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    const bool free = ::flock(folder, LOCK_EX | LOCK_NB) == 0;
    ::close(folder);
    return free;
}

#ifdef VELMORIX_PROGRAM_FILE
// The real program in a home of its own, off screen and without the feed check at start.
bool inHomeOfItsOwn(const QString &home, QProcessEnvironment *env)
{
    env->insert(QStringLiteral("HOME"), home);
    env->insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env->insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env->insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env->insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    env->insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!QDir().mkpath(home)
        || !QDir().mkdir(home + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    QSettings settings(home + QStringLiteral("/config/quenmar/VelmorixStudio/velmorix-studio.ini"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("updates/checkOnStartup"), false);
    settings.sync();
    return settings.status() == QSettings::NoError;
}
#endif

qint64 endedProcessId()
{
    QProcess done;
    done.start(QStringLiteral("true"), {});
    done.waitForFinished();
    return done.processId() > 0 ? done.processId() : 999999;
}

// Whether the process is alive; one that ended but was not reaped (its parent gone) is not.
bool processRuns(qint64 pid)
{
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype end = stat.lastIndexOf(')');
    return end < 0 || stat.mid(end + 2, 1) != "Z";
}

} // namespace

void TestUpdateInstaller::script_data()
{
    QTest::addColumn<QString>("zipRoot");
    QTest::addColumn<QString>("newProgram");
    QTest::addColumn<QString>("lock"); // entry, program or parent folder, or nothing
    QTest::addColumn<int>("confirmSeconds"); // 0: the script's default
    QTest::addColumn<QString>("started");    // the versions started, in order
    QTest::addColumn<QString>("logged");     // empty: the update succeeds

    const QString noProgram = QStringLiteral("no-executable");
    const QString wrongRoot = QStringLiteral("VelmorixStudio-0.4.0");
    QTest::newRow("swap and cleanup") << packageRoot << "confirms" << "" << 0 << "new" << QString();
    QTest::newRow("parent folder locked") << packageRoot << "confirms" << "parent" << 0 << "new" << QString();
    QTest::newRow("wrong root") << wrongRoot << "confirms" << "" << 0 << "old" << noProgram;
    QTest::newRow("right root without program") << packageRoot << "missing" << "" << 0 << "old" << noProgram;
    QTest::newRow("new program not executable") << packageRoot << "not executable" << "" << 0 << "old"
                                                << QStringLiteral("not-executable velmorix-studio");
    // A missing shared library: the new version ends at once. Told at once, not after the wait.
    QTest::newRow("new program exits 127")
        << packageRoot << "exits 127" << "" << 240 << "new old"
        << QStringLiteral("new-exited 127");
    QTest::newRow("new program never confirms")
        << packageRoot << "silent" << "" << 2 << "new old"
        << QStringLiteral("no-confirmation 2");
    // The new version confirmed from the work folder, but its entries cannot all move in.
    QTest::newRow("entry of the program locked") << packageRoot << "confirms" << "entry" << 0 << "new old"
                                                 << QStringLiteral("swap mv: ");
    QTest::newRow("program folder locked") << packageRoot << "confirms" << "program" << 0 << "old"
                                           << QStringLiteral("work-folder mkdir: ");
}

void TestUpdateInstaller::script()
{
    QFETCH(QString, zipRoot);
    QFETCH(QString, newProgram);
    QFETCH(QString, lock);
    QFETCH(int, confirmSeconds);
    QFETCH(QString, started);
    QFETCH(QString, logged);

    ScriptRun run;
    QVERIFY(run.prepare(zipRoot, newProgram));
    const QStringList before = tree(run.target);
    const QStringList outsideBefore = tree(run.outside);
    QVERIFY(before.contains(QStringLiteral("share L ") + run.outside + QStringLiteral("/shared")));

    QString locked;
    if (lock == QLatin1String("entry"))
        locked = run.target + QStringLiteral("/zz-locked");
    else if (lock == QLatin1String("program"))
        locked = run.target;
    else if (lock == QLatin1String("parent"))
        locked = QFileInfo(run.target).absolutePath();
    if (!locked.isEmpty() && !setLocked(locked, true))
        QSKIP("this file system cannot lock a folder");
    auto unlock = qScopeGuard([&] {
        if (!locked.isEmpty())
            setLocked(locked, false);
    });
    const auto stopSilent = qScopeGuard([&] {
        const qint64 pid = readFile(run.silentPid).trimmed().toLongLong();
        if (processRuns(pid))
            ::kill(pid_t(pid), SIGKILL);
    });

    QString output;
    QElapsedTimer clock;
    clock.start();
    QVERIFY2(run.run(endedProcessId(), confirmSeconds, &output), qPrintable(output));
    const qint64 elapsed = clock.elapsed();
    unlock.dismiss();
    if (!locked.isEmpty())
        setLocked(locked, false);

    // The versions that ran, each in its own folder; the last one goes on running on its own.
    QString expectedStarts;
    for (const QString &version : started.split(QLatin1Char(' ')))
        expectedStarts += version + QLatin1Char(' ') + run.target + QLatin1Char('\n');
    QTRY_COMPARE(QString::fromUtf8(readFile(run.marker)), expectedStarts);

    // The user's files and links, and whatever the links point to, are as they were.
    const QStringList after = tree(run.target);
    QCOMPARE(under(after, ScriptRun::packageEntries(), false), under(before, ScriptRun::packageEntries(), false));
    QVERIFY(after.contains(QStringLiteral("report.xlsx F quarterly numbers")));
    QVERIFY(after.contains(QStringLiteral("photos/2024/beach.jpg F jpeg bytes")));
    QVERIFY(after.contains(QStringLiteral("album L ") + run.outside + QStringLiteral("/album")));
    QCOMPARE(tree(run.outside), outsideBefore);

    if (logged.isEmpty()) {
        // The package's entries replaced the old ones, exactly.
        QCOMPARE(under(after, ScriptRun::packageEntries(), true), tree(run.staging));
        QVERIFY(run.log().isEmpty());
    } else {
        // The old program is back as a whole; the package left nothing behind.
        QCOMPARE(after, before);
        static const QRegularExpression line(
            QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\dZ\\] (.+)\\n$"));
        const QRegularExpressionMatch match = line.match(run.log());
        QVERIFY2(match.hasMatch(), qPrintable(run.log()));
        QVERIFY2(match.captured(1).startsWith(logged), qPrintable(match.captured(1)));
    }
    if (newProgram == QLatin1String("exits 127"))
        QVERIFY2(elapsed < confirmSeconds * 1000 / 2, qPrintable(QString::number(elapsed)));
    if (newProgram == QLatin1String("silent")) {
        const qint64 pid = readFile(run.silentPid).trimmed().toLongLong();
        QVERIFY(pid > 0);
        QTRY_VERIFY(!processRuns(pid));
    }
    // Work folder, backup, confirmation, package and the script itself are gone either way.
    QVERIFY2(run.leftovers().isEmpty(), qPrintable(run.leftovers().join(QStringLiteral(", "))));
}

void TestUpdateInstaller::scriptWaitsForProgram()
{
    ScriptRun run;
    QVERIFY(run.prepare(packageRoot, QStringLiteral("confirms")));
    QProcess program;
    program.start(QStringLiteral("sleep"), {QStringLiteral("120")});
    QVERIFY(program.waitForStarted());

    QProcess sh;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), run.tmp);
    sh.setProcessEnvironment(env);
    sh.start(QStringLiteral("/bin/sh"), run.arguments(program.processId(), 0));
    QVERIFY(sh.waitForStarted());
    // While the program runs, its folder is left alone.
    QVERIFY(!sh.waitForFinished(1500));
    QCOMPARE(readFile(run.target + QStringLiteral("/data.bin")), QByteArray("old data.bin"));
    QVERIFY(!QFile::exists(run.marker));

    program.kill();
    QVERIFY(program.waitForFinished());
    QVERIFY(sh.waitForFinished(60000));
    QTRY_COMPARE(QString::fromUtf8(readFile(run.marker)), QStringLiteral("new ") + run.target + QLatin1Char('\n'));
    QCOMPARE(readFile(run.target + QStringLiteral("/data.bin")), QByteArray("new data.bin"));
    QVERIFY2(run.leftovers().isEmpty(), qPrintable(run.leftovers().join(QStringLiteral(", "))));
}

void TestUpdateInstaller::scriptLogPlanted_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link") << "link";
    QTest::newRow("pipe") << "pipe";
}

void TestUpdateInstaller::scriptLogPlanted()
{
    // Whatever lies under the log's name is replaced, never opened: a pipe would hold the
    // installer up forever, a link would let it write elsewhere.
    QFETCH(QString, kind);
    ScriptRun run;
    QVERIFY(run.prepare(QStringLiteral("VelmorixStudio-0.4.0"), QStringLiteral("confirms")));
    const QString log = run.state + QStringLiteral("/update-error.log");
    const QString elsewhere = run.root.filePath(QStringLiteral("elsewhere.txt"));
    QVERIFY(writeFile(elsewhere, "not the log"));
    if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(elsewhere, log));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);

    QString output;
    QVERIFY2(run.run(endedProcessId(), 0, &output), qPrintable(output));
    QTRY_COMPARE(QString::fromUtf8(readFile(run.marker)), QStringLiteral("old ") + run.target + QLatin1Char('\n'));
    const QFileInfo info(log);
    QVERIFY(info.isFile() && !info.isSymLink());
    QVERIFY2(run.log().contains(QStringLiteral("] no-executable\n")),
             qPrintable(run.log()));
    QCOMPARE(readFile(elsewhere), QByteArray("not the log"));
    QVERIFY2(run.leftovers().isEmpty(), qPrintable(run.leftovers().join(QStringLiteral(", "))));
}

void TestUpdateInstaller::realProgramConfirms()
{
#ifndef VELMORIX_PROGRAM_FILE
    QSKIP("the program is not built here");
#else
    // The updated version is this build of the program, in a home of its own.
    ScriptRun run;
    QVERIFY(run.prepare(packageRoot, QStringLiteral("real")));
    QProcessEnvironment env;
    QVERIFY(inHomeOfItsOwn(run.root.filePath(QStringLiteral("home")), &env));
    const auto stop = qScopeGuard([&] {
        const qint64 pid = readFile(run.silentPid).trimmed().toLongLong();
        if (processRuns(pid))
            ::kill(pid_t(pid), SIGTERM);
    });

    QString output;
    QVERIFY2(run.run(endedProcessId(), 600, &output, env), qPrintable(output));
    QVERIFY2(run.log().isEmpty(), qPrintable(run.log()));
    QCOMPARE(QString::fromUtf8(readFile(run.marker)), QStringLiteral("new ") + run.target + QLatin1Char('\n'));
    QVERIFY(processRuns(readFile(run.silentPid).trimmed().toLongLong()));
    QCOMPARE(readFile(run.target + QStringLiteral("/data.bin")), QByteArray("new data.bin"));
    // The running new version holds no installer's lock on its folder.
    QVERIFY(folderUnlocked(run.target));
    QVERIFY2(run.leftovers().isEmpty(), qPrintable(run.leftovers().join(QStringLiteral(", "))));
#endif
}

void TestUpdateInstaller::failureToldOnce()
{
    ScriptRun run;
    QVERIFY(run.prepare(QStringLiteral("VelmorixStudio-0.4.0"), QStringLiteral("confirms")));
    QString output;
    QVERIFY2(run.run(endedProcessId(), 0, &output), qPrintable(output));
    QTRY_VERIFY(QFile::exists(run.marker));
    QVERIFY(!run.log().isEmpty());

    QTemporaryDir config;
    const QString ini = config.filePath(QStringLiteral("velmorix-studio.ini"));
    QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("updates/checkOnStartup"), false);
    const QString told = QStringLiteral("上次更新失败：下载的更新包中没有所需的程序文件。");

    // Two starts of the program: its window holds the update page among others, and asks it to
    // check 250 ms after start-up.
    for (int start = 0; start < 2; ++start) {
        QWidget window;
        window.resize(1000, 700);
        auto *layout = new QVBoxLayout(&window);
        auto *page = new SoftwareUpdatePage(QUrl(QStringLiteral("https://updates.invalid/latest.json")), ini, &window,
                                            nullptr, run.state);
        layout->addWidget(page);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTimer::singleShot(250, page, [page] { page->checkOnStartup(); });
        auto *status = page->findChild<FluentQt::SettingCard *>(QStringLiteral("updateStatusCard"));
        QVERIFY(status);
        QTRY_VERIFY(status->content() != QStringLiteral("尚未检查"));

        const QList<FluentQt::InfoBar *> bars = window.findChildren<FluentQt::InfoBar *>();
        if (start == 0) {
            QCOMPARE(status->content(), told);
            QCOMPARE(bars.size(), 1);
            QCOMPARE(bars.first()->type(), FluentQt::InfoBarIcon::Error);
            QCOMPARE(bars.first()->content(), told);
            QVERIFY(bars.first()->isVisible());
            // Slid in, whole, on the window.
            QTRY_VERIFY(window.rect().contains(bars.first()->geometry()));
            WidgetPaintCheck::saveThemeSnapshots(&window, QStringLiteral("update-failure-told"));
        } else {
            QCOMPARE(status->content(), QStringLiteral("启动时检查已关闭"));
            QCOMPARE(bars.size(), 0);
        }
        QVERIFY(run.log().isEmpty());
    }
}

void TestUpdateInstaller::completedUpdateTold()
{
    // A start that completed an interrupted update tells so once, as no failure.
    QTemporaryDir state;
    QVERIFY(writeFile(state.filePath(QStringLiteral("update-error.log")), "[2024-05-01 10:00:00Z] finished\n"));
    QTemporaryDir config;
    const QString ini = config.filePath(QStringLiteral("velmorix-studio.ini"));
    QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("updates/checkOnStartup"), false);
    QWidget window;
    window.resize(1000, 700);
    auto *layout = new QVBoxLayout(&window);
    auto *page = new SoftwareUpdatePage(QUrl(QStringLiteral("https://updates.invalid/latest.json")), ini, &window,
                                        nullptr, state.path());
    layout->addWidget(page);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    page->checkOnStartup();
    const QString told = QStringLiteral("上次更新在替换文件时被中断，已在本次启动时完成，新版本已安装。");
    auto *status = page->findChild<FluentQt::SettingCard *>(QStringLiteral("updateStatusCard"));
    QVERIFY(status);
    QCOMPARE(status->content(), told);
    const QList<FluentQt::InfoBar *> bars = window.findChildren<FluentQt::InfoBar *>();
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.first()->type(), FluentQt::InfoBarIcon::Success);
    QCOMPARE(bars.first()->content(), told);
    QVERIFY(!QFileInfo::exists(state.filePath(QStringLiteral("update-error.log"))));
}

namespace {

// Runs the script as ScriptRun does, but started through a shell that notes its process id
// first (exec keeps it), so that a stand-in for mv can stop it.
struct StoppableRun
{
    ScriptRun &run;
    QString pidFile;
    QProcess sh;
    // In a process group of its own, so that a signal to the whole group (as a shut-down sends
    // it) reaches the script and whatever it runs.
    bool ownGroup = false;

    explicit StoppableRun(ScriptRun &r)
        : run(r)
        , pidFile(r.root.filePath(QStringLiteral("installer.pid")))
    {
    }

    void start(qint64 programPid, int confirmSeconds, const QProcessEnvironment &extra = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(extra);
        env.insert(QStringLiteral("TMPDIR"), run.tmp);
        sh.setProcessEnvironment(env);
        sh.setWorkingDirectory(run.tmp);
        sh.setProcessChannelMode(QProcess::MergedChannels);
        // As from a desktop session, whatever the test runner ignores: a shell cannot catch a
        // signal that was ignored when it started.
        sh.setChildProcessModifier([group = ownGroup] {
            ::signal(SIGHUP, SIG_DFL);
            ::signal(SIGINT, SIG_DFL);
            ::signal(SIGTERM, SIG_DFL);
            if (group)
                ::setpgid(0, 0);
        });
        sh.start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"),
                                                        QStringLiteral("echo $$ > '%1'; exec /bin/sh \"$@\"").arg(pidFile),
                                                        QStringLiteral("sh")}
                                                + run.arguments(programPid, confirmSeconds));
    }

    pid_t pid() const { return pid_t(readFile(pidFile).trimmed().toLongLong()); }
};

// What the next start finds once every process that held the installer's lock has ended.
UpdateRecovery::Result recoverWhenUnlocked(const ScriptRun &run)
{
    if (!QTest::qWaitFor([&run] { return folderUnlocked(run.target); }, 60000))
        return UpdateRecovery::Result::InstallerRunning;
    return UpdateRecovery::run(run.target, run.state);
}

// The program folder after an interrupted update and the next start: one whole version (old,
// or new when that may have confirmed), the user's entries as they were, no work folder.
void verifyWhole(const ScriptRun &run, const QStringList &before, bool newAllowed, const QString &when)
{
    const QStringList after = tree(run.target);
    const QStringList program = under(after, ScriptRun::packageEntries(), true);
    const bool isOld = program == under(before, ScriptRun::packageEntries(), true);
    const bool isNew = program == tree(run.staging);
    QVERIFY2(isOld || (newAllowed && isNew), qPrintable(when + QStringLiteral(": ") + program.join(QStringLiteral(", "))));
    QCOMPARE(under(after, ScriptRun::packageEntries(), false), under(before, ScriptRun::packageEntries(), false));
    QVERIFY2(QDir(run.target)
                 .entryList({QStringLiteral(".VelmorixStudio-update-*")}, QDir::AllEntries | QDir::Hidden)
                 .isEmpty(),
             qPrintable(when));
    QStringList inState = QDir(run.state).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    inState.removeAll(QStringLiteral("update-error.log"));
    QVERIFY2(inState.isEmpty(), qPrintable(when + QStringLiteral(": ") + inState.join(QStringLiteral(", "))));

    // Told in Chinese: an old version after a stop always, as a failure; a new one maybe, never
    // as a failure.
    bool completed = false;
    const QString told = takeUpdateFailure(run.state, &completed);
    QVERIFY2(told.isEmpty() || told.at(0).unicode() >= 0x3000, qPrintable(when + QStringLiteral(": ") + told));
    if (isNew)
        QVERIFY2(told.isEmpty() || completed, qPrintable(when + QStringLiteral(": ") + told));
}

} // namespace

void TestUpdateInstaller::interruptedAtEachStep_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("newProgram");
    for (const char *signal : {"KILL", "TERM"}) {
        for (const char *program : {"confirms", "exits 127"})
            QTest::addRow("SIG%s, new version %s", signal, program) << signal << program;
    }
}

void TestUpdateInstaller::interruptedAtEachStep()
{
    // A stand-in for mv stops the installer just before its n-th own call (a rename of the
    // journal, the package or an entry, or of the log), for every n until a run ends unstopped.
    QFETCH(QString, signal);
    QFETCH(QString, newProgram);
    const QString mv = QStandardPaths::findExecutable(QStringLiteral("mv"));
    QVERIFY(!mv.isEmpty());
    int stopped = 0;
    for (int step = 1;; ++step) {
        const QString when = QStringLiteral("before mv %1").arg(step);
        ScriptRun run;
        QVERIFY(run.prepare(packageRoot, newProgram));
        const QStringList before = tree(run.target);
        StoppableRun installer(run);
        const QString calls = run.root.filePath(QStringLiteral("mv.calls"));
        const QString bin = run.root.filePath(QStringLiteral("bin"));
        QVERIFY(writeFile(bin + QStringLiteral("/mv"),
                          "#!/bin/sh\n"
                          "if [ \"$PPID\" = \"$(cat '"
                              + installer.pidFile.toUtf8() + "')\" ]; then\n"
                              "  n=$(($(cat '" + calls.toUtf8() + "' 2>/dev/null || echo 0) + 1))\n"
                              "  echo $n > '" + calls.toUtf8() + "'\n"
                              "  if [ $n -eq " + QByteArray::number(step) + " ]; then\n"
                              "    kill -" + signal.toUtf8() + " $PPID\n"
                              "    [ " + signal.toUtf8() + " = KILL ] && exit 1\n"
                              "  fi\n"
                              "fi\n"
                              "exec '" + mv.toUtf8() + "' \"$@\"\n",
                          true));
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + qEnvironmentVariable("PATH"));
        installer.start(endedProcessId(), 30, env);
        QVERIFY2(installer.sh.waitForFinished(300000), qPrintable(when));
        const bool wasStopped = readFile(calls).trimmed().toInt() >= step;

        QVERIFY2(recoverWhenUnlocked(run) != UpdateRecovery::Result::Failed, qPrintable(when));
        verifyWhole(run, before, newProgram == QLatin1String("confirms"), when);
        if (QTest::currentTestFailed())
            return;
        if (!wasStopped)
            break;
        ++stopped;
        QVERIFY2(step < 200, "the installer never ends");
    }
    // The stand-in did stop the installer: unpacking, journal and swap.
    QVERIFY2(stopped >= 3, qPrintable(QString::number(stopped)));
}

void TestUpdateInstaller::interruptedWhileConfirming_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("newProgram");
    QTest::addColumn<QString>("told");

    const QString left = QStringLiteral("更新安装在新版本确认启动之前被终止，已保留原版本。");
    const QString trapped = QStringLiteral("更新安装被中断（信号 SIG%1），已保留原版本。");
    for (const char *signal : {"TERM", "HUP", "INT", "KILL"}) {
        const QString name = QString::fromLatin1(signal);
        for (const char *program : {"confirms when told", "exits 127 when told"})
            QTest::addRow("SIG%s, new version %s", signal, program)
                << name << program << (name == QLatin1String("KILL") ? left : trapped.arg(name));
    }
}

void TestUpdateInstaller::interruptedWhileConfirming()
{
    // A logout or shut-down while the new version starts: it confirms or fails only after the
    // installer was stopped.
    QFETCH(QString, signal);
    QFETCH(QString, newProgram);
    QFETCH(QString, told);
    ScriptRun run;
    QVERIFY(run.prepare(packageRoot, newProgram));
    const QStringList before = tree(run.target);
    StoppableRun installer(run);
    installer.start(endedProcessId(), 120);
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(readFile(run.marker)), QStringLiteral("new ") + run.target + QLatin1Char('\n'),
                              60000);
    QTRY_VERIFY(installer.pid() > 0);
    const int number = signal == QLatin1String("TERM") ? SIGTERM
                       : signal == QLatin1String("HUP") ? SIGHUP
                       : signal == QLatin1String("INT") ? SIGINT
                                                        : SIGKILL;
    QCOMPARE(::kill(installer.pid(), number), 0);
    QVERIFY(writeFile(run.silentPid + QStringLiteral(".go"), "go"));
    QVERIFY(installer.sh.waitForFinished(120000));

    QVERIFY(recoverWhenUnlocked(run) != UpdateRecovery::Result::Failed);
    // The old version stays, is not started behind the user's back, and the user is told why.
    QCOMPARE(tree(run.target), before);
    QCOMPARE(QString::fromUtf8(readFile(run.marker)), QStringLiteral("new ") + run.target + QLatin1Char('\n'));
    QCOMPARE(takeUpdateFailure(run.state), told);
    verifyWhole(run, before, false, signal);
}

void TestUpdateInstaller::secondInstallerRefuses()
{
    // The program is still running: the first installer waits for it, holding the folder.
    ScriptRun run;
    QVERIFY(run.prepare(packageRoot, QStringLiteral("confirms")));
    const QStringList before = tree(run.target);
    QProcess program;
    program.start(QStringLiteral("sleep"), {QStringLiteral("120")});
    QVERIFY(program.waitForStarted());
    const auto stopProgram = qScopeGuard([&] {
        program.kill();
        program.waitForFinished();
    });
    const QString secondScript = run.tmp + QStringLiteral("/VelmorixStudio-update-second.sh");
    QVERIFY(QFile::copy(run.script, secondScript));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), run.tmp);
    QProcess first;
    QProcess second;
    for (QProcess *sh : {&first, &second})
        sh->setProcessEnvironment(env);
    QStringList secondArguments = run.arguments(program.processId(), 0);
    secondArguments.first() = secondScript;
    first.start(QStringLiteral("/bin/sh"), run.arguments(program.processId(), 0));
    second.start(QStringLiteral("/bin/sh"), secondArguments);

    // Whichever took the lock goes on; the other ends at once and leaves everything as it was.
    QTRY_VERIFY2_WITH_TIMEOUT(first.state() == QProcess::NotRunning || second.state() == QProcess::NotRunning,
                              "both installers wait for the program", 30000);
    QProcess &refused = first.state() == QProcess::NotRunning ? first : second;
    QProcess &installer = &refused == &first ? second : first;
    QVERIFY2(refused.state() == QProcess::NotRunning, "both installers wait for the program");
    QCOMPARE(installer.state(), QProcess::Running);
    QCOMPARE(tree(run.target), before);
    QVERIFY(run.log().isEmpty());
    QVERIFY(QFile::exists(run.zip));

    // A start in the meantime leaves a running installer's folder alone.
    const QString planted = run.target + QStringLiteral("/.VelmorixStudio-update-planted");
    QVERIFY(writeFile(planted + QStringLiteral("/state"), "confirmed-swapping\n"));
    QCOMPARE(UpdateRecovery::run(run.target, run.state), UpdateRecovery::Result::InstallerRunning);
    QVERIFY(QFile::exists(planted + QStringLiteral("/state")));
    QVERIFY(QDir(planted).removeRecursively());

    program.kill();
    QVERIFY(program.waitForFinished());
    QVERIFY(installer.waitForFinished(120000));
    QTRY_COMPARE(QString::fromUtf8(readFile(run.marker)), QStringLiteral("new ") + run.target + QLatin1Char('\n'));
    QCOMPARE(under(tree(run.target), ScriptRun::packageEntries(), true), tree(run.staging));
    QVERIFY2(run.log().isEmpty(), qPrintable(run.log()));
    QVERIFY2(run.leftovers().isEmpty(), qPrintable(run.leftovers().join(QStringLiteral(", "))));
}

QTEST_MAIN(TestUpdateInstaller)

void TestUpdateInstaller::recoveryRestartsTheProgram()
{
#ifndef VELMORIX_PROGRAM_FILE
    QSKIP("the program is not built here");
#else
    // An installer killed after the new version confirmed: the executable is already the new
    // one, data.bin is still the old one. The start finishes the swap and, as the running image
    // may hold parts of the other version, starts again from the folder.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString target = root.filePath(QStringLiteral("VelmorixStudio"));
    const QString work = target + QStringLiteral("/.VelmorixStudio-update-0123456789abcdef0123456789abcdef");
    QVERIFY(QDir().mkpath(work + QStringLiteral("/package")) && QDir().mkpath(work + QStringLiteral("/old"))
            && QDir().mkpath(work + QStringLiteral("/in")));
    const QString program = target + QLatin1Char('/') + exeName;
    // The program must lie in the folder itself: it finds the folder through its own file.
    if (::link(VELMORIX_PROGRAM_FILE, QFile::encodeName(program).constData()) != 0)
        QVERIFY(QFile::copy(QStringLiteral(VELMORIX_PROGRAM_FILE), program));
    QVERIFY(writeFile(work + QStringLiteral("/in/") + exeName, QByteArray())
            && writeFile(work + QStringLiteral("/old/") + exeName, "old program", true)
            && writeFile(work + QStringLiteral("/old/data.bin"), "old data.bin")
            && writeFile(work + QStringLiteral("/package/data.bin"), "new data.bin")
            && writeFile(work + QStringLiteral("/state"), "confirmed-swapping\n")
            && writeFile(target + QStringLiteral("/notes.txt"), "the user's"));

    const QString home = root.filePath(QStringLiteral("home"));
    const QString confirm = home + QStringLiteral("/started");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QVERIFY(inHomeOfItsOwn(home, &env));
    // Written once the window is up, by whichever image got that far.
    env.insert(QStringLiteral("VELMORIX_UPDATE_CONFIRM"), confirm);

    QProcess studio;
    studio.setProcessEnvironment(env);
    studio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    studio.setStandardOutputFile(QProcess::nullDevice());
    studio.start(program, {});
    QVERIFY(studio.waitForStarted());
    const auto stop = qScopeGuard([&studio] {
        studio.terminate();
        if (!studio.waitForFinished(30000)) {
            studio.kill();
            studio.waitForFinished();
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(confirm) || studio.state() == QProcess::NotRunning, 120000);
    QVERIFY2(QFile::exists(confirm), qPrintable(QStringLiteral("exit %1").arg(studio.exitCode())));

    QCOMPARE(readFile(target + QStringLiteral("/data.bin")), QByteArray("new data.bin"));
    QCOMPARE(readFile(target + QStringLiteral("/notes.txt")), QByteArray("the user's"));
    QVERIFY(QFileInfo(program).size() > 1000);
    QVERIFY(!QFileInfo::exists(work));
    // The same process runs another image: the environment it was started with marks the restart.
    const QByteArray started = readFile(QStringLiteral("/proc/%1/environ").arg(studio.processId()));
    QVERIFY(started.split('\0').contains("VELMORIX_UPDATE_RESTARTED=1"));
#endif
}

namespace {

const QString finishedTold = QStringLiteral("上次更新在替换文件时被中断，已在本次启动时完成，新版本已安装。");
const QString restoredTold = QStringLiteral("更新安装在替换文件时被终止，已恢复原版本。");
const QString unfinishedTold = QStringLiteral("更新安装在新版本确认启动之前被终止，已保留原版本。");

// A stand-in for a command, on a search path of the test's own: the lines run first, then the
// real command with the same arguments.
bool standIn(const QString &bin, const QString &command, const QByteArray &lines)
{
    const QString real = QStandardPaths::findExecutable(command);
    return !real.isEmpty()
           && writeFile(bin + QLatin1Char('/') + command,
                        "#!/bin/sh\n" + lines + "exec '" + QFile::encodeName(real) + "' \"$@\"\n", true);
}

QProcessEnvironment searchedFirst(const QString &bin)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + qEnvironmentVariable("PATH"));
    return env;
}

// A stand-in for rm that cuts the removal of a work folder short as a power cut would: it
// removes the folder's first entries (deepest first) and kills the script. Each cut is noted.
QByteArray cuttingRemoval(int entries, const QString &cuts)
{
    const QByteArray n = QByteArray::number(entries);
    const QByteArray rm = QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("rm")));
    return "case \"$1 $3\" in\n"
           "\"-rf \"*/.VelmorixStudio-update-*)\n"
           "  if [ \"$(find \"$3\" | wc -l)\" -gt "
           + n + " ]; then\n"
                 "    find \"$3\" -depth -mindepth 1 | head -n "
           + n + " | while IFS= read -r p; do\n"
                 "      if [ -d \"$p\" ] && [ ! -L \"$p\" ]; then rmdir -- \"$p\"; else '"
           + rm + "' -f -- \"$p\"; fi\n"
                  "    done\n"
                  "    echo cut >> '"
           + QFile::encodeName(cuts) + "'\n"
                                       "    kill -KILL $PPID\n"
                                       "    exit 1\n"
                                       "  fi\n"
                                       "  ;;\n"
                                       "esac\n";
}

// The folders the full file system stand-in fails in, as named and as resolved: a program may
// name them either way.
QString fullFolders(const QString &program, const QString &state)
{
    QStringList folders;
    for (const QString &folder : {program, state}) {
        if (!folder.isEmpty())
            folders << folder << QFileInfo(folder).canonicalFilePath();
    }
    return folders.join(QLatin1Char(':'));
}

// Every entry below a folder as tree() lists it, but anything other than a file, a folder or a
// link (a pipe) is named, never opened: "P".
QStringList listing(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray local = QFile::encodeName(path);
        const QString name = QDir(folder).relativeFilePath(path);
        struct stat info;
        if (::lstat(local.constData(), &info) != 0) {
            entries << name + QStringLiteral(" ?");
        } else if (S_ISLNK(info.st_mode)) {
            char target[4096];
            const ssize_t size = ::readlink(local.constData(), target, sizeof target);
            entries << name + QStringLiteral(" L ") + QString::fromLocal8Bit(target, size < 0 ? 0 : size);
        } else if (S_ISDIR(info.st_mode)) {
            entries << name + QStringLiteral(" D");
        } else if (S_ISREG(info.st_mode)) {
            entries << name + QStringLiteral(" F ") + QString::fromUtf8(readFile(path));
        } else {
            entries << name + QStringLiteral(" P");
        }
    }
    entries.sort();
    return entries;
}

// A program folder with the work folder of an installer that was stopped, laid out by hand. The
// old version is velmorix-studio, data.bin and lib/x, each holding "old"; the new one the same,
// "new", and extra.txt. Beside them lies the user's report.xlsx; the state folder holds the dead
// installer's confirmation and a log it did not finish.
struct Planted
{
    QTemporaryDir root;
    QString target = root.filePath(QStringLiteral("install/VelmorixStudio"));
    QString state = root.filePath(QStringLiteral("data/update"));
    QString tmp = root.filePath(QStringLiteral("tmp"));
    QString outside = root.filePath(QStringLiteral("outside"));
    QString id = QStringLiteral("0123456789abcdef0123456789abcdef");
    QString work;

    static QStringList version(const QString &which)
    {
        QStringList entries{QStringLiteral("data.bin F ") + which, QStringLiteral("lib D"),
                            QStringLiteral("lib/x F ") + which, QStringLiteral("report.xlsx F mine"),
                            exeName + QStringLiteral(" F ") + which};
        if (which == QLatin1String("new"))
            entries << QStringLiteral("extra.txt F new");
        entries.sort();
        return entries;
    }

    // kind: "half swapped" (the executable swapped, the old data.bin out but the new one not in
    // yet, lib and extra.txt not begun: as an earlier installer left it), "never confirmed",
    // "finished" (every entry in), "finished, old ones removed" (and the removal of the work
    // folder begun) or "done" (a work folder renamed as done, its removal cut short). journal:
    // the journal's bytes, or "-" for none.
    bool prepare(const QString &kind, const QByteArray &journal, qint64 journalSize = 0)
    {
        const bool done = kind == QLatin1String("done");
        work = target + QStringLiteral("/.VelmorixStudio-update-") + (done ? QStringLiteral("done-") : QString()) + id;
        const QString t = target + QLatin1Char('/');
        const QString w = work + QLatin1Char('/');
        const QStringList names{exeName, QStringLiteral("data.bin"), QStringLiteral("lib"), QStringLiteral("extra.txt")};
        bool made = QDir().mkpath(tmp) && QDir().mkpath(w + QStringLiteral("old")) && QDir().mkpath(w + QStringLiteral("in"))
                    && prepareUpdateStateFolder(state) && writeFile(t + QStringLiteral("report.xlsx"), "mine")
                    && writeFile(state + QStringLiteral("/started-") + id, "1\n")
                    && writeFile(state + QStringLiteral("/.update-error-") + id + QStringLiteral(".part"), "[2024-05-01");
        const auto lay = [&made](const QString &folder, const QString &which, const QStringList &only) {
            for (const QString &name : only) {
                const QString path = folder + (name == QLatin1String("lib") ? QStringLiteral("lib/x") : name);
                made = made && writeFile(path, which.toUtf8());
            }
        };
        if (kind == QLatin1String("half swapped")) {
            lay(t, QStringLiteral("new"), {exeName});
            lay(t, QStringLiteral("old"), {QStringLiteral("lib")});
            lay(w + QStringLiteral("old/"), QStringLiteral("old"), {exeName, QStringLiteral("data.bin")});
            lay(w + QStringLiteral("package/"), QStringLiteral("new"),
                {QStringLiteral("data.bin"), QStringLiteral("lib"), QStringLiteral("extra.txt")});
        } else if (kind == QLatin1String("never confirmed")) {
            lay(t, QStringLiteral("old"), {exeName, QStringLiteral("data.bin"), QStringLiteral("lib")});
            lay(w + QStringLiteral("package/"), QStringLiteral("new"), names);
        } else {
            lay(t, QStringLiteral("new"), names);
            if (kind == QLatin1String("finished"))
                lay(w + QStringLiteral("old/"), QStringLiteral("old"), {exeName, QStringLiteral("data.bin"), QStringLiteral("lib")});
            else if (done)
                lay(w + QStringLiteral("old/"), QStringLiteral("old"), {QStringLiteral("data.bin")});
        }
        // A mark in "in" for each entry that may be in: an earlier installer marked each entry
        // just before it went in.
        QStringList marked = names;
        if (done)
            marked = QStringList{QStringLiteral("lib"), QStringLiteral("extra.txt")};
        else if (kind == QLatin1String("half swapped"))
            marked = QStringList{exeName, QStringLiteral("data.bin")};
        for (const QString &name : std::as_const(marked))
            made = made && writeFile(w + QStringLiteral("in/") + name, QByteArray());
        if (journal != "-") {
            made = made && writeFile(w + QStringLiteral("state"), journal);
            if (journalSize > 0)
                made = made && QFile::resize(w + QStringLiteral("state"), journalSize);
        }
        return made;
    }

    // Runs the recovery as the program does, with the environment added, its process id noted
    // in "recovery.pid" for stand-ins and, where asked, in a process group of its own. Its exit
    // status; -1 when a signal ended it.
    int recover(const QProcessEnvironment &extra = {}, bool ownGroup = false) const
    {
        const QString script = tmp + QStringLiteral("/VelmorixStudio-update-recovery.sh");
        QFile resource(QStringLiteral(":/app/update-installer.sh"));
        if (!resource.open(QIODevice::ReadOnly) || !writeFile(script, resource.readAll()))
            return -2;
        QProcess sh;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(extra);
        sh.setProcessEnvironment(env);
        sh.setStandardInputFile(QProcess::nullDevice());
        sh.setStandardOutputFile(QProcess::nullDevice());
        sh.setStandardErrorFile(QProcess::nullDevice());
        sh.setChildProcessModifier([ownGroup] {
            ::signal(SIGHUP, SIG_DFL);
            ::signal(SIGINT, SIG_DFL);
            ::signal(SIGTERM, SIG_DFL);
            if (ownGroup)
                ::setpgid(0, 0);
        });
        sh.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("echo $$ > '%1'; exec /bin/sh \"$@\"").arg(pidFile()),
                  QStringLiteral("sh"), script, QStringLiteral("--recover"), target, state});
        // A guard against a hang only.
        if (!sh.waitForFinished(300000)) {
            sh.kill();
            sh.waitForFinished();
            return -2;
        }
        return sh.exitStatus() == QProcess::NormalExit ? sh.exitCode() : -1;
    }

    // The next start, once every process of a killed run that held the lock has ended.
    UpdateRecovery::Result recoverWhenUnlocked() const
    {
        if (!QTest::qWaitFor([this] { return folderUnlocked(target); }, 60000))
            return UpdateRecovery::Result::InstallerRunning;
        return UpdateRecovery::run(target, state);
    }

    QString pidFile() const { return root.filePath(QStringLiteral("recovery.pid")); }
    QString log() const { return QString::fromUtf8(readFile(state + QStringLiteral("/update-error.log"))); }
};

// After the next start: the program folder holds the version given, whole, beside the user's
// file; no work folder is left and the state folder holds nothing but the log. *told: what the
// log tells.
void verifyPlanted(const Planted &planted, const QString &version, const QString &when, QString *told, bool *completed)
{
    const QStringList now = tree(planted.target);
    QVERIFY2(now == Planted::version(version), qPrintable(when + QStringLiteral(": ") + now.join(QStringLiteral(", "))));
    QStringList inState = QDir(planted.state).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    inState.removeAll(QStringLiteral("update-error.log"));
    QVERIFY2(inState.isEmpty(), qPrintable(when + QStringLiteral(": ") + inState.join(QStringLiteral(", "))));
    *told = takeUpdateFailure(planted.state, completed);
}

// The new version whole after an installer's run and the next start, the old one never
// started again and nothing told but, at most, that a start completed the update.
void verifyNewVersion(const ScriptRun &run, const QStringList &before, const QString &when)
{
    QVERIFY2(under(tree(run.target), ScriptRun::packageEntries(), true) == tree(run.staging), qPrintable(when));
    QCOMPARE(QString::fromUtf8(readFile(run.marker)), QStringLiteral("new ") + run.target + QLatin1Char('\n'));
    verifyWhole(run, before, true, when);
}

} // namespace

void TestUpdateInstaller::removalCutShort_data()
{
    QTest::addColumn<QString>("kind"); // "installer", or the work folder a recovery finds
    QTest::newRow("installer") << "installer";
    QTest::newRow("recovery, the swap had finished") << "finished";
    QTest::newRow("recovery finishing the swap") << "half swapped";
}

void TestUpdateInstaller::removalCutShort()
{
    // Once every entry is in, the work folder goes. A stand-in for rm cuts that removal short
    // after n entries, for every n until one ends uncut. The next start runs the new version,
    // whole, and tells of no rollback.
    QFETCH(QString, kind);
    const qint64 programPid = endedProcessId();
    for (int entries = 0;; ++entries) {
        const QString when = QStringLiteral("cut after %1 entries").arg(entries);
        QTemporaryDir bin;
        const QString cuts = bin.filePath(QStringLiteral("cuts"));
        QVERIFY(standIn(bin.path(), QStringLiteral("rm"), cuttingRemoval(entries, cuts)));
        if (kind == QLatin1String("installer")) {
            ScriptRun run;
            QVERIFY(run.prepare(packageRoot, QStringLiteral("confirms")));
            const QStringList before = tree(run.target);
            StoppableRun installer(run);
            installer.start(programPid, 30, searchedFirst(bin.path()));
            QVERIFY2(installer.sh.waitForFinished(300000), qPrintable(when));
            QVERIFY2(recoverWhenUnlocked(run) != UpdateRecovery::Result::Failed, qPrintable(when));
            verifyNewVersion(run, before, when);
        } else {
            Planted planted;
            QVERIFY(planted.prepare(kind, "confirmed-swapping\n"));
            const int status = planted.recover(searchedFirst(bin.path()));
            QVERIFY2(status == 0 || status == 76 || QFile::exists(cuts),
                     qPrintable(when + QStringLiteral(": exit status ") + QString::number(status)));
            QVERIFY2(planted.recoverWhenUnlocked() != UpdateRecovery::Result::Failed, qPrintable(when));
            QString told;
            bool completed = false;
            verifyPlanted(planted, QStringLiteral("new"), when, &told, &completed);
            QVERIFY2(told.isEmpty() || (completed && told == finishedTold), qPrintable(when + QStringLiteral(": ") + told));
        }
        if (QTest::currentTestFailed() || !QFile::exists(cuts))
            break;
        QVERIFY2(entries < 200, "the removal never ends");
    }
}

void TestUpdateInstaller::outOfSpace_data()
{
    QTest::addColumn<QString>("kind");       // "installer", or the work folder a recovery finds
    QTest::addColumn<QByteArray>("journal"); // of that work folder
    QTest::addColumn<QString>("lacking");    // inodes or blocks
    QTest::addColumn<QString>("full");       // program, state or both folders (the state folder may lie elsewhere)
    QTest::addColumn<bool>("fromSwap");      // full once the swap begins, else from each call on in turn
    QTest::addColumn<bool>("entryLocked");   // an entry of the program cannot be moved
    QTest::addColumn<QString>("version");    // old, new, or either

    const QByteArray none;
    QTest::newRow("installer, no inode") << "installer" << none << "inodes" << "program" << false << false << "either";
    QTest::newRow("installer, no block") << "installer" << none << "blocks" << "program" << false << false << "either";
    QTest::newRow("installer, state folder full") << "installer" << none << "inodes" << "state" << false << false << "either";
    // The swap and its undo need no free space: a confirmed update stands, a failed one goes.
    QTest::newRow("installer, no inode in the swap") << "installer" << none << "inodes" << "both" << true << false << "new";
    QTest::newRow("installer, no block in the swap") << "installer" << none << "blocks" << "both" << true << false << "new";
    QTest::newRow("installer, no inode to undo a failed swap")
        << "installer" << none << "inodes" << "program" << true << true << "old";
    const QByteArray confirmed("confirmed-swapping\n");
    QTest::newRow("recovery finishing the swap") << "half swapped" << confirmed << "inodes" << "program" << false << false
                                                 << "new";
    QTest::newRow("recovery finishing the swap, no inode") << "half swapped" << confirmed << "inodes" << "both" << false
                                                           << false << "new";
    QTest::newRow("recovery finishing the swap, no block") << "half swapped" << confirmed << "blocks" << "both" << false
                                                           << false << "new";
    QTest::newRow("recovery undoing the swap") << "half swapped" << QByteArray("rolling-back\n") << "inodes" << "both"
                                               << false << false << "old";
}

void TestUpdateInstaller::outOfSpace()
{
#ifndef VELMORIX_FULLFS_PRELOAD
    QSKIP("the full file system stand-in is not built here");
#else
    // The file system lacks inodes or blocks: from the k-th call on that needs one in the full
    // folders, each such call fails with ENOSPC, for every k until a run needs fewer; or from the
    // swap's first rename on (a stand-in for mv fills it). Each run ends with one version, whole,
    // and tells why in Chinese when the old one stays.
    QFETCH(QString, kind);
    QFETCH(QByteArray, journal);
    QFETCH(QString, lacking);
    QFETCH(QString, full);
    QFETCH(bool, fromSwap);
    QFETCH(bool, entryLocked);
    QFETCH(QString, version);
    const bool programFull = full != QLatin1String("state");
    const bool stateFull = full != QLatin1String("program");
    const qint64 programPid = endedProcessId();
    for (int first = 1;; ++first) {
        const QString when = QStringLiteral("failing from call %1").arg(first);
        QTemporaryDir control;
        const QString counter = control.filePath(QStringLiteral("count"));
        const QString fill = control.filePath(QStringLiteral("full"));
        const QByteArray filled = lacking.toUtf8() + ' ' + QByteArray::number(first);
        QProcessEnvironment env;
        bool ready = true;
        const auto prepareFull = [&](const QString &target, const QString &state) {
            if (fromSwap) {
                ready = standIn(control.path(), QStringLiteral("mv"),
                                "cat '" + QFile::encodeName(target)
                                    + "'/.VelmorixStudio-update-*/state 2>/dev/null | grep -qx confirmed-swapping && printf '"
                                    + filled + "' > '" + QFile::encodeName(fill) + "'\n");
                env = searchedFirst(control.path());
            } else {
                ready = writeFile(fill, filled);
            }
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELMORIX_FULLFS_PRELOAD));
            env.insert(QStringLiteral("VELMORIX_FULL_CONTROL"), fill);
            env.insert(QStringLiteral("VELMORIX_FULL_COUNT"), counter);
            env.insert(QStringLiteral("VELMORIX_FULL_PATHS"),
                       fullFolders(programFull ? target : QString(), stateFull ? state : QString()));
        };

        if (kind == QLatin1String("installer")) {
            ScriptRun run;
            QVERIFY(run.prepare(packageRoot, QStringLiteral("confirms")));
            const QStringList before = tree(run.target);
            prepareFull(run.target, run.state);
            QVERIFY(ready);
            const QString locked = entryLocked ? run.target + QStringLiteral("/zz-locked") : QString();
            if (entryLocked && !setLocked(locked, true))
                QSKIP("this file system cannot lock a folder");
            auto unlock = qScopeGuard([&] {
                if (entryLocked)
                    setLocked(locked, false);
            });
            QString output;
            QVERIFY2(run.run(programPid, 0, &output, env), qPrintable(when + QStringLiteral(": ") + output));
            unlock.dismiss();
            if (entryLocked)
                setLocked(locked, false);
            // Whole at once, not only after the next start.
            const bool isOld = under(tree(run.target), ScriptRun::packageEntries(), true)
                               == under(before, ScriptRun::packageEntries(), true);
            QVERIFY2(isOld == (version == QLatin1String("old")) || version == QLatin1String("either"), qPrintable(when));
            if (isOld && !stateFull)
                QVERIFY2(!run.log().isEmpty(), qPrintable(when));
            // A reason with its detail, never a bare key where a command failed without a word.
            static const QRegularExpression bare(QStringLiteral("\\] (swap|recover-swap|work-folder|unpack) ?\\n"));
            QVERIFY2(!run.log().contains(bare), qPrintable(when + QStringLiteral(": ") + run.log()));
            verifyWhole(run, before, version != QLatin1String("old"), when);
        } else {
            Planted planted;
            QVERIFY(planted.prepare(kind, journal));
            prepareFull(planted.target, planted.state);
            QVERIFY(ready);
            const int status = planted.recover(env);
            QVERIFY2(status == 76, qPrintable(when + QStringLiteral(": exit status ") + QString::number(status)));
            QString told;
            bool completed = false;
            verifyPlanted(planted, version, when, &told, &completed);
            const QString expected = version == QLatin1String("new") ? finishedTold : restoredTold;
            QVERIFY2(told == expected || (stateFull && told.isEmpty()), qPrintable(when + QStringLiteral(": ") + told));
        }
        if (QTest::currentTestFailed())
            return;
        if (fromSwap) {
            // Full indeed: the swap began.
            QVERIFY(QFile::exists(fill));
            break;
        }
        if (readFile(counter).size() < first)
            break;
        QVERIFY2(first < 300, "the run never ends");
    }
#endif
}

void TestUpdateInstaller::signalledWhileSwapping_data()
{
    QTest::addColumn<QString>("kind"); // "installer", or the work folder a recovery finds
    QTest::addColumn<QString>("signal");
    for (const char *signal : {"TERM", "HUP", "INT"}) {
        QTest::addRow("installer, SIG%s", signal) << "installer" << signal;
        QTest::addRow("recovery, SIG%s", signal) << "half swapped" << signal;
    }
}

void TestUpdateInstaller::signalledWhileSwapping()
{
    // A shut-down signals the whole process group. Once the new version confirmed, a stand-in for
    // mv does so before every rename of the script. The swap goes on to its end: the new version
    // stands, whole.
    QFETCH(QString, kind);
    QFETCH(QString, signal);
    QTemporaryDir bin;
    const QString calls = bin.filePath(QStringLiteral("calls"));
    const auto signalling = [&](const QString &pidFile, const QString &target) {
        return standIn(bin.path(), QStringLiteral("mv"),
                       "if [ \"$PPID\" = \"$(cat '" + QFile::encodeName(pidFile) + "' 2>/dev/null)\" ] && [ \"$(cat '"
                           + QFile::encodeName(target)
                           + "'/.VelmorixStudio-update-*/state 2>/dev/null)\" = confirmed-swapping ]; then\n"
                             "  echo >> '"
                           + QFile::encodeName(calls) + "'\n  kill -" + signal.toLatin1() + " -$PPID\nfi\n");
    };
    if (kind == QLatin1String("installer")) {
        ScriptRun run;
        QVERIFY(run.prepare(packageRoot, QStringLiteral("confirms")));
        const QStringList before = tree(run.target);
        StoppableRun installer(run);
        QVERIFY(signalling(installer.pidFile, run.target));
        installer.ownGroup = true;
        installer.start(endedProcessId(), 30, searchedFirst(bin.path()));
        QVERIFY(installer.sh.waitForFinished(300000));
        QCOMPARE(installer.sh.exitStatus(), QProcess::NormalExit);
        verifyNewVersion(run, before, signal);
    } else {
        Planted planted;
        QVERIFY(planted.prepare(kind, "confirmed-swapping\n"));
        QVERIFY(signalling(planted.pidFile(), planted.target));
        QCOMPARE(planted.recover(searchedFirst(bin.path()), true), 76);
        QString told;
        bool completed = false;
        verifyPlanted(planted, QStringLiteral("new"), signal, &told, &completed);
        QCOMPARE(told, finishedTold);
    }
    // Every rename of the swap, and the work folder's, was signalled.
    QVERIFY2(readFile(calls).count('\n') >= 4, readFile(calls).constData());
}

void TestUpdateInstaller::recoveryLeavesAlone_data()
{
    QTest::addColumn<QString>("entry"); // of the work folder
    QTest::addColumn<QString>("kind");  // what lies there instead: link, file, folder or pipe
    for (const char *entry : {"package", "in", "old", "state"})
        QTest::addRow("%s, a link elsewhere", entry) << entry << "link";
    for (const char *entry : {"package", "in", "old"})
        QTest::addRow("%s, a file", entry) << entry << "file";
    QTest::newRow("state, a folder") << "state" << "folder";
    QTest::newRow("state, a pipe") << "state" << "pipe";
}

void TestUpdateInstaller::recoveryLeavesAlone()
{
    // A work folder the installer did not lay out so: following it could move files from
    // elsewhere into the program folder or remove them. It is left as it is, and told.
    QFETCH(QString, entry);
    QFETCH(QString, kind);
    Planted planted;
    QVERIFY(planted.prepare(QStringLiteral("half swapped"), "confirmed-swapping\n"));
    const QString path = planted.work + QLatin1Char('/') + entry;
    QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
    const QString elsewhere = planted.outside + QStringLiteral("/elsewhere");
    QVERIFY(writeFile(elsewhere + QLatin1Char('/') + exeName, "elsewhere")
            && writeFile(elsewhere + QStringLiteral("/data.bin"), "elsewhere")
            && writeFile(elsewhere + QStringLiteral("/report.xlsx"), "theirs")
            && writeFile(elsewhere + QStringLiteral("/lib/x"), "elsewhere")
            && writeFile(planted.outside + QStringLiteral("/journal"), "confirmed-swapping\n"));
    if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(entry == QLatin1String("state") ? planted.outside + QStringLiteral("/journal") : elsewhere, path));
    else if (kind == QLatin1String("file"))
        QVERIFY(writeFile(path, "x"));
    else if (kind == QLatin1String("folder"))
        QVERIFY(writeFile(path + QStringLiteral("/x"), "confirmed-swapping\n"));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const QStringList before = listing(planted.target);
    const QStringList outsideBefore = listing(planted.outside);

    QCOMPARE(UpdateRecovery::run(planted.target, planted.state), UpdateRecovery::Result::Done);
    QCOMPARE(listing(planted.target), before);
    QCOMPARE(listing(planted.outside), outsideBefore);
    static const QRegularExpression record(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\dZ\\] (.+)\\n$"));
    const QRegularExpressionMatch match = record.match(planted.log());
    QVERIFY2(match.hasMatch(), qPrintable(planted.log()));
    QCOMPARE(match.captured(1), QStringLiteral("left-alone ") + planted.work);
    QCOMPARE(takeUpdateFailure(planted.state),
             QStringLiteral("更新的工作目录 %1 中有链接或类型不符的条目，已原样保留。").arg(planted.work));
}

void TestUpdateInstaller::recoveryOutcome_data()
{
    QTest::addColumn<QString>("kind");       // the work folder the next start finds
    QTest::addColumn<QByteArray>("journal"); // its bytes, or "-" for none
    QTest::addColumn<qint64>("journalSize"); // grown to this with zero bytes (0: as it is)
    QTest::addColumn<QString>("version");    // that must stand afterwards
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("told");

    const QByteArray confirmed("confirmed-swapping\n");
    const int done = int(UpdateRecovery::Result::Done);
    const int changed = int(UpdateRecovery::Result::ProgramChanged);
    // The swap had finished; only the removal of the work folder was cut short.
    QTest::newRow("swap finished") << "finished" << confirmed << qint64(0) << "new" << done << "";
    QTest::newRow("swap finished, old ones removed") << "finished, old ones removed" << confirmed << qint64(0) << "new"
                                                     << done << "";
    QTest::newRow("swap finished, journal removed first") << "finished" << QByteArray("-") << qint64(0) << "new" << done << "";
    QTest::newRow("done folder left") << "done" << QByteArray("-") << qint64(0) << "new" << done << "";
    QTest::newRow("swap under way") << "half swapped" << confirmed << qint64(0) << "new" << changed << finishedTold;
    QTest::newRow("undo under way") << "half swapped" << QByteArray("rolling-back\n") << qint64(0) << "old" << changed
                                    << restoredTold;
    QTest::newRow("never confirmed") << "never confirmed" << QByteArray("unconfirmed\n") << qint64(0) << "old" << done
                                     << unfinishedTold;
    // No journal of the installer's: read no further than its first bytes, and not taken for one.
    QTest::newRow("journal of 50 MB") << "half swapped" << confirmed << qint64(50 * 1024 * 1024) << "old" << changed
                                      << restoredTold;
}

void TestUpdateInstaller::recoveryOutcome()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, journal);
    QFETCH(qint64, journalSize);
    QFETCH(QString, version);
    QFETCH(int, result);
    QFETCH(QString, told);
    Planted planted;
    QVERIFY(planted.prepare(kind, journal, journalSize));
    QCOMPARE(int(UpdateRecovery::run(planted.target, planted.state)), result);
    QString toldNow;
    bool completed = false;
    verifyPlanted(planted, version, QString(), &toldNow, &completed);
    QCOMPARE(toldNow, told);
    QCOMPARE(completed, told == finishedTold);
}

void TestUpdateInstaller::recoveryStoppedAtEachStep_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("told"); // once; "finished" may go untold when the swap had ended
    QTest::newRow("swap under way") << "half swapped" << QByteArray("confirmed-swapping\n") << "new" << finishedTold;
    QTest::newRow("undo under way") << "half swapped" << QByteArray("rolling-back\n") << "old" << restoredTold;
    QTest::newRow("never confirmed") << "never confirmed" << QByteArray("unconfirmed\n") << "old" << unfinishedTold;
}

void TestUpdateInstaller::recoveryStoppedAtEachStep()
{
    // A stand-in for mv kills the recovery before its n-th rename (an entry, the log, the work
    // folder), for every n until one ends unstopped; the next start finishes the job. The outcome
    // is told once and nothing of the dead runs stays in the state folder.
    QFETCH(QString, kind);
    QFETCH(QByteArray, journal);
    QFETCH(QString, version);
    QFETCH(QString, told);
    for (int step = 1;; ++step) {
        const QString when = QStringLiteral("before mv %1").arg(step);
        Planted planted;
        QVERIFY(planted.prepare(kind, journal));
        QTemporaryDir bin;
        const QString calls = bin.filePath(QStringLiteral("calls"));
        QVERIFY(standIn(bin.path(), QStringLiteral("mv"),
                        "if [ \"$PPID\" = \"$(cat '" + QFile::encodeName(planted.pidFile())
                            + "')\" ]; then\n"
                              "  n=$(($(cat '"
                            + QFile::encodeName(calls) + "' 2>/dev/null || echo 0) + 1))\n  echo $n > '"
                            + QFile::encodeName(calls) + "'\n  if [ $n -eq " + QByteArray::number(step)
                            + " ]; then kill -KILL $PPID; exit 1; fi\nfi\n"));
        planted.recover(searchedFirst(bin.path()));
        QVERIFY2(planted.recoverWhenUnlocked() != UpdateRecovery::Result::Failed, qPrintable(when));
        QString toldNow;
        bool completed = false;
        verifyPlanted(planted, version, when, &toldNow, &completed);
        QVERIFY2(toldNow == told || (told == finishedTold && toldNow.isEmpty()),
                 qPrintable(when + QStringLiteral(": ") + toldNow));
        if (QTest::currentTestFailed() || readFile(calls).trimmed().toInt() < step)
            break;
        QVERIFY2(step < 200, "the recovery never ends");
    }
}

void TestUpdateInstaller::recoveryStatus_data()
{
    QTest::addColumn<QByteArray>("shell"); // what a stand-in for sh does instead of the recovery
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("log"); // what lies under the log's name before: none, file or link

    using Result = UpdateRecovery::Result;
    QTest::newRow("nothing moved") << QByteArray("exit 0") << int(Result::Done) << "file";
    QTest::newRow("program changed") << QByteArray("exit 76") << int(Result::ProgramChanged) << "none";
    QTest::newRow("installer running") << QByteArray("exit 75") << int(Result::InstallerRunning) << "file";
    // The shell's own statuses: a script that ended half-way.
    QTest::newRow("shell error") << QByteArray("exit 2") << int(Result::Failed) << "file";
    QTest::newRow("no longer a status") << QByteArray("exit 3") << int(Result::Failed) << "none";
    QTest::newRow("command not found") << QByteArray("exit 127") << int(Result::Failed) << "link";
    QTest::newRow("killed") << QByteArray("kill -KILL $$") << int(Result::Failed) << "file";
}

void TestUpdateInstaller::recoveryStatus()
{
    // What the program makes of the recovery's end. One that did not finish is told once, at
    // this start, after what the log held; a link under the log's name is replaced, not followed.
    QFETCH(QByteArray, shell);
    QFETCH(int, result);
    QFETCH(QString, log);
    Planted planted;
    QVERIFY(planted.prepare(QStringLiteral("half swapped"), "confirmed-swapping\n"));
    const QString logFile = planted.state + QStringLiteral("/update-error.log");
    const QString elsewhere = planted.outside + QStringLiteral("/elsewhere.log");
    const QByteArray earlier("[2024-05-01 10:00:00Z] new-exited 127\n");
    QVERIFY(writeFile(elsewhere, earlier));
    if (log == QLatin1String("file"))
        QVERIFY(writeFile(logFile, earlier));
    else if (log == QLatin1String("link"))
        QVERIFY(QFile::link(elsewhere, logFile));
    QTemporaryDir bin;
    QVERIFY(writeFile(bin.filePath(QStringLiteral("sh")), "#!/bin/sh\n" + shell + "\n", true));
    const QStringList before = tree(planted.target);
    {
        EnvironmentGuard path("PATH");
        qputenv("PATH", QFile::encodeName(bin.path() + QLatin1Char(':')) + qgetenv("PATH"));
        QCOMPARE(int(UpdateRecovery::run(planted.target, planted.state)), result);
    }
    QCOMPARE(tree(planted.target), before);
    QCOMPARE(readFile(elsewhere), earlier);
    const QByteArray now = readFile(logFile);
    if (result != int(UpdateRecovery::Result::Failed)) {
        QCOMPARE(now, log == QLatin1String("file") ? earlier : QByteArray());
        return;
    }
    const QFileInfo info(logFile);
    QVERIFY(info.isFile() && !info.isSymLink());
    const QByteArray kept = log == QLatin1String("file") ? earlier : QByteArray();
    QVERIFY2(now.startsWith(kept), now.constData());
    static const QRegularExpression record(
        QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\dZ\\] recovery-failed( [^\\n]+)?\\n$"));
    QVERIFY2(record.match(QString::fromUtf8(now.mid(kept.size()))).hasMatch(), now.constData());
    const QString told = takeUpdateFailure(planted.state);
    QVERIFY2(told.contains(QStringLiteral("无法处理上次中断的更新")), qPrintable(told));
    QCOMPARE(takeUpdateFailure(planted.state), QString());
}

namespace {

const QString undoneTold = QStringLiteral("上次更新在替换文件时被中断，本次启动未能完成替换，已恢复原版本：");

// The faults the preloaded stand-in makes besides a full file system: renames of the named
// sources fail with the error given, and every flock() fails; each failure is counted in the
// file named.
QProcessEnvironment injectedFaults(const QStringList &renameSources, const QString &renameError, bool flockFails,
                                   const QString &counter)
{
    QProcessEnvironment env;
#ifdef VELMORIX_FULLFS_PRELOAD
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELMORIX_FULLFS_PRELOAD));
#endif
    env.insert(QStringLiteral("VELMORIX_FAIL_COUNT"), counter);
    if (!renameSources.isEmpty()) {
        env.insert(QStringLiteral("VELMORIX_FAIL_RENAME"), renameSources.join(QLatin1Char(':')));
        env.insert(QStringLiteral("VELMORIX_FAIL_RENAME_ERRNO"), renameError);
    }
    if (flockFails)
        env.insert(QStringLiteral("VELMORIX_FAIL_FLOCK"), QStringLiteral("ENOLCK"));
    return env;
}

} // namespace

void TestUpdateInstaller::recoveryCannotGoForward_data()
{
    QTest::addColumn<QString>("failing"); // sources whose rename fails: in the program folder, or in the work folder
    QTest::addColumn<QString>("error");   // EACCES or ENOSPC
    QTest::addColumn<bool>("noInode");    // nor is there an inode for a mark in the program folder
    QTest::addColumn<bool>("allMarked");  // every entry of the package marked, as this installer does
    QTest::addColumn<bool>("undone");     // the old version whole at once, else kept for the next start

    // A read-only folder cannot be moved to another parent; on a full disk a rename into a
    // folder may need a block the disk lacks.
    QTest::newRow("an old folder cannot go out") << "lib" << "EACCES" << false << true << true;
    QTest::newRow("a new entry cannot go in") << "package/data.bin" << "ENOSPC" << false << true << true;
    QTest::newRow("marked as an earlier installer did") << "lib" << "EACCES" << false << false << true;
    QTest::newRow("marked as an earlier installer did, no inode for the rest") << "lib" << "EACCES" << true << false
                                                                               << true;
    QTest::newRow("nor can the undo be completed") << "lib velmorix-studio" << "EACCES" << false << true << false;
}

void TestUpdateInstaller::recoveryCannotGoForward()
{
#ifndef VELMORIX_FULLFS_PRELOAD
    QSKIP("the fault stand-in is not built here");
#else
    // The new version had confirmed and the installer was killed half-way through the swap; the
    // next start cannot finish it. Rather than a program of both versions for good, the old one
    // comes back whole, and the reason is told.
    QFETCH(QString, failing);
    QFETCH(QString, error);
    QFETCH(bool, noInode);
    QFETCH(bool, allMarked);
    QFETCH(bool, undone);
    Planted planted;
    QVERIFY(planted.prepare(QStringLiteral("half swapped"), "confirmed-swapping\n"));
    if (allMarked) {
        for (const QString &name : {QStringLiteral("lib"), QStringLiteral("extra.txt")})
            QVERIFY(writeFile(planted.work + QStringLiteral("/in/") + name, QByteArray()));
    }
    QTemporaryDir control;
    const QString counter = control.filePath(QStringLiteral("count"));
    QStringList sources;
    for (const QString &name : failing.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        sources << (name.startsWith(QLatin1String("package/")) ? planted.work : planted.target) + QLatin1Char('/') + name;
    QProcessEnvironment env = injectedFaults(sources, error, false, counter);
    if (noInode) {
        const QString fill = control.filePath(QStringLiteral("full"));
        QVERIFY(writeFile(fill, "inodes 1"));
        env.insert(QStringLiteral("VELMORIX_FULL_CONTROL"), fill);
        env.insert(QStringLiteral("VELMORIX_FULL_COUNT"), counter);
        env.insert(QStringLiteral("VELMORIX_FULL_PATHS"), fullFolders(planted.target, QString()));
    }

    QCOMPARE(planted.recover(env), 76);
    // The fault was met.
    QVERIFY(!readFile(counter).isEmpty());
    const QString message = error == QLatin1String("EACCES") ? QStringLiteral("Permission denied")
                                                             : QStringLiteral("No space left on device");
    QString told;
    bool completed = false;
    if (undone) {
        verifyPlanted(planted, QStringLiteral("old"), QString(), &told, &completed);
        QVERIFY2(told.startsWith(undoneTold) && told.contains(message) && !told.contains(QLatin1Char('\n')),
                 qPrintable(told));
        QVERIFY(!completed);
        return;
    }
    // Entries stay out of place: the work folder that holds them stays, and that is told.
    QVERIFY(QFileInfo(planted.work).isDir());
    told = takeUpdateFailure(planted.state, &completed);
    const QStringList lines = told.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).startsWith(QStringLiteral("上次更新在替换文件时被中断，本次启动未能完成替换：")) && lines.at(0).contains(message),
             qPrintable(told));
    QCOMPARE(lines.at(1), QStringLiteral("原版本未能完整恢复，其文件保留在 %1 中。").arg(planted.work));
    // Once the fault is gone, the next start completes the undo.
    QCOMPARE(UpdateRecovery::run(planted.target, planted.state), UpdateRecovery::Result::ProgramChanged);
    verifyPlanted(planted, QStringLiteral("old"), QString(), &told, &completed);
    QCOMPARE(told, restoredTold);
#endif
}

void TestUpdateInstaller::recoveryLeavesForeignFolders_data()
{
    QTest::addColumn<QString>("name");       // after ".VelmorixStudio-update-"
    QTest::addColumn<QStringList>("entries"); // files in it

    const QString id = QStringLiteral("fedcba9876543210fedcba9876543210");
    QTest::newRow("a name that is no id") << "notes" << QStringList{"thesis.txt"};
    QTest::newRow("no id, an installer's name at the top") << "mine" << QStringList{"old/draft.txt"};
    QTest::newRow("done, no id") << "done-photos" << QStringList{"beach.jpg"};
    QTest::newRow("empty, no id") << "notes" << QStringList{};
    QTest::newRow("an id too short") << "0123456789abcdef" << QStringList{"old/draft.txt"};
    QTest::newRow("an id in capitals") << id.toUpper() << QStringList{"old/draft.txt", "package/velmorix-studio"};
    QTest::newRow("an id, a name of the user's at the top") << id << QStringList{"old/draft.txt", "thesis.txt"};
    QTest::newRow("an id, a hidden name of the user's") << id << QStringList{"in/x", ".notes"};
    QTest::newRow("done with an id, a name of the user's") << "done-" + id << QStringList{"old/x", "notes.txt"};
}

void TestUpdateInstaller::recoveryLeavesForeignFolders()
{
    // A folder that only shares the work folders' name is not an installer's: nothing in it is
    // moved or removed, and nothing is told of it. A real job beside it is finished as ever.
    QFETCH(QString, name);
    QFETCH(QStringList, entries);
    Planted planted;
    QVERIFY(planted.prepare(QStringLiteral("half swapped"), "confirmed-swapping\n"));
    const QString folderName = QStringLiteral(".VelmorixStudio-update-") + name;
    const QString foreign = planted.target + QLatin1Char('/') + folderName;
    QVERIFY(QDir().mkpath(foreign));
    for (const QString &entry : std::as_const(entries))
        QVERIFY(writeFile(foreign + QLatin1Char('/') + entry, "the user's " + entry.toUtf8()));
    const QStringList foreignBefore = listing(foreign);

    QCOMPARE(UpdateRecovery::run(planted.target, planted.state), UpdateRecovery::Result::ProgramChanged);
    QCOMPARE(listing(foreign), foreignBefore);
    QVERIFY(QFileInfo(foreign).isDir());
    QCOMPARE(under(tree(planted.target), {folderName}, false), Planted::version(QStringLiteral("new")));
    bool completed = false;
    QCOMPARE(takeUpdateFailure(planted.state, &completed), finishedTold);
    QVERIFY(completed);

    // Alone, such a folder changes nothing at a start.
    QCOMPARE(UpdateRecovery::run(planted.target, planted.state), UpdateRecovery::Result::Done);
    QCOMPARE(listing(foreign), foreignBefore);
    QCOMPARE(takeUpdateFailure(planted.state), QString());
}

void TestUpdateInstaller::lockFails_data()
{
    QTest::addColumn<QString>("run"); // installer with the program gone or still quitting, or a recovery
    QTest::newRow("installer, the program already quit") << "quit";
    QTest::newRow("installer, the program still quitting") << "quitting";
    QTest::newRow("recovery") << "recovery";
}

void TestUpdateInstaller::lockFails()
{
#ifndef VELMORIX_FULLFS_PRELOAD
    QSKIP("the fault stand-in is not built here");
#else
    // Locking fails (a network mount without a lock manager), which is no other installer at
    // work: nothing in the program folder is touched, and the user is told why. The installer
    // starts the old version again once it has quit, as the program promised.
    QFETCH(QString, run);
    QTemporaryDir control;
    const QString counter = control.filePath(QStringLiteral("count"));
    const QProcessEnvironment env = injectedFaults({}, QString(), true, counter);

    if (run == QLatin1String("recovery")) {
        Planted planted;
        QVERIFY(planted.prepare(QStringLiteral("half swapped"), "confirmed-swapping\n"));
        const QStringList before = listing(planted.target);
        {
            EnvironmentGuard preload("LD_PRELOAD");
            EnvironmentGuard flock("VELMORIX_FAIL_FLOCK");
            EnvironmentGuard count("VELMORIX_FAIL_COUNT");
            for (const QString &name : env.keys())
                qputenv(name.toLatin1().constData(), QFile::encodeName(env.value(name)));
            QCOMPARE(UpdateRecovery::run(planted.target, planted.state), UpdateRecovery::Result::Failed);
        }
        QVERIFY(!readFile(counter).isEmpty());
        QCOMPARE(listing(planted.target), before);
        QCOMPARE(takeUpdateFailure(planted.state),
                 QStringLiteral("无法处理上次中断的更新（无法锁定程序目录），其工作目录保留在程序目录中，下次启动时将再次处理。"));
        return;
    }

    ScriptRun scriptRun;
    QVERIFY(scriptRun.prepare(packageRoot, QStringLiteral("confirms")));
    const QStringList before = tree(scriptRun.target);
    if (run == QLatin1String("quit")) {
        QString output;
        QVERIFY2(scriptRun.run(endedProcessId(), 0, &output, env), qPrintable(output));
    } else {
        QProcess program;
        program.start(QStringLiteral("sleep"), {QStringLiteral("120")});
        QVERIFY(program.waitForStarted());
        StoppableRun installer(scriptRun);
        installer.start(program.processId(), 0, env);
        // The lock has failed; the installer waits for the program before it starts it again.
        QTRY_VERIFY_WITH_TIMEOUT(!readFile(counter).isEmpty(), 60000);
        QCOMPARE(installer.sh.state(), QProcess::Running);
        program.kill();
        QVERIFY(program.waitForFinished());
        QVERIFY(installer.sh.waitForFinished(120000));
    }
    QTRY_COMPARE(QString::fromUtf8(readFile(scriptRun.marker)), QStringLiteral("old ") + scriptRun.target + QLatin1Char('\n'));
    QCOMPARE(tree(scriptRun.target), before);
    static const QRegularExpression line(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\dZ\\] no-lock (.+)\\n$"));
    const QRegularExpressionMatch match = line.match(scriptRun.log());
    QVERIFY2(match.hasMatch() && match.captured(1).contains(QStringLiteral("No locks available")), qPrintable(scriptRun.log()));
    QCOMPARE(takeUpdateFailure(scriptRun.state), QStringLiteral("无法锁定程序目录：") + match.captured(1));
    QVERIFY2(scriptRun.leftovers().isEmpty(), qPrintable(scriptRun.leftovers().join(QStringLiteral(", "))));
#endif
}

#include "tst_updateinstaller.moc"

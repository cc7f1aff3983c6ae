/*
 * Tests the application's side of the update hand-over on Unix. It checks four things: the
 * refusals of launchWindowsUpdateHelper before any helper starts, the judgement of
 * programDirectoryProblem on candidate program folders, the script and arguments that whichever sh
 * is first on PATH receives, and the state folder shared with the installer. That state folder
 * holds the failure log that takeUpdateFailure reads and removes, and the start confirmation that
 * confirmUpdatedStart writes. Each test that changes PATH, HOME, TMPDIR, XDG_CONFIG_HOME or
 * VELMORIX_UPDATE_CONFIRM pairs the change with an EnvironmentGuard for that variable. Most
 * launches run with an empty or fake search path, so no real installer can run on the test
 * program's own folder.
 */
#include "tests/app/updateinstallertestsupport.h"

using namespace UpdateInstallerTest;

// The hand-over to the installer: the refusals of the launch, the arguments the script is started
// with, and the state folder and failure log both sides share.
class TestUpdateLaunch : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every other slot; the isolated m_tmp and m_home it prepares are what the
    // leftover checks below inspect.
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

private:
    // Several tests require this folder to hold no VelmorixStudio-update-* entries after a launch,
    // showing that no installer script was left behind.
    QTemporaryDir m_tmp;
    QTemporaryDir m_home;
};

void TestUpdateLaunch::initTestCase()
{
    QVERIFY(isolateInstallerTest(m_tmp, m_home));
}

// Each row gives the package file size written to disk (-1 writes none), the size the asset
// claims, the asset's type and file name, the PATH and HOME choices, and the expected refusal
// message.
void TestUpdateLaunch::refusals_data()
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
    // One byte short of the size the asset claims falls under the same message as a missing file.
    QTest::newRow("truncated") << qint64(9) << qint64(10) << "zip" << zip << "" << "" << missing;
    QTest::newRow("tar.gz") << qint64(10) << qint64(10) << "tar.gz" << zip << "" << "" << notZip;
    // The suffix check is case-sensitive: an upper-case .ZIP is refused as not a portable ZIP,
    // even with type zip.
    QTest::newRow("upper-case suffix") << qint64(10) << qint64(10) << "zip" << packageRoot + ".ZIP" << "" << "" << notZip;
    // "self" puts the test program's own folder on PATH (or, in the next row, makes it HOME),
    // which the folder check refuses.
    QTest::newRow("program on PATH") << qint64(10) << qint64(10) << "zip" << zip << "self" << "" << folder;
    QTest::newRow("program in home") << qint64(10) << qint64(10) << "zip" << zip << "" << "self" << folder;
}

void TestUpdateLaunch::refusals()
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
    // With fileSize -1 the package path is never created, giving the missing case.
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
    // Apart from the "self" rows, PATH points at an empty folder, so even a launch that wrongly
    // passed its checks could not find sh.
    qputenv("PATH", (pathVariable == QLatin1String("self") ? self : emptyPath.path()).toLocal8Bit());
    if (home == QLatin1String("self"))
        qputenv("HOME", self.toLocal8Bit());

    const UpdateLaunchResult result = launchWindowsUpdateHelper(asset, package);
    QVERIFY(!result.ok);
    QVERIFY(!result.quitApplication);
    QCOMPARE(result.message, message);
    // A refusal leaves no update script or work folder behind in the isolated temporary folder.
    QCOMPARE(QDir(m_tmp.path()).entryList({QStringLiteral("VelmorixStudio-update-*")}), QStringList());
}

void TestUpdateLaunch::programFolders_data()
{
    // In the reason column, <home> and <dir> are replaced by the test's home and temporary folder
    // before comparing; an empty reason means the folder may be replaced.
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
    // The reason names the folder exactly as given, /bin, even where /bin is a link to /usr/bin.
    QTest::newRow("usr/bin through bin link") << "/bin" << none << false << system.arg("/bin");
    QTest::newRow("opt") << "/opt" << none << false << system.arg("/opt");
    // For this kind the folder under test is replaced below by QDir::tempPath() itself.
    QTest::newRow("temporary folder") << "tmp" << none << false << system.arg(QDir::tempPath());
    QTest::newRow("home") << "home" << none << false << QStringLiteral("程序位于用户主目录。");
    QTest::newRow("on PATH") << "path" << none << false << QStringLiteral("程序目录在可执行文件搜索路径（PATH）中。");
    QTest::newRow("missing") << "missing" << none << false << QStringLiteral("程序目录不存在。");
    // The program folder itself is made unwritable, which is refused; the next row locks only its
    // parent, which is accepted.
    QTest::newRow("locked") << "locked" << none << false << QStringLiteral("当前用户无法写入程序目录。");
    // Entries are swapped inside the program folder: its parent is never written.
    QTest::newRow("locked parent") << "locked parent" << none << false << QString();

    // The user's own files live in these: a package entry of the same name would replace one.
    for (const char *name : {"Desktop", "Documents", "Downloads", "Music", "Pictures", "Videos", "Public", "Templates"})
        QTest::newRow(name) << QStringLiteral("~/%1").arg(name) << none << false << personal.arg("<home>/" + QString::fromLatin1(name));
    // A localised user-dirs file: the English names stay user folders all the same, and these
    // entries add more.
    const QByteArray chinese = "# written by xdg-user-dirs-update\n"
                               "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n"
                               "XDG_DOWNLOAD_DIR=\"$HOME/下载\"\n"
                               "XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n";
    QTest::newRow("Chinese desktop") << "~/桌面" << chinese << false << personal.arg("<home>/桌面");
    // The file is read from XDG_CONFIG_HOME when that is set, even outside the home folder.
    QTest::newRow("Chinese downloads, config elsewhere") << "~/下载" << chinese << true << personal.arg("<home>/下载");
    // A renamed folder leaves the English one a user folder all the same.
    QTest::newRow("English desktop beside a Chinese one") << "~/Desktop" << chinese << false << personal.arg("<home>/Desktop");
    // An absolute path in the file counts as given, without $HOME.
    QTest::newRow("absolute user folder") << "<dir>/资料" << QByteArray("XDG_DOCUMENTS_DIR=\"<dir>/资料\"\n") << false
                                          << personal.arg("<dir>/资料");
    // Backslash-escaped quotes inside the value are unescaped, so the folder name carries plain
    // quotes.
    QTest::newRow("quoted characters") << "~/My \"Music\"" << QByteArray("XDG_MUSIC_DIR=\"$HOME/My \\\"Music\\\"\"\n")
                                       << false << personal.arg("<home>/My \"Music\"");

    // A folder of the program's own stays fine, wherever it lies.
    QTest::newRow("own folder in Apps") << "~/Apps/VelmorixStudio" << chinese << false << QString();
    // Only the user folder itself is refused; a subfolder of it, such as the program's own folder
    // under Downloads, is accepted.
    QTest::newRow("own folder in Downloads") << "~/Downloads/VelmorixStudio" << none << false << QString();
    QTest::newRow("own folder in Chinese downloads") << "~/下载/VelmorixStudio" << chinese << false << QString();
    // Only $HOME is expanded, and only a whole line of the file counts; nothing is run.
    QTest::newRow("commented line") << "~/Apps/VelmorixStudio"
                                    << QByteArray("# XDG_DESKTOP_DIR=\"$HOME/Apps/VelmorixStudio\"\n") << false
                                    << QString();
    // $(...) is not run: the value does not match the folder, so the folder is accepted.
    QTest::newRow("command substitution") << "~/VelmorixStudio"
                                          << QByteArray("XDG_VIDEOS_DIR=\"$(echo $HOME)/VelmorixStudio\"\n") << false
                                          << QString();
    // A relative value is not resolved against the current or home folder, so the same-named
    // folder under <dir> is not a user folder.
    QTest::newRow("relative path") << "<dir>/VelmorixStudio" << QByteArray("XDG_DESKTOP_DIR=\"VelmorixStudio\"\n")
                                   << false << QString();
}

void TestUpdateLaunch::programFolders()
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
    // Turns the <home> and <dir> placeholders into the real paths; used for the reason, the kind
    // and the user-dirs text alike.
    const auto place = [&](QString text) {
        return text.replace(QLatin1String("<home>"), home).replace(QLatin1String("<dir>"), dir.path());
    };
    reason = place(reason);

    // Absolute kinds are tested as they stand; every other kind starts from the program's own
    // folder. For example "~/Desktop" becomes home + "/Desktop" and "<dir>/资料" becomes the
    // temporary folder plus "/资料".
    QString folder = kind.startsWith(QLatin1Char('/')) ? kind : own;
    if (kind.startsWith(QLatin1String("~/")))
        folder = home + kind.mid(1);
    else if (kind.startsWith(QLatin1String("<dir>/")))
        folder = place(kind);
    QVERIFY(QDir().mkpath(folder));
    // With configElsewhere the user-dirs file goes into a config folder beside home, otherwise
    // into home/.config.
    const QString config = configElsewhere ? dir.filePath(QStringLiteral("config")) : home + QStringLiteral("/.config");
    if (!userDirs.isEmpty())
        QVERIFY(writeFile(config + QStringLiteral("/user-dirs.dirs"), place(QString::fromUtf8(userDirs)).toUtf8()));

    QString locked;
    if (kind == QLatin1String("locked"))
        locked = own;
    else if (kind == QLatin1String("locked parent"))
        locked = parent;
    // The lock may not be possible on every file system, so the test skips instead of failing.
    if (!locked.isEmpty() && !setLocked(locked, true))
        QSKIP("this file system cannot lock a folder");
    // Unlocks on every exit, including a failed QCOMPARE, so that QTemporaryDir can remove the
    // folders.
    const auto unlock = qScopeGuard([&] {
        if (!locked.isEmpty())
            setLocked(locked, false);
    });

    // Set only after locking: chattr is looked up on the search path.
    EnvironmentGuard pathGuard("PATH");
    EnvironmentGuard homeGuard("HOME");
    EnvironmentGuard configGuard("XDG_CONFIG_HOME");
    // A search path with no real folder on it, so only the "path" kind below has the program
    // folder on PATH.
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
    // The reason and the yes/no answer must agree: an empty reason and only an empty reason means
    // replaceable.
    QCOMPARE(programDirectoryProblem(folder), reason);
    QCOMPARE(isReplaceableProgramDirectory(folder), reason.isEmpty());
}

// A valid package and asset pass every check, so the failure comes only from sh being absent from
// the empty search path.
void TestUpdateLaunch::helperWithoutShell()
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
    // A failed start keeps the downloaded package for a later attempt.
    QVERIFY(QFile::exists(package));
}

void TestUpdateLaunch::successiveLaunchesUseOwnScripts()
{
    // A stand-in for sh notes the script it was given and leaves it in place, so that the
    // installer never runs on the test program's own folder.
    QTemporaryDir dir;
    QTemporaryDir scripts;
    const QString package = dir.filePath(packageRoot + QStringLiteral(".zip"));
    const QString started = dir.filePath(QStringLiteral("started.log"));
    QVERIFY(writeFile(package, "0123456789"));
    // The fake sh appends its first argument, the script path, to started.log and does not run or
    // delete the script.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("bin/sh")),
                      "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + started.toUtf8() + "'\n", true));
    EnvironmentGuard pathGuard("PATH");
    EnvironmentGuard tmpGuard("TMPDIR");
    qputenv("PATH", dir.filePath(QStringLiteral("bin")).toLocal8Bit());
    // TMPDIR points the written scripts into a folder of their own, where they can be counted.
    qputenv("TMPDIR", scripts.path().toLocal8Bit());

    const UpdateLaunchResult first = launchWindowsUpdateHelper(zipAsset(10), package);
    QVERIFY2(first.ok && first.quitApplication, qPrintable(first.message));
    const UpdateLaunchResult second = launchWindowsUpdateHelper(zipAsset(10), package);
    QVERIFY2(second.ok && second.quitApplication, qPrintable(second.message));

    // sh may still be starting after the launch returns, so the log is polled for up to 30 seconds
    // until both lines arrive.
    QTRY_COMPARE_WITH_TIMEOUT(readFile(started).count('\n'), 2, 30000);
    const QStringList given = QString::fromLocal8Bit(readFile(started)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(given.size(), 2);
    // Two launches in a row must not reuse one script path.
    QVERIFY2(given.at(0) != given.at(1), qPrintable(given.join(QLatin1Char(' '))));
    const QStringList written = QDir(scripts.path()).entryList({QStringLiteral("VelmorixStudio-update-*.sh")}, QDir::Files);
    QCOMPARE(written.size(), 2);
    // Each written script must match the bundled installer resource byte for byte.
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

void TestUpdateLaunch::launchArguments()
{
    // A stand-in for sh notes its arguments one per line.
    QTemporaryDir dir;
    const QString package = dir.filePath(packageRoot + QStringLiteral(".zip"));
    // The fake sh below writes each argument on its own line into this file.
    const QString given = dir.filePath(QStringLiteral("arguments.txt"));
    const QString state = dir.filePath(QStringLiteral("data/update"));
    QVERIFY(writeFile(package, "0123456789"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("bin/sh")),
                      "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + given.toUtf8() + "'\n", true));
    EnvironmentGuard pathGuard("PATH");
    qputenv("PATH", dir.filePath(QStringLiteral("bin")).toLocal8Bit());

    const UpdateLaunchResult result = launchWindowsUpdateHelper(zipAsset(10), package, state);
    QVERIFY2(result.ok && result.quitApplication, qPrintable(result.message));
    // Seven lines: the script path followed by six installer arguments.
    QTRY_COMPARE(readFile(given).count('\n'), 7);
    const QStringList arguments = QString::fromLocal8Bit(readFile(given)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(arguments.size(), 7);
    // mid(1) skips the script path. The rest, in order, are this process's pid, the package, the
    // program folder, the executable's file name, the package's root folder name and the state
    // folder.
    QCOMPARE(arguments.mid(1), (QStringList{QString::number(QCoreApplication::applicationPid()), package,
                                            QCoreApplication::applicationDirPath(),
                                            QFileInfo(QCoreApplication::applicationFilePath()).fileName(), packageRoot,
                                            state}));
    // Created for the installer, private to this user.
    QCOMPARE(unixMode(state), 0700);
    // The fake sh leaves the script in place, so the test removes it itself.
    QFile::remove(arguments.first());
}

// Only a real folder given by an absolute path, new or already there, counts as usable; a link, a
// file or a relative path is refused.
void TestUpdateLaunch::stateFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("usable");
    QTest::newRow("new, parents missing") << "new" << true;
    QTest::newRow("existing, open to all") << "open" << true;
    QTest::newRow("link to a folder") << "link" << false;
    QTest::newRow("a file") << "file" << false;
    QTest::newRow("relative") << "relative" << false;
}

void TestUpdateLaunch::stateFolder()
{
    QFETCH(QString, kind);
    QFETCH(bool, usable);
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    QString folder = dir.filePath(QStringLiteral("share/app/update"));
    // In Qt's permission flags 0x7755 means owner rwx and group and others r-x, the same as 0755;
    // 0x7777 below is 0777.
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
    // Recorded before the call so a link case can show that its target's mode was not changed.
    const int elsewhereMode = unixMode(elsewhere);

    QCOMPARE(prepareUpdateStateFolder(folder), usable);
    if (usable) {
        QVERIFY(QFileInfo(folder).isDir());
        // Even an existing 0777 folder comes back with mode 0700.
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

// Each row gives what stands at the log path, the bytes written there or behind the link, and the
// reason expected back; an empty reason means nothing is told.
void TestUpdateLaunch::failureLog_data()
{
    QTest::addColumn<QString>("kind"); // file, link, pipe, folder or none
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");

    // A leading bracketed time stamp and the trailing newline are dropped from each record.
    QTest::newRow("one line") << "file" << QByteArray("[2024-05-01 10:00:00Z] Cannot unpack the update package: bad\n")
                              << "Cannot unpack the update package: bad";
    // A line without a time stamp continues the record before it and is joined to it with a space.
    QTest::newRow("several lines") << "file"
                                   << QByteArray("[2024-05-01 10:00:00Z] mv: cannot move 'a'\nto 'b': Permission denied\n")
                                   << "mv: cannot move 'a' to 'b': Permission denied";
    // Without a time stamp the text is kept, only trimmed.
    QTest::newRow("no time stamp") << "file" << QByteArray("  left by hand \n") << "left by hand";
    QTest::newRow("UTF-8") << "file" << QByteArray("[2024-05-01 10:00:00Z] 目录 \xe2\x80\x9cx\xe2\x80\x9d\n")
                           << QStringLiteral("目录 “x”");
    // "[t] " also counts as a time stamp; the 1000 a's are cut to 400 and an ellipsis is appended.
    QTest::newRow("long") << "file" << "[t] " + QByteArray(1000, 'a') << QString(400, u'a') + QStringLiteral("…");
    // An empty log still tells that an update failed, with a fixed sentence in place of a reason.
    QTest::newRow("empty") << "file" << QByteArray() << QStringLiteral("未记录原因。");
    // A link, pipe or folder at the log path is never read, so nothing is told.
    QTest::newRow("link") << "link" << QByteArray("[t] planted") << QString();
    QTest::newRow("pipe") << "pipe" << QByteArray() << QString();
    QTest::newRow("folder") << "folder" << QByteArray() << QString();
    QTest::newRow("none") << "none" << QByteArray() << QString();

    // The installer's reason keys, told in Chinese; anything else as it was written.
    QTest::newRow("exit status") << "file" << QByteArray("[2024-05-01 10:00:00Z] new-exited 127\n")
                                 << QStringLiteral("新版本在确认启动之前已退出（退出状态 127）。");
    QTest::newRow("signal") << "file" << QByteArray("[2024-05-01 10:00:00Z] interrupted TERM\n")
                            << QStringLiteral("更新安装被中断（信号 SIGTERM），已保留原版本。");
    // A key the application does not know is shown as written, detail and all.
    QTest::newRow("unknown key") << "file" << QByteArray("[2024-05-01 10:00:00Z] frobnicated 3\n") << "frobnicated 3";
    // A command that failed without a word leaves its key alone: the sentence without the detail.
    QTest::newRow("key without its detail") << "file" << QByteArray("[2024-05-01 10:00:00Z] swap\n")
                                            << QStringLiteral("无法替换程序文件。");
    // A key followed by only a space counts as having no detail; two records give two lines.
    QTest::newRow("key with an empty detail")
        << "file" << QByteArray("[2024-05-01 10:00:00Z] unpack \n[2024-05-01 10:00:01Z] swap \n")
        << QStringLiteral("无法解压更新包。\n无法替换程序文件。");
    // Without a path, kept names the update work folder in place of the path.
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
    // no-executable takes no detail, so a record that carries one is shown as written.
    QTest::newRow("detail of a key without one") << "file" << QByteArray("[2024-05-01 10:00:00Z] no-executable x\n")
                                                 << "no-executable x";
    // Only the detail is cut to 400 characters; the key's sentence stays whole before it.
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

void TestUpdateLaunch::failureLog()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("update-error.log"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
    // The same bytes sit in a second file, so the link case can show its target was neither read
    // into the reason nor changed.
    QVERIFY(writeFile(elsewhere, content));
    if (kind == QLatin1String("file"))
        QVERIFY(writeFile(log, content));
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(elsewhere, log));
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(log));

    // The first call returns the reason and removes the log; the second finds nothing to tell.
    QCOMPARE(takeUpdateFailure(dir.path()), reason);
    // Told once: nothing is left to tell at the next start.
    QCOMPARE(takeUpdateFailure(dir.path()), QString());
    // After the call a file, link or pipe at the log path is gone; isSymLink catches a link whose
    // target still exists. A folder stays, and an absent log stays absent.
    QCOMPARE(QFileInfo::exists(log) || QFileInfo(log).isSymLink(), kind == QLatin1String("folder"));
    // Whatever the log path held, the file elsewhere keeps its bytes.
    QCOMPARE(readFile(elsewhere), content);
}

void TestUpdateLaunch::startConfirmation_data()
{
    // An empty value leaves the variable unset; only an absolute path into an existing folder
    // receives a confirmation.
    QTest::addColumn<QString>("variable"); // "@" stands for the test's folder
    QTest::addColumn<bool>("written");
    QTest::newRow("set") << "@/started-1" << true;
    QTest::newRow("replaces a file") << "@/existing" << true;
    QTest::newRow("not set") << "" << false;
    QTest::newRow("folder missing") << "@/gone/started-1" << false;
    QTest::newRow("relative") << "started-1" << false;
}

void TestUpdateLaunch::startConfirmation()
{
    QFETCH(QString, variable);
    QFETCH(bool, written);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("existing")), "old"));
    // '@' becomes the test's temporary folder, so "@/gone/started-1" names a file in a folder that
    // does not exist.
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
    // When the confirmation was written over "existing", that name is already in the list and must
    // not be added twice.
    if (variable != QLatin1String("@/existing"))
        expected << QStringLiteral("existing");
    expected.sort();
    // Hidden entries are listed too, so a temporary file left beside the confirmation would fail
    // the comparison.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name), expected);
    // A program started from here later is not confirmed by mistake.
    QVERIFY(!qEnvironmentVariableIsSet("VELMORIX_UPDATE_CONFIRM"));
}

QTEST_MAIN(TestUpdateLaunch)
#include "tst_updatelaunch.moc"

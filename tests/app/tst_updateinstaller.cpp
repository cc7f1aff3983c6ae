#include "app/updatelaunchresult.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// The hand-over to the installer: the refusals of the launch, and the installer script itself
// run by sh on a fake program, with a sleeping child standing in for the running program.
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
    void script_data();
    void script();
    void scriptWaitsForProgram();

private:
    QTemporaryDir m_tmp;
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
        , m_value(qgetenv(name))
    {
    }
    ~EnvironmentGuard() { qputenv(m_name, m_value); }

private:
    const char *m_name;
    QByteArray m_value;
};

} // namespace

void TestUpdateInstaller::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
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
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("replaceable");
    QTest::newRow("own folder") << "own" << true;
    QTest::newRow("root") << "/" << false;
    QTest::newRow("usr") << "/usr" << false;
    QTest::newRow("usr/bin through bin link") << "/bin" << false;
    QTest::newRow("opt") << "/opt" << false;
    QTest::newRow("home") << "home" << false;
    QTest::newRow("on PATH") << "path" << false;
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("locked") << "locked" << false;
    QTest::newRow("locked parent") << "locked parent" << false;
}

void TestUpdateInstaller::programFolders()
{
    QFETCH(QString, kind);
    QFETCH(bool, replaceable);
    QTemporaryDir dir;
    const QString parent = dir.filePath(QStringLiteral("install"));
    const QString own = parent + QStringLiteral("/VelmorixStudio");
    QVERIFY(QDir().mkpath(own));
    EnvironmentGuard pathGuard("PATH");
    EnvironmentGuard homeGuard("HOME");

    QString folder = kind.startsWith(QLatin1Char('/')) ? kind : own;
    QString locked;
    if (kind == QLatin1String("home"))
        qputenv("HOME", own.toLocal8Bit());
    else if (kind == QLatin1String("path"))
        qputenv("PATH", ("/nowhere:" + own + "/").toLocal8Bit());
    else if (kind == QLatin1String("missing"))
        folder = own + QStringLiteral("-gone");
    else if (kind == QLatin1String("locked"))
        locked = own;
    else if (kind == QLatin1String("locked parent"))
        locked = parent;
    if (!locked.isEmpty() && !setLocked(locked, true))
        QSKIP("this file system cannot lock a folder");
    const auto unlock = qScopeGuard([&] {
        if (!locked.isEmpty())
            setLocked(locked, false);
    });
    QCOMPARE(isReplaceableProgramDirectory(folder), replaceable);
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

namespace {

// One update run: an installed fake program, a package made by bsdtar and the script from the
// program's resources, all below one temporary folder.
struct ScriptRun
{
    QTemporaryDir root;
    QString tmp;      // the script's temporary folder
    QString target;   // the program folder
    QString zip;
    QString script;
    QString marker;

    // withProgram false: the package's top folder holds everything but the program.
    bool prepare(const QString &zipRoot, bool newExecutable, bool withProgram = true)
    {
        tmp = root.filePath(QStringLiteral("tmp"));
        target = root.filePath(QStringLiteral("install/VelmorixStudio"));
        marker = root.filePath(QStringLiteral("started.log"));
        zip = root.filePath(QStringLiteral("cache/") + packageRoot + QStringLiteral(".zip"));
        script = tmp + QStringLiteral("/VelmorixStudio-update-test.sh");
        const QString staging = root.filePath(QStringLiteral("staging"));
        if (!QDir().mkpath(tmp) || !QDir().mkpath(QFileInfo(zip).absolutePath())
            || !writeFile(target + QLatin1Char('/') + exeName, fakeProgram(QStringLiteral("old"), marker), true)
            || !writeFile(target + QStringLiteral("/old.txt"), "old data")
            || (withProgram
                && !writeFile(staging + QLatin1Char('/') + zipRoot + QLatin1Char('/') + exeName,
                              fakeProgram(QStringLiteral("new"), marker), newExecutable))
            || !writeFile(staging + QLatin1Char('/') + zipRoot + QStringLiteral("/lib/new.txt"), "new data"))
            return false;
        if (QProcess::execute(QStringLiteral("bsdtar"), {"-a", "-c", "-f", zip, "-C", staging, zipRoot}) != 0)
            return false;
        QFile resource(QStringLiteral(":/app/update-installer.sh"));
        return resource.open(QIODevice::ReadOnly) && writeFile(script, resource.readAll());
    }

    // Runs the script to its end with the given process id as the program to wait for.
    bool run(qint64 pid, QString *output)
    {
        QProcess sh;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), tmp);
        sh.setProcessEnvironment(env);
        sh.setWorkingDirectory(tmp);
        sh.setProcessChannelMode(QProcess::MergedChannels);
        sh.start(QStringLiteral("/bin/sh"), {script, QString::number(pid), zip, target, exeName, packageRoot});
        const bool ok = sh.waitForFinished(60000) && sh.exitStatus() == QProcess::NormalExit;
        *output = QString::fromLocal8Bit(sh.readAll());
        return ok;
    }

    QStringList leftovers() const
    {
        QStringList found = QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        found.removeAll(QStringLiteral("VelmorixStudio-update-error.log"));
        found += QDir(QFileInfo(target).absolutePath())
                     .entryList({QStringLiteral("*.update-backup-*")}, QDir::AllEntries | QDir::Hidden);
        if (QFile::exists(zip))
            found += zip;
        return found;
    }

    QString log() const { return QString::fromUtf8(readFile(tmp + QStringLiteral("/VelmorixStudio-update-error.log"))); }
};

// A child that has already ended: its pid no longer names a process.
qint64 endedProcessId()
{
    QProcess done;
    done.start(QStringLiteral("true"), {});
    done.waitForFinished();
    return done.processId() > 0 ? done.processId() : 999999;
}

} // namespace

void TestUpdateInstaller::script_data()
{
    QTest::addColumn<QString>("zipRoot");
    QTest::addColumn<bool>("newExecutable");
    QTest::addColumn<bool>("withProgram");
    QTest::addColumn<bool>("lockFolder");
    QTest::addColumn<QString>("logged"); // empty: the update succeeds

    const QString noProgram = QStringLiteral("The downloaded archive does not contain the expected executable.");
    QTest::newRow("swap and cleanup") << packageRoot << true << true << false << QString();
    QTest::newRow("wrong root") << QStringLiteral("VelmorixStudio-0.4.0") << true << true << false << noProgram;
    QTest::newRow("right root without program") << packageRoot << true << false << false << noProgram;
    QTest::newRow("new program not executable") << packageRoot << false << true << false
                                                << QStringLiteral("The executable cannot be started: ");
    QTest::newRow("program folder locked") << packageRoot << true << true << true << QStringLiteral("mv: ");
}

void TestUpdateInstaller::script()
{
    QFETCH(QString, zipRoot);
    QFETCH(bool, newExecutable);
    QFETCH(bool, withProgram);
    QFETCH(bool, lockFolder);
    QFETCH(QString, logged);

    ScriptRun run;
    QVERIFY(run.prepare(zipRoot, newExecutable, withProgram));
    const QString parent = QFileInfo(run.target).absolutePath();
    if (lockFolder && !setLocked(parent, true))
        QSKIP("this file system cannot lock a folder");
    const auto unlock = qScopeGuard([&] {
        if (lockFolder)
            setLocked(parent, false);
    });

    QString output;
    QVERIFY2(run.run(endedProcessId(), &output), qPrintable(output));
    if (lockFolder)
        setLocked(parent, false);

    const QString exe = run.target + QLatin1Char('/') + exeName;
    const QString version = logged.isEmpty() ? QStringLiteral("new") : QStringLiteral("old");
    // The program that runs afterwards is started in its own folder.
    QTRY_COMPARE(QString::fromUtf8(readFile(run.marker)), version + QLatin1Char(' ') + run.target + QLatin1Char('\n'));
    QCOMPARE(readFile(exe), fakeProgram(version, run.marker));
    if (logged.isEmpty()) {
        QCOMPARE(readFile(run.target + QStringLiteral("/lib/new.txt")), QByteArray("new data"));
        QVERIFY(!QFile::exists(run.target + QStringLiteral("/old.txt")));
        QVERIFY(run.log().isEmpty());
    } else {
        QCOMPARE(readFile(run.target + QStringLiteral("/old.txt")), QByteArray("old data"));
        QVERIFY(!QFile::exists(run.target + QStringLiteral("/lib")));
        static const QRegularExpression line(
            QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\dZ\\] (.+)\\n$"));
        const QRegularExpressionMatch match = line.match(run.log());
        QVERIFY2(match.hasMatch(), qPrintable(run.log()));
        QVERIFY2(match.captured(1).startsWith(logged), qPrintable(match.captured(1)));
    }
    // Work folder, backup, package and the script itself are gone either way.
    QCOMPARE(run.leftovers(), QStringList());
    QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"VelmorixStudio"});
}

void TestUpdateInstaller::scriptWaitsForProgram()
{
    ScriptRun run;
    QVERIFY(run.prepare(packageRoot, true));
    QProcess program;
    program.start(QStringLiteral("sleep"), {QStringLiteral("120")});
    QVERIFY(program.waitForStarted());

    QProcess sh;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), run.tmp);
    sh.setProcessEnvironment(env);
    sh.start(QStringLiteral("/bin/sh"),
             {run.script, QString::number(program.processId()), run.zip, run.target, exeName, packageRoot});
    QVERIFY(sh.waitForStarted());
    // While the program runs, its folder is left alone.
    QVERIFY(!sh.waitForFinished(1500));
    QCOMPARE(readFile(run.target + QStringLiteral("/old.txt")), QByteArray("old data"));
    QVERIFY(!QFile::exists(run.marker));

    program.kill();
    QVERIFY(program.waitForFinished());
    QVERIFY(sh.waitForFinished(30000));
    QTRY_COMPARE(QString::fromUtf8(readFile(run.marker)), QStringLiteral("new ") + run.target + QLatin1Char('\n'));
    QCOMPARE(run.leftovers(), QStringList());
}

QTEST_GUILESS_MAIN(TestUpdateInstaller)
#include "tst_updateinstaller.moc"

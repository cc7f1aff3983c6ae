#pragma once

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
#include <functional>
#include <memory>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// What the update installer tests share: a fake program folder that also holds the user's own
// files, the installer script run by sh on it with a sleeping child standing in for the running
// program, work folders planted as stopped installers leave them, and the faults a preloaded
// stand-in makes.
namespace UpdateInstallerTest {

// Temporary files and the default state folder (below the home folder) of the test's own.
inline bool isolateInstallerTest(const QTemporaryDir &tmp, const QTemporaryDir &home)
{
    if (!tmp.isValid() || !home.isValid())
        return false;
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    qputenv("HOME", home.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    if (QStandardPaths::findExecutable(QStringLiteral("bsdtar")).isEmpty()) {
        qWarning("bsdtar is needed");
        return false;
    }
    return true;
}

inline const QString exeName = QStringLiteral("velmorix-studio");
inline const QString packageRoot = QStringLiteral("VelmorixStudio-0.4.0-linux-x64");

inline UpdateAsset zipAsset(qint64 size)
{
    UpdateAsset asset;
    asset.os = QStringLiteral("linux");
    asset.architecture = QStringLiteral("x64");
    asset.packageType = QStringLiteral("zip");
    asset.fileName = packageRoot + QStringLiteral(".zip");
    asset.size = size;
    return asset;
}

inline bool writeFile(const QString &path, const QByteArray &data, bool executable = false)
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

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Root ignores permission bits, so a folder is locked for it by the immutable attribute.
inline bool setLocked(const QString &path, bool locked)
{
    if (::geteuid() == 0)
        return QProcess::execute(QStringLiteral("chattr"), {locked ? "+i" : "-i", path}) == 0;
    return QFile::setPermissions(path, locked ? QFile::ReadOwner | QFile::ExeOwner
                                              : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A program that notes its name and working folder in the marker file when it starts.
inline QByteArray fakeProgram(const QString &version, const QString &marker)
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
inline int unixMode(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// A fake program: notes its name and working folder in the marker file when it starts, then
// does what the kind says.
inline QByteArray fakeProgram(const QString &version, const QString &marker, const QString &kind, const QString &pidFile)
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
inline QStringList tree(const QString &folder)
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
inline QStringList under(const QStringList &entries, const QStringList &names, bool keep)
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

// Whether no process holds the installer's lock on the program folder.
inline bool folderUnlocked(const QString &target)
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
inline bool inHomeOfItsOwn(const QString &home, QProcessEnvironment *env)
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

// A child that has already ended: its pid no longer names a process.
inline qint64 endedProcessId()
{
    QProcess done;
    done.start(QStringLiteral("true"), {});
    done.waitForFinished();
    return done.processId() > 0 ? done.processId() : 999999;
}

// Whether the process is alive; one that ended but was not reaped (its parent gone) is not.
inline bool processRuns(qint64 pid)
{
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype end = stat.lastIndexOf(')');
    return end < 0 || stat.mid(end + 2, 1) != "Z";
}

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
inline UpdateRecovery::Result recoverWhenUnlocked(const QString &target, const QString &state)
{
    if (!QTest::qWaitFor([&target] { return folderUnlocked(target); }, 4 * VELMORIX_HANG_GUARD_MS))
        return UpdateRecovery::Result::InstallerRunning;
    return UpdateRecovery::run(target, state);
}

inline UpdateRecovery::Result recoverWhenUnlocked(const ScriptRun &run)
{
    return recoverWhenUnlocked(run.target, run.state);
}

// The program folder after an interrupted update and the next start: one whole version (old,
// or new when that may have confirmed), the user's entries as they were, no work folder.
inline void verifyWhole(const ScriptRun &run, const QStringList &before, bool newAllowed, const QString &when)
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

inline const QString finishedTold = QStringLiteral("上次更新在替换文件时被中断，已在本次启动时完成，新版本已安装。");
inline const QString restoredTold = QStringLiteral("更新安装在替换文件时被终止，已恢复原版本。");
inline const QString unfinishedTold = QStringLiteral("更新安装在新版本确认启动之前被终止，已保留原版本。");

// A stand-in for a command, on a search path of the test's own: the lines run first, then the
// real command with the same arguments.
inline bool standIn(const QString &bin, const QString &command, const QByteArray &lines)
{
    const QString real = QStandardPaths::findExecutable(command);
    return !real.isEmpty()
           && writeFile(bin + QLatin1Char('/') + command,
                        "#!/bin/sh\n" + lines + "exec '" + QFile::encodeName(real) + "' \"$@\"\n", true);
}

inline QProcessEnvironment searchedFirst(const QString &bin)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + qEnvironmentVariable("PATH"));
    return env;
}

// A stand-in for rm that cuts the removal of a work folder short as a power cut would: it
// removes the folder's first entries (deepest first) and kills the script. Each cut is noted.
inline QByteArray cuttingRemoval(int entries, const QString &cuts)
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
inline QString fullFolders(const QString &program, const QString &state)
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
inline QStringList listing(const QString &folder)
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

// Waits until the process has ended. One of several started at once may have ended already, in
// the event loop run while the test waited for another.
inline bool endedInTime(QProcess &process)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(300000);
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
        QProcess sh;
        return startRecovery(sh, extra, ownGroup) ? endOfRecovery(sh) : -2;
    }

    // recover() in two halves, so that several recoveries can run at once.
    bool startRecovery(QProcess &sh, const QProcessEnvironment &extra = {}, bool ownGroup = false) const
    {
        const QString script = tmp + QStringLiteral("/VelmorixStudio-update-recovery.sh");
        QFile resource(QStringLiteral(":/app/update-installer.sh"));
        if (!resource.open(QIODevice::ReadOnly) || !writeFile(script, resource.readAll()))
            return false;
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
        return true;
    }

    static int endOfRecovery(QProcess &sh)
    {
        // A guard against a hang only.
        if (!endedInTime(sh)) {
            sh.kill();
            sh.waitForFinished();
            return -2;
        }
        return sh.exitStatus() == QProcess::NormalExit ? sh.exitCode() : -1;
    }

    // The next start, once every process of a killed run that held the lock has ended.
    UpdateRecovery::Result recoverWhenUnlocked() const { return UpdateInstallerTest::recoverWhenUnlocked(target, state); }

    QString pidFile() const { return root.filePath(QStringLiteral("recovery.pid")); }
    QString log() const { return QString::fromUtf8(readFile(state + QStringLiteral("/update-error.log"))); }
};

// After the next start: the program folder holds the version given, whole, beside the user's
// file; no work folder is left and the state folder holds nothing but the log. *told: what the
// log tells.
inline void verifyPlanted(const Planted &planted, const QString &version, const QString &when, QString *told, bool *completed)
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
inline void verifyNewVersion(const ScriptRun &run, const QStringList &before, const QString &when)
{
    QVERIFY2(under(tree(run.target), ScriptRun::packageEntries(), true) == tree(run.staging), qPrintable(when));
    QCOMPARE(QString::fromUtf8(readFile(run.marker)), QStringLiteral("new ") + run.target + QLatin1Char('\n'));
    verifyWhole(run, before, true, when);
}

inline const QString undoneTold = QStringLiteral("上次更新在替换文件时被中断，本次启动未能完成替换，已恢复原版本：");

// The faults the preloaded stand-in makes besides a full file system: renames of the named
// sources fail with the error given, and every flock() fails; each failure is counted in the
// file named.
inline QProcessEnvironment injectedFaults(const QStringList &renameSources, const QString &renameError, bool flockFails,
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

// A stand-in's lines that stop the process named in pidFile with the signal just before its
// step-th call of the command, counting its calls in the file named. Builtins only: on a busy
// machine every process started costs a wait for a core.
inline QByteArray stopBeforeCall(const QString &pidFile, const QString &calls, int step, const QByteArray &signal)
{
    const QByteArray count = "'" + QFile::encodeName(calls) + "'";
    return "caller=\n{ read -r caller < '" + QFile::encodeName(pidFile)
           + "'; } 2>/dev/null\n"
             "if [ \"$PPID\" = \"$caller\" ]; then\n"
             "  n=0\n"
             "  { read -r n < "
           + count + "; } 2>/dev/null\n  n=$((n + 1))\n  echo $n > " + count + "\n  if [ $n -eq "
           + QByteArray::number(step) + " ]; then\n    kill -" + signal + " $PPID\n    [ " + signal
           + " = KILL ] && exit 1\n  fi\nfi\n";
}

// One attempt of such a test: an installer run on a fake program folder, or a recovery of a
// planted work folder, with a folder of its own for stand-ins and counters. Its processes end
// before its folders go.
struct RunOrRecovery
{
    QTemporaryDir control;
    std::unique_ptr<ScriptRun> run;
    std::unique_ptr<StoppableRun> installer;
    QStringList before;
    Planted planted;
    QProcess recovery;

    RunOrRecovery() = default;
    RunOrRecovery(const RunOrRecovery &) = delete;
    RunOrRecovery &operator=(const RunOrRecovery &) = delete;
    ~RunOrRecovery()
    {
        if (installer)
            installer->sh.waitForFinished(300000);
        recovery.waitForFinished(300000);
    }

    // A fake program folder as it was before the run, and an installer ready to start on it.
    bool prepareRun(const QString &newProgram = QStringLiteral("confirms"))
    {
        run = std::make_unique<ScriptRun>();
        if (!run->prepare(packageRoot, newProgram))
            return false;
        before = tree(run->target);
        installer = std::make_unique<StoppableRun>(*run);
        return true;
    }
};

// How many steps of a test that repeats a run for step 1, 2, ... run at once: each in folders of
// its own and mostly waiting for its processes, so a busy machine's cores stay at work.
inline constexpr int stepsAtOnce = 4;

// Runs the attempts of such a test, step 1, 2, ... until one reports its run untouched by what
// the test does to it. start(attempt, step) prepares and starts a step; finish(attempt, step,
// &touched) waits for it and checks it. A failed check ends the loop; the attempts still running
// end in their destructors.
template<typename Attempt>
void untilUntouched(int limit, const std::function<void(Attempt &, int)> &start,
                    const std::function<void(Attempt &, int, bool *)> &finish)
{
    for (int first = 1; first <= limit; first += stepsAtOnce) {
        std::vector<std::unique_ptr<Attempt>> batch;
        for (int step = first; step < first + stepsAtOnce; ++step) {
            batch.push_back(std::make_unique<Attempt>());
            start(*batch.back(), step);
            if (QTest::currentTestFailed())
                return;
        }
        for (int i = 0; i < stepsAtOnce; ++i) {
            bool touched = false;
            finish(*batch[size_t(i)], first + i, &touched);
            if (QTest::currentTestFailed() || !touched)
                return;
        }
    }
    QTest::qFail("the run never ends", __FILE__, __LINE__);
}

} // namespace UpdateInstallerTest

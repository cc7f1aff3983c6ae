#include "app/updaterecovery.h"

#include "app/singleinstancelock.h"
#include "app/updatelaunchresult.h"
#include "app/updatestate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// Set for the image started after a recovery, which must not start yet another one.
const char restartedVariable[] = "VELMORIX_UPDATE_RESTARTED";

// The script's exit status for a folder whose entries were moved, for one still locked and for
// one that cannot be locked at all: apart from those the shell ends with by itself (2 on its own
// errors, 126, 127, 128 + signal).
constexpr int programChangedStatus = 76;
constexpr int lockedStatus = 75;
constexpr int noLockStatus = 77;

// The log the installer script writes and the software update page tells once.
const char logName[] = "update-error.log";
constexpr qint64 maxLogBytes = 1024 * 1024;

bool hasWorkFolders(const QString &programFolder)
{
    return !QDir(programFolder)
                .entryList({QStringLiteral(".VelmorixStudio-update-*")}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)
                .isEmpty();
}

// Adds "recovery-failed <detail>" to the log as the script adds its records: the log read (a
// plain file only), a new file written beside it and renamed over it, so that nothing planted
// under the log's name is opened or followed.
void logRecoveryFailure(const QString &stateFolder, const QString &detail)
{
    const QByteArray log = QFile::encodeName(QDir(stateFolder).filePath(QLatin1String(logName)));
    struct stat info;
    const bool present = ::lstat(log.constData(), &info) == 0;
    if (present && S_ISDIR(info.st_mode))
        return;
    QByteArray text;
    if (present && S_ISREG(info.st_mode)) {
        const int fd = ::open(log.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            struct stat opened;
            if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
                char buffer[4096];
                ssize_t got = 0;
                while (text.size() < maxLogBytes && (got = ::read(fd, buffer, sizeof buffer)) > 0)
                    text.append(buffer, got);
            }
            ::close(fd);
        }
    }
    text += "[" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1()
            + "Z] recovery-failed";
    if (!detail.isEmpty())
        text += ' ' + detail.toUtf8();
    text += '\n';

    const QByteArray part = QFile::encodeName(QDir(stateFolder).filePath(
        QStringLiteral(".update-error-recovery-%1.part").arg(QCoreApplication::applicationPid())));
    ::unlink(part.constData());
    const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    bool written = true;
    for (qsizetype done = 0; written && done < text.size();) {
        const ssize_t put = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        written = put > 0;
        if (written)
            done += put;
    }
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(part.constData(), log.constData()) != 0)
        ::unlink(part.constData());
}

} // namespace

UpdateRecovery::Result UpdateRecovery::run(const QString &programFolder, const QString &stateFolder)
{
    if (programFolder.isEmpty() || !hasWorkFolders(programFolder))
        return Result::Nothing;
    // Without the folder nothing could be told.
    if (!prepareUpdateStateFolder(stateFolder))
        return Result::Failed;
    const auto failed = [&stateFolder](const QString &detail) {
        logRecoveryFailure(stateFolder, detail);
        return Result::Failed;
    };
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sh"));
    if (shell.isEmpty())
        return failed(QStringLiteral("找不到 sh"));
    const QString script = writeInstallerScript();
    if (script.isEmpty())
        return failed(QStringLiteral("无法写出恢复脚本"));

    QProcess sh;
    sh.setProgram(shell);
    sh.setArguments({script, QStringLiteral("--recover"), QDir(programFolder).absolutePath(),
                     QDir(stateFolder).absolutePath()});
    sh.setStandardInputFile(QProcess::nullDevice());
    sh.setStandardOutputFile(QProcess::nullDevice());
    sh.setStandardErrorFile(QProcess::nullDevice());
    sh.start();
    // Renames and removing the work folder: a guard against a hang only.
    const bool ended = sh.waitForFinished(120000);
    if (!ended) {
        sh.kill();
        sh.waitForFinished();
    }
    QFile::remove(script);
    if (!ended)
        return failed(QStringLiteral("超时"));
    if (sh.exitStatus() != QProcess::NormalExit)
        return failed(QStringLiteral("被信号 %1 终止").arg(sh.exitCode()));
    switch (sh.exitCode()) {
    case 0:
        return Result::Done;
    case programChangedStatus:
        return Result::ProgramChanged;
    case lockedStatus:
        return Result::InstallerRunning;
    case noLockStatus:
        // Without the lock nothing was touched: an installer may still be at work.
        return failed(QStringLiteral("无法锁定程序目录"));
    default:
        // The shell's own error, or the script ended half-way.
        return failed(QStringLiteral("退出状态 %1").arg(sh.exitCode()));
    }
}

void UpdateRecovery::atStart(SingleInstanceLock &instanceLock)
{
    const bool restarted = qEnvironmentVariableIsSet(restartedVariable);
    qunsetenv(restartedVariable);
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    if (run(executable.absolutePath(), defaultUpdateStateFolder()) != Result::ProgramChanged || restarted)
        return;

    // The libraries this image loaded may be of the other version.
    const QByteArray path = QFile::encodeName(executable.absoluteFilePath());
    QList<QByteArray> arguments{path};
    const QStringList given = QCoreApplication::arguments();
    for (qsizetype i = 1; i < given.size(); ++i)
        arguments << given.at(i).toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    qputenv(restartedVariable, "1");
    instanceLock.release();
    ::execv(path.constData(), argv.data());
    // Not started: this image goes on.
    qunsetenv(restartedVariable);
    instanceLock.acquire();
}

#include "app/updaterecovery.h"

#include "app/singleinstancelock.h"
#include "app/updatelaunchresult.h"
#include "app/updatestate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

#include <vector>

namespace {

// Set for the image started after a recovery, which must not start yet another one.
const char restartedVariable[] = "VELMORIX_UPDATE_RESTARTED";

// The script's exit status for a folder whose entries were moved, and for one still locked.
constexpr int programChangedStatus = 3;
constexpr int lockedStatus = 2;

bool hasWorkFolders(const QString &programFolder)
{
    return !QDir(programFolder)
                .entryList({QStringLiteral(".VelmorixStudio-update-*")}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)
                .isEmpty();
}

} // namespace

UpdateRecovery::Result UpdateRecovery::run(const QString &programFolder, const QString &stateFolder)
{
    if (programFolder.isEmpty() || !hasWorkFolders(programFolder))
        return Result::Nothing;
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sh"));
    if (shell.isEmpty() || !prepareUpdateStateFolder(stateFolder))
        return Result::Failed;
    const QString script = writeInstallerScript();
    if (script.isEmpty())
        return Result::Failed;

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
    if (!ended || sh.exitStatus() != QProcess::NormalExit)
        return Result::Failed;
    switch (sh.exitCode()) {
    case 0:
        return Result::Done;
    case programChangedStatus:
        return Result::ProgramChanged;
    case lockedStatus:
        return Result::InstallerRunning;
    default:
        return Result::Failed;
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

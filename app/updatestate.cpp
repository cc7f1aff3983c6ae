#include "app/updatestate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The names the installer script uses.
const char confirmVariable[] = "VELMORIX_UPDATE_CONFIRM";
const QString logName = QStringLiteral("update-error.log");

constexpr qint64 maxLogBytes = 16 * 1024;
constexpr int maxReasonLength = 400;

const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

} // namespace

QString defaultUpdateStateFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("update"));
}

bool prepareUpdateStateFolder(const QString &folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return false;
    QFileInfo info(folder);
    if (info.isSymLink())
        return false;
    if (!info.exists()) {
        const QString parent = info.absolutePath();
        if (!QDir().mkpath(parent) || !QDir().mkdir(folder, ownerOnly))
            return false;
    }
    info.refresh();
    if (info.isSymLink() || !info.isDir())
        return false;
    return QFile::setPermissions(folder, ownerOnly);
}

QString takeUpdateFailure(const QString &folder)
{
    if (folder.isEmpty())
        return QString();
    const QString path = QDir(folder).filePath(logName);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QString();
    // Only a plain file is the installer's: a link or a pipe under the log's name is dropped unread.
    if (info.isSymLink() || !info.isFile()) {
        if (info.isSymLink() || !info.isDir())
            QFile::remove(path);
        return QString();
    }
    QString reason;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        reason = QString::fromUtf8(file.read(maxLogBytes)).trimmed();
    file.close();
    QFile::remove(path);

    // "[2024-05-01 10:00:00Z] reason": the time stamp is left out.
    if (reason.startsWith(QLatin1Char('['))) {
        const qsizetype end = reason.indexOf(QLatin1String("] "));
        if (end > 0)
            reason = reason.mid(end + 2);
    }
    reason = reason.simplified();
    if (reason.size() > maxReasonLength)
        reason = reason.left(maxReasonLength) + QStringLiteral("…");
    return reason.isEmpty() ? QStringLiteral("未记录原因。") : reason;
}

void confirmUpdatedStart()
{
    const QString path = qEnvironmentVariable(confirmVariable);
    if (path.isEmpty())
        return;
    // Programs started from here later are no updated start.
    qunsetenv(confirmVariable);
    if (!QDir::isAbsolutePath(path))
        return;
    // Written under another name and renamed: the installer never sees a half-written file.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    file.commit();
}

/*
 * Wraps a QLockFile at a fixed path. The constructor picks the path and turns off age-based
 * staleness. acquire() tries once without waiting, and showAlreadyRunning() reports a refusal in a
 * modal box.
 */
#include "app/singleinstancelock.h"

#include "app/programicon.h"
#include "app/settingsfile.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

SingleInstanceLock::SingleInstanceLock(const QString &lockFilePath)
    : m_path(lockFilePath.isEmpty() ? defaultLockFilePath() : lockFilePath)
    , m_lock(m_path)
{
    // Only an owner that is gone makes a lock stale, however long the running one has held it.
    m_lock.setStaleLockTime(0);
}

bool SingleInstanceLock::acquire()
{
    // This object already holds the lock, so a second call does not try it again.
    if (m_lock.isLocked())
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (m_lock.tryLock(0))
        return true;
    // Only another live owner refuses the lock; any other error, such as a folder that cannot be
    // written, lets the program start.
    return m_lock.error() != QLockFile::LockFailedError;
}

QString SingleInstanceLock::defaultLockFilePath()
{
    return QFileInfo(settingsFilePath()).dir().filePath(QStringLiteral("velmorix-studio.lock"));
}

void SingleInstanceLock::showAlreadyRunning(QWidget *parent)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Velmorix Studio 已在运行"),
                    QStringLiteral("程序已在运行，请切换到已打开的窗口。"), QMessageBox::NoButton, parent);
    box.setWindowIcon(programIcon());
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.exec();
}

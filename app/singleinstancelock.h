#pragma once

#include <QLockFile>
#include <QString>

class QWidget;

// One running program per user: two instances would share the serial port and each save its own
// view of the DD library over the other's. The lock file lies beside the settings file and is
// held for the program's lifetime; a lock left behind by an instance that no longer runs (a
// crash) is taken over.
class SingleInstanceLock
{
public:
    // Empty path: "velmorix-studio.lock" beside the settings file.
    explicit SingleInstanceLock(const QString &lockFilePath = QString());

    // Takes the lock; false only while another running instance holds it. A lock file that
    // cannot be written at all does not keep the program from starting.
    bool acquire();
    bool isHeld() const { return m_lock.isLocked(); }
    // Lets the program hand the lock to a new image of itself (exec keeps the process id).
    void release() { m_lock.unlock(); }
    QString lockFilePath() const { return m_path; }

    static QString defaultLockFilePath();
    // Tells the user that the program runs already, in a modal message box.
    static void showAlreadyRunning(QWidget *parent = nullptr);

private:
    QString m_path;
    QLockFile m_lock;
};

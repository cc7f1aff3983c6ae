#pragma once

#include "dd/ddimportcontrol.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class QThread;

// One import of a DD zip into the device library. Its slow steps run on a worker thread, so the
// window keeps answering while a large archive is read: the check (unpacking and parsing the
// package, then hashing it for its id) and the managed copy. Each step ends with finished() on
// the thread that owns the object; the owner decides there what comes next, and reads a step's
// results only after it. Progress and cancel of all steps go through one DdImportControl.
class DdPackageImport : public QObject
{
    Q_OBJECT

public:
    enum class Step { Check, Copy };

    explicit DdPackageImport(const QString &archivePath, QObject *parent = nullptr);
    // Stops a running step and waits for it.
    ~DdPackageImport() override;

    QString archivePath() const { return m_archivePath; }

    void startCheck();
    // After a check that passed: the copy in the managed library, under the package id.
    void startCopy();
    void cancel() { m_control.requestCancel(); }
    bool isCancelRequested() const { return m_control.isCancelRequested(); }
    bool isRunning() const { return m_thread != nullptr; }
    // Asks the running step to stop and waits until it has.
    void stop();
    Step step() const { return m_step; }
    // 0 to 100 over the whole import, which reads the archive three times: unpacking, hashing
    // and copying it.
    int percent() const;

    // The results of the last finished step. error() is empty when it passed.
    QString error() const { return m_error; }
    QString id() const { return m_id; }
    QString displayName() const { return m_displayName; }
    QString identitySummary() const { return m_identitySummary; }
    QString managedPath() const { return m_managedPath; }
    qint64 archiveSize() const { return m_archiveSize; }
    // Takes back the managed copy this import wrote, if it wrote one; a reused copy stays.
    void removeCreatedCopy();

signals:
    void finished();

private:
    enum Phase { Unpacking, Hashing, Copying };

    void run(Step step, std::function<void()> work);
    void enterPhase(Phase phase);
    void check();
    void copy();

    const QString m_archivePath;
    DdImportControl m_control;
    std::atomic<int> m_phase{Unpacking};
    QThread *m_thread = nullptr;
    Step m_step = Step::Check;

    // Written by the worker, read by the owner once the step has finished.
    QString m_error;
    QString m_id;
    QString m_displayName;
    QString m_identitySummary;
    QString m_managedPath;
    qint64 m_archiveSize = 0;
    bool m_created = false;
};

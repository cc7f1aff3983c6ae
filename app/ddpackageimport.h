#pragma once

#include "app/ddworkerthread.h"
#include "dd/ddimportcontrol.h"
#include "dd/ddzipstamp.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// One import of a DD zip into the device library. Its slow steps run on a worker thread, so the
// window keeps answering while a large archive is read: the check (hashing, unpacking and parsing
// the package; its SHA-256 is the package id) and the managed copy. The archive is opened once and
// every step reads that open file, so the id, the unpacked package and the copy are of the same
// bytes even when the file at the path is replaced meanwhile; one written to in place while the
// steps read it is refused, keeping nothing. Each step ends with finished() on the thread that
// owns the object; the owner decides there what comes next, and reads a step's results only
// after it. Progress and cancel of all steps go through one DdImportControl.
class DdPackageImport : public QObject
{
    Q_OBJECT

public:
    enum class Step { Check, Copy };

    // control, when given, takes the place of a plain DdImportControl (to watch the import).
    explicit DdPackageImport(const QString &archivePath, QObject *parent = nullptr,
                             std::unique_ptr<DdImportControl> control = nullptr);
    // Stops a running step and waits for it.
    ~DdPackageImport() override;

    QString archivePath() const { return m_archivePath; }

    void startCheck();
    // After a check that passed: the copy in the managed library, under the package id.
    void startCopy();
    void cancel() { m_control->requestCancel(); }
    bool isCancelRequested() const { return m_control->isCancelRequested(); }
    bool isRunning() const { return m_worker.isRunning(); }
    // Asks the running step to stop and waits until it has; every stage looks at the cancel
    // between blocks or files, so this is short.
    void stop();
    Step step() const { return m_step; }
    // 0 to 100 over the whole import, which reads the archive three times: hashing, unpacking
    // and copying it.
    int percent() const;

    // The results of the last finished step. error() is empty when it passed.
    QString error() const { return m_error; }
    QString id() const { return m_id; }
    QString displayName() const { return m_displayName; }
    QString identitySummary() const { return m_identitySummary; }
    QString managedPath() const { return m_managedPath; }
    qint64 archiveSize() const { return m_archiveSize; }
    // Takes back what this import wrote and no library entry will use: its managed copy and the
    // package it unpacked into the DD cache. What it found already there stays.
    void discardCreatedFiles();

signals:
    void finished();

private:
    void run(Step step, std::function<void()> work);
    void check();
    void copy();
    void discardUnpackedPackage();

    const QString m_archivePath;
    const std::unique_ptr<DdImportControl> m_control;
    DdWorkerThread m_worker;
    Step m_step = Step::Check;
    // The archive, open from the check on; read by every step. Its stamp is taken before the
    // first read.
    int m_archiveFd = -1;
    DdZipStamp m_archiveStamp;

    // Written by the worker, read by the owner once the step has finished.
    QString m_error;
    QString m_id;
    QString m_displayName;
    QString m_identitySummary;
    QString m_managedPath;
    QString m_unpackedPackage;
    qint64 m_archiveSize = 0;
    bool m_created = false;
};

#pragma once

#include "app/ddworkerthread.h"
#include "dd/ddcatalog.h"
#include "dd/ddimportcontrol.h"

#include <QObject>
#include <QString>

#include <memory>

// Opens the DD package of one workspace: hashing, unpacking into the DD cache (or finding it
// there) and parsing run on a worker thread, so the window keeps painting and answering while a
// large archive is read. finished() comes on the thread that owns the object; the results are
// read only after it. A stop cancels the worker at its next block or file and waits for it, and
// leaves nothing it unpacked in the cache.
class DdWorkspaceOpening : public QObject
{
    Q_OBJECT

public:
    // control, when given, takes the place of a plain DdImportControl (to watch the opening).
    explicit DdWorkspaceOpening(const QString &packagePath, QObject *parent = nullptr,
                                std::unique_ptr<DdImportControl> control = nullptr);
    // Stops a running opening and waits for it.
    ~DdWorkspaceOpening() override;

    void start();
    // Asks the worker to stop and waits until it has; every stage looks at the cancel between
    // blocks or files, so this is short.
    void stop();

    // After finished(): the loaded catalogue, or why it did not load (error() empty when it did).
    QString error() const { return m_error; }
    const DdCatalog &catalog() const { return m_catalog; }

signals:
    void finished();

private:
    void open();

    const QString m_packagePath;
    const std::unique_ptr<DdImportControl> m_control;
    DdWorkerThread m_worker;

    // Written by the worker, read by the owner once it has finished.
    DdCatalog m_catalog;
    QString m_error;
};

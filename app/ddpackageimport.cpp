/*
 * Runs one import as two worker steps that the owner starts in turn. The check opens the archive
 * once, stamps it and loads its catalogue, which hashes the archive and may unpack it. The copy
 * then writes the managed copy from that same descriptor and checks it against the stamp. Both
 * steps share one DdImportControl, and percent() maps its stage and byte counts onto three equal
 * reads. The descriptor stays open until destruction, and the destructor stops the worker before
 * closing it.
 */
#include "app/ddpackageimport.h"

#include "app/ddpackagefiles.h"
#include "dd/ddcache.h"
#include "dd/ddcatalog.h"
#include "hart/dd/dddeviceidentitytext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <utility>

DdPackageImport::DdPackageImport(const QString &archivePath, QObject *parent,
                                 std::unique_ptr<DdImportControl> control)
    : QObject(parent)
    , m_archivePath(archivePath)
    , m_control(control ? std::move(control) : std::make_unique<DdImportControl>())
{
    connect(&m_worker, &DdWorkerThread::finished, this, &DdPackageImport::finished);
}

DdPackageImport::~DdPackageImport()
{
    // Stop first, because a running step may still be reading m_archiveFd.
    stop();
    if (m_archiveFd >= 0)
        ::close(m_archiveFd);
}

void DdPackageImport::startCheck()
{
    run(Step::Check, [this] { check(); });
}

void DdPackageImport::startCopy()
{
    run(Step::Copy, [this] { copy(); });
}

void DdPackageImport::stop()
{
    if (!m_worker.isRunning())
        return;
    m_control->requestCancel();
    m_worker.wait();
}

int DdPackageImport::percent() const
{
    using Stage = DdImportControl::Stage;
    const qint64 total = m_control->bytesTotal();
    const qint64 done = m_control->bytesDone();
    // A total of 0, when nothing is counted yet or the file is empty, gives no progress instead of
    // a division by zero.
    const double part = total > 0 ? qBound(0.0, double(done) / double(total), 1.0) : 0.0;
    // Each read of the archive is a third; the checks and the parse in between take no share.
    double reads = 2.0;
    switch (m_control->stage()) {
    case Stage::Hashing:
        reads = part;
        break;
    case Stage::Unpacking:
        reads = 1.0 + part;
        break;
    case Stage::Checking:
    case Stage::Loading:
        break;
    case Stage::Copying:
        reads = 2.0 + part;
        break;
    }
    return qBound(0, int(reads * 100.0 / 3.0), 100);
}

void DdPackageImport::discardCreatedFiles()
{
    // Nothing is removed while a step runs, since the worker may still be writing these paths.
    if (m_worker.isRunning())
        return;
    discardUnpackedPackage();
    if (!m_created)
        return;
    m_created = false;
    // The folder goes only after the copy was removed, and rmdir leaves it alone if other files
    // remain in it.
    if (QFile::remove(m_managedPath))
        QDir().rmdir(QFileInfo(m_managedPath).absolutePath());
}

void DdPackageImport::discardUnpackedPackage()
{
    if (!m_unpackedPackage.isEmpty())
        removePathRecursively(std::exchange(m_unpackedPackage, QString()));
}

void DdPackageImport::run(Step step, std::function<void()> work)
{
    // A start while a step runs is ignored, so m_step and m_error still belong to the running
    // step.
    if (m_worker.isRunning())
        return;
    m_step = step;
    m_error.clear();
    m_worker.start(std::move(work));
}

void DdPackageImport::check()
{
    QString error;
    m_archiveFd = openDdZip(m_archivePath, &error);
    if (m_archiveFd < 0) {
        m_error = error;
        return;
    }
    m_archiveStamp = DdZipStamp::of(m_archiveFd);
    DdCatalog catalog;
    bool unpacked = false;
    const bool loaded = catalog.loadArchive(m_archiveFd, m_archivePath, &error, m_control.get(), &unpacked);
    // Recorded even when the load failed, so that the cleanup below can remove what it unpacked.
    if (unpacked)
        m_unpackedPackage = QDir(ddCacheRoot()).absoluteFilePath(catalog.sourceArchiveId());
    if (!loaded || catalog.inputFiles().isEmpty() || m_control->isCancelRequested()) {
        discardUnpackedPackage();
        // The parse may have ended just as the cancel came.
        if (m_control->isCancelRequested())
            m_error = DdImportControl::cancelledMessage();
        else
            m_error = error.isEmpty() ? QStringLiteral("压缩包中没有可读取的 DD 文件。") : error;
        return;
    }
    m_id = catalog.sourceArchiveId();
    m_displayName = formatDeviceIdentityShort(catalog).trimmed();
    if (m_displayName.isEmpty())
        m_displayName = displayNameFromArchive(m_archivePath);
    m_identitySummary = formatDeviceIdentitySummary(catalog);
}

void DdPackageImport::copy()
{
    QString error;
    bool created = false;
    if (!copyToManagedLibrary(m_archivePath, m_id, &m_managedPath, &created, &error, m_control.get(), m_archiveFd,
                              &m_archiveStamp)) {
        // No entry will use the package this import unpacked.
        discardUnpackedPackage();
        m_error = error;
        return;
    }
    m_created = created;
    m_archiveSize = QFileInfo(m_managedPath).size();
}

#include "app/ddpackageimport.h"

#include "app/ddpackagefiles.h"
#include "dd/ddcatalog.h"
#include "hart/dd/dddeviceidentitytext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <utility>

DdPackageImport::DdPackageImport(const QString &archivePath, QObject *parent)
    : QObject(parent)
    , m_archivePath(archivePath)
{
}

DdPackageImport::~DdPackageImport()
{
    stop();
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
    if (!m_thread)
        return;
    m_control.requestCancel();
    QThread *thread = std::exchange(m_thread, nullptr);
    thread->wait();
    delete thread;
}

int DdPackageImport::percent() const
{
    const int phase = m_phase.load(std::memory_order_relaxed);
    const qint64 total = m_control.bytesTotal();
    const qint64 done = m_control.bytesDone();
    const double part = total > 0 ? qBound(0.0, double(done) / double(total), 1.0) : 0.0;
    return qBound(0, int((phase + part) * 100.0 / 3.0), 100);
}

void DdPackageImport::removeCreatedCopy()
{
    if (!m_created || m_thread)
        return;
    m_created = false;
    if (QFile::remove(m_managedPath))
        QDir().rmdir(QFileInfo(m_managedPath).absolutePath());
}

void DdPackageImport::run(Step step, std::function<void()> work)
{
    if (m_thread)
        return;
    m_step = step;
    m_error.clear();
    m_thread = QThread::create(std::move(work));
    connect(m_thread, &QThread::finished, this, [this] {
        // Queued from the worker: the step's results are complete once the thread has ended.
        if (QThread *thread = std::exchange(m_thread, nullptr)) {
            thread->wait();
            delete thread;
            emit finished();
        }
    });
    m_thread->start();
}

void DdPackageImport::enterPhase(Phase phase)
{
    // The bytes of the phase before would otherwise count for this one.
    m_control.setProgress(0, 0);
    m_phase.store(phase, std::memory_order_relaxed);
}

void DdPackageImport::check()
{
    enterPhase(Unpacking);
    DdCatalog catalog;
    QString error;
    if (!catalog.load(m_archivePath, &error, &m_control) || catalog.inputFiles().isEmpty()) {
        m_error = error.isEmpty() ? QStringLiteral("压缩包中没有可读取的 DD 文件。") : error;
        return;
    }
    // Parsing does not look at the control; a cancel during it ends the import here.
    if (m_control.isCancelRequested()) {
        m_error = DdImportControl::cancelledMessage();
        return;
    }
    m_displayName = formatDeviceIdentityShort(catalog).trimmed();
    if (m_displayName.isEmpty())
        m_displayName = displayNameFromArchive(m_archivePath);
    m_identitySummary = formatDeviceIdentitySummary(catalog);

    enterPhase(Hashing);
    m_id = ddPackageIdOfFile(m_archivePath, &error, &m_control);
    if (m_id.isEmpty())
        m_error = error;
}

void DdPackageImport::copy()
{
    enterPhase(Copying);
    QString error;
    bool created = false;
    if (!copyToManagedLibrary(m_archivePath, m_id, &m_managedPath, &created, &error, &m_control)) {
        m_error = error;
        return;
    }
    m_created = created;
    m_archiveSize = QFileInfo(m_managedPath).size();
}

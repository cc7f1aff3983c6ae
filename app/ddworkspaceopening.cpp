/*
 * Wraps one catalogue load in a DdWorkerThread. start() clears the last error and runs open() on
 * the worker, which fills either m_catalog or m_error. The worker's finished() is passed on as
 * this object's signal.
 */
#include "app/ddworkspaceopening.h"

#include <utility>

DdWorkspaceOpening::DdWorkspaceOpening(const QString &packagePath, QObject *parent,
                                       std::unique_ptr<DdImportControl> control)
    : QObject(parent)
    , m_packagePath(packagePath)
    , m_control(control ? std::move(control) : std::make_unique<DdImportControl>())
{
    connect(&m_worker, &DdWorkerThread::finished, this, &DdWorkspaceOpening::finished);
}

DdWorkspaceOpening::~DdWorkspaceOpening()
{
    stop();
}

void DdWorkspaceOpening::start()
{
    if (m_worker.isRunning())
        return;
    m_error.clear();
    m_worker.start([this] { open(); });
}

void DdWorkspaceOpening::stop()
{
    if (!m_worker.isRunning())
        return;
    m_control->requestCancel();
    m_worker.wait();
}

void DdWorkspaceOpening::open()
{
    QString error;
    DdCatalog catalog;
    // A stopped load leaves in the cache nothing it unpacked.
    if (catalog.load(m_packagePath, &error, m_control.get())) {
        m_catalog = std::move(catalog);
        return;
    }
    // A failed load with no message still gets a non-empty error, because callers read an empty
    // error as success.
    m_error = error.isEmpty() ? QStringLiteral("DD 加载失败") : error;
}

#include "app/ddworkspaceopening.h"

#include <QThread>

#include <utility>

DdWorkspaceOpening::DdWorkspaceOpening(const QString &packagePath, QObject *parent,
                                       std::unique_ptr<DdImportControl> control)
    : QObject(parent)
    , m_packagePath(packagePath)
    , m_control(control ? std::move(control) : std::make_unique<DdImportControl>())
{
}

DdWorkspaceOpening::~DdWorkspaceOpening()
{
    stop();
}

void DdWorkspaceOpening::start()
{
    if (m_thread)
        return;
    m_error.clear();
    m_thread = QThread::create([this] { open(); });
    connect(m_thread, &QThread::finished, this, [this] {
        // Queued from the worker: the results are complete once the thread has ended.
        if (QThread *thread = std::exchange(m_thread, nullptr)) {
            thread->wait();
            delete thread;
            emit finished();
        }
    });
    m_thread->start();
}

void DdWorkspaceOpening::stop()
{
    if (!m_thread)
        return;
    m_control->requestCancel();
    QThread *thread = std::exchange(m_thread, nullptr);
    thread->wait();
    delete thread;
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
    m_error = error.isEmpty() ? QStringLiteral("DD 加载失败") : error;
}

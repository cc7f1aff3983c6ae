/*
 * Runs each piece of work on a new QThread that is deleted once it ends; a non-null m_thread is
 * what makes a step count as running.
 */
#include "app/ddworkerthread.h"

#include <QThread>

#include <utility>

DdWorkerThread::DdWorkerThread(QObject *parent)
    : QObject(parent)
{
}

DdWorkerThread::~DdWorkerThread()
{
    wait();
}

bool DdWorkerThread::start(std::function<void()> work)
{
    if (m_thread)
        return false;
    m_thread = QThread::create(std::move(work));
    // If wait() has already taken and deleted the thread, the exchange finds null, so no
    // finished() is emitted for that step.
    connect(m_thread, &QThread::finished, this, [this] {
        // Queued from the worker: the step's results are complete once the thread has ended.
        if (QThread *thread = std::exchange(m_thread, nullptr)) {
            thread->wait();
            delete thread;
            emit finished();
        }
    });
    m_thread->start();
    return true;
}

void DdWorkerThread::wait()
{
    if (QThread *thread = std::exchange(m_thread, nullptr)) {
        thread->wait();
        delete thread;
    }
}

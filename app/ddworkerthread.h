#pragma once

#include <QObject>

#include <functional>

class QThread;

// One step of DD work (hashing, unpacking, parsing, copying) at a time on a thread of its own,
// so that the window keeps answering. finished() comes on the owner's thread once the thread has
// ended: only then are the step's results complete and may be read.
class DdWorkerThread : public QObject
{
    Q_OBJECT

public:
    explicit DdWorkerThread(QObject *parent = nullptr);
    // Waits for a running step.
    ~DdWorkerThread() override;

    // False, and nothing started, while a step runs.
    bool start(std::function<void()> work);
    // Waits for a running step, which should have been asked to stop; no finished() for it.
    void wait();
    bool isRunning() const { return m_thread != nullptr; }

signals:
    void finished();

private:
    QThread *m_thread = nullptr;
};

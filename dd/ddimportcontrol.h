#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>

// Shared by the thread that imports a DD zip and the thread that shows the import: how far the
// archive has been read and whether the user asked to stop. Every member may be called from
// either thread.
class DdImportControl
{
public:
    virtual ~DdImportControl() = default;

    void requestCancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool isCancelRequested() const { return m_cancelled.load(std::memory_order_relaxed); }

    // done and total in bytes of the archive; total 0 when not known yet. Called by the importing
    // thread after every block it unpacked; an override may watch the import as it goes.
    virtual void setProgress(qint64 done, qint64 total)
    {
        m_total.store(total, std::memory_order_relaxed);
        m_done.store(done, std::memory_order_relaxed);
    }
    qint64 bytesDone() const { return m_done.load(std::memory_order_relaxed); }
    qint64 bytesTotal() const { return m_total.load(std::memory_order_relaxed); }

    // What a stopped import reports.
    static QString cancelledMessage() { return QStringLiteral("DD 导入已取消。"); }

private:
    std::atomic<bool> m_cancelled{false};
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
};

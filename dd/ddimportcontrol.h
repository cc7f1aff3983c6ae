#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>

// Shared by the thread that imports a DD zip and the thread that shows the import: which stage
// the import is in, how far that stage is and whether the user asked to stop. Every member may
// be called from either thread. Each stage looks at the cancel at least once per block or file,
// so a stop takes effect quickly whatever the size of the archive.
class DdImportControl
{
public:
    // In the order an import goes through them.
    enum class Stage { Hashing, Unpacking, Checking, Loading, Copying };

    virtual ~DdImportControl() = default;

    void requestCancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool isCancelRequested() const { return m_cancelled.load(std::memory_order_relaxed); }

    // Called by the importing thread as a stage begins; the progress starts again from nothing.
    virtual void enterStage(Stage stage)
    {
        m_total.store(0, std::memory_order_relaxed);
        m_done.store(0, std::memory_order_relaxed);
        m_stage.store(stage, std::memory_order_relaxed);
    }
    Stage stage() const { return m_stage.load(std::memory_order_relaxed); }

    // How far the current stage is: bytes of the archive while it is hashed, unpacked or copied,
    // files while the package is loaded; total 0 when not known yet. Called by the importing
    // thread after every block or file; an override may watch the import as it goes.
    virtual void setProgress(qint64 done, qint64 total)
    {
        m_total.store(total, std::memory_order_relaxed);
        m_done.store(done, std::memory_order_relaxed);
    }
    qint64 bytesDone() const { return m_done.load(std::memory_order_relaxed); }
    qint64 bytesTotal() const { return m_total.load(std::memory_order_relaxed); }

    // Reports progress on control, when there is one, and tells whether the work may go on: false,
    // with the cancel message in error, once a cancel was asked for.
    static bool proceed(DdImportControl *control, qint64 done, qint64 total, QString *error)
    {
        if (!control)
            return true;
        control->setProgress(done, total);
        if (!control->isCancelRequested())
            return true;
        if (error)
            *error = cancelledMessage();
        return false;
    }

    // What a stopped import reports.
    static QString cancelledMessage() { return QStringLiteral("DD 导入已取消。"); }

private:
    std::atomic<bool> m_cancelled{false};
    std::atomic<Stage> m_stage{Stage::Hashing};
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
};

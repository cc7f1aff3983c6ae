#include "app/freeheap.h"

#include <QFile>
#include <QtTest>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Only where the test runs: the sanitised build skips it.
#if !defined(__SANITIZE_ADDRESS__) && defined(__GLIBC__) && defined(__linux__)
struct HeapState
{
    bool hugePagesAdvised = false;
    qint64 residentKiB = 0;
};

// The heap's mappings as the kernel reports them: whether any of them is marked for huge pages
// ("hg" among the flags) and how much of them is resident.
HeapState heapState()
{
    HeapState state;
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return state;
    bool inHeap = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        // A mapping's first line starts with its address range, every other line with a key.
        const QByteArray first = line.left(line.indexOf(' '));
        if (!first.endsWith(':')) {
            inHeap = line.endsWith("[heap]");
            continue;
        }
        if (!inHeap)
            continue;
        if (line.startsWith("Rss:"))
            state.residentKiB += line.mid(4).trimmed().split(' ').first().toLongLong();
        else if (line.startsWith("VmFlags:") && line.mid(8).split(' ').contains("hg"))
            state.hugePagesAdvised = true;
    }
    return state;
}
#endif

} // namespace

// The heap that start-up fills is asked for in huge pages, and the free part of it goes back to
// the system once the window stands.
class TestFreeHeap : public QObject
{
    Q_OBJECT

private slots:
    void startupHeapInHugePagesThenReleased();
};

void TestFreeHeap::startupHeapInHugePagesThenReleased()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer brings its own allocator");
#elif !defined(__GLIBC__) || !defined(__linux__)
    QSKIP("only Linux with the GNU C library keeps a heap this way");
#else
    if (!QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
        QSKIP("this kernel has no transparent huge pages");
    QVERIFY(!heapState().hugePagesAdvised);
    reserveStartupHeap();
    QVERIFY(heapState().hugePagesAdvised);

    // Fill it as building the window does: many small blocks, all written.
    std::vector<void *> blocks;
    for (int i = 0; i < 64 * 1024; ++i) {
        void *block = std::malloc(512);
        QVERIFY(block);
        std::memset(block, 0x5a, 512);
        blocks.push_back(block);
    }
    const qint64 filled = heapState().residentKiB;
    QVERIFY2(filled >= 32 * 1024, qPrintable(QString::number(filled)));
    for (void *block : blocks)
        std::free(block);
    releaseFreeHeap();
    const qint64 released = heapState().residentKiB;
    QVERIFY2(released < filled - 24 * 1024, qPrintable(QStringLiteral("%1 -> %2").arg(filled).arg(released)));
#endif
}

QTEST_APPLESS_MAIN(TestFreeHeap)
#include "tst_freeheap.moc"

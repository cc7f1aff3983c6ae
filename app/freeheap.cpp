#include "app/freeheap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__GLIBC__) && defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstdlib>

namespace {

#if defined(__GLIBC__)
// The C library's own default of each of the three settings start-up changes.
constexpr int libraryDefault = 128 * 1024;
#endif

} // namespace

void reserveStartupHeap()
{
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t reserve = std::size_t(64) << 20;
    constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;
    // Large blocks (decoded icons) come from the heap as well, so their pages are reused.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, int(2 * reserve));
    mallopt(M_TOP_PAD, int(reserve));
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // One allocation larger than the heap's free end makes the heap grow by the whole reserve.
    void *volatile probe = std::malloc(std::size_t(1) << 20);
    std::free(probe);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t first = (before + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = after & ~(hugePage - 1);
    if (before != std::uintptr_t(-1) && last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#endif
}

void releaseFreeHeap()
{
#if defined(__GLIBC__)
    mallopt(M_TOP_PAD, libraryDefault);
    mallopt(M_TRIM_THRESHOLD, libraryDefault);
    mallopt(M_MMAP_THRESHOLD, libraryDefault);
    malloc_trim(0);
#endif
}

#include "app/batchmemory.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

#if defined(Q_OS_LINUX) && defined(__GLIBC__)
#if __GLIBC_PREREQ(2, 33) // mallinfo2
#define TARVEL_HUGE_PAGE_HEAP
#endif
#endif

#ifdef TARVEL_HUGE_PAGE_HEAP
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The start of the heap up to its first huge page, held so that nothing else is placed there.
void *heldBelowHugePages = nullptr;

} // namespace
#endif

void reserveBatchMemory()
{
#ifdef TARVEL_HUGE_PAGE_HEAP
    // A report of the largest size takes about 15 MB, made once and freed once. In pages of 4 KB
    // that is thousands of page faults, which cost a batch more than its own work; a heap grown in
    // one piece, kept when freed and marked for huge pages costs a few.
    constexpr int Reserve = 64 << 20;
    constexpr int LargestFromHeap = 32 << 20; // the most the allocator takes from its heap
    constexpr std::uintptr_t HugePage = std::uintptr_t(2) << 20;
    if (mallopt(M_MMAP_THRESHOLD, LargestFromHeap) != 1 || mallopt(M_TRIM_THRESHOLD, Reserve) != 1
        || mallopt(M_TOP_PAD, Reserve) != 1)
        return; // another allocator, such as a sanitizer's
    // The next block comes from the start of the heap's top block. One block from there to just
    // below the first huge page boundary beyond the heap's end is held: it grows the heap by the
    // reserve, and the allocator writes nothing past that boundary before the pages beyond are
    // marked (a page written first would keep its huge page in pages of 4 KB).
    const auto heapEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t top = heapEnd - mallinfo2().keepcost;
    const std::uintptr_t from = (heapEnd + HugePage) & ~(HugePage - 1);
    constexpr std::uintptr_t BlockHeader = 2 * sizeof(std::size_t);
    // The held block ends where the header of the top block after it fits below `from`.
    heldBelowHugePages = std::malloc(from - top - BlockHeader - sizeof(std::size_t));
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (heldBelowHugePages && end > from)
        madvise(reinterpret_cast<void *>(from), end - from, MADV_HUGEPAGE);
#endif
}

#include "LargeMemory.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <sys/mman.h>

namespace LargeMemory {
namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// From this size on a block is a mapping of its own and a buffer asks for huge pages.
constexpr size_t kLarge = 2 * kHugePage;

size_t MappedBytes(size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

} // namespace

void KeepFreedMemory()
{
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    // Every request from the heap, however large: a block the heap would map on its own (32 MB
    // and more, such as the buffer the database doubles while it sorts a long list) is given
    // back when freed and faulted in page by page again by the next list.
    mallopt(M_MMAP_MAX, 0);
}

void *Zeroed(size_t bytes)
{
    if (bytes < kLarge) {
        void *p = std::calloc(bytes, 1);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    // A fresh anonymous mapping reads as zeros until written. One huge page more is mapped and
    // its ends given back, so that the block starts on a huge page.
    const size_t size = MappedBytes(bytes);
    void *raw = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    if (const size_t tail = kHugePage - (aligned - start); tail > 0)
        munmap(reinterpret_cast<void *>(aligned + size), tail);
    void *p = reinterpret_cast<void *>(aligned);
    PreferHugePages(p, size);
    return p;
}

void Free(void *p, size_t bytes)
{
    if (!p)
        return;
    if (bytes < kLarge)
        std::free(p);
    else
        munmap(p, MappedBytes(bytes));
}

void PreferHugePages(const void *p, size_t bytes)
{
    if (!p || bytes < kLarge)
        return;
    const auto start = reinterpret_cast<uintptr_t>(p);
    const uintptr_t first = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    const uintptr_t end = (start + bytes) & ~uintptr_t(kHugePage - 1);
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
}

} // namespace LargeMemory

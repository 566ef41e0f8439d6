#include "LargeMemory.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <mutex>
#include <new>
#include <utility>
#include <vector>
#include <sys/mman.h>
#include <unistd.h>

namespace LargeMemory {
namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// From this size on a block is a mapping of its own and a buffer asks for huge pages.
constexpr size_t kLarge = 2 * kHugePage;

size_t MappedBytes(size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

// The heap grows by at least this much at a time, and keeps this much when it gives memory back.
constexpr size_t kHeapStep = size_t(256) << 20;

// The end of the heap as advised last (0 before start-up). A list read on another thread may
// advise at the same time: the worst is the same advice given twice.
std::atomic<uintptr_t> gAdvisedEnd{0};

uintptr_t HeapEnd() { return reinterpret_cast<uintptr_t>(sbrk(0)); }

// Large blocks given back zeroed, kept for the next of their size (Free with `written`).
constexpr size_t kKeptBytes = size_t(512) << 20;
struct KeptBlocks {
    std::mutex lock;
    std::vector<std::pair<void *, size_t>> blocks; // each mapping and its mapped size, oldest first
    size_t bytes = 0;
};
KeptBlocks &Kept()
{
    // Never destroyed: a record set that lives to the program's end gives its blocks back after
    // every other static is gone.
    static KeptBlocks *const kept = new KeptBlocks;
    return *kept;
}

// A kept block of that mapped size, taken out; null when none is kept.
void *TakeKept(size_t size)
{
    KeptBlocks &kept = Kept();
    const std::lock_guard<std::mutex> hold(kept.lock);
    for (auto it = kept.blocks.rbegin(); it != kept.blocks.rend(); ++it)
        if (it->second == size) {
            void *p = it->first;
            kept.bytes -= size;
            kept.blocks.erase(std::next(it).base());
            return p;
        }
    return nullptr;
}

} // namespace

void KeepFreedMemory()
{
    if (gAdvisedEnd.load(std::memory_order_relaxed) != 0)
        return;
    mallopt(M_TRIM_THRESHOLD, int(kHeapStep));
    // Every request from the heap, however large: a block the heap would map on its own (32 MB
    // and more, such as the buffer the database doubles while it sorts a long list) is given
    // back when freed and faulted in page by page again by the next list.
    mallopt(M_MMAP_MAX, 0);
    // The heap grows in large steps and keeps one when it gives memory back: room it has not
    // written yet (address space, no memory), advised for huge pages before a list writes into
    // it. The first step is taken now, so that even the buffer the database sorts a long list
    // in, grown inside one step of a query, lies in advised room.
    mallopt(M_TOP_PAD, int(kHeapStep));
    // (The sanitizer's allocator has no such heap: there the room would only be memory it checks.)
#if !defined(KELMORA_ADDRESS_SANITIZER)
    gAdvisedEnd.store(HeapEnd(), std::memory_order_relaxed);
    void *volatile room = std::malloc(kHeapStep);
    std::free(room);
    AdviseHeap();
#endif
}

void AdviseHeap()
{
    const uintptr_t end = HeapEnd();
    const uintptr_t advised = gAdvisedEnd.load(std::memory_order_relaxed);
    if (end == advised || advised == 0 || end == uintptr_t(-1))
        return;
    // Memory given back (the heap's top trimmed) is advised again as the heap grows back.
    if (end > advised) {
        const uintptr_t from = advised & ~uintptr_t(sysconf(_SC_PAGESIZE) - 1);
        madvise(reinterpret_cast<void *>(from), end - from, MADV_HUGEPAGE);
    }
    gAdvisedEnd.store(end, std::memory_order_relaxed);
}

void *Zeroed(size_t bytes)
{
    if (bytes < kLarge) {
        void *p = std::calloc(bytes, 1);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    const size_t size = MappedBytes(bytes);
    if (void *p = TakeKept(size))
        return p;
    // A fresh anonymous mapping reads as zeros until written. One huge page more is mapped and
    // its ends given back, so that the block starts on a huge page.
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

void Free(void *p, size_t bytes, size_t written)
{
    const size_t size = MappedBytes(bytes);
    if (!p || bytes < kLarge || gAdvisedEnd.load(std::memory_order_relaxed) == 0 || size > kKeptBytes) {
        Free(p, bytes);
        return;
    }
    std::memset(p, 0, std::min(written, bytes));
    std::vector<std::pair<void *, size_t>> unmapped;
    {
        KeptBlocks &kept = Kept();
        const std::lock_guard<std::mutex> hold(kept.lock);
        while (kept.bytes + size > kKeptBytes) {
            unmapped.push_back(kept.blocks.front());
            kept.bytes -= kept.blocks.front().second;
            kept.blocks.erase(kept.blocks.begin());
        }
        kept.blocks.emplace_back(p, size);
        kept.bytes += size;
    }
    for (const auto &[block, mapped] : unmapped)
        munmap(block, mapped);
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

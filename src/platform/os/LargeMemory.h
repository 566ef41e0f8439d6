// Memory for the program's large in-memory lists (the rows of a whole-database list, the records
// it reads): filled at once and read soon after, such memory costs a page fault for every page
// the first time it is written. Where the system offers huge pages on request, a large buffer
// asks for them, so that filling it takes one fault per huge page instead.
#pragma once

#include <cstddef>

// Built with AddressSanitizer (GCC says so by __SANITIZE_ADDRESS__, clang by a feature): its
// allocator has no heap of the system's to keep or advise.
#if defined(__SANITIZE_ADDRESS__)
#define KELMORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELMORA_ADDRESS_SANITIZER 1
#endif
#endif

namespace LargeMemory {

// Makes the memory a large list frees stay with the program for the next list: up to 256 MB
// freed at the top of the heap is kept instead of being given back to the system at once (and
// faulted in again by the next list), and every request is served from the heap, large ones too
// (Zeroed's own blocks aside). The heap grows by 256 MB of address space at a time (memory only
// as it is written), asking for huge pages (AdviseHeap), and keeps that much when it gives
// memory back. Called once at start-up; calling it again changes nothing.
void KeepFreedMemory();

// Asks for huge pages under the heap's memory that is new since the last call (the heap grows
// in large steps, see KeepFreedMemory): a whole-database list that fills hundreds of megabytes
// of the heap for the first time then takes a fault per huge page instead of one per page. The
// system keeps the advice only for memory the heap already has, so the row loops call this as
// they go. Costs nothing where the heap has not grown.
void AdviseHeap();

// Zeroed memory of that many bytes (bad_alloc when there is none); a large block is a mapping
// of its own that starts on a huge page and asks for huge pages. Give it back with Free and the
// same size.
void *Zeroed(size_t bytes);
void Free(void *p, size_t bytes);
// The same for a block of which at most the first `written` bytes were written since Zeroed gave
// it. Once the program keeps freed memory (KeepFreedMemory), a large block is kept, those bytes
// cleared, for the next Zeroed of the same size (the longest list's cells, made again and again):
// that one then writes into memory the program has, instead of a new mapping the system faults
// in and clears page by page. Up to 512 MB of blocks are kept (the cells of a plan of 300,000
// estimates), the latest given back first.
void Free(void *p, size_t bytes, size_t written);

// Asks for huge pages under the whole huge pages inside a buffer that is not written yet (a list
// just reserved); a small buffer is left as it is. Only advice: nothing changes where the
// system does not take it.
void PreferHugePages(const void *p, size_t bytes);

// An allocator that takes its memory from Zeroed: a std::vector that grows to many megabytes
// writes into huge pages instead of faulting in every page of each larger copy.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U> &) noexcept
    {}
    T *allocate(size_t n) { return static_cast<T *>(Zeroed(n * sizeof(T))); }
    void deallocate(T *p, size_t n) noexcept { Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U> &) const noexcept
    {
        return true;
    }
};

// The same for the room a list has reserved (QList or std::vector).
template <class List>
void PreferHugePages(const List &list)
{
    PreferHugePages(list.data(), size_t(list.capacity()) * sizeof(typename List::value_type));
}

} // namespace LargeMemory

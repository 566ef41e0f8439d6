// Asking the processor to bring memory to its cache ahead of its use, so that a loop reading
// items that lie anywhere in a large list has them at hand once it gets to them instead of
// waiting for each. Only a hint: nothing else changes.
#pragma once

#include <cstddef>
#include <span>

// Every cache line of that many bytes from p.
inline void PrefetchBytes(const void *p, size_t bytes)
{
    constexpr size_t kLine = 64;
    const auto *at = static_cast<const char *>(p);
    for (size_t b = 0; b < bytes; b += kLine)
        __builtin_prefetch(at + b);
}

// The same for memory about to be written: each line comes ready to be written, so that the
// write need not wait for it (nor a locked operation after the write for the write).
inline void PrefetchBytesForWriting(const void *p, size_t bytes)
{
    constexpr size_t kLine = 64;
    const auto *at = static_cast<const char *>(p);
    for (size_t b = 0; b < bytes; b += kLine)
        __builtin_prefetch(at + b, 1);
}

// The memory of the items themselves (not what they point to).
template <class T>
void Prefetch(std::span<const T> items)
{
    PrefetchBytes(items.data(), items.size_bytes());
}

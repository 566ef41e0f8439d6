// Memory for large lists: zeroed blocks of any size, huge-page advice that leaves a list as it
// is, and large blocks that stay with the program once freed.
#include "platform/os/LargeMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <sys/resource.h>
#include <vector>

// The sanitizers' build skips the tests that count faults: these may stand unused there.
namespace {

// The page faults of this thread alone: another thread of the test program (a pool's worker, a
// watcher) faulting meanwhile is not the block's doing.
[[maybe_unused]] long faults()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt;
}

// The times the system, asked for a huge page, had none at hand and gave small pages instead (all
// processes': a busy machine's count only widens the bound it goes into).
[[maybe_unused]] long hugePageFallbacks()
{
    std::ifstream vmstat("/proc/vmstat");
    std::string name;
    long value = 0;
    while (vmstat >> name >> value)
        if (name == "thp_fault_fallback")
            return value;
    return 0;
}

} // namespace

// Blocks below and above the size that takes a mapping of its own (a few megabytes), one of an
// odd size among them: zeroed throughout, writable to the last byte, given back without harm.
TEST(LargeMemory, ZeroedBlocksOfEverySize)
{
    for (const size_t bytes : {size_t(1), size_t(4096), size_t(3) << 20, size_t(4) << 20, (size_t(9) << 20) + 17}) {
        auto *p = static_cast<unsigned char *>(LargeMemory::Zeroed(bytes));
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(std::all_of(p, p + bytes, [](unsigned char c) { return c == 0; })) << bytes;
        std::fill(p, p + bytes, 0xA5);
        EXPECT_EQ(p[bytes - 1], 0xA5) << bytes;
        LargeMemory::Free(p, bytes);
    }
    LargeMemory::Free(nullptr, 0);
}

// The advice changes nothing a list holds, whether the list is small, large, or starts anywhere.
TEST(LargeMemory, HugePageAdviceLeavesTheListAsItIs)
{
    for (const size_t n : {size_t(10), size_t(3) << 20}) {
        std::vector<int64_t> list;
        list.reserve(n);
        LargeMemory::PreferHugePages(list);
        for (size_t i = 0; i < n; ++i)
            list.push_back(int64_t(i) * 3);
        LargeMemory::PreferHugePages(list.data() + 1, (list.size() - 1) * sizeof(int64_t));
        EXPECT_EQ(list.front(), 0);
        EXPECT_EQ(list.back(), int64_t(n - 1) * 3);
        EXPECT_EQ(list[n / 2], int64_t(n / 2) * 3);
    }
    LargeMemory::PreferHugePages(nullptr, 0);
    LargeMemory::KeepFreedMemory();
    LargeMemory::KeepFreedMemory();
}

// A block larger than the heap would otherwise map on its own (the buffer the database doubles
// while it sorts a long list), freed and asked for again by the next list: the second one is the
// memory the first had, its pages already there, so writing it costs no page faults.
TEST(LargeMemory, FreedLargeBlocksStayForTheNextList)
{
#if defined(KELMORA_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the sanitizer's allocator keeps memory its own way";
#else
    LargeMemory::KeepFreedMemory();
    const size_t bytes = size_t(48) << 20;
    auto *first = static_cast<unsigned char *>(std::malloc(bytes));
    ASSERT_NE(first, nullptr);
    std::memset(first, 1, bytes);
    // Written as a list writes it: the compiler may not leave the block out.
    asm volatile("" : : "r"(first) : "memory");
    std::free(first);
    auto *second = static_cast<unsigned char *>(std::malloc(bytes));
    ASSERT_NE(second, nullptr);
    const long before = faults();
    std::memset(second, 2, bytes);
    asm volatile("" : : "r"(second) : "memory");
    const long taken = faults() - before;
    std::free(second);
    // 48 MB faulted anew would take some 12,000 faults; a few stray ones are the test's own.
    EXPECT_LT(taken, 100);
#endif
}

// A large block given back with what was written of it: once the program keeps freed memory, the
// next block of its size is that block again, zeroed, without a fault; a small one, or one of
// another size, is as any other.
TEST(LargeMemory, ALargeBlockGivenBackServesTheNextOfItsSize)
{
#if defined(KELMORA_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the sanitizer's allocator keeps memory its own way";
#else
    LargeMemory::KeepFreedMemory();
    const size_t bytes = (size_t(24) << 20) + 100, written = size_t(9) << 20;
    auto *first = static_cast<unsigned char *>(LargeMemory::Zeroed(bytes));
    std::memset(first, 0x5A, written);
    asm volatile("" : : "r"(first) : "memory");
    LargeMemory::Free(first, bytes, written);
    const long before = faults();
    auto *second = static_cast<unsigned char *>(LargeMemory::Zeroed(bytes));
    EXPECT_EQ(second, first);
    EXPECT_TRUE(std::all_of(second, second + bytes, [](unsigned char c) { return c == 0; }));
    std::memset(second, 1, written);
    asm volatile("" : : "r"(second) : "memory");
    EXPECT_LT(faults() - before, 100);
    // Another size is mapped anew; the kept one is taken once only.
    auto *other = static_cast<unsigned char *>(LargeMemory::Zeroed(bytes * 2));
    EXPECT_NE(other, first);
    EXPECT_TRUE(std::all_of(other, other + bytes * 2, [](unsigned char c) { return c == 0; }));
    LargeMemory::Free(other, bytes * 2);
    LargeMemory::Free(second, bytes, written);
    auto *small = static_cast<unsigned char *>(LargeMemory::Zeroed(100));
    small[99] = 1;
    LargeMemory::Free(small, 100, 100);
    auto *third = static_cast<unsigned char *>(LargeMemory::Zeroed(bytes));
    EXPECT_EQ(third, first);
    EXPECT_EQ(third[written - 1], 0);
    LargeMemory::Free(third, bytes);
#endif
}

// A list that fills the heap for the first time, once in the room the heap keeps from start-up
// and once past it (the heap grown by the allocation, advised as the row loops advise it): where
// the system offers huge pages on request, each takes a fault per huge page, not one per page.
TEST(LargeMemory, NewHeapMemoryTakesHugePages)
{
#if defined(KELMORA_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the sanitizer's allocator keeps memory its own way";
#else
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(setting, modes);
    if (modes.empty() || modes.find("[never]") != std::string::npos)
        GTEST_SKIP() << "no huge pages on this system";
    LargeMemory::KeepFreedMemory();
    // Within the room; a block that takes the rest of the room, never written; then one past
    // it. All are kept until the end, so that each lies beyond the one before.
    std::vector<unsigned char *> blocks;
    for (const auto &[mb, written] : {std::pair{size_t(64), true}, {size_t(256), false}, {size_t(32), true}}) {
        const size_t bytes = mb << 20;
        auto *block = static_cast<unsigned char *>(std::malloc(bytes));
        ASSERT_NE(block, nullptr);
        blocks.push_back(block);
        LargeMemory::AdviseHeap();
        if (!written)
            continue;
        const long before = faults(), fallbacksBefore = hugePageFallbacks();
        std::memset(block, 1, bytes);
        asm volatile("" : : "r"(block) : "memory");
        const long taken = faults() - before;
        // 4 KB pages would take 256 faults a megabyte; huge pages one every two megabytes and a
        // few small pages at the ends of the block: far fewer than one a page. Where the system
        // had no free huge page at hand (a busy machine), it says so, and each such fall-back is
        // a huge page's worth of small pages that the program's advice could not help.
        const long fallbacks = std::min(hugePageFallbacks() - fallbacksBefore, long(mb / 2));
        EXPECT_LT(taken, long(mb) * 32 + fallbacks * 512) << mb << " MB, " << fallbacks << " fell back";
    }
    for (unsigned char *block : blocks)
        std::free(block);
#endif
}

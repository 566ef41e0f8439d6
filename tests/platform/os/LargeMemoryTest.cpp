// Memory for large lists: zeroed blocks of any size and huge-page advice that leaves a list as
// it is.
#include "platform/os/LargeMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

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

// The general containers of large lists: texts found by text, groups that never move, and a run
// of records handled a batch at a time.
#include "platform/os/LargeMemory.h"
#include "platform/runtime/Batches.h"
#include "platform/runtime/StableGroups.h"
#include "platform/runtime/TextIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

// Every text is found by its number whatever its characters; a text not added, a part or an
// extension of one added, and any text before Build are not found.
TEST(TextIndex, FindsEachTextByTheNumberItWasAddedAs)
{
    const QStringList texts{"9", "10", "甲", "0000000001", "ｱ", "", "1", "100"};
    TextIndex index;
    EXPECT_EQ(index.Find(QStringLiteral("9")), -1);
    for (const QString &t : texts)
        index.Add(t);
    EXPECT_EQ(index.Find(QStringLiteral("9")), -1) << "found before Build";
    index.Build();
    EXPECT_EQ(index.size(), texts.size());
    for (qsizetype n = 0; n < texts.size(); ++n)
        EXPECT_EQ(index.Find(texts[n]), n) << qPrintable(texts[n]);
    for (const char *missing : {"00", "10 ", "0000000002", "乙", "ｱｱ", "99"})
        EXPECT_EQ(index.Find(QString::fromUtf8(missing)), -1) << missing;
}

// Many keys fill the table to its limit and collide: each is still found, and texts added after
// a Build are found once it is made again.
TEST(TextIndex, ManyTextsAndABuildAgain)
{
    TextIndex index;
    constexpr int kTexts = 100000;
    for (int n = 0; n < kTexts; ++n)
        index.Add(QString::number(n * 7));
    index.Build();
    for (int n = 0; n < kTexts; ++n)
        ASSERT_EQ(index.Find(QString::number(n * 7)), n);
    EXPECT_EQ(index.Find(QString::number(kTexts * 7)), -1);
    index.Add(QStringLiteral("x"));
    EXPECT_EQ(index.Find(QStringLiteral("x")), -1);
    index.Build();
    EXPECT_EQ(index.Find(QStringLiteral("x")), kTexts);
    EXPECT_EQ(index.Find(QStringLiteral("7")), 1);
}

// Keys met one by one, each again now and then and across the table's growth: a key keeps the
// number it was first given, a new one takes the next, and Find agrees at every step. Cleared,
// the numbering starts again.
TEST(TextIndex, FindOrAddNumbersKeysInTheOrderFirstMet)
{
    TextIndex index;
    EXPECT_EQ(index.Find(QStringLiteral("a")), -1);
    EXPECT_EQ(index.FindOrAdd(QString()), 0) << "the empty text is a key as any other";
    EXPECT_EQ(index.FindOrAdd(QStringLiteral("甲")), 1);
    EXPECT_EQ(index.FindOrAdd(QString()), 0);
    constexpr int kKeys = 50000;
    for (int n = 0; n < kKeys; ++n) {
        ASSERT_EQ(index.FindOrAdd(QString::number(n * 3)), n + 2);
        // An earlier key met again, found where the table has grown since it was added.
        ASSERT_EQ(index.FindOrAdd(QString::number((n / 2) * 3)), n / 2 + 2);
    }
    EXPECT_EQ(index.size(), kKeys + 2);
    for (int n = 0; n < kKeys; n += 997)
        EXPECT_EQ(index.Find(QString::number(n * 3)), n + 2);
    EXPECT_EQ(index.Find(QStringLiteral("1")), -1);
    EXPECT_EQ(index.Find(QStringLiteral("甲")), 1);
    index.Clear();
    EXPECT_EQ(index.Find(QStringLiteral("甲")), -1);
    EXPECT_EQ(index.FindOrAdd(QStringLiteral("0")), 0);
    EXPECT_EQ(index.size(), 1);
}

namespace {

// Groups of 1, 2, ... n items (each item its group's number and its place in it), appended to
// the store, with a view of each group taken once the group is finished.
template <class Store>
std::vector<std::span<const std::string>> FillGroups(Store &store, int groups)
{
    std::vector<std::span<const std::string>> views;
    for (int g = 0; g < groups; ++g) {
        store.NewGroup();
        // A long text, so that a group copied instead of moved shows in the view's data.
        for (int i = 0; i <= g % 7; ++i)
            store.Append(std::to_string(g) + "/" + std::to_string(i) + std::string(40, 'x'));
        views.push_back(store.Group());
    }
    return views;
}

template <class Store>
void ExpectGroupsKept(Store &store)
{
    const auto views = FillGroups(store, 2000);
    std::vector<const std::string *> at;
    for (const auto &v : views)
        at.push_back(v.data());
    // Further groups leave the finished ones where they were, whole and in order.
    FillGroups(store, 3000);
    for (size_t g = 0; g < views.size(); ++g) {
        ASSERT_EQ(views[g].data(), at[g]);
        ASSERT_EQ(views[g].size(), g % 7 + 1);
        for (size_t i = 0; i < views[g].size(); ++i)
            ASSERT_EQ(views[g][i], std::to_string(g) + "/" + std::to_string(i) + std::string(40, 'x'));
    }
}

} // namespace

// A group that does not fit the rest of its block moves whole to the next, so that its items
// stand together; the groups before stay where they are, on the heap or in large memory.
TEST(StableGroups, GroupsStayTogetherAndInPlace)
{
    StableGroups<std::string> small(3);
    ExpectGroupsKept(small);
    StableGroups<std::string, LargeMemory::Allocator<std::string>> large(256);
    ExpectGroupsKept(large);

    StableGroups<std::string> empty(0);
    EXPECT_TRUE(empty.Group().empty());
    empty.NewGroup();
    EXPECT_TRUE(empty.Group().empty());
    empty.Append("a");
    empty.NewGroup();
    EXPECT_TRUE(empty.Group().empty()) << "a new group holds nothing until an item is appended";
}

// Records come a batch at a time: every record once, in order, each batch's keys looked up
// before its records are handled; a run of an exact number of batches, or of none, asks for no
// empty batch.
TEST(ForEachBatch, EveryRecordOnceInOrderAfterItsBatch)
{
    struct Row {
        int records;
        std::vector<size_t> batches;
    };
    const Row rows[] = {{0, {}}, {1, {1}}, {3, {3}}, {6, {3, 3}}, {7, {3, 3, 1}}};
    for (const Row &r : rows) {
        int read = 0;
        std::vector<size_t> batches;
        std::vector<int> looked; // the keys of the batch looked up last
        std::vector<int> handled;
        ForEachBatch<int, int>(
            3,
            [&](int &record) {
                if (read == r.records)
                    return false;
                record = read++;
                return true;
            },
            [](const int &record) { return record * 10; },
            [&](std::span<const int> keys) {
                batches.push_back(keys.size());
                looked.assign(keys.begin(), keys.end());
            },
            [&](const int &record, const int &key) {
                EXPECT_EQ(key, record * 10);
                EXPECT_NE(std::find(looked.begin(), looked.end(), key), looked.end()) << "handled before looked up";
                handled.push_back(record);
            });
        EXPECT_EQ(batches, r.batches) << r.records;
        std::vector<int> all(size_t(r.records));
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(handled, all) << r.records;
    }
}

#include "core/CListLink.h"

#include <gtest/gtest.h>

#include <vector>

namespace varnolt {
namespace {

// An element that knows its name and counts its destructions.
class TItem : public CListLinkObject {
public:
    TItem(int dKey, int* pDestroyed) : dKey(dKey), pDestroyed(pDestroyed) {}
    ~TItem() override
    {
        if (pDestroyed) ++*pDestroyed;
    }
    std::int32_t COMPARE(PCListLinkObject pOther, std::int32_t dField) const override
    {
        if (dField != 1) return 0;
        return dKey - CListLink::At<TItem>(pOther)->dKey;
    }
    int dKey;
    int* pDestroyed;
};

// Keys front to back, checking the chain in both directions and the list's own bookkeeping.
std::vector<int> Keys(const CListLink& list)
{
    std::vector<int> forward;
    PCListLinkObject prev = nullptr;
    for (PCListLinkObject p = list.First(); p; p = list.Next(p)) {
        EXPECT_EQ(list.Prev(p), prev);
        forward.push_back(CListLink::At<TItem>(p)->dKey);
        prev = p;
    }
    EXPECT_EQ(list.Last(), prev);
    EXPECT_EQ(static_cast<int>(forward.size()), list.dCount);
    EXPECT_EQ(list.IsEmpty(), forward.empty());
    std::vector<int> backward;
    for (PCListLinkObject p = list.Last(); p; p = list.Prev(p)) backward.insert(backward.begin(), CListLink::At<TItem>(p)->dKey);
    EXPECT_EQ(forward, backward);
    return forward;
}

struct ListFixture : ::testing::Test {
    // Fills the list with keys 1..n and remembers the positions.
    void Fill(int n)
    {
        for (int i = 1; i <= n; ++i) {
            pos.push_back(new TItem(i, &destroyed));
            list.AddInTail(pos.back());
        }
    }
    int destroyed = 0;
    CListLink list;
    std::vector<PCListLinkObject> pos;
};

TEST_F(ListFixture, EmptyListAnswersNone)
{
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(list.Next(nullptr), nullptr);
    EXPECT_EQ(list.Prev(nullptr), nullptr);
    EXPECT_EQ(list.dCount, 0);
}

TEST_F(ListFixture, AddsAtBothEndsAndInserts)
{
    auto* a = new TItem(1, &destroyed);
    auto* b = new TItem(2, &destroyed);
    auto* c = new TItem(3, &destroyed);
    auto* d = new TItem(4, &destroyed);
    auto* e = new TItem(5, &destroyed);
    EXPECT_TRUE(list.AddInHead(b));
    EXPECT_TRUE(list.Insert(d, nullptr)); // appends
    EXPECT_TRUE(list.Insert(a, b));       // before the first: prepends
    EXPECT_TRUE(list.Insert(c, d));       // in the middle
    EXPECT_TRUE(list.AddInTail(e));
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(ListFixture, RemovingTheOnlyElementEmptiesTheListAndItCanGrowAgain)
{
    Fill(1);
    EXPECT_TRUE(list.Remove(pos[0]));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Keys(list), std::vector<int>{});
    list.AddInHead(new TItem(7, &destroyed));
    list.AddInTail(new TItem(8, &destroyed));
    EXPECT_EQ(Keys(list), (std::vector<int>{7, 8}));
}

TEST_F(ListFixture, ExtractHandsOwnershipBackFromEveryPlace)
{
    Fill(4);
    for (int i : {0, 3, 1}) { // first, last, middle
        EXPECT_TRUE(list.Extract(pos[static_cast<std::size_t>(i)]));
        EXPECT_EQ(pos[static_cast<std::size_t>(i)]->GetNext(), nullptr);
        EXPECT_EQ(pos[static_cast<std::size_t>(i)]->GetPrev(), nullptr);
    }
    EXPECT_EQ(Keys(list), std::vector<int>{3});
    EXPECT_EQ(destroyed, 0);
    for (int i : {0, 3, 1}) delete pos[static_cast<std::size_t>(i)];
    EXPECT_EQ(destroyed, 3);
}

TEST_F(ListFixture, SwapKeepsBothChainsConsistent)
{
    struct Row {
        int a, b; // 0-based places in a list of five
        std::vector<int> expected;
    };
    const Row rows[] = {
        {1, 2, {1, 3, 2, 4, 5}},                          // adjacent, in order
        {2, 1, {1, 3, 2, 4, 5}},                          // adjacent, reversed
        {0, 4, {5, 2, 3, 4, 1}},                          // first with last
        {4, 0, {5, 2, 3, 4, 1}}, {0, 1, {2, 1, 3, 4, 5}}, // adjacent at the head
        {3, 4, {1, 2, 3, 5, 4}},                          // adjacent at the tail
        {1, 3, {1, 4, 3, 2, 5}},                          // apart
    };
    for (const Row& r : rows) {
        CListLink fresh;
        std::vector<PCListLinkObject> p;
        for (int i = 1; i <= 5; ++i) {
            p.push_back(new TItem(i, nullptr));
            fresh.AddInTail(p.back());
        }
        fresh.Swap(p[static_cast<std::size_t>(r.a)], p[static_cast<std::size_t>(r.b)]);
        EXPECT_EQ(Keys(fresh), r.expected) << r.a << " <-> " << r.b;
    }
}

TEST_F(ListFixture, InvertingTwiceRestoresTheOrder)
{
    Fill(5);
    list.InvertInsertOrder();
    EXPECT_EQ(Keys(list), (std::vector<int>{5, 4, 3, 2, 1}));
    list.InvertInsertOrder();
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(ListFixture, SortExchangesOnlyWhatCompareOrders)
{
    const int keys[] = {3, 1, 4, 1, 5, 9, 2, 6};
    for (int k : keys) list.AddInTail(new TItem(k, &destroyed));
    list.Sort(true, 0); // every element compares equal: nothing moves
    EXPECT_EQ(Keys(list), (std::vector<int>{3, 1, 4, 1, 5, 9, 2, 6}));
    // The exchange sort swaps a pair whose COMPARE is negative when sorting "increasing",
    // so each element ends up comparing non-negative to everything after it.
    list.Sort(true, 1);
    EXPECT_EQ(Keys(list), (std::vector<int>{9, 6, 5, 4, 3, 2, 1, 1}));
    list.Sort(false, 1);
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 1, 2, 3, 4, 5, 6, 9}));
    EXPECT_EQ(destroyed, 0);
}

TEST_F(ListFixture, RemoveAllDestroysEveryElement)
{
    Fill(6);
    list.RemoveAll();
    EXPECT_EQ(destroyed, 6);
    EXPECT_EQ(Keys(list), std::vector<int>{});
    Fill(3); // the destructor removes what is left
    {
        CListLink scoped;
        scoped.AddInTail(new TItem(1, &destroyed));
        scoped.AddInTail(new TItem(2, &destroyed));
    }
    EXPECT_EQ(destroyed, 8);
}

} // namespace
} // namespace varnolt

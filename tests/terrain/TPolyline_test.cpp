#include "terrain/TPolyline.h"

#include "ReferenceChaining.h"
#include "terrain/TContourChainer.h"
#include "terrain/TPolylineManager.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace varnolt {
namespace {

using testing::ExpectSamePolylines;
using testing::ReferenceChain;

TPoint3D P(double x, double y = 0.0)
{
    TPoint3D p;
    p.fX = x;
    p.fY = y;
    p.fZ = 10.0;
    return p;
}

// A segment between the points named by identities a and b (the x of each point is its id).
TContourSegment Seg(std::int64_t a, std::int64_t b) { return {P(static_cast<double>(a)), P(static_cast<double>(b)), a, b}; }

std::vector<std::int64_t> IdsOf(const TPolyline* pl)
{
    std::vector<std::int64_t> ids;
    for (TVertex* v = pl->GetFirstVertex(); v != nullptr; v = pl->GetNextVertex(v)) ids.push_back(v->dEdgeId);
    return ids;
}

TEST(TPolyline, AttachEdgeTriesTheTailBeforeTheHeadAndBBeforeA)
{
    struct TCase {
        const char* sName;
        std::int64_t a, b;
        bool bAttached;
        std::vector<std::int64_t> expected; // starting from the polyline 1 - 2
    };
    const TCase cases[] = {
        {"tail_meets_b", 7, 2, true, {1, 2, 7}},        {"tail_meets_a", 2, 7, true, {1, 2, 7}},
        {"head_meets_a", 1, 7, true, {7, 1, 2}},        {"head_meets_b", 7, 1, true, {7, 1, 2}},
        {"both_ends_tail_wins", 1, 2, true, {1, 2, 1}}, {"no_match", 5, 6, false, {1, 2}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.sName);
        TPolyline pl;
        pl.AddVertexEx(P(1), 1);
        pl.AddVertexEx(P(2), 2);
        TMessyEdge e;
        e.SetPointA(P(static_cast<double>(c.a)), c.a);
        e.SetPointB(P(static_cast<double>(c.b)), c.b);
        EXPECT_EQ(pl.AttachEdge(e), c.bAttached);
        EXPECT_EQ(IdsOf(&pl), c.expected);
    }
    TPolyline empty;
    TMessyEdge e;
    EXPECT_FALSE(empty.AttachEdge(e));
    EXPECT_EQ(empty.GetVertexCount(), 0);
}

TEST(TPolyline, ChainingFollowsThePassOrder)
{
    struct TCase {
        const char* sName;
        std::vector<TContourSegment> segments;
        std::vector<std::vector<std::int64_t>> expected;
    };
    const std::vector<TCase> cases = {
        // C–D attaches only in the second pass, after B–C in the first.
        {"three_segments_two_passes", {Seg(1, 2), Seg(3, 4), Seg(2, 3)}, {{1, 2, 3, 4}}},
        // A ring closes on its first point.
        {"ring", {Seg(1, 2), Seg(2, 3), Seg(3, 1)}, {{1, 2, 3, 1}}},
        {"ring_grown_at_the_head", {Seg(1, 2), Seg(3, 1), Seg(2, 3)}, {{3, 1, 2, 3}}},
        // A zero-length segment is a polyline of two equal points.
        {"zero_length", {Seg(5, 5)}, {{5, 5}}},
        // Three segments meeting at one identity: the first two reached make one polyline.
        {"three_at_one_point", {Seg(1, 9), Seg(2, 9), Seg(3, 9)}, {{1, 9, 2}, {3, 9}}},
        // Eight segments that touch nothing: sixteen distinct identities.
        {"isolated",
         {Seg(1, 2), Seg(3, 4), Seg(5, 6), Seg(7, 8), Seg(9, 10), Seg(11, 12), Seg(13, 14), Seg(15, 16)},
         {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, {15, 16}}},
        // Growth at both ends within one pass.
        {"both_ends", {Seg(5, 6), Seg(4, 5), Seg(6, 7), Seg(8, 9), Seg(3, 4)}, {{3, 4, 5, 6, 7}, {8, 9}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.sName);
        TPolylineManager fast, reference;
        TContourChainer().Chain(c.segments, true, fast);
        ReferenceChain(c.segments, true, reference);
        ExpectSamePolylines(fast, reference);
        ASSERT_EQ(fast.GetPolylineCount(), static_cast<std::int32_t>(c.expected.size()));
        TPolyline* pl = fast.GetFirstPolyline();
        for (const auto& ids : c.expected) {
            EXPECT_EQ(IdsOf(pl), ids);
            EXPECT_TRUE(pl->bHighlight);
            EXPECT_FALSE(pl->bClose);
            pl = fast.GetNextPolyline(pl);
        }
    }
}

TEST(TPolyline, IndexedChainingMatchesThePlainPassesOnShuffledSegmentSoups)
{
    // Random paths and rings over a few hundred identities, cut into segments, reversed at
    // random and shuffled; identities shared by three or four segments occur too.
    std::mt19937 gen(17);
    for (int round = 0; round < 200; ++round) {
        std::vector<TContourSegment> segments;
        const int dIds = 5 + static_cast<int>(gen() % 300);
        const int dSegments = 1 + static_cast<int>(gen() % 400);
        for (int i = 0; i < dSegments; ++i) {
            std::int64_t a = 1 + static_cast<std::int64_t>(gen() % static_cast<unsigned>(dIds));
            std::int64_t b = gen() % 4 == 0 ? 1 + static_cast<std::int64_t>(gen() % static_cast<unsigned>(dIds)) : a + 1;
            if (gen() % 2) std::swap(a, b);
            segments.push_back(Seg(a, b));
        }
        std::shuffle(segments.begin(), segments.end(), gen);
        TPolylineManager fast, reference;
        TContourChainer().Chain(segments, round % 2 == 0, fast);
        ReferenceChain(segments, round % 2 == 0, reference);
        SCOPED_TRACE(round);
        ExpectSamePolylines(fast, reference);
    }
}

TEST(TPolyline, RemoveRepeatedPointsKeepsTheEndIdentities)
{
    struct TCase {
        const char* sName;
        std::vector<double> xs; // positions along x, one per vertex; the identities count from 1
        std::vector<std::int64_t> ids;
        std::vector<std::int64_t> expected;
    };
    const TCase cases[] = {
        {"inner_run", {0, 1, 1, 1, 2}, {1, 2, 3, 4, 5}, {1, 2, 5}},
        {"run_at_the_start", {0, 0, 1}, {1, 2, 3}, {1, 3}},
        {"run_at_the_end_keeps_the_last", {0, 1, 2, 2}, {1, 2, 3, 4}, {1, 2, 4}},
        // A closed polyline whose last run covers its first point still ends on identity 1.
        {"ring_closing_on_a_run", {0, 1, 2, 0, 0}, {1, 2, 3, 4, 1}, {1, 2, 3, 1}},
        {"all_coincident_ring", {0, 0, 0}, {1, 2, 1}, {1, 1}},
        {"nothing_repeated", {0, 1, 0}, {1, 2, 3}, {1, 2, 3}},
        {"single_vertex", {0}, {1}, {1}},
        {"empty", {}, {}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.sName);
        TPolyline pl;
        for (std::size_t i = 0; i < c.xs.size(); ++i) pl.AddVertexEx(P(c.xs[i]), c.ids[i]);
        pl.RemoveRepeatedPoints();
        EXPECT_EQ(IdsOf(&pl), c.expected);
    }
    // Equal x with another y is another position.
    TPolyline pl;
    pl.AddVertexEx(P(1, 0), 1);
    pl.AddVertexEx(P(1, 1e-12), 2);
    pl.RemoveRepeatedPoints();
    EXPECT_EQ(IdsOf(&pl), (std::vector<std::int64_t>{1, 2}));
}

void ExpectXYZ(const TPoint3D& p, double x, double y, double z)
{
    EXPECT_EQ(p.fX, x);
    EXPECT_EQ(p.fY, y);
    EXPECT_EQ(p.fZ, z);
}

TEST(TPolylineManager, BoundingBoxStartsFromTheUnitBoxAndThenFromTheFirstVertex)
{
    TPolylineManager m;
    TPoint3D lo, hi;
    m.CalcBounding(lo, hi);
    ExpectXYZ(lo, 0, 0, 0);
    ExpectXYZ(hi, 1, 1, 1);

    TPolyline* a = m.NewPolyline();
    TPoint3D p;
    p.fX = 10;
    p.fY = 20;
    p.fZ = 30;
    a->AddVertex(p);
    p.fX = 12;
    p.fY = 18;
    p.fZ = 35;
    m.NewPolyline()->AddVertexInHead(p);
    m.CalcBounding(lo, hi);
    ExpectXYZ(lo, 10, 18, 30);
    ExpectXYZ(hi, 12, 20, 35);
    EXPECT_EQ(m.GetPolylineCount(), 2);
    m.DelPolyline(m.GetFirstPolyline());
    EXPECT_EQ(m.GetPolylineCount(), 1);
}

} // namespace
} // namespace varnolt

#include "terrain/TContourSlicer.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"

#include "ReferenceChaining.h"
#include "TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <vector>

namespace varnolt {
namespace {

using testing::BuildMesh;
using testing::ExpectSamePolylines;
using testing::ReferenceChain;
using testing::TScriptedProgress;
using testing::TXYZ;

bool IsMasterLevel(std::size_t dLevelNumber, std::int32_t N)
{
    if (N <= 0) return true;
    return dLevelNumber > static_cast<std::size_t>(N) && (dLevelNumber - 1) % static_cast<std::size_t>(N) == 0;
}

// BuildCDL against the plain pass-by-pass chaining of the same segments, level by level.
void ExpectContoursMatchReference(const TMeshBuilder& mesh, double step, std::int32_t N)
{
    TPolylineManager fast;
    TNullProgress progress;
    const std::int32_t count = mesh.BuildCDL(step, N, fast, progress);
    EXPECT_EQ(count, fast.GetPolylineCount());

    double zMin, zMax;
    mesh.GetElevationLimits(zMin, zMax);
    const TContourSlicer slicer(mesh, TContourSlicer::ComputeLevels(zMin, zMax, step));
    TPolylineManager reference;
    std::vector<TContourSegment> segments;
    for (std::size_t k = 0; k < slicer.GetLevelCount(); ++k) {
        slicer.SliceLevel(k, segments);
        ReferenceChain(segments, IsMasterLevel(k + 1, N), reference);
    }
    ExpectSamePolylines(fast, reference);
}

std::vector<double> LevelsOfPolylines(const TPolylineManager& m, bool bMastersOnly)
{
    std::vector<double> levels;
    for (TPolyline* pl = m.GetFirstPolyline(); pl != nullptr; pl = m.GetNextPolyline(pl)) {
        if (bMastersOnly && !pl->bHighlight) continue;
        const double z = pl->GetFirstVertex()->ptCoords.fZ;
        if (levels.empty() || levels.back() != z) levels.push_back(z);
    }
    return levels;
}

// z = 0.5 + x over a 41 × 5 grid with x = 0, 2.5, ..., 100: no vertex lies on a multiple of 10.
TMeshBuilder& RisingPlane()
{
    static TMeshBuilder mesh;
    if (mesh.GetTriangleCount() == 0) {
        std::vector<TXYZ> pts;
        for (int i = 0; i <= 40; ++i) {
            for (int j = 0; j < 5; ++j) pts.push_back({2.5 * i, 7.0 * j, 0.5 + 2.5 * i});
        }
        BuildMesh(mesh, pts);
    }
    return mesh;
}

TEST(TContourSlicer, LevelsStartAboveTheTruncatedMinimumAndMayLeaveTheTopOut)
{
    struct TCase {
        const char* sName;
        double zMin, zMax, step;
        std::vector<double> expected;
    };
    const TCase cases[] = {
        {"top_left_out", 101, 149, 10, {110, 120, 130}},
        {"exact_multiples", 100, 150, 10, {110, 120, 130, 140}},
        {"negative_minimum_skips_zero", -5, 30, 10, {10, 20}},
        {"zero_step", 0, 100, 0, {}},
        {"negative_step", 0, 100, -10, {}},
        {"one_elevation", 100, 100, 10, {}},
        {"range_below_two_steps", 100, 119, 10, {}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TContourSlicer::ComputeLevels(c.zMin, c.zMax, c.step), c.expected) << c.sName;
    }
}

TEST(TContour, ARisingPlaneGivesOneStraightLinePerLevel)
{
    const TMeshBuilder& mesh = RisingPlane();
    TPolylineManager m;
    TScriptedProgress progress;
    EXPECT_EQ(mesh.BuildCDL(10.0, 5, m, progress), 9);
    EXPECT_EQ(progress.captions, std::vector<std::string>{"Building contour lines"});
    EXPECT_EQ(progress.messages, std::vector<std::string>{""});
    EXPECT_EQ(progress.values.back(), 100);
    EXPECT_EQ(LevelsOfPolylines(m, false), (std::vector<double>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
    for (TPolyline* pl = m.GetFirstPolyline(); pl != nullptr; pl = m.GetNextPolyline(pl)) {
        const double L = pl->GetFirstVertex()->ptCoords.fZ;
        double yMin = 1e9, yMax = -1e9;
        for (TVertex* v = pl->GetFirstVertex(); v != nullptr; v = pl->GetNextVertex(v)) {
            EXPECT_EQ(v->ptCoords.fZ, L);
            EXPECT_NEAR(v->ptCoords.fX, L - 0.5, 1e-9);
            yMin = std::min(yMin, v->ptCoords.fY);
            yMax = std::max(yMax, v->ptCoords.fY);
        }
        EXPECT_EQ(yMin, 0.0);  // across the whole model
        EXPECT_EQ(yMax, 28.0);
    }
}

TEST(TContour, EveryNthLevelAfterTheFirstIsAMasterLevel)
{
    const TMeshBuilder& mesh = RisingPlane();
    struct TCase {
        std::int32_t N;
        std::vector<double> masters;
    };
    const TCase cases[] = {{5, {60}}, {2, {30, 50, 70, 90}}, {0, {10, 20, 30, 40, 50, 60, 70, 80, 90}}, {9, {}}};
    for (const TCase& c : cases) {
        TPolylineManager m;
        TNullProgress progress;
        mesh.BuildCDL(10.0, c.N, m, progress);
        EXPECT_EQ(LevelsOfPolylines(m, true), c.masters) << "N = " << c.N;
    }
}

TEST(TContour, ALevelThroughAVertexPassesThroughItWithoutAGap)
{
    //   z = x + 0.3·y; the vertex (7, 10) lies exactly on level 10, no other vertex does.
    //
    //   (0,20) ------------- (20,20)
    //      |        .(7,10)     |        the 10 m line runs from the bottom edge through
    //      |      .             |        (7, 10) to the top edge
    //   (0,0) -------------- (20,0)
    TMeshBuilder mesh;
    BuildMesh(mesh, {{0, 0, 0}, {20, 0, 20}, {20, 20, 26}, {0, 20, 6}, {7, 10, 10}, {15, 4, 16.2}, {3, 17, 8.1}});
    std::int32_t dVertex = 0;
    for (std::int32_t i = 1; i <= mesh.GetPointCount(); ++i) {
        TMeshVertex v;
        mesh.GetPoint(i, v);
        if (v.x == 7 && v.y == 10) dVertex = i;
    }
    TPolylineManager m;
    TNullProgress progress;
    ASSERT_EQ(mesh.BuildCDL(10.0, 0, m, progress), 1);
    const TPolyline* pl = m.GetFirstPolyline();
    int dSeen = 0;
    for (TVertex* v = pl->GetFirstVertex(); v != nullptr; v = pl->GetNextVertex(v)) {
        EXPECT_NEAR(v->ptCoords.fX + 0.3 * v->ptCoords.fY, 10.0, 1e-9);
        if (v->dEdgeId == dVertex) ++dSeen;
    }
    EXPECT_EQ(dSeen, 1);
    EXPECT_NE(pl->GetFirstVertex()->dEdgeId, dVertex);
    EXPECT_NE(pl->GetLastVertex()->dEdgeId, dVertex);
}

TEST(TContour, AFlatAreaAtALevelIsOutlinedByItsSlopedNeighbours)
{
    //   A 9 × 9 grid: a 3 × 3 plateau at exactly 10 m in the middle, rising 4 m per ring
    //   outwards, and one low corner (0, 0) at 0 m so that 10 m is a level.
    std::vector<TXYZ> pts;
    std::set<std::pair<int, int>> rim;
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) {
            const int c = std::max(std::abs(i - 4), std::abs(j - 4));
            double z = c <= 1 ? 10.0 : 10.0 + 4.0 * (c - 1);
            if (i == 0 && j == 0) z = 0.0;
            if (c == 1) rim.insert({i, j});
            pts.push_back({i * 10.0, j * 10.0, z});
        }
    }
    TMeshBuilder mesh;
    BuildMesh(mesh, pts);
    TPolylineManager m;
    TNullProgress progress;
    ASSERT_EQ(mesh.BuildCDL(10.0, 0, m, progress), 2);
    // The first polyline found is either the rim loop or the corner line; find the loop.
    const TPolyline* loop = nullptr;
    for (TPolyline* pl = m.GetFirstPolyline(); pl != nullptr; pl = m.GetNextPolyline(pl)) {
        if (pl->GetVertexCount() == 9) loop = pl;
    }
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->GetFirstVertex()->dEdgeId, loop->GetLastVertex()->dEdgeId);
    std::set<std::pair<int, int>> visited;
    for (TVertex* v = loop->GetFirstVertex(); v != nullptr; v = loop->GetNextVertex(v)) {
        EXPECT_LT(v->dEdgeId, std::int64_t{1} << 32);  // mesh vertices only
        visited.insert({static_cast<int>(v->ptCoords.fX / 10.0), static_cast<int>(v->ptCoords.fY / 10.0)});
    }
    EXPECT_EQ(visited, rim);
}

TEST(TContourSlicer, DropsZeroLengthSegmentsAndKeepsOneCopyOfAnOnLevelEdge)
{
    //   A ridge at exactly 10 m along x = 5 (y = 0..4), falling 1 m per metre to both sides,
    //   and a high point at (5, 20) so that 10 m is a level. Both sloped triangles at each
    //   ridge edge report it; one copy stays.
    std::vector<TXYZ> pts;
    for (int i = 0; i <= 10; ++i) {
        for (int j = 0; j <= 4; ++j) pts.push_back({static_cast<double>(i), static_cast<double>(j), 10.0 - std::abs(i - 5)});
    }
    pts.push_back({5.0, 20.0, 40.0});
    TMeshBuilder mesh;
    BuildMesh(mesh, pts);
    const TContourSlicer slicer(mesh, {10.0});
    std::vector<TContourSegment> segments;
    slicer.SliceLevel(0, segments);
    std::set<std::pair<std::int64_t, std::int64_t>> seen;
    int dRidge = 0;
    for (const TContourSegment& s : segments) {
        EXPECT_NE(s.dIdA, s.dIdB);
        EXPECT_TRUE(seen.insert({std::min(s.dIdA, s.dIdB), std::max(s.dIdA, s.dIdB)}).second) << "duplicate segment";
        if (s.ptA.fX == 5.0 && s.ptB.fX == 5.0 && s.ptA.fY <= 4.0 && s.ptB.fY <= 4.0) ++dRidge;
    }
    EXPECT_EQ(dRidge, 4);
    ExpectContoursMatchReference(mesh, 10.0, 0);
}

TEST(TContour, ChainingMatchesThePassByPassReference)
{
    struct TCase {
        const char* sName;
        bool bWholeMetres;
        double step;
        std::int32_t N;
    };
    const TCase cases[] = {
        {"continuous_heights", false, 7.5, 3},
        {"whole_metres_step_1", true, 1.0, 5},
        {"whole_metres_step_5", true, 5.0, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.sName);
        // Rolling terrain with a few peaks and pits, sampled at random places.
        std::mt19937_64 gen(99);
        std::uniform_real_distribution<double> u(0.0, 500.0);
        std::vector<TXYZ> pts;
        for (int i = 0; i < 4000; ++i) {
            const double x = u(gen), y = u(gen);
            double z = 50.0 + 20.0 * std::sin(x / 60.0) * std::cos(y / 45.0) + 0.05 * x;
            if (c.bWholeMetres) z = std::round(z);
            pts.push_back({x, y, z});
        }
        TMeshBuilder mesh;
        BuildMesh(mesh, pts);
        ExpectContoursMatchReference(mesh, c.step, c.N);
    }
}

TEST(TContour, MatchesTheReferenceOnRealTerrain)
{
    // 160 × 160 samples around Mount Washington from the real tile, heights in whole metres.
    const std::vector<TXYZ> pts = testing::LoadTileWindow(800, 780, 160, 160);
    ASSERT_EQ(pts.size(), 160U * 160U) << "tile fixture missing";
    TMeshBuilder mesh;
    BuildMesh(mesh, pts);
    for (const double step : {10.0, 50.0}) {
        SCOPED_TRACE(step);
        ExpectContoursMatchReference(mesh, step, 5);
    }
}

TEST(TContour, ASecondRunGivesTheSamePolylines)
{
    const std::vector<TXYZ> pts = testing::LoadTileWindow(700, 700, 80, 80);
    ASSERT_FALSE(pts.empty());
    TMeshBuilder mesh;
    BuildMesh(mesh, pts);
    TPolylineManager a, b;
    TNullProgress progress;
    mesh.BuildCDL(10.0, 5, a, progress);
    mesh.BuildCDL(10.0, 5, b, progress);
    ASSERT_GT(a.GetPolylineCount(), 0);
    ExpectSamePolylines(a, b);
}

TEST(TContour, AnAbortKeepsTheFinishedLevels)
{
    const TMeshBuilder& mesh = RisingPlane();
    TPolylineManager m;
    m.NewPolyline();  // emptied first
    TScriptedProgress progress(4);
    EXPECT_EQ(mesh.BuildCDL(10.0, 5, m, progress), 3);
    EXPECT_EQ(LevelsOfPolylines(m, false), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(progress.dStops, 1);
}

TEST(TContour, NoLevelsGiveNoPolylines)
{
    TPolylineManager m;
    TNullProgress progress;
    EXPECT_EQ(RisingPlane().BuildCDL(0.0, 5, m, progress), 0);
    TMeshBuilder flat;
    BuildMesh(flat, {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}});
    EXPECT_EQ(flat.BuildCDL(1.0, 5, m, progress), 0);
    TMeshBuilder empty;
    EXPECT_EQ(empty.BuildCDL(1.0, 5, m, progress), 0);
}

} // namespace
} // namespace varnolt

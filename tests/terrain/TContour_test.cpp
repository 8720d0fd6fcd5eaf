#include "terrain/ContourParameters.h"
#include "terrain/TContourLevels.h"
#include "terrain/TContourSlicer.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"

#include "ReferenceChaining.h"
#include "TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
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

// Master levels by the level value: whole multiples of step × N, every level when N ≤ 0.
bool IsMasterLevelValue(double level, double step, std::int32_t N) { return N <= 0 || std::fmod(level, step * N) == 0.0; }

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
        ReferenceChain(segments, IsMasterLevelValue(slicer.GetLevel(k), step, N), reference);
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

// z = 0.5 + x over a 41 × 5 grid with x = 0, 2.5, ..., 100: no vertex lies on a multiple of 10;
// the levels run from 10 to 100.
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

// 160 × 160 samples around Mount Washington from the real tile, heights in whole metres; no
// triangles when the fixture is missing.
const TMeshBuilder& MountWashington()
{
    static TMeshBuilder mesh;
    if (mesh.GetTriangleCount() == 0) {
        const std::vector<TXYZ> pts = testing::LoadTileWindow(800, 780, 160, 160);
        if (pts.size() == 160U * 160U) BuildMesh(mesh, pts);
    }
    return mesh;
}

// The levels of a mesh's whole elevation range at the step.
TContourSlicer SlicerOf(const TMeshBuilder& mesh, double step)
{
    double zMin = 0.0, zMax = 0.0;
    mesh.GetElevationLimits(zMin, zMax);
    return TContourSlicer(mesh, TContourSlicer::ComputeLevels(zMin, zMax, step));
}

TEST(TContourSlicer, LevelsAreEveryMultipleOfTheStepAboveTheMinimumUpToTheMaximum)
{
    struct TCase {
        const char* sName;
        double zMin, zMax, step;
        std::vector<double> expected;
    };
    const TCase cases[] = {
        {"top_level_below_the_maximum", 101, 149, 10, {110, 120, 130, 140}},
        {"maximum_on_a_level", 100, 150, 10, {110, 120, 130, 140, 150}},
        {"negative_minimum_keeps_zero", -5, 30, 10, {0, 10, 20, 30}},
        {"below_sea_level", -47, -12, 10, {-40, -30, -20}},
        {"one_level_in_a_narrow_range", 100, 119, 10, {110}},
        {"none_in_a_narrow_range", 111, 119, 10, {}},
        {"feet_step", 0, 10, 3.048, {3.048, 2 * 3.048, 3 * 3.048}},
        {"zero_step", 0, 100, 0, {}},
        {"negative_step", 0, 100, -10, {}},
        {"one_elevation", 100, 100, 10, {}},
        {"one_elevation_on_a_level", 100, 100, 100, {}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TContourSlicer::ComputeLevels(c.zMin, c.zMax, c.step), c.expected) << c.sName;
    }
    // The real tile runs from 115 m to 1908 m: its top levels are 1900 m and 1850 m.
    struct TRange {
        double step, first, last;
        std::size_t count;
    };
    for (const TRange& r : {TRange{10, 120, 1900, 179}, TRange{50, 150, 1900, 36}}) {
        const std::vector<double> levels = TContourSlicer::ComputeLevels(115, 1908, r.step);
        ASSERT_EQ(levels.size(), r.count) << r.step;
        EXPECT_EQ(levels.front(), r.first);
        EXPECT_EQ(levels.back(), r.last);
    }
}

TEST(TContourSlicer, ElevationsReadOnAnyThreadCountMatchTheMeshAndItsLimits)
{
    const TMeshBuilder& mesh = MountWashington();
    ASSERT_GT(mesh.GetTriangleCount(), 0) << "tile fixture missing";
    double zMin = 0.0, zMax = 0.0;
    ASSERT_TRUE(mesh.GetElevationLimits(zMin, zMax));
    for (const unsigned dThreads : {1U, 2U, 3U, 7U}) {
        SCOPED_TRACE(dThreads);
        const TContourSlicer::TElevations read = TContourSlicer::ReadElevations(mesh, dThreads);
        EXPECT_TRUE(read.bAny);
        EXPECT_EQ(read.zMin, zMin);
        EXPECT_EQ(read.zMax, zMax);
        ASSERT_EQ(read.z.size(), static_cast<std::size_t>(mesh.GetPointCount()));
        for (std::int32_t i = 1; i <= mesh.GetPointCount(); ++i)
            ASSERT_EQ(read.z[static_cast<std::size_t>(i - 1)], mesh.VertexAt(i).z) << i;
    }
    EXPECT_FALSE(TContourSlicer::ReadElevations(TMeshBuilder{}).bAny);
}

TEST(TContourSlicer, MasterLevelsAreRoundMultiplesOfTheHighlightInterval)
{
    struct TCase {
        double level, step;
        std::int32_t N;
        bool bMaster;
    };
    const TCase cases[] = {
        {1300, 10, 5, true},
        {1350, 10, 5, true},
        {1260, 10, 5, false},
        {1310, 10, 5, false},
        {0, 10, 5, true},
        {-50, 10, 5, true},
        {-40, 10, 5, false},
        {1300, 10, 1, true},
        {1310, 10, 0, true},
        {1310, 10, -3, true},
        {1000, 100, 10, true},
        {1100, 100, 10, false},
        // Levels in feet, as ComputeLevels gives them: 50 ft and 100 ft are masters every 50 ft.
        {5 * 3.048, 3.048, 5, true},
        {10 * 3.048, 3.048, 5, true},
        {7 * 3.048, 3.048, 5, false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TContourSlicer::IsMasterLevel(c.level, c.step, c.N), c.bMaster)
            << c.level << " step " << c.step << " N " << c.N;
    }
}

// Slicing a band over its own triangles (IndexBands) gives each level the same segments in the
// same order as a pass over every triangle, whatever the cuts: single-level bands, a band of
// all levels, and cuts that steep triangles (crossed by many 2 m levels) straddle.
TEST(TContourSlicer, ABandSlicedOverItsOwnTrianglesGivesTheSameSegments)
{
    const TMeshBuilder& mesh = MountWashington();
    ASSERT_GT(mesh.GetTriangleCount(), 0) << "tile fixture missing";
    const TContourSlicer slicer = SlicerOf(mesh, 2.0);
    const std::size_t K = slicer.GetLevelCount();
    ASSERT_GT(K, 20U);
    auto same = [](const TContourSegment& a, const TContourSegment& b) {
        return a.dIdA == b.dIdA && a.dIdB == b.dIdB && a.ptA.fX == b.ptA.fX && a.ptA.fY == b.ptA.fY && a.ptB.fX == b.ptB.fX &&
               a.ptB.fY == b.ptB.fY && a.ptA.fZ == b.ptA.fZ;
    };
    const std::vector<std::vector<std::size_t>> cuts = {
        {0, K}, {0, 1, 2, 3, K}, {0, K / 3, K / 3 + 1, 2 * K / 3, K}, {0, K - 1, K}};
    for (const auto& bounds : cuts) {
        const TContourSlicer::TBandTriangles index = slicer.IndexBands(bounds);
        std::vector<TContourSegment> flat;
        std::vector<std::size_t> starts;
        for (std::size_t b = 0; b + 1 < bounds.size(); ++b) {
            slicer.SliceBand(bounds[b], bounds[b + 1], index.Of(b), flat, starts);
            for (std::size_t k = bounds[b]; k < bounds[b + 1]; ++k) {
                SCOPED_TRACE(::testing::Message() << "band " << b << " of " << bounds.size() - 1 << ", level " << k);
                std::vector<TContourSegment> all;
                slicer.SliceLevel(k, all);
                const std::size_t i = k - bounds[b];
                ASSERT_EQ(starts[i + 1] - starts[i], all.size());
                for (std::size_t s = 0; s < all.size(); ++s) ASSERT_TRUE(same(flat[starts[i] + s], all[s])) << "segment " << s;
            }
        }
    }
}

TEST(TContour, ARisingPlaneGivesOneStraightLinePerLevel)
{
    const TMeshBuilder& mesh = RisingPlane();
    TPolylineManager m;
    TScriptedProgress progress;
    EXPECT_EQ(mesh.BuildCDL(10.0, 5, m, progress), 10);
    EXPECT_EQ(progress.captions, std::vector<std::string>{"Building contour lines"});
    EXPECT_EQ(progress.messages, std::vector<std::string>{""});
    EXPECT_EQ(progress.values.back(), 100);
    EXPECT_EQ(LevelsOfPolylines(m, false), (std::vector<double>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    for (TPolyline* pl = m.GetFirstPolyline(); pl != nullptr; pl = m.GetNextPolyline(pl)) {
        const double L = pl->GetFirstVertex()->ptCoords.fZ;
        double yMin = 1e9, yMax = -1e9;
        for (TVertex* v = pl->GetFirstVertex(); v != nullptr; v = pl->GetNextVertex(v)) {
            EXPECT_EQ(v->ptCoords.fZ, L);
            EXPECT_NEAR(v->ptCoords.fX, L - 0.5, 1e-9);
            yMin = std::min(yMin, v->ptCoords.fY);
            yMax = std::max(yMax, v->ptCoords.fY);
        }
        EXPECT_EQ(yMin, 0.0); // across the whole model
        EXPECT_EQ(yMax, 28.0);
    }
}

TEST(TContour, ParametersThatCannotMakeSensibleContoursAreRefusedBeforeAnyWork)
{
    const TMeshBuilder& mesh = RisingPlane();
    double zMin = 0.0, zMax = 0.0;
    ASSERT_TRUE(mesh.GetElevationLimits(zMin, zMax));
    ASSERT_GE(zMax - zMin, 100.0);
    const double fNaN = std::numeric_limits<double>::quiet_NaN();
    struct TCase {
        double step;
        std::int32_t every;
        TContourParamFault fault;
        const char* szSaid;
    };
    const TCase cases[] = {
        {10.0, 5, TContourParamFault::None, ""},
        {0.0, 5, TContourParamFault::StepNotPositive, "greater than zero"},
        {-2.0, 5, TContourParamFault::StepNotPositive, "greater than zero"},
        {fNaN, 5, TContourParamFault::StepNotPositive, "greater than zero"},
        {std::numeric_limits<double>::infinity(), 5, TContourParamFault::StepNotPositive, "greater than zero"},
        {10.0, 0, TContourParamFault::HighlightBelowOne, "at least 1"},
        {10.0, -3, TContourParamFault::HighlightBelowOne, "at least 1"},
        // 100 m of heights at 1 cm: about 10,000 levels, at the limit; 1 mm is ten times over.
        {0.001, 5, TContourParamFault::TooManyLevels, "would make 100000 contour levels"},
        {1e-300, 5, TContourParamFault::TooManyLevels, "would make more than"},
    };
    for (const TCase& c : cases) {
        const TContourParamCheck check = CheckContourParameters(c.step, c.every, zMin, zMax);
        EXPECT_EQ(check.fault, c.fault) << c.step << " every " << c.every;
        const std::string sMessage = ContourParamMessage(check, c.step);
        EXPECT_EQ(sMessage.empty(), c.fault == TContourParamFault::None) << sMessage;
        EXPECT_NE(sMessage.find(c.szSaid), std::string::npos) << c.step << ": " << sMessage;
    }
    EXPECT_TRUE(CheckContourParameters(0.01, 1, zMin, zMin + 100.0)) << "10,000 levels are allowed";

    // The build itself refuses such a step at once instead of running out of memory.
    for (const double step : {1e-300, 1e-9, 0.0, fNaN}) {
        TPolylineManager m;
        m.NewPolyline();
        TScriptedProgress progress;
        EXPECT_EQ(mesh.BuildCDL(step, 5, m, progress), 0) << step;
        EXPECT_TRUE(progress.captions.empty()) << step;
    }
}

TEST(TContour, MasterContoursLieOnMultiplesOfTheHighlightInterval)
{
    const TMeshBuilder& mesh = RisingPlane();
    struct TCase {
        std::int32_t N;
        std::vector<double> masters;
    };
    const std::vector<double> all = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    const TCase cases[] = {{5, {50, 100}}, {2, {20, 40, 60, 80, 100}}, {0, all}, {1, all}, {9, {90}}, {11, {}}};
    for (const TCase& c : cases) {
        TPolylineManager m;
        TNullProgress progress;
        mesh.BuildCDL(10.0, c.N, m, progress);
        EXPECT_EQ(LevelsOfPolylines(m, true), c.masters) << "N = " << c.N;
    }
}

std::int32_t VertexAt(const TMeshBuilder& mesh, double x, double y)
{
    for (std::int32_t i = 1; i <= mesh.GetPointCount(); ++i) {
        TMeshVertex v;
        mesh.GetPoint(i, v);
        if (v.x == x && v.y == y) return i;
    }
    return 0;
}

TEST(TContour, ALevelThroughAVertexPassesThroughItWithoutAGap)
{
    //   z = x + 0.3·y; the vertex (7, 10) lies exactly on level 10, no other vertex does.
    //
    //   (0,20) ------------- (20,20)
    //      |        .(7,10)     |        the 10 m line runs from the bottom edge through
    //      |      .             |        (7, 10) to the top edge
    //   (0,0) -------------- (20,0)
    //
    //   The vertex counts as lying just above the level: the line meets it as the upper end of
    //   the edges to its lower neighbours, once, with the identity of one of those edges.
    TMeshBuilder mesh;
    BuildMesh(mesh, {{0, 0, 0}, {20, 0, 20}, {20, 20, 26}, {0, 20, 6}, {7, 10, 10}, {15, 4, 16.2}, {3, 17, 8.1}});
    const std::int32_t dVertex = VertexAt(mesh, 7, 10);
    ASSERT_NE(dVertex, 0);
    TPolylineManager m;
    TNullProgress progress;
    ASSERT_EQ(mesh.BuildCDL(10.0, 0, m, progress), 2);
    ASSERT_EQ(LevelsOfPolylines(m, false), (std::vector<double>{10, 20}));
    const TPolyline* pl = m.GetFirstPolyline();
    int dSeen = 0;
    for (TVertex* v = pl->GetFirstVertex(); v != nullptr; v = pl->GetNextVertex(v)) {
        EXPECT_NEAR(v->ptCoords.fX + 0.3 * v->ptCoords.fY, 10.0, 1e-9);
        EXPECT_GE(v->dEdgeId, std::int64_t{1} << 32) << "a point inside an edge";
        if (v->ptCoords.fX == 7.0 && v->ptCoords.fY == 10.0) {
            ++dSeen;
            EXPECT_TRUE((v->dEdgeId >> 32) == dVertex || (v->dEdgeId & 0xFFFFFFFF) == dVertex);
        }
    }
    EXPECT_EQ(dSeen, 1);
    EXPECT_NE(pl->GetFirstVertex()->ptCoords.fX, 7.0);
    EXPECT_NE(pl->GetLastVertex()->ptCoords.fX, 7.0);
}

// A 9 × 9 grid, 10 m apart, of concentric square rings around (40, 40): ring c (0 in the
// middle, 4 outside) at elevation zOfRing(c).
template <class F>
void BuildRings(TMeshBuilder& mesh, F zOfRing)
{
    std::vector<TXYZ> pts;
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) pts.push_back({i * 10.0, j * 10.0, zOfRing(std::max(std::abs(i - 4), std::abs(j - 4)))});
    }
    BuildMesh(mesh, pts);
}

TEST(TContour, AFlatAreaOnALevelCountsAsAboveIt)
{
    //   A 3 × 3 plateau at exactly 10 m (rings 0 and 1).
    //   Mesa: falling 4 m per ring outwards to −2 m. The 10 m contour is one ring around the plateau,
    //   through its eight rim vertices (where it meets the edges down to ring 2).
    //   Basin: rising 4 m per ring outwards, with the plateau the lowest ground. Nothing lies
    //   below 10 m, so there is no 10 m contour (as none at the minimum of any model).
    //
    //     mesa                     basin
    //     2  2  2  2  2            18 18 18 18 18
    //     2  6  6  6  2            18 14 14 14 18
    //     2  6 10 10 10 …          18 14 10 10 10 …
    TMeshBuilder mesa, basin;
    BuildRings(mesa, [](int c) { return c <= 1 ? 10.0 : 10.0 - 4.0 * (c - 1); });
    BuildRings(basin, [](int c) { return c <= 1 ? 10.0 : 10.0 + 4.0 * (c - 1); });
    TPolylineManager m;
    TNullProgress progress;

    ASSERT_EQ(mesa.BuildCDL(10.0, 0, m, progress), 2);
    ASSERT_EQ(LevelsOfPolylines(m, false), (std::vector<double>{0, 10}));
    const TPolyline* loop = m.GetLastPolyline();
    ASSERT_EQ(loop->GetVertexCount(), 9);
    EXPECT_EQ(loop->GetFirstVertex()->dEdgeId, loop->GetLastVertex()->dEdgeId);
    std::set<std::pair<double, double>> visited;
    for (TVertex* v = loop->GetFirstVertex(); v != nullptr; v = loop->GetNextVertex(v)) {
        visited.insert({v->ptCoords.fX, v->ptCoords.fY});
    }
    const std::set<std::pair<double, double>> rim = {{30, 30}, {30, 40}, {30, 50}, {40, 30},
                                                     {40, 50}, {50, 30}, {50, 40}, {50, 50}};
    EXPECT_EQ(visited, rim);

    basin.BuildCDL(10.0, 0, m, progress);
    EXPECT_TRUE(LevelsOfPolylines(m, false).empty() || LevelsOfPolylines(m, false).front() > 10.0);
}

TEST(TContour, ASummitExactlyOnTheTopLevelGetsItsRing)
{
    //   A cone rising 2 m per ring to a single summit vertex of exactly 20 m: the 20 m level is
    //   the maximum and is still cut, as a ring of no length around the summit vertex.
    TMeshBuilder cone;
    BuildRings(cone, [](int c) { return 20.0 - 2.0 * c; });
    TPolylineManager m;
    TNullProgress progress;
    cone.BuildCDL(10.0, 0, m, progress);
    ASSERT_EQ(LevelsOfPolylines(m, false), (std::vector<double>{20}));
    const TPolyline* ring = m.GetFirstPolyline();
    ASSERT_EQ(ring->GetVertexCount(), 2);
    EXPECT_EQ(ring->GetFirstVertex()->dEdgeId, ring->GetLastVertex()->dEdgeId);
    EXPECT_EQ(ring->GetFirstVertex()->ptCoords.fX, 40.0);
    EXPECT_EQ(ring->GetFirstVertex()->ptCoords.fY, 40.0);
}

// The properties that treating an on-level vertex as lying just above the level guarantees,
// checked on every segment and polyline of every level:
// - every segment joins two crossings of edges of one triangle, each crossing on its edge
//   between a vertex below the level (z < L) and one at or above it, at the level;
// - the triangle's higher vertices lie on the right of the segment, the lower ones on its left;
// - an edge inside the mesh is crossed by two segments, ending one and starting the other, a
//   boundary edge by one;
// - every polyline is closed (its last point repeating the first bit for bit) or ends on
//   boundary edges at both ends, and no two consecutive points coincide.
void ExpectContourTopology(const TMeshBuilder& mesh, double step)
{
    std::map<std::int64_t, int> dTrianglesAtEdge;
    auto key = [](std::int64_t p, std::int64_t q) { return (std::max(p, q) << 32) + std::min(p, q); };
    for (std::int32_t t = 1; t <= mesh.GetTriangleCount(); ++t) {
        std::int32_t v[3];
        mesh.GetTriangleIndex(t, v[0], v[1], v[2]);
        for (int i = 0; i < 3; ++i) ++dTrianglesAtEdge[key(v[i], v[(i + 1) % 3])];
    }
    auto point = [&](std::int64_t i) {
        TMeshVertex v;
        mesh.GetPoint(static_cast<std::int32_t>(i), v);
        return v;
    };
    double zMin, zMax;
    mesh.GetElevationLimits(zMin, zMax);
    const TContourSlicer slicer(mesh, TContourSlicer::ComputeLevels(zMin, zMax, step));
    ASSERT_GT(slicer.GetLevelCount(), 0U);
    std::vector<TContourSegment> segments;
    int dFailures = 0;
    for (std::size_t k = 0; k < slicer.GetLevelCount() && dFailures < 5; ++k) {
        const double L = slicer.GetLevel(k);
        slicer.SliceLevel(k, segments);
        std::map<std::int64_t, std::pair<int, int>> dEnds; // per edge: segments starting, ending there
        for (const TContourSegment& s : segments) {
            ++dEnds[s.dIdA].first;
            ++dEnds[s.dIdB].second;
            std::set<std::int64_t> corners;
            for (const auto& [pt, id] : {std::pair{s.ptA, s.dIdA}, std::pair{s.ptB, s.dIdB}}) {
                const std::int64_t p = id >> 32, q = id & 0xFFFFFFFF;
                corners.insert(p);
                corners.insert(q);
                const TMeshVertex a = point(p), b = point(q);
                const TMeshVertex& lo = a.z < b.z ? a : b;
                const TMeshVertex& hi = a.z < b.z ? b : a;
                const bool bStraddles = lo.z < L && hi.z >= L && pt.fZ == L;
                const double cross = (hi.x - lo.x) * (pt.fY - lo.y) - (hi.y - lo.y) * (pt.fX - lo.x);
                const double len2 = (hi.x - lo.x) * (hi.x - lo.x) + (hi.y - lo.y) * (hi.y - lo.y);
                const bool bOnEdge = std::fabs(cross) <= 1e-9 * len2 && std::min(lo.x, hi.x) <= pt.fX &&
                                     pt.fX <= std::max(lo.x, hi.x) && std::min(lo.y, hi.y) <= pt.fY &&
                                     pt.fY <= std::max(lo.y, hi.y);
                const bool bAtVertexExactly = hi.z != L || (pt.fX == hi.x && pt.fY == hi.y);
                if (!bStraddles || !bOnEdge || !bAtVertexExactly) ++dFailures;
            }
            if (corners.size() != 3) {
                ++dFailures;
                continue;
            }
            const double dx = s.ptB.fX - s.ptA.fX, dy = s.ptB.fY - s.ptA.fY;
            const double scale = 1e-9 * (dx * dx + dy * dy + 1.0);
            for (const std::int64_t c : corners) {
                const TMeshVertex v = point(c);
                const double side = dx * (v.y - s.ptA.fY) - dy * (v.x - s.ptA.fX); // > 0: left
                if ((v.z >= L && side > scale) || (v.z < L && side < -scale)) ++dFailures;
            }
        }
        for (const auto& [id, ends] : dEnds) {
            const bool bBoundary = dTrianglesAtEdge.at(id) == 1;
            if (bBoundary ? ends.first + ends.second != 1 : (ends.first != 1 || ends.second != 1)) ++dFailures;
        }
        EXPECT_EQ(dFailures, 0) << "level " << L;
    }

    TPolylineManager m;
    TNullProgress progress;
    mesh.BuildCDL(step, 0, m, progress);
    int dOpen = 0;
    for (TPolyline* pl = m.GetFirstPolyline(); pl != nullptr && dFailures < 5; pl = m.GetNextPolyline(pl)) {
        const TVertex* first = pl->GetFirstVertex();
        const TVertex* last = pl->GetLastVertex();
        if (first->dEdgeId == last->dEdgeId) {
            EXPECT_EQ(first->ptCoords.fX, last->ptCoords.fX);
            EXPECT_EQ(first->ptCoords.fY, last->ptCoords.fY);
        } else {
            ++dOpen;
            EXPECT_EQ(dTrianglesAtEdge.at(first->dEdgeId), 1) << "a contour ending inside the mesh";
            EXPECT_EQ(dTrianglesAtEdge.at(last->dEdgeId), 1) << "a contour ending inside the mesh";
        }
        for (TVertex* v = pl->GetNextVertex(pl->GetFirstVertex()); v != nullptr; v = pl->GetNextVertex(v)) {
            const TVertex* u = pl->GetPrevVertex(v);
            if (v->ptCoords.fX == u->ptCoords.fX && v->ptCoords.fY == u->ptCoords.fY && pl->GetVertexCount() > 2) ++dFailures;
        }
    }
    EXPECT_EQ(dFailures, 0) << "repeated points";
    EXPECT_GT(dOpen, 0); // the boundary test above had something to check
}

TEST(TContour, VerticesOnALevelLeaveNoGapsNorSpurs)
{
    // Whole-metre heights put many vertices exactly on the levels; with a step of 1 m every
    // vertex lies on one.
    SCOPED_TRACE("ridge");
    //   A ridge at exactly 10 m along x = 5 (y = 0..4), falling 1 m per metre to both sides,
    //   and a high point at (5, 20): the 10 m contour runs around the ridge.
    std::vector<TXYZ> ridge;
    for (int i = 0; i <= 10; ++i) {
        for (int j = 0; j <= 4; ++j) ridge.push_back({static_cast<double>(i), static_cast<double>(j), 10.0 - std::abs(i - 5)});
    }
    ridge.push_back({5.0, 20.0, 40.0});
    TMeshBuilder mesh;
    BuildMesh(mesh, ridge);
    ExpectContourTopology(mesh, 10.0);
    ExpectContourTopology(mesh, 1.0);

    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> u(0.0, 500.0);
    std::vector<TXYZ> rolling;
    for (int i = 0; i < 3000; ++i) {
        const double x = u(gen), y = u(gen);
        rolling.push_back({x, y, std::round(50.0 + 20.0 * std::sin(x / 60.0) * std::cos(y / 45.0) + 0.05 * x)});
    }
    BuildMesh(mesh, rolling);
    for (const double step : {1.0, 5.0}) {
        SCOPED_TRACE(step);
        ExpectContourTopology(mesh, step);
    }

    const std::vector<TXYZ> tile = testing::LoadTileWindow(300, 900, 90, 90);
    ASSERT_EQ(tile.size(), 90U * 90U) << "tile fixture missing";
    BuildMesh(mesh, tile);
    for (const double step : {1.0, 10.0}) {
        SCOPED_TRACE(step);
        ExpectContourTopology(mesh, step);
    }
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
    const TMeshBuilder& mesh = MountWashington();
    ASSERT_GT(mesh.GetTriangleCount(), 0) << "tile fixture missing";
    for (const double step : {10.0, 50.0}) {
        SCOPED_TRACE(step);
        ExpectContoursMatchReference(mesh, step, 5);
    }
}

TEST(TContour, WorkerThreadsGiveTheSamePolylinesInTheSameOrder)
{
    const TMeshBuilder& mesh = MountWashington();
    ASSERT_GT(mesh.GetTriangleCount(), 0) << "tile fixture missing";
    for (const double step : {2.0, 10.0, 50.0}) {
        const TContourSlicer slicer = SlicerOf(mesh, step);
        TPolylineManager one;
        TNullProgress progress;
        ChainContourLevels(slicer, step, 5, one, progress, 1);
        ASSERT_GT(one.GetPolylineCount(), 0);
        // The slicer's parts (its thread count) need not match the threads that chain.
        struct TThreads {
            unsigned dSlicer, dChain;
        };
        for (const TThreads threads : {TThreads{2, 2}, TThreads{7, 3}, TThreads{3, 7}}) {
            const unsigned dThreads = threads.dChain;
            SCOPED_TRACE(::testing::Message()
                         << step << " m, " << threads.dSlicer << " slicer threads, " << dThreads << " threads");
            double zMin = 0.0, zMax = 0.0;
            mesh.GetElevationLimits(zMin, zMax);
            const TContourSlicer shared(mesh, TContourSlicer::ComputeLevels(zMin, zMax, step), threads.dSlicer);
            for (std::size_t k = 0; k < slicer.GetLevelCount(); ++k) ASSERT_EQ(shared.GetReachCount(k), slicer.GetReachCount(k));
            TPolylineManager many;
            ChainContourLevels(shared, step, 5, many, progress, dThreads);
            ExpectSamePolylines(many, one);
        }
    }
}

TEST(TContour, AnAbortWithWorkerThreadsKeepsWholeLevelsFromTheBottom)
{
    const TMeshBuilder& mesh = MountWashington();
    ASSERT_GT(mesh.GetTriangleCount(), 0) << "tile fixture missing";
    const TContourSlicer slicer = SlicerOf(mesh, 10.0);
    TPolylineManager all;
    TNullProgress quiet;
    ChainContourLevels(slicer, 10.0, 5, all, quiet, 1);
    const std::vector<double> levels = LevelsOfPolylines(all, false);
    ASSERT_GT(levels.size(), 10U);

    TScriptedProgress progress(6);
    TPolylineManager kept;
    ChainContourLevels(slicer, 10.0, 5, kept, progress, 2);
    // The levels before the abort, each whole: the first polylines of the full run. (A slow
    // level makes the waiting thread ask progress more often, so the abort may come earlier.)
    const std::vector<double> keptLevels = LevelsOfPolylines(kept, false);
    ASSERT_FALSE(keptLevels.empty());
    ASSERT_LE(keptLevels.size(), 5U);
    EXPECT_TRUE(std::equal(keptLevels.begin(), keptLevels.end(), levels.begin()));
    TPolylineManager prefix;
    for (TPolyline* pl = all.GetFirstPolyline(); pl != nullptr; pl = all.GetNextPolyline(pl)) {
        if (pl->GetFirstVertex()->ptCoords.fZ > keptLevels.back()) break;
        TPolyline* copy = prefix.NewPolyline();
        copy->bHighlight = pl->bHighlight;
        for (TVertex* v = pl->GetFirstVertex(); v != nullptr; v = pl->GetNextVertex(v))
            copy->AddVertexEx(v->ptCoords, v->dEdgeId);
    }
    ExpectSamePolylines(kept, prefix);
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
    m.NewPolyline(); // emptied first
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

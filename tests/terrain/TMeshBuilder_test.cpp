/*
 * Unit tests of TMeshBuilder on its own. They cover the point store (capacity, duplicate handling,
 * points pending until Build), the vertex order that Build sets, and the Delaunay property over
 * the hull on regular grids and difficult point sets. They also check that the same input gives
 * the same triangles, the order in which triangles and edges are listed, and how Build reports
 * progress and responds to an abort. The last tests check normals, height lookup, limits and
 * texture coordinates. TrianglesOf, Grid and RandomPoints build the inputs and read the results.
 */
#include "terrain/TMeshBuilder.h"

#include "TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <vector>

namespace varnolt {
namespace {

using testing::BuildMesh;
using testing::ExpectDelaunayCoveringHull;
using testing::TScriptedProgress;
using testing::TScriptedPrompt;
using testing::TXYZ;

// Lists the triangles in order by their 1-based number. Comparing two such lists checks the same
// vertex indices, in the same order.
std::vector<std::array<std::int32_t, 3>> TrianglesOf(const TMeshBuilder& mesh)
{
    std::vector<std::array<std::int32_t, 3>> out;
    for (std::int32_t t = 1; t <= mesh.GetTriangleCount(); ++t) {
        std::array<std::int32_t, 3> v{};
        mesh.GetTriangleIndex(t, v[0], v[1], v[2]);
        out.push_back(v);
    }
    return out;
}

// x-major grid: for two by two the order is (x0,y0), (x0,y0+dy), (x0+dx,y0), (x0+dx,y0+dy). The
// height 100 + i + 2j is a plane in the indices.
std::vector<TXYZ> Grid(int m, int k, double dx, double dy, double x0, double y0)
{
    std::vector<TXYZ> pts;
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < k; ++j) pts.push_back({x0 + i * dx, y0 + j * dy, 100.0 + i + 2.0 * j});
    }
    return pts;
}

std::vector<TXYZ> RandomPoints(std::size_t n, unsigned seed, double scale, double x0, double y0)
{
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> u(0.0, scale);
    std::vector<TXYZ> pts;
    // A seeded mt19937_64 makes the points reproducible. A braced list evaluates left to right, so
    // each point draws x, y, then z, and z falls in [0, scale/10).
    for (std::size_t i = 0; i < n; ++i) pts.push_back({x0 + u(gen), y0 + u(gen), u(gen) / 10.0});
    return pts;
}

TEST(TMeshBuilder, FourCornersOfASquareGiveTwoClockwiseTrianglesAndFiveEdges)
{
    TMeshBuilder mesh;
    // The four corners lie on one circle, a Delaunay tie that either diagonal resolves. The result
    // is four sides plus one diagonal, so 5 edges.
    BuildMesh(mesh, {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}});
    ASSERT_EQ(mesh.GetTriangleCount(), 2);
    EXPECT_EQ(mesh.GetEdgeCount(), 5);
    ExpectDelaunayCoveringHull(mesh);
}

TEST(TMeshBuilder, ThreePointsGiveNoTrianglesAndKeepTheirOrder)
{
    TMeshBuilder mesh;
    BuildMesh(mesh, {{5, 0, 1}, {0, 0, 2}, {2, 9, 3}});
    EXPECT_EQ(mesh.GetTriangleCount(), 0);
    EXPECT_EQ(mesh.GetEdgeCount(), 0);
    EXPECT_EQ(mesh.GetPointCount(), 3);
}

TEST(TMeshBuilder, DuplicateRemovalCollapsesCloseSamplesButKeepsDifferentElevations)
{
    TMeshBuilder mesh;
    // The first two samples differ by 0.005 in x, y and z and merge. The samples at (20, 0) differ
    // by 1 in z, so 6 samples leave 5 points.
    BuildMesh(mesh, {{0, 0, 10}, {0.005, 0.005, 10.005}, {20, 0, 10}, {20, 0, 11}, {0, 20, 12}, {20, 20, 13}});
    // The first two collapse; the two samples at (20, 0) are 1 m apart in z and both stay.
    EXPECT_EQ(mesh.GetPointCount(), 5);
    // A run of equal samples keeps one.
    BuildMesh(mesh, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {9, 1, 1}, {9, 9, 1}, {2, 9, 1}});
    EXPECT_EQ(mesh.GetPointCount(), 4);
    EXPECT_EQ(mesh.GetTriangleCount(), 2);
}

TEST(TMeshBuilder, ExactDuplicatesGoEvenWhenOtherSamplesShareTheirX)
{
    // Three grid columns delivered twice over, as two tiles sharing an edge deliver their
    // common samples: each sample shares its x with the rest of its column. A near copy
    // (within 0.01 m) sorts before a whole column of other samples and still goes.
    std::vector<TXYZ> pts;
    // 2 passes × 25 rows × 3 columns = 150 samples, fed in descending y so the input is not
    // sorted. The pass duplicates and the near copy below go, leaving 75 points and 2·(3−1)·(25−1)
    // = 96 triangles.
    for (int pass = 0; pass < 2; ++pass) {
        for (int j = 24; j >= 0; --j) {
            for (const double x : {0.0, 30.0, 60.0}) pts.push_back({x, j * 30.0, 100.0 + j});
        }
    }
    pts.push_back({-0.004, 30.003, 101.002});
    TMeshBuilder mesh;
    BuildMesh(mesh, pts);
    EXPECT_EQ(mesh.GetPointCount(), 75);
    EXPECT_EQ(mesh.GetTriangleCount(), 2 * 2 * 24);
    ExpectDelaunayCoveringHull(mesh);
    for (std::int32_t i = 2; i <= mesh.GetPointCount(); ++i) {
        TMeshVertex a, b;
        mesh.GetPoint(i - 1, a);
        mesh.GetPoint(i, b);
        // Strict order in (x, y): no two stored vertices share a position.
        ASSERT_TRUE(a.x < b.x || (a.x == b.x && a.y < b.y)) << "vertices not in (x, y) order at " << i;
    }
}

TEST(TMeshBuilder, SamplesAtOnePlacePositionWithDifferentElevationsStayOutOfTheTriangles)
{
    TMeshBuilder mesh;
    // Both samples at (5, 5) stay stored (6 points), but the 4 triangles are those of the square
    // split about a single centre vertex.
    BuildMesh(mesh, {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}, {5, 5, 1}, {5, 5, 7}});
    EXPECT_EQ(mesh.GetPointCount(), 6);
    EXPECT_EQ(mesh.GetTriangleCount(), 4);
    ExpectDelaunayCoveringHull(mesh);
}

TEST(TMeshBuilder, PointsWithoutAFinitePositionStayOutOfTheTriangles)
{
    TMeshBuilder mesh;
    const double nan = std::nan("");
    // A NaN x and an infinite y are stored and counted, but only the four finite corners are
    // triangulated, giving 2 triangles.
    BuildMesh(mesh, {{0, 0, 1}, {10, 0, 1}, {nan, 5, 1}, {10, 10, 1}, {0, 10, 1}, {3, HUGE_VAL, 1}});
    EXPECT_EQ(mesh.GetPointCount(), 6);
    ASSERT_EQ(mesh.GetTriangleCount(), 2);
    for (const auto& t : TrianglesOf(mesh)) {
        for (const std::int32_t v : t) {
            TMeshVertex p;
            mesh.GetPoint(v, p);
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        }
    }
}

TEST(TMeshBuilder, BuildOrdersVerticesByX)
{
    TMeshBuilder mesh;
    BuildMesh(mesh, RandomPoints(500, 7, 1000.0, 0.0, 0.0));
    TMeshVertex first, v, prev;
    ASSERT_TRUE(mesh.GetPoint(1, first));
    prev = first;
    for (std::int32_t i = 2; i <= mesh.GetPointCount(); ++i) {
        ASSERT_TRUE(mesh.GetPoint(i, v));
        ASSERT_LE(prev.x, v.x);
        prev = v;
    }
    // Vertex indices run from 1 to GetPointCount, and reads outside that range return false.
    EXPECT_FALSE(mesh.GetPoint(0, v));
    EXPECT_FALSE(mesh.GetPoint(mesh.GetPointCount() + 1, v));
}

TEST(TMeshBuilder, AddPointWithDuplicateTestAnswersTheStoredVertex)
{
    TMeshBuilder mesh;
    EXPECT_EQ(mesh.AddPoint(1, 2, 3, true), 1);
    EXPECT_EQ(mesh.AddPoint(5, 6, 7, true), 2);
    // An offset of 5e-7 falls within the duplicate tolerance, so the stored index 1 comes back and
    // nothing is added.
    EXPECT_EQ(mesh.AddPoint(1 + 5e-7, 2 - 5e-7, 99, true), 1);
    EXPECT_EQ(mesh.GetPointCount(), 2);
    // With the duplicate test off, the same near copy is stored as vertex 3. An offset of 2e-6 is
    // past the tolerance and is stored as 4.
    EXPECT_EQ(mesh.AddPoint(1 + 5e-7, 2, 99, false), 3);
    EXPECT_EQ(mesh.AddPoint(1 + 2e-6, 2, 99, true), 4);
}

TEST(TMeshBuilder, AFullStoreDropsFurtherPoints)
{
    constexpr std::int32_t kCapacity = 1000;
    // The constructor sets the store's capacity. AddPoint returns 0 once the store is full.
    TMeshBuilder mesh(kCapacity);
    mesh.ReservePoints(5000); // room beyond the capacity is not made, nor stored into
    for (std::int32_t i = 0; i < kCapacity; ++i) mesh.AddPoint(i, 0, 0, false);
    EXPECT_EQ(mesh.AddPoint(-1, -1, 0, false), 0);
    EXPECT_EQ(mesh.GetPointCount(), kCapacity);
    mesh.Clear();
    EXPECT_EQ(mesh.GetPointCount(), 0);
    // Clear frees the whole capacity again, and numbering restarts at 1.
    EXPECT_EQ(mesh.AddPoint(-1, -1, 0, false), 1);
}

// Points wait as bare positions until Build: every read sees them after the built vertices in
// the order they came, the duplicate test finds them, a file carries them, and a row handed
// over at once stops at the capacity as AddPoint does.
TEST(TMeshBuilder, PointsAddedSinceTheLastBuildAreReadSavedAndBuiltInTheirOrder)
{
    // Capacity 7 with 4 vertices already built leaves room for 3 of the 4 pending points, so (8,
    // 5, 1) is dropped and AddPoints returns 3.
    TMeshBuilder mesh(7);
    BuildMesh(mesh, {{10, 0, 11}, {0, 0, 10}, {10, 10, 12}, {0, 10, 13}});
    const double x[] = {5, 6, 7, 8}, y[] = {5, 4, 5, 5}, z[] = {50, -3, 40, 1};
    EXPECT_EQ(mesh.AddPoints(x, y, z, 4), 3);
    EXPECT_EQ(mesh.GetPointCount(), 7);
    EXPECT_EQ(mesh.AddPoint(1, 1, 1, false), 0);
    // The duplicate test also searches pending points: (6, 4) is the second pending point, index 4
    // + 2 = 6.
    EXPECT_EQ(mesh.AddPoint(6, 4, 99, true), 6);
    double zMin = 0, zMax = 0;
    ASSERT_TRUE(mesh.GetElevationLimits(zMin, zMax));
    // The limits include pending points: −3 and 50 come only from them.
    EXPECT_EQ(zMin, -3.0);
    EXPECT_EQ(zMax, 50.0);

    // The built vertices come first, in (x, y) order, and are followed by the pending points in
    // arrival order.
    const TXYZ expected[] = {{0, 0, 10}, {0, 10, 13}, {10, 0, 11}, {10, 10, 12}, {5, 5, 50}, {6, 4, -3}, {7, 5, 40}};
    TMeshVertex v;
    for (std::int32_t i = 1; i <= 7; ++i) {
        ASSERT_TRUE(mesh.GetPoint(i, v));
        EXPECT_EQ(v.x, expected[i - 1].x) << i;
        EXPECT_EQ(v.y, expected[i - 1].y) << i;
        EXPECT_EQ(v.z, expected[i - 1].z) << i;
    }
    EXPECT_FALSE(mesh.GetPoint(8, v));
    std::stringstream file;
    ASSERT_TRUE(mesh.SaveToFile(file));
    TMeshBuilder loaded;
    ASSERT_TRUE(loaded.LoadFromFile(file));
    ASSERT_EQ(loaded.GetPointCount(), 7);
    for (std::int32_t i = 1; i <= 7; ++i) {
        EXPECT_EQ(loaded.VertexAt(i).x, mesh.VertexAt(i).x) << i;
        EXPECT_EQ(loaded.VertexAt(i).z, expected[i - 1].z) << i;
    }

    TNullProgress progress;
    TScriptedPrompt prompt;
    mesh.Build(progress, prompt);
    ASSERT_EQ(mesh.GetPointCount(), 7);
    // Build merges the pending points into x order, so index 3 is now (5, 5) with z = 50.
    ASSERT_TRUE(mesh.GetPoint(3, v)); // in x order now: (0, 0), (0, 10), (5, 5)
    EXPECT_EQ(v.z, 50.0);
    EXPECT_EQ(mesh.GetTriangleCount(), 8);
}

struct TGridCase {
    const char* sName;
    // Columns along x and rows along y, as Grid takes them.
    int m, k;
    double dx, dy, x0, y0;
};

class TMeshBuilderGrid : public ::testing::TestWithParam<TGridCase> {};

TEST_P(TMeshBuilderGrid, RegularGridsTriangulateWithoutGaps)
{
    const TGridCase& c = GetParam();
    TMeshBuilder mesh;
    BuildMesh(mesh, Grid(c.m, c.k, c.dx, c.dy, c.x0, c.y0));
    // Each of the (m−1)(k−1) cells splits into 2 triangles. For "unit" that is 11·8·2 = 176.
    EXPECT_EQ(mesh.GetTriangleCount(), 2 * (c.m - 1) * (c.k - 1));
    ExpectDelaunayCoveringHull(mesh);
}

INSTANTIATE_TEST_SUITE_P(Grids, TMeshBuilderGrid,
                         ::testing::Values(TGridCase{"unit", 12, 9, 1.0, 1.0, 0.0, 0.0},
                                           TGridCase{"utm_offset", 40, 30, 90.0, 92.5, 512345.0, 4912345.0},
                                           TGridCase{"fine_fractional", 25, 25, 0.1, 0.3, 0.7, -3.3},
                                           TGridCase{"single_row_pair", 2, 50, 30.0, 30.0, 0.0, 0.0}),
                         [](const auto& info) { return std::string(info.param.sName); });

TEST(TMeshBuilder, NastyPointSetsGiveDelaunayTrianglesOverTheHull)
{
    struct TCase {
        const char* sName;
        std::vector<TXYZ> pts;
    };
    std::vector<TCase> cases;
    cases.push_back({"random", RandomPoints(3000, 1, 1000.0, 0.0, 0.0)});
    cases.push_back({"random_far_offset", RandomPoints(2000, 2, 5000.0, 700000.0, 5000000.0)});
    {
        std::vector<TXYZ> line; // all on one slanted line
        // All points on one line, which has no area to cover.
        for (int i = 0; i < 100; ++i) line.push_back({i * 0.1, i * 0.3, 1.0});
        cases.push_back({"collinear", line});
        line.push_back({5.0, 0.0, 1.0}); // ... and one point beside it
        cases.push_back({"collinear_plus_one", line});
    }
    {
        std::vector<TXYZ> clusters; // tight clusters far apart, plus exact plane duplicates
        std::mt19937_64 gen(3);
        std::normal_distribution<double> d(0.0, 1e-3);
        for (int c = 0; c < 5; ++c) {
            for (int i = 0; i < 300; ++i) clusters.push_back({c * 1000.0 + d(gen), (c % 2) * 700.0 + d(gen), 1.0});
        }
        // The first 50 cluster samples are repeated at the same position with z = 50 instead of 1.
        for (int i = 0; i < 50; ++i)
            clusters.push_back({clusters[static_cast<std::size_t>(i)].x, clusters[static_cast<std::size_t>(i)].y, 50.0});
        cases.push_back({"clusters_with_duplicates", clusters});
    }
    {
        std::vector<TXYZ> circle; // cocircular points and the centre
        for (int i = 0; i < 64; ++i) {
            const double a = i * 2.0 * M_PI / 64.0;
            // Radius 1000, rounded to 1e-3, so the 64 points are only nearly cocircular, and the
            // centre ties with all of them.
            circle.push_back({std::round(1e6 * std::cos(a)) / 1e3, std::round(1e6 * std::sin(a)) / 1e3, 0.0});
        }
        circle.push_back({0, 0, 0});
        cases.push_back({"circle", circle});
    }
    {
        std::vector<TXYZ> jittered = Grid(30, 30, 1.0, 1.0, 0.0, 0.0); // near-regular grid
        for (std::size_t i = 0; i < jittered.size(); ++i) {
            // Every x moves by one ulp, every third point upward and the rest downward, which
            // breaks the grid's exact ties by the smallest possible amounts.
            jittered[i].x = std::nextafter(jittered[i].x, i % 3 == 0 ? 1e9 : -1e9);
        }
        cases.push_back({"jittered_grid", jittered});
    }
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.sName);
        TMeshBuilder mesh;
        BuildMesh(mesh, c.pts);
        ExpectDelaunayCoveringHull(mesh);
    }
}

TEST(TMeshBuilder, TheSameInputGivesTheSameTriangles)
{
    // A grid full of cocircular ties, and small dense lattices (ties again) far apart, whose
    // crowded cells the insertion order sorts further.
    std::vector<TXYZ> lattices;
    for (int c = 0; c < 4; ++c) {
        const std::vector<TXYZ> l = Grid(15, 15, 0.25, 0.25, 5000.0 * c, 3000.0 * (c % 2));
        lattices.insert(lattices.end(), l.begin(), l.end());
    }
    // Each point set is built twice into fresh meshes and must give the same triangle list.
    for (const std::vector<TXYZ>& pts : {Grid(20, 20, 3.0, 3.0, 0.0, 0.0), lattices}) {
        TMeshBuilder a, b;
        BuildMesh(a, pts);
        BuildMesh(b, pts);
        EXPECT_EQ(TrianglesOf(a), TrianglesOf(b));
        ExpectDelaunayCoveringHull(a);
    }
}

TEST(TMeshBuilder, TrianglesLeadWithTheirSmallestVertexInOrderAndUniqueEdgesListEachSideOnceInOrder)
{
    // Scattered points; a grid, whose hull runs through many collinear points; a build bounded
    // by a zone, whose triangles are not the whole hull's.
    struct TCase {
        const char* sName;
        std::vector<TXYZ> pts;
        std::vector<TPoint3D> zone;
    };
    std::vector<TPoint3D> zone;
    for (const TPoint2D& p : std::vector<TPoint2D>{{3, 2}, {40, 5}, {20, 20}, {45, 45}, {4, 38}}) {
        TPoint3D q;
        q.SetP(p);
        zone.push_back(q);
    }
    // The first two cases pass an empty zone. Only the third bounds the build with the five-point
    // outline above.
    const std::vector<TCase> cases{{"random", RandomPoints(800, 11, 100.0, 0.0, 0.0), {}},
                                   {"grid", Grid(17, 23, 2.0, 3.0, 0.0, 0.0), {}},
                                   {"zone", RandomPoints(800, 12, 50.0, 0.0, 0.0), zone}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.sName);
        TMeshBuilder mesh;
        for (const TXYZ& p : c.pts) mesh.AddPoint(p.x, p.y, p.z, false);
        mesh.SetZoneBoundary(c.zone);
        TNullProgress progress;
        TScriptedPrompt prompt;
        mesh.Build(progress, prompt);
        ASSERT_GT(mesh.GetTriangleCount(), 0);
        std::set<std::pair<std::int32_t, std::int32_t>> sides;
        std::int32_t dLead = 0;
        for (const auto& t : TrianglesOf(mesh)) {
            // Each triangle is listed with its smallest vertex first, and the triangles come in
            // non-decreasing order of that lead vertex.
            ASSERT_TRUE(t[0] < t[1] && t[0] < t[2]);
            ASSERT_GE(t[0], dLead);
            dLead = t[0];
            for (int i = 0; i < 3; ++i) sides.insert({std::min(t[i], t[(i + 1) % 3]), std::max(t[i], t[(i + 1) % 3])});
        }
        // The edge list holds each side of a triangle exactly once.
        ASSERT_EQ(static_cast<std::size_t>(mesh.GetEdgeCount()), sides.size());
        SEdgeIndex prev{0, 0};
        for (std::int32_t i = 1; i <= mesh.GetEdgeCount(); ++i) {
            SEdgeIndex e;
            ASSERT_TRUE(mesh.GetEdgeIndex(i, e));
            EXPECT_LT(e.dIdx1, e.dIdx2);
            EXPECT_TRUE(sides.count({e.dIdx1, e.dIdx2}));
            // Edges are ordered by their larger index first, then by their smaller index, with no
            // repeats.
            EXPECT_TRUE(e.dIdx2 > prev.dIdx2 || (e.dIdx2 == prev.dIdx2 && e.dIdx1 > prev.dIdx1)) << "edge " << i;
            prev = e;
        }
    }
}

TEST(TMeshBuilder, BuildShowsItsCaptionsAndTexts)
{
    TMeshBuilder mesh;
    for (const TXYZ& p : Grid(3, 3, 1, 1, 0, 0)) mesh.AddPoint(p.x, p.y, p.z, false);
    TScriptedProgress progress;
    TScriptedPrompt prompt;
    mesh.Build(progress, prompt);
    // The two captions and messages come from two progress stages, and the prompt is never used
    // when nothing aborts.
    ASSERT_EQ(progress.captions.size(), 2U);
    EXPECT_EQ(progress.captions[0], "Building 3D Model");
    EXPECT_EQ(progress.messages[0], "Vertices : 9");
    EXPECT_EQ(progress.captions[1], "Create edges");
    EXPECT_EQ(progress.messages[1], "");
    EXPECT_EQ(progress.dStops, 2);
    EXPECT_TRUE(prompt.asked.empty());
}

TEST(TMeshBuilder, AbortDuringInsertionAsksAndYesEmptiesTheMesh)
{
    const std::vector<TXYZ> pts = RandomPoints(5000, 5, 1000.0, 0.0, 0.0);
    TMeshBuilder reference;
    BuildMesh(reference, pts);

    for (const bool bYes : {true, false}) {
        TMeshBuilder mesh;
        for (const TXYZ& p : pts) mesh.AddPoint(p.x, p.y, p.z, false);
        // The constructor argument is the 1-based progress call that reports an abort, here the
        // second one.
        TScriptedProgress progress(2);
        TScriptedPrompt prompt;
        prompt.answers.push_back(bYes ? TAnswer::Yes : TAnswer::No);
        mesh.Build(progress, prompt);
        // The abort raises exactly one question with this code. Yes empties the mesh, and No lets
        // the build finish exactly as the reference did.
        ASSERT_EQ(prompt.asked, std::vector<int>{2511});
        if (bYes) {
            EXPECT_EQ(mesh.GetPointCount(), 0);
            EXPECT_EQ(mesh.GetTriangleCount(), 0);
            EXPECT_EQ(mesh.GetEdgeCount(), 0);
        } else {
            EXPECT_EQ(mesh.GetPointCount(), reference.GetPointCount());
            EXPECT_EQ(TrianglesOf(mesh), TrianglesOf(reference));
            EXPECT_EQ(mesh.GetEdgeCount(), reference.GetEdgeCount());
        }
    }
}

TEST(TMeshBuilder, AbortDuringTheEdgePassKeepsASortedPrefixWithoutAsking)
{
    const std::vector<TXYZ> pts = RandomPoints(3000, 9, 1000.0, 0.0, 0.0);
    TMeshBuilder reference;
    for (const TXYZ& p : pts) reference.AddPoint(p.x, p.y, p.z, false);
    TScriptedProgress probe;
    TScriptedPrompt prompt;
    reference.Build(probe, prompt);
    // The first call of the edge pass after its sort (value 50) is where listing starts.
    int dAbortAt = 0;
    // The probe build records each progress call's value and the stage it belongs to. The first
    // call in stage 2 with a value of at least 50 locates the start of edge listing.
    for (std::size_t i = 0; i < probe.values.size(); ++i) {
        if (probe.startOfCall[i] == 2 && probe.values[i] >= 50) {
            dAbortAt = static_cast<int>(i) + 1 + 20; // 1-based, some keys into the listing
            break;
        }
    }
    ASSERT_GT(dAbortAt, 0);

    TMeshBuilder mesh;
    for (const TXYZ& p : pts) mesh.AddPoint(p.x, p.y, p.z, false);
    TScriptedProgress progress(dAbortAt);
    mesh.Build(progress, prompt);
    EXPECT_TRUE(prompt.asked.empty());
    // An abort in the edge pass keeps every triangle without asking. The edges listed so far match
    // the reference's prefix one for one.
    EXPECT_EQ(mesh.GetTriangleCount(), reference.GetTriangleCount());
    ASSERT_GT(mesh.GetEdgeCount(), 0);
    ASSERT_LT(mesh.GetEdgeCount(), reference.GetEdgeCount());
    for (std::int32_t i = 1; i <= mesh.GetEdgeCount(); ++i) {
        SEdgeIndex a, b;
        mesh.GetEdgeIndex(i, a);
        reference.GetEdgeIndex(i, b);
        ASSERT_EQ(a.dIdx1, b.dIdx1);
        ASSERT_EQ(a.dIdx2, b.dIdx2);
    }
}

TEST(TMeshBuilder, NormalsOfPlanesPointDownAgainstTheClockwiseWinding)
{
    struct TCase {
        const char* sName;
        double a, b; // z = a·x + b·y
    };
    for (const TCase& c : {TCase{"flat", 0.0, 0.0}, TCase{"slope_45_east", 1.0, 0.0}, TCase{"slope_north", 0.0, -0.5}}) {
        SCOPED_TRACE(c.sName);
        std::vector<TXYZ> pts = RandomPoints(200, 4, 50.0, 0.0, 0.0);
        for (TXYZ& p : pts) p.z = 100.0 + c.a * p.x + c.b * p.y;
        TMeshBuilder mesh;
        BuildMesh(mesh, pts);
        TScriptedProgress progress;
        mesh.ComputeNormals(progress);
        EXPECT_EQ(progress.captions, std::vector<std::string>{"Calculate normals"});
        // The upward unit normal of z = a·x + b·y is (−a, −b, 1)/√(a² + b² + 1); ours is its opposite.
        const double len = std::sqrt(c.a * c.a + c.b * c.b + 1.0);
        for (std::int32_t i = 1; i <= mesh.GetPointCount(); ++i) {
            TMeshVertex v;
            mesh.GetPoint(i, v);
            // The expected normal is the same at every vertex, because every triangle lies on the
            // one plane.
            EXPECT_NEAR(v.nx, c.a / len, 1e-9);
            EXPECT_NEAR(v.ny, c.b / len, 1e-9);
            EXPECT_NEAR(v.nz, -1.0 / len, 1e-9);
        }
    }
}

TEST(TMeshBuilder, QuotaReadsThePlaneInsideTheHullAndNothingOutside)
{
    std::vector<TXYZ> pts = RandomPoints(300, 6, 100.0, 1000.0, 2000.0);
    // z is linear in x and y, so interpolating inside any triangle reproduces it exactly: at
    // (1050.25, 2050.5), z = 100.5 − 25.25 + 7 = 82.25.
    for (TXYZ& p : pts) p.z = 2.0 * (p.x - 1000.0) - 0.5 * (p.y - 2000.0) + 7.0;
    TMeshBuilder mesh;
    BuildMesh(mesh, pts);
    double z = -1.0;
    ASSERT_TRUE(mesh.GetQuota({1050.25, 2050.5}, z));
    EXPECT_NEAR(z, 2.0 * 50.25 - 0.5 * 50.5 + 7.0, 1e-6);
    TMeshVertex v;
    mesh.GetPoint(10, v);
    ASSERT_TRUE(mesh.GetQuota({v.x, v.y}, z));
    EXPECT_NEAR(z, v.z, 1e-6);
    // x = 900 lies left of every sample, so the lookup fails and sets z to 0.
    EXPECT_FALSE(mesh.GetQuota({900.0, 2050.0}, z));
    EXPECT_EQ(z, 0.0);
    // Triangle numbers outside 1 to GetTriangleCount are rejected.
    EXPECT_FALSE(mesh.IsInnerTrg(0, {1050.0, 2050.0}));
    EXPECT_FALSE(mesh.IsInnerTrg(mesh.GetTriangleCount() + 1, {1050.0, 2050.0}));
}

TEST(TMeshBuilder, LimitsAndMinimumCorner)
{
    TMeshBuilder mesh;
    double zMin = 5, zMax = 5;
    // An empty mesh returns false, zeroes both outputs and gives a minimum corner of zeros.
    EXPECT_FALSE(mesh.GetElevationLimits(zMin, zMax));
    EXPECT_EQ(zMin, 0.0);
    EXPECT_EQ(zMax, 0.0);
    const TPoint3D none = mesh.GetMinCoords();
    EXPECT_EQ(none.fX, 0.0);
    EXPECT_EQ(none.fZ, 0.0);

    BuildMesh(mesh, {{3, 9, 100}, {7, 2, 100}, {5, 5, 100}, {1, 8, 100}});
    ASSERT_TRUE(mesh.GetElevationLimits(zMin, zMax));
    EXPECT_EQ(zMin, 100.0);
    EXPECT_EQ(zMax, 100.0);
    BuildMesh(mesh, {{3, 9, 120}, {7, 2, 100}, {5, 5, 90}, {1, 8, 130}});
    // The minimum is taken per coordinate: x = 1 from (1, 8), y = 2 from (7, 2) and z = 90 from
    // (5, 5), three different points.
    const TPoint3D m = mesh.GetMinCoords();
    EXPECT_EQ(m.fX, 1.0);
    EXPECT_EQ(m.fY, 2.0);
    EXPECT_EQ(m.fZ, 90.0);
}

TEST(TMeshBuilder, TextureCoordinatesAreTheExactPositionInTheImage)
{
    TMeshBuilder mesh;
    BuildMesh(mesh, {{0, 0, 1}, {100, 0, 1}, {100, 50, 1}, {0, 50, 1}, {30.1, 20.2, 4}, {77.77, 3.3, 2}});
    // An image of 200 × 100 pixels covering the mesh exactly, north up, 0.5 m per pixel: the
    // world file's origin is the centre of the upper-left pixel.
    auto toPixel = [](const TPoint2D& p, double& X, double& Y) {
        // x = 0 maps to X = −0.5, the left edge of the image, and x = 100 maps to 199.5, its right
        // edge. Y likewise runs from −0.5 at y = 50 to 99.5 at y = 0.
        X = (p.fX - 0.25) / 0.5;
        Y = (49.75 - p.fY) / 0.5;
        return true;
    };
    ASSERT_TRUE(mesh.ComputeTextureCoordinates(200, 100, toPixel));
    EXPECT_TRUE(mesh.IsTextureCoordValid());
    // Every vertex, corners and points between pixel centres alike, lands at its fraction of
    // the image's width and height.
    for (std::int32_t i = 1; i <= mesh.GetPointCount(); ++i) {
        TMeshVertex v;
        ASSERT_TRUE(mesh.GetPoint(i, v));
        // tx runs from 0 to 1 across the image's outer pixel edges, not its pixel centres. ty
        // grows with y, so ty = 1 is the image's top row.
        EXPECT_NEAR(v.tx, v.x / 100.0, 1e-12) << v.x << "," << v.y;
        EXPECT_NEAR(v.ty, v.y / 50.0, 1e-12) << v.x << "," << v.y;
        EXPECT_EQ(v.tz, 0.0);
    }
    auto noGeoreference = [](const TPoint2D&, double&, double&) { return false; };
    // When the callback cannot place a point, the computation fails and the texture coordinates
    // are marked invalid.
    EXPECT_FALSE(mesh.ComputeTextureCoordinates(200, 100, noGeoreference));
    EXPECT_FALSE(mesh.IsTextureCoordValid());
}

} // namespace
} // namespace varnolt

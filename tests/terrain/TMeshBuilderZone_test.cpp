/*
 * Tests builds that a zone bounds. Grid samples of a synthetic elevation function that fall inside
 * a polygon are added as points. The polygon is densified where it crosses grid rows and columns,
 * given bilinear heights, and passed to SetZoneBoundary before Build. Measure walks the resulting
 * triangles: it sums their clockwise areas, counts centroids outside the polygon, and takes as
 * border edges those that only one triangle uses. The tests compare these figures with the
 * polygon's area and outline, and contrast them with a build of the same samples without a zone.
 */
#include "terrain/TMeshBuilder.h"

#include "TerrainTestSupport.h"
#include "geometry/TMissionPerimeter.h"
#include "terrain/TPolyline.h"
#include "terrain/TPolylineManager.h"
#include "terrain/TVertex.h"
#include "terrain/TZoneBoundary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

namespace varnolt {
namespace {

using testing::TScriptedPrompt;

// A synthetic elevation grid: samples every dStep metres from the origin, heights of a smooth
// hilly function, read between samples by bilinear interpolation.
struct TSyntheticDem {
    // Spacing of the sample grid: node (i, j) sits at (i·dStep, j·dStep), so with 30 m and 32
    // cells the grid reaches 960 m, past every vertex of kLZone.
    double dStep = 30.0;
    static double Height(double x, double y)
    {
        // A plane plus a bump of amplitude 40, smooth enough that bilinear reads between nodes
        // stay close to it. For example, Height(0, 0) = 300, since the sine term vanishes at x =
        // 0.
        return 300.0 + 0.05 * x - 0.03 * y + 40.0 * std::sin(x / 130.0) * std::cos(y / 170.0);
    }
    double Bilinear(double x, double y) const
    {
        // Bilinear returns Height exactly at a node, because fx = fy = 0 leaves only h00. At x =
        // 45, gx = 1.5, i = 1 and fx = 0.5, so the value lies halfway between the nodes at x = 30
        // and x = 60.
        const double gx = x / dStep, gy = y / dStep;
        const double i = std::floor(gx), j = std::floor(gy);
        const double fx = gx - i, fy = gy - j;
        const double h00 = Height(i * dStep, j * dStep), h10 = Height((i + 1) * dStep, j * dStep);
        const double h01 = Height(i * dStep, (j + 1) * dStep), h11 = Height((i + 1) * dStep, (j + 1) * dStep);
        return (1 - fx) * (1 - fy) * h00 + fx * (1 - fy) * h10 + (1 - fx) * fy * h01 + fx * fy * h11;
    }
    // The parameters at which edge a → b crosses a grid row or column.
    void Crossings(const TPoint2D& a, const TPoint2D& b, std::vector<double>& at) const
    {
        // Appends t = (k·step − from)/(to − from) for every grid line k·step from ceil(lo/step) up
        // to, but not including, hi. The early return skips an axis the edge does not move along
        // and avoids dividing by zero. For example, from = 10 and to = 70 with step 30 give t =
        // 1/3 and 5/6. Reversed, from = 70 and to = 10 give 2/3 and 1/6, so t always runs from a.
        auto along = [&at](double from, double to, double step) {
            if (from == to) return;
            const double lo = std::min(from, to), hi = std::max(from, to);
            for (double k = std::ceil(lo / step); k * step < hi; ++k) at.push_back((k * step - from) / (to - from));
        };
        // The x and y crossings are appended one after the other, not merged in order.
        along(a.fX, b.fX, dStep);
        along(a.fY, b.fY, dStep);
    }
};

// Adds the zone's vertices in order and computes the bounds only after all of them are in, before
// any IsInnerPoint call the helpers make.
TMissionPerimeter Perimeter(const std::vector<TPoint2D>& zone)
{
    TMissionPerimeter perimeter;
    for (const TPoint2D& p : zone) perimeter.AddPoint(p);
    perimeter.CalcBounds();
    return perimeter;
}

// The samples of the grid inside the zone, and the zone's boundary with bilinear heights, as a
// sampler hands them over; then Build.
void BuildZoneMesh(TMeshBuilder& mesh, const TSyntheticDem& dem, const std::vector<TPoint2D>& zone, int nx, int ny)
{
    const TMissionPerimeter perimeter = Perimeter(zone);
    // Clear first, so that the same mesh can be rebuilt from scratch.
    mesh.Clear();
    for (int i = 0; i <= nx; ++i) {
        for (int j = 0; j <= ny; ++j) {
            const TPoint2D p{i * dem.dStep, j * dem.dStep};
            // Only nodes inside the zone are added, with exact heights and without the duplicate
            // test. Nodes the outline skips are left to the boundary ring.
            if (perimeter.IsInnerPoint(p)) mesh.AddPoint(p.fX, p.fY, TSyntheticDem::Height(p.fX, p.fY), false);
        }
    }
    std::vector<TPoint3D> ring;
    for (const TPoint2D& p : TZoneBoundary::Densify(
             zone, [&dem](const TPoint2D&a, const TPoint2D&b, std::vector<double>&at) { dem.Crossings(a, b, at); })) {
        TPoint3D q;
        q.SetP(p);
        q.fZ = dem.Bilinear(p.fX, p.fY);
        ring.push_back(q);
    }
    mesh.SetZoneBoundary(ring);
    TNullProgress progress;
    TScriptedPrompt prompt;
    mesh.Build(progress, prompt);
}

double ShoelaceArea(const std::vector<TPoint2D>& zone)
{
    // Twice the signed area is accumulated, and fabs makes the result independent of winding. For
    // the unit square (0,0), (1,0), (1,1), (0,1), s = 2 and the area is 1.
    double s = 0.0;
    for (std::size_t i = 0; i < zone.size(); ++i) {
        const TPoint2D& a = zone[i];
        const TPoint2D& b = zone[(i + 1) % zone.size()];
        s += a.fX * b.fY - b.fX * a.fY;
    }
    return std::fabs(s) / 2.0;
}

// Distance from p to the zone's outline.
double DistanceToOutline(const std::vector<TPoint2D>& zone, double x, double y)
{
    double best = HUGE_VAL;
    for (std::size_t i = 0; i < zone.size(); ++i) {
        const TPoint2D& a = zone[i];
        const TPoint2D& b = zone[(i + 1) % zone.size()];
        const double dx = b.fX - a.fX, dy = b.fY - a.fY;
        // t projects the point onto the segment's line and is clamped to [0, 1] to stay on the
        // segment. For the segment (0,0)–(10,0) and the point (15, 3), t = 1.5 becomes 1 and the
        // distance is hypot(5, 3).
        const double t = std::clamp(((x - a.fX) * dx + (y - a.fY) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(x - a.fX - t * dx, y - a.fY - t * dy));
    }
    return best;
}

struct TMeshFigures {
    // Sum of the triangle areas, positive when the triangles wind clockwise.
    double area = 0.0;
    double longestEdge = 0.0;
    double boundaryLength = 0.0;
    double boundaryOffZone = 0.0; ///< largest distance of a boundary-edge end from the outline
    // Triangles whose centroid the zone's own even-odd test calls outside.
    int centroidsOutside = 0;
};

TMeshFigures Measure(const TMeshBuilder& mesh, const std::vector<TPoint2D>& zone)
{
    const TMissionPerimeter perimeter = Perimeter(zone);
    TMeshFigures f;
    // Counts how many triangles use each undirected edge, keyed by (smaller index, larger index).
    // A count of 1 marks a border edge.
    std::map<std::pair<std::int32_t, std::int32_t>, int> uses;
    // Triangles are numbered from 1 to GetTriangleCount.
    for (std::int32_t t = 1; t <= mesh.GetTriangleCount(); ++t) {
        std::int32_t v[3];
        mesh.GetTriangleIndex(t, v[0], v[1], v[2]);
        TMeshVertex a, b, c;
        mesh.GetTriangle(t, a, b, c);
        // For a clockwise triangle (0,0), (0,1), (1,0), the cross product is 0·0 − 1·1 = −1, so
        // the negated half gives +0.5.
        f.area += -((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0; // clockwise
        if (!perimeter.IsInnerPoint({(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0})) ++f.centroidsOutside;
        for (int i = 0; i < 3; ++i) ++uses[{std::min(v[i], v[(i + 1) % 3]), std::max(v[i], v[(i + 1) % 3])}];
    }
    for (const auto& [edge, n] : uses) {
        TMeshVertex a, b;
        mesh.GetPoint(edge.first, a);
        mesh.GetPoint(edge.second, b);
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        f.longestEdge = std::max(f.longestEdge, len);
        // An edge that only one triangle uses lies on the border. Both of its ends are measured
        // against the outline.
        if (n == 1) {
            f.boundaryLength += len;
            f.boundaryOffZone =
                std::max({f.boundaryOffZone, DistanceToOutline(zone, a.x, a.y), DistanceToOutline(zone, b.x, b.y)});
        }
    }
    return f;
}

// The unused bool only selects this overload, which returns the outline's length, over the one
// that builds a TMissionPerimeter.
double Perimeter(const std::vector<TPoint2D>& zone, bool)
{
    double s = 0.0;
    for (std::size_t i = 0; i < zone.size(); ++i) {
        const TPoint2D& a = zone[i];
        const TPoint2D& b = zone[(i + 1) % zone.size()];
        s += std::hypot(b.fX - a.fX, b.fY - a.fY);
    }
    return s;
}

// An L-shaped zone over the grid, its vertices off the grid lines:
//
//   (49,903)+------+(441,888)
//           |      |
//           |      +--------------+(911,402)
//           |     (432,395)       |
//   (55,47) +---------------------+(903,61)
const std::vector<TPoint2D> kLZone{{55.0, 47.0}, {903.0, 61.0}, {911.0, 402.0}, {432.0, 395.0}, {441.0, 888.0}, {49.0, 903.0}};

TEST(TMeshBuilderZone, AnLShapedZoneBoundsTheSurfaceExactly)
{
    const TSyntheticDem dem;
    TMeshBuilder mesh;
    BuildZoneMesh(mesh, dem, kLZone, 32, 32);
    ASSERT_GT(mesh.GetTriangleCount(), 0);
    const TMeshFigures f = Measure(mesh, kLZone);
    // No triangle reaches outside the zone.
    EXPECT_EQ(f.centroidsOutside, 0);
    // The triangles tile the zone: their areas add up to the polygon's.
    EXPECT_NEAR(f.area, ShoelaceArea(kLZone), 1e-6 * ShoelaceArea(kLZone));
    // The border of the surface is the zone's outline: every border edge lies on it and they
    // add up to its length.
    EXPECT_LT(f.boundaryOffZone, 1e-6);
    // The length of kLZone's outline, through the bool overload.
    EXPECT_NEAR(f.boundaryLength, Perimeter(kLZone, true), 1e-6);
    // No bridging across the notch and no slivers along the border: the longest edge is a
    // grid cell's diagonal or less.
    EXPECT_LE(f.longestEdge, dem.dStep * std::sqrt(2.0) + 1e-9);
    // Every vertex is used, in x order.
    std::vector<bool> used(static_cast<std::size_t>(mesh.GetPointCount()) + 1, false);
    for (std::int32_t t = 1; t <= mesh.GetTriangleCount(); ++t) {
        std::int32_t v[3];
        mesh.GetTriangleIndex(t, v[0], v[1], v[2]);
        for (const std::int32_t k : v) used[static_cast<std::size_t>(k)] = true;
    }
    EXPECT_EQ(std::count(used.begin() + 1, used.end(), false), 0);
    // After Build the vertices, zone ring points included, come in non-decreasing x.
    for (std::int32_t i = 2; i <= mesh.GetPointCount(); ++i) {
        TMeshVertex a, b;
        mesh.GetPoint(i - 1, a);
        mesh.GetPoint(i, b);
        ASSERT_LE(a.x, b.x);
    }
}

TEST(TMeshBuilderZone, WithoutTheZoneTheSameSamplesBridgeTheNotch)
{
    // The fault the zone fixes, shown on the same input: without it the convex hull is covered.
    const TSyntheticDem dem;
    TMeshBuilder mesh;
    BuildZoneMesh(mesh, dem, kLZone, 32, 32);
    const std::int32_t dBounded = mesh.GetTriangleCount();
    const TMissionPerimeter perimeter = Perimeter(kLZone);
    // The same inner grid samples, with no SetZoneBoundary call.
    TMeshBuilder plain;
    for (int i = 0; i <= 32; ++i) {
        for (int j = 0; j <= 32; ++j) {
            const TPoint2D p{i * dem.dStep, j * dem.dStep};
            if (perimeter.IsInnerPoint(p)) plain.AddPoint(p.fX, p.fY, TSyntheticDem::Height(p.fX, p.fY), false);
        }
    }
    TNullProgress progress;
    TScriptedPrompt prompt;
    plain.Build(progress, prompt);
    const TMeshFigures f = Measure(plain, kLZone);
    // The triangles now fill the samples' hull, so some span the notch and have their centroids
    // outside the L.
    EXPECT_GT(f.centroidsOutside, 0);
    // Bridging the notch takes edges over 300 m, against a cell diagonal of about 42 m in the
    // bounded build.
    EXPECT_GT(f.longestEdge, 300.0);
    // The bounded build has more triangles because it also covers the strip between the outermost
    // inner nodes and the outline.
    EXPECT_GT(dBounded, plain.GetTriangleCount()); // the border strip is now covered too
}

TEST(TMeshBuilderZone, ContoursStayInsideTheZone)
{
    const TSyntheticDem dem;
    TMeshBuilder mesh;
    BuildZoneMesh(mesh, dem, kLZone, 32, 32);
    TPolylineManager lines;
    TNullProgress progress;
    // Contours are built from the bounded mesh with arguments 5.0 and 5, and a positive result is
    // required.
    ASSERT_GT(mesh.BuildCDL(5.0, 5, lines, progress), 0);
    const TMissionPerimeter perimeter = Perimeter(kLZone);
    std::size_t dVertices = 0;
    double worst = 0.0;
    // worst only grows for vertices that the even-odd test calls outside, so a contour vertex
    // lying on the outline may count as outside by at most 1e-3.
    for (TPolyline* pl = lines.GetFirstPolyline(); pl != nullptr; pl = lines.GetNextPolyline(pl)) {
        for (TVertex* v = pl->GetFirstVertex(); v != nullptr; v = pl->GetNextVertex(v)) {
            ++dVertices;
            const TPoint3D p = v->ptCoords;
            if (!perimeter.IsInnerPoint(p.P())) worst = std::max(worst, DistanceToOutline(kLZone, p.fX, p.fY));
        }
    }
    // Guards against passing with an empty set of contours.
    EXPECT_GT(dVertices, 100U);
    EXPECT_LE(worst, 1e-3);
}

TEST(TMeshBuilderZone, ACrossedOutlineKeepsWhatTheZoneTestCallsInside)
{
    // A bow tie: the two lobes are inside, as for the zone's own even-odd test.
    //
    //   (100,700) +        + (700,700)
    //             | \    / |
    //             |   \/   |
    //             |   /\   |
    //             | /    \ |
    //   (100,100) +        + (700,100)
    const std::vector<TPoint2D> bowTie{{100.0, 100.0}, {700.0, 700.0}, {700.0, 100.0}, {100.0, 700.0}};
    const TSyntheticDem dem;
    TMeshBuilder mesh;
    BuildZoneMesh(mesh, dem, bowTie, 30, 30);
    const TMeshFigures f = Measure(mesh, bowTie);
    EXPECT_EQ(f.centroidsOutside, 0);
    // Each lobe is a triangle with a 600 m base on x = 100 or x = 700 and its apex at the crossing
    // (400, 400), so its area is 90 000. The shoelace sum over the crossed outline cancels to 0,
    // so the total is written out.
    EXPECT_NEAR(f.area, 2.0 * 300.0 * 600.0 / 2.0, 1e-6);
}

TEST(TMeshBuilderZone, ASavedBoundedModelLoadsBackWhole)
{
    const TSyntheticDem dem;
    TMeshBuilder mesh;
    BuildZoneMesh(mesh, dem, kLZone, 32, 32);
    std::stringstream file;
    ASSERT_TRUE(mesh.SaveToFile(file));
    TMeshBuilder loaded;
    ASSERT_TRUE(loaded.LoadFromFile(file));
    EXPECT_EQ(loaded.GetPointCount(), mesh.GetPointCount());
    EXPECT_EQ(loaded.GetTriangleCount(), mesh.GetTriangleCount());
    EXPECT_EQ(loaded.GetEdgeCount(), mesh.GetEdgeCount());
    // The file carries the triangles but not the ring: the loaded mesh has no zone boundary, yet
    // still covers exactly the zone's area.
    EXPECT_TRUE(loaded.GetZoneBoundary().empty());
    const TMeshFigures f = Measure(loaded, kLZone);
    EXPECT_NEAR(f.area, ShoelaceArea(kLZone), 1e-6 * ShoelaceArea(kLZone));
}

TEST(TMeshBuilderZone, ARingWithoutThreeUsablePointsLeavesTheBuildUnbounded)
{
    TMeshBuilder mesh;
    for (const auto& p : std::vector<TPoint2D>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 4}}) mesh.AddPoint(p.fX, p.fY, 1.0, false);
    TPoint3D a, b, c;
    a.SetP({1, 1});
    b.SetP({9, 1});
    c.SetP({5, 9});
    // With one ring point's height NaN, only two usable points are left, fewer than the three a
    // ring needs.
    c.fZ = std::nan("");
    mesh.SetZoneBoundary({a, b, c});
    TNullProgress progress;
    TScriptedPrompt prompt;
    mesh.Build(progress, prompt);
    // The ring's points are not added and the build covers the hull: the square with (5, 4) inside
    // gives 4 triangles.
    EXPECT_EQ(mesh.GetPointCount(), 5);
    EXPECT_EQ(mesh.GetTriangleCount(), 4);
}

} // namespace
} // namespace varnolt

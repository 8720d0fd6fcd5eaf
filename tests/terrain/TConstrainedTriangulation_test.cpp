#include "terrain/TConstrainedTriangulation.h"

#include "terrain/TDelaunayTriangulator.h"
#include "terrain/TRobustPredicates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace varnolt {
namespace {

using TTriangle = TConstrainedTriangulation::TTriangle;

struct TPoints {
    std::vector<double> x, y;
    std::int32_t Add(double px, double py)
    {
        x.push_back(px);
        y.push_back(py);
        return static_cast<std::int32_t>(x.size() - 1);
    }
};

double Area2(const TPoints& p, const TTriangle& t)
{
    const auto a = static_cast<std::size_t>(t[0]), b = static_cast<std::size_t>(t[1]), c = static_cast<std::size_t>(t[2]);
    return (p.x[b] - p.x[a]) * (p.y[c] - p.y[a]) - (p.y[b] - p.y[a]) * (p.x[c] - p.x[a]);
}

double PolygonArea(const TPoints& p, const std::vector<std::int32_t>& ring)
{
    double s = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const auto a = static_cast<std::size_t>(ring[i]), b = static_cast<std::size_t>(ring[(i + 1) % ring.size()]);
        s += p.x[a] * p.y[b] - p.x[b] * p.y[a];
    }
    return std::fabs(s) / 2.0;
}

std::vector<TTriangle> Delaunay(const TPoints& p)
{
    std::vector<TTriangle> t;
    TDelaunayTriangulator d;
    d.Triangulate(p.x, p.y, t);
    return t;
}

// Checks a constrained Delaunay triangulation: counter-clockwise triangles, every edge shared
// by at most two of them in opposite directions, the areas summing to `area`, and every shared
// edge that is not a constraint locally Delaunay (the opposite vertex not strictly inside the
// circle). constraints: undirected edges that may break the Delaunay rule.
void ExpectConstrainedDelaunay(const TPoints& p, const std::vector<TTriangle>& tris, double area,
                               const std::set<std::pair<std::int32_t, std::int32_t>>& constraints)
{
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> opposite; // directed edge → third vertex
    double sum = 0.0;
    for (const TTriangle& t : tris) {
        ASSERT_GT(Area2(p, t), 0.0);
        sum += Area2(p, t) / 2.0;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(opposite
                            .emplace(std::make_pair(t[static_cast<std::size_t>(i)], t[static_cast<std::size_t>((i + 1) % 3)]),
                                     t[static_cast<std::size_t>((i + 2) % 3)])
                            .second)
                << "directed edge used twice";
        }
    }
    EXPECT_NEAR(sum, area, 1e-9 * area);
    for (const auto& [edge, c] : opposite) {
        const auto twin = opposite.find({edge.second, edge.first});
        if (twin == opposite.end()) continue;
        if (constraints.count({std::min(edge.first, edge.second), std::max(edge.first, edge.second)}) != 0) continue;
        const auto a = static_cast<std::size_t>(edge.first), b = static_cast<std::size_t>(edge.second),
                   cc = static_cast<std::size_t>(c), d = static_cast<std::size_t>(twin->second);
        EXPECT_LE(InCircleSign(p.x[a], p.y[a], p.x[b], p.y[b], p.x[cc], p.y[cc], p.x[d], p.y[d]), 0)
            << "edge " << edge.first << "-" << edge.second << " is neither Delaunay nor a constraint";
    }
}

TEST(TConstrainedTriangulation, AStarShapedOutlineOverScatteredPointsIsForcedInAndEnclosesItsArea)
{
    // Scattered points in a square, and an outline through 40 of them sorted by angle around
    // the middle (a star-shaped, strongly concave polygon whose edges cut many triangles).
    for (const unsigned seed : {1U, 2U, 3U}) {
        std::mt19937 gen(seed);
        std::uniform_real_distribution<double> u(0.0, 1000.0);
        TPoints p;
        for (int i = 0; i < 400; ++i) p.Add(u(gen), u(gen));
        std::vector<std::int32_t> ring;
        std::uniform_real_distribution<double> radius(80.0, 480.0);
        for (int k = 0; k < 40; ++k) {
            const double a = 2.0 * std::numbers::pi * k / 40.0;
            const double r = (k % 2 == 0) ? radius(gen) : radius(gen) / 3.0;
            ring.push_back(p.Add(500.0 + r * std::cos(a), 500.0 + r * std::sin(a)));
        }
        TConstrainedTriangulation cdt(p.x, p.y, Delaunay(p));
        std::set<std::pair<std::int32_t, std::int32_t>> constraints;
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const std::int32_t a = ring[k], b = ring[(k + 1) % ring.size()];
            EXPECT_TRUE(cdt.InsertSegment(a, b));
            constraints.insert({std::min(a, b), std::max(a, b)});
        }
        for (const auto& [a, b] : constraints) EXPECT_TRUE(cdt.HasEdge(a, b)) << a << "-" << b;
        // All triangles together still cover the points' convex hull: the same area as the
        // unconstrained triangulation, nothing lost or doubled.
        const std::vector<TTriangle> all = cdt.AllTriangles();
        double allArea = 0.0;
        for (const TTriangle& t : all) allArea += Area2(p, t) / 2.0;
        ExpectConstrainedDelaunay(p, all, allArea, constraints);
        ExpectConstrainedDelaunay(p, cdt.KeepEnclosed(), PolygonArea(p, ring), constraints);
        double delaunayArea = 0.0;
        for (const TTriangle& t : Delaunay(p)) delaunayArea += Area2(p, t) / 2.0;
        EXPECT_NEAR(allArea, delaunayArea, 1e-9 * delaunayArea);
    }
}

TEST(TConstrainedTriangulation, VerticesLyingOnASegmentSplitIt)
{
    // A 9 × 9 unit grid; the segment from corner to corner passes exactly through the diagonal
    // vertices, and one along the bottom row runs over the hull's collinear vertices.
    //
    //   (0,8) . . . . . . . /(8,8)
    //     .   . . . . . . / .
    //     .   . . . . . / . .
    //   (0,0) ------------ (8,0)
    TPoints p;
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) p.Add(i, j);
    }
    auto at = [](int i, int j) { return static_cast<std::int32_t>(i * 9 + j); };
    TConstrainedTriangulation cdt(p.x, p.y, Delaunay(p));
    EXPECT_TRUE(cdt.InsertSegment(at(0, 0), at(8, 8)));
    EXPECT_TRUE(cdt.InsertSegment(at(8, 0), at(0, 0)));
    EXPECT_TRUE(cdt.InsertSegment(at(8, 8), at(8, 0)));
    for (int k = 0; k < 8; ++k) {
        EXPECT_TRUE(cdt.HasEdge(at(k, k), at(k + 1, k + 1)));
        EXPECT_TRUE(cdt.HasEdge(at(k, 0), at(k + 1, 0)));
    }
    // The triangle below the diagonal: half the square.
    const std::vector<TTriangle> inside = cdt.KeepEnclosed();
    double area = 0.0;
    for (const TTriangle& t : inside) {
        area += Area2(p, t) / 2.0;
        const auto a = static_cast<std::size_t>(t[0]), b = static_cast<std::size_t>(t[1]), c = static_cast<std::size_t>(t[2]);
        EXPECT_GE(p.x[a] + p.x[b] + p.x[c], p.y[a] + p.y[b] + p.y[c]) << "triangle above the diagonal";
    }
    EXPECT_DOUBLE_EQ(area, 32.0);
}

TEST(TConstrainedTriangulation, ASegmentEndGivenTwiceUsesThePointTheTriangulationKept)
{
    // The outline's corners are added after the grid at the very positions of grid nodes; the
    // triangulation keeps the grid's nodes and the outline still closes.
    TPoints p;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) p.Add(i * 10.0 + 0.01 * j, j * 10.0);
    }
    auto copyOf = [&p](std::size_t node) { return p.Add(p.x[node], p.y[node]); };
    const std::vector<std::int32_t> ring{copyOf(11), copyOf(81), copyOf(57)}; // nodes (1,1), (8,1), (5,7)
    TConstrainedTriangulation cdt(p.x, p.y, Delaunay(p));
    for (std::size_t k = 0; k < ring.size(); ++k) EXPECT_TRUE(cdt.InsertSegment(ring[k], ring[(k + 1) % ring.size()]));
    EXPECT_TRUE(cdt.HasEdge(ring[0], 21)); // the bottom side runs along the grid row, node by node
    EXPECT_TRUE(cdt.HasEdge(ring[1], ring[2]));
    double area = 0.0;
    for (const TTriangle& t : cdt.KeepEnclosed()) area += Area2(p, t) / 2.0;
    EXPECT_NEAR(area, PolygonArea(p, ring), 1e-9);
}

TEST(TConstrainedTriangulation, ASegmentCuttingAnEarlierOneIsReportedAndTheEarlierLosesTheCut)
{
    TPoints p;
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) p.Add(i * 10.0 + (j % 2) * 0.3, j * 10.0);
    }
    const std::int32_t a = p.Add(1.0, 25.0), b = p.Add(49.0, 26.0), c = p.Add(24.0, 1.0), d = p.Add(26.0, 49.0);
    TConstrainedTriangulation cdt(p.x, p.y, Delaunay(p));
    EXPECT_TRUE(cdt.InsertSegment(a, b));
    EXPECT_TRUE(cdt.HasEdge(a, b));
    EXPECT_FALSE(cdt.InsertSegment(c, d));
    EXPECT_TRUE(cdt.HasEdge(c, d));
    EXPECT_FALSE(cdt.HasEdge(a, b));
    // Unknown or equal ends are ignored.
    EXPECT_FALSE(cdt.InsertSegment(a, a));
    EXPECT_FALSE(cdt.InsertSegment(a, 10000));
}

TEST(TConstrainedTriangulation, AnEdgeMetTwiceDoesNotBoundTheEnclosedPart)
{
    // A square with a spike drawn out and back along one segment: the spike encloses nothing.
    TPoints p;
    for (int i = 0; i <= 4; ++i) {
        for (int j = 0; j <= 4; ++j) p.Add(i * 10.0, j * 10.0);
    }
    const std::int32_t s0 = p.Add(5.0, 5.0), s1 = p.Add(35.0, 5.0), s2 = p.Add(35.0, 35.0), s3 = p.Add(5.0, 35.0);
    const std::int32_t tip = p.Add(20.0, 21.0);
    TConstrainedTriangulation cdt(p.x, p.y, Delaunay(p));
    const std::vector<std::int32_t> ring{s0, s1, s2, tip, s2, s3};
    for (std::size_t k = 0; k < ring.size(); ++k) cdt.InsertSegment(ring[k], ring[(k + 1) % ring.size()]);
    double area = 0.0;
    for (const TTriangle& t : cdt.KeepEnclosed()) area += Area2(p, t) / 2.0;
    EXPECT_NEAR(area, 900.0, 1e-9);
}

} // namespace
} // namespace varnolt

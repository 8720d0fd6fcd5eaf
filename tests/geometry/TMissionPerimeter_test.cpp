/*
 * Tests TMissionPerimeter's vertex list, bounds and point containment. Vertices are added one at a
 * time up to 511. Assign and Clear leave the bounds as they were, and IsInnerPoint relies on them,
 * so CalcBounds must run after the vertices change. Points on the bounding box or on a west-facing
 * edge count as outside. A comb-shaped zone is also checked against an independent winding-number
 * test.
 */
#include "geometry/TMissionPerimeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

namespace varnolt {
namespace {

// CalcBounds comes last so that IsInnerPoint sees bounds matching the vertices.
TMissionPerimeter Zone(std::initializer_list<TPoint2D> pts)
{
    TMissionPerimeter z;
    for (const TPoint2D& p : pts) z.AddPoint(p);
    z.CalcBounds();
    return z;
}

TEST(TMissionPerimeter, NewZoneIsEmptyWithValidZeroBounds)
{
    TMissionPerimeter z;
    EXPECT_EQ(z.GetCount(), 0);
    EXPECT_TRUE(z.IsBoundsValid());
    EXPECT_EQ(z.GetBoundsMin().fX, 0.0);
    EXPECT_EQ(z.GetBoundsMax().fY, 0.0);
    EXPECT_EQ(z.CalcCenter().fX, 0.0);
    EXPECT_EQ(z.GetPointAt(0).fX, 0.0);
    // On an empty list, CalcBounds clears the validity flag that a new zone starts with.
    z.CalcBounds();
    EXPECT_FALSE(z.IsBoundsValid());
}

TEST(TMissionPerimeter, CapacityIs511)
{
    auto z = std::make_unique<TMissionPerimeter>();
    for (int i = 0; i < 511; ++i) ASSERT_TRUE(z->AddPoint({double(i), 0}));
    EXPECT_FALSE(z->AddPoint({999, 999}));
    EXPECT_EQ(z->GetCount(), 511);
    EXPECT_EQ(z->GetPointAt(510).fX, 510.0);
    // Indices outside 0..510 return a zero point rather than failing.
    EXPECT_EQ(z->GetPointAt(511).fX, 0.0);
    EXPECT_EQ(z->GetPointAt(-1).fX, 0.0);
}

TEST(TMissionPerimeter, PerimeterCentreAndBounds)
{
    EXPECT_EQ(Zone({{1, 1}}).CalcPerimeter(), 0.0);
    EXPECT_DOUBLE_EQ(Zone({{0, 0}, {3, 4}}).CalcPerimeter(), 5.0);
    EXPECT_DOUBLE_EQ(Zone({{0, 0}, {3, 0}, {3, 4}}).CalcPerimeter(), 12.0);

    // The centre is the vertex mean, not the area centroid.
    const TMissionPerimeter z = Zone({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}});
    // (0 + 10 + 10 + 0 + 0) / 5 = 4 and (0 + 0 + 10 + 10 + 5) / 5 = 5, whereas the area centroid
    // would have x = 5.
    EXPECT_DOUBLE_EQ(z.CalcCenter().fX, 4.0);
    EXPECT_DOUBLE_EQ(z.CalcCenter().fY, 5.0);
    EXPECT_TRUE(z.IsBoundsValid());
    EXPECT_EQ(z.GetBoundsMax().fX, 10.0);

    TMissionPerimeter one = Zone({{7, 8}});
    // One vertex leaves the bounds invalid, though the minimum and maximum are still set to that
    // vertex.
    EXPECT_FALSE(one.IsBoundsValid());
    EXPECT_EQ(one.GetBoundsMin().fX, 7.0);
    EXPECT_EQ(one.GetBoundsMax().fY, 8.0);
}

TEST(TMissionPerimeter, AssignCopiesVerticesButNotBounds)
{
    const TMissionPerimeter source = Zone({{0, 0}, {10, 0}, {10, 10}});
    TMissionPerimeter target = Zone({{5, 5}}); // bounds invalid
    target.Assign(source);
    EXPECT_EQ(target.GetCount(), 3);
    EXPECT_FALSE(target.IsBoundsValid());
    // The bounds still come from the single vertex 5, 5, so 8, 2 is rejected until CalcBounds
    // runs.
    EXPECT_FALSE(target.IsInnerPoint({8, 2})); // stale bounds
    target.CalcBounds();
    EXPECT_TRUE(target.IsInnerPoint({8, 2}));
    EXPECT_TRUE(target.IsEqual(source));
    target.Clear();
    EXPECT_TRUE(target.IsBoundsValid()); // Clear leaves the bounds alone
    EXPECT_EQ(target.GetCount(), 0);
}

TEST(TMissionPerimeter, EqualityWithinTolerance)
{
    const TMissionPerimeter a = Zone({{100, 200}, {300, 400}, {500, 100}});
    const TMissionPerimeter b = Zone({{100.000009, 200}, {300, 399.999995}, {500, 100}});
    const TMissionPerimeter c = Zone({{100.0001, 200}, {300, 400}, {500, 100}});
    const TMissionPerimeter d = Zone({{100, 200}, {300, 400}});
    // Offsets of 9e-6 and 5e-6 count as equal and 1e-4 does not; a different vertex count is also
    // unequal.
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_FALSE(a.IsEqual(c));
    EXPECT_FALSE(a.IsEqual(d));
    EXPECT_EQ(a.IGetPointCount(), 3);
    EXPECT_EQ(a.IGetPointAt(1).fY, 400.0);
    // The 3D accessors give z = 0, and a zero point past the end.
    EXPECT_EQ(a.IGetPointAt(1).fZ, 0.0);
    EXPECT_EQ(a.IGetPointAt(9).fX, 0.0);
}

TEST(TMissionPerimeter, ContainmentRules)
{
    //  (0,10) +-----------+ (10,10)
    //         |           |
    //  (0,0)  +-----------+ (10,0)     drawn counter-clockwise
    const TMissionPerimeter square = Zone({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct Row {
        TPoint2D pt;
        bool bInside;
        const char* sWhy;
    };
    const Row rows[] = {
        {{5, 5}, true, "centre"},
        {{0, 5}, false, "on the west edge, which is also the box edge"},
        {{5, 10}, false, "on the box edge"},
        {{11, 5}, false, "outside the box"},
    };
    for (const Row& r : rows) EXPECT_EQ(square.IsInnerPoint(r.pt), r.bInside) << r.sWhy;

    // A diamond whose slanted edges lie inside its box:
    //            (5,10)
    //           /      \       .
    //     (0,5)          (10,5)
    //           \      /
    //            (5,0)
    const TMissionPerimeter diamond = Zone({{5, 0}, {10, 5}, {5, 10}, {0, 5}});
    // Points on these two edges get opposite answers, depending on which way each edge faces.
    EXPECT_TRUE(diamond.IsInnerPoint({7.5, 2.5}));  // on an east-facing edge: inside
    EXPECT_FALSE(diamond.IsInnerPoint({2.5, 2.5})); // on a west-facing edge: outside
    EXPECT_TRUE(diamond.IsInnerPoint({5, 5}));
    EXPECT_FALSE(diamond.IsInnerPoint({1, 1}));

    const TMissionPerimeter triangle = Zone({{0, 0}, {10, 0}, {0, 10}});
    EXPECT_TRUE(triangle.IsInnerPoint({2, 2}));
    EXPECT_FALSE(triangle.IsInnerPoint({6, 6}));
    const TMissionPerimeter twoVertices = Zone({{0, 0}, {10, 10}});
    EXPECT_FALSE(twoVertices.IsInnerPoint({5, 5}));
}

TEST(TMissionPerimeter, ConcaveZoneAgreesWithAnIndependentWindingTest)
{
    // A comb-shaped zone; the reference is the winding number, away from edges.
    const TMissionPerimeter comb = Zone({{0, 0},
                                         {100, 0},
                                         {100, 100},
                                         {80, 100},
                                         {80, 20},
                                         {60, 20},
                                         {60, 100},
                                         {40, 100},
                                         {40, 20},
                                         {20, 20},
                                         {20, 100},
                                         {0, 100}});
    auto winding = [&](TPoint2D p) {
        double angle = 0;
        for (int i = 0; i < comb.GetCount(); ++i) {
            const TPoint2D a = comb.GetPointAt(i), b = comb.GetPointAt((i + 1) % comb.GetCount());
            // Each edge adds the signed angle it subtends at p, taken as atan2 of the cross and
            // dot products. The total is about ±2π inside and about 0 outside, so a threshold of
            // 3.0 separates the two.
            angle += std::atan2((a.fX - p.fX) * (b.fY - p.fY) - (a.fY - p.fY) * (b.fX - p.fX),
                                (a.fX - p.fX) * (b.fX - p.fX) + (a.fY - p.fY) * (b.fY - p.fY));
        }
        return std::fabs(angle) > 3.0;
    };
    // The fixed seed makes the points repeatable. The 0.5..99.5 range stays inside the box, and
    // continuous draws almost never land exactly on an edge, where the two tests could differ.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.5, 99.5);
    for (int i = 0; i < 2000; ++i) {
        const TPoint2D p{u(rng), u(rng)};
        EXPECT_EQ(comb.IsInnerPoint(p), winding(p)) << p.fX << ", " << p.fY;
    }
}

} // namespace
} // namespace varnolt

/*
 * Checks the plane-geometry helpers: the byte layout of a 3D point record, the strict 1e-5
 * tolerance of the float comparisons, the distance and segment-box helpers, straight lines kept as
 * a·x + b·y + c = 0 with their intersections, parallels and projections, and planes built through
 * three points. The compile-time asserts at namespace scope stop geographic and plane points from
 * converting into each other. Each test builds its own values, so the tests share no state and can
 * run in any order.
 */
#include "geometry/TGeoPoint.h"
#include "geometry/TPlaneObject.h"
#include "geometry/TPoint.h"
#include "geometry/TStraightLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace varnolt {
namespace {

// Degrees and plane points never convert into each other silently: a function taking a
// geographic position cannot be handed metres, nor the other way round.
static_assert(!std::is_convertible_v<TPoint2D, TGeoPoint>);
static_assert(!std::is_convertible_v<TGeoPoint, TPoint2D>);
static_assert(!std::is_constructible_v<TGeoPoint, TPoint2D>);

TEST(TPoint3D, RawImageMatchesTheStoredRecord)
{
    TPoint3D pt;
    pt.fZ = 1.5;
    pt.T = true;
    pt.fX = 2.5;
    pt.fY = 3.5;
    // The record is expected to take 32 bytes: fZ at offset 0, the flag T as one byte at offset 8,
    // then fX at 16 and fY at 24.
    unsigned char raw[32];
    std::memcpy(raw, &pt, sizeof raw);
    double z, x, y;
    std::memcpy(&z, raw + 0, 8);
    std::memcpy(&x, raw + 16, 8);
    std::memcpy(&y, raw + 24, 8);
    EXPECT_EQ(z, 1.5);
    // A true bool is stored as the byte 1. Bytes 9 to 15 between the flag and fX are not checked.
    EXPECT_EQ(raw[8], 1);
    EXPECT_EQ(x, 2.5);
    EXPECT_EQ(y, 3.5);
}

TEST(Tolerance, ComparisonsAreStrictAtOneHundredThousandth)
{
    EXPECT_FALSE(FloatEqual(1e-5, 0.0));  // exactly 1e-5 apart: neither equal ...
    EXPECT_FALSE(FloatDiffer(1e-5, 0.0)); // ... nor different
    EXPECT_TRUE(FloatEqual(5.0, 5.0 + 9e-6));
    EXPECT_TRUE(FloatDiffer(5.0, 5.0 + 2e-5));
    EXPECT_TRUE(FloatIsZero(-9e-6));
    EXPECT_TRUE(FloatNotZero(-2e-5));
    // The zero tests share the same band. 1e-5 is neither zero nor non-zero, while 9e-6 on either
    // side of zero counts as zero.
    EXPECT_FALSE(FloatIsZero(1e-5));
    EXPECT_FALSE(FloatNotZero(1e-5));
    // SamePoint3D still matches though T differs, and it applies the tolerance to each coordinate.
    // A 9e-6 shift in fZ and fX passes, but fZ moved by 0.001 does not.
    TPoint3D p{1, false, 2, 3};
    TPoint3D q{1 + 9e-6, true, 2 - 9e-6, 3};
    EXPECT_TRUE(SamePoint3D(p, q));
    q.fZ = 1.001;
    EXPECT_FALSE(SamePoint3D(p, q));
}

TEST(PointHelpers, DistancesAndSegmentBox)
{
    EXPECT_DOUBLE_EQ(Distance2D({0, 0}, {3, 4}), 5.0);
    EXPECT_DOUBLE_EQ(SquaredDistance2D({1, 1}, {4, 5}), 25.0);
    // Distance3DPlan measures in plan only. The fZ values 100 and -50 play no part, and the 3-4
    // offset in x and y gives 5.
    EXPECT_DOUBLE_EQ(Distance3DPlan({100, false, 0, 0}, {-50, false, 3, 4}), 5.0);
    const TPoint2D a{0, 0}, b{10, 5};
    // The box is that of segment a-b, widened by the margin on every side, and swapping the ends
    // gives the same box. The end point itself is inside with margin 0. With margin 0.1 the box
    // reaches x = 10.1, so 10.05 is inside and 10.2 is outside.
    EXPECT_TRUE(IsPointInSegmentRect(a, b, {10, 5}, 0.0));
    EXPECT_TRUE(IsPointInSegmentRect(b, a, {10.05, 5}, 0.1));
    EXPECT_FALSE(IsPointInSegmentRect(a, b, {10.2, 5}, 0.1));
    EXPECT_FALSE(IsPointInSegmentRect(a, b, {5, 5}, -0.1)); // on the box edge, box shrunk
    // A margin of -0.1 shrinks the box to x 0.1..9.9 and y 0.1..4.9, which still holds (5, 2.5).
    EXPECT_TRUE(IsPointInSegmentRect(a, b, {5, 2.5}, -0.1));
}

TEST(TStraightLine, CoincidentPointsGiveTheEmptyLine)
{
    TStraightLine l;
    EXPECT_FALSE(l.Calculate({2, 3}, {2, 3}));
    EXPECT_EQ(l.a, 0.0);
    EXPECT_EQ(l.b, 0.0);
    EXPECT_EQ(l.c, 0.0);
    TPoint2D pt{9, 9};
    // Two empty lines count as the same line and give code 2, and the output point is reset to (0,
    // 0) rather than left at (9, 9).
    EXPECT_EQ(l.CalcSLIntersection(TStraightLine::CreateEmpty(), pt), 2);
    EXPECT_EQ(pt.fX, 0.0);
    EXPECT_EQ(pt.fY, 0.0);
}

TEST(TStraightLine, IntersectionsParallelsAndProjections)
{
    const TStraightLine horizontal(TPoint2D{0, 1}, TPoint2D{10, 1}); // y = 1
    const TStraightLine vertical(TPoint2D{4, -5}, TPoint2D{4, 5});   // x = 4
    TPoint2D pt;
    // CalcSLIntersection returns 1 for a single crossing written to pt, 3 for distinct parallels
    // and 2 for the same line.
    ASSERT_EQ(horizontal.CalcSLIntersection(vertical, pt), 1);
    EXPECT_NEAR(pt.fX, 4.0, 1e-12);
    EXPECT_NEAR(pt.fY, 1.0, 1e-12);

    const TStraightLine parallel(TPoint2D{0, 3}, TPoint2D{1, 3});
    EXPECT_EQ(horizontal.CalcSLIntersection(parallel, pt), 3);
    const TStraightLine same(TPoint2D{-2, 1}, TPoint2D{7, 1});
    EXPECT_EQ(horizontal.CalcSLIntersection(same, pt), 2);

    // A slanted line: the foot of the perpendicular lies on it and the offset is orthogonal.
    const TStraightLine slanted(TPoint3D{0, false, 0, 0}, TPoint3D{0, false, 3, 4});
    // Construction scales (a, b) to unit length, so a·x + b·y + c is the signed distance of a
    // point from the line.
    EXPECT_NEAR(std::hypot(slanted.a, slanted.b), 1.0, 1e-15);
    // From (5, 0) onto the line through (0, 0) and (3, 4): (5·3 + 0·4) / 25 = 0.6 of (3, 4), which
    // is (1.8, 2.4).
    const TPoint2D foot = slanted.OrthogonalPointProjection({5, 0});
    EXPECT_NEAR(foot.fX, 1.8, 1e-12);
    EXPECT_NEAR(foot.fY, 2.4, 1e-12);
    // Walking 5 from the origin lands on (3, 4) or (-3, -4), depending on the line's direction
    // convention. So only the magnitudes are checked, together with the fact that the result lies
    // on the line.
    const TPoint2D along = slanted.CalcCoordsFromPointOrigin({0, 0}, 5);
    EXPECT_NEAR(std::fabs(along.fX), 3.0, 1e-12);
    EXPECT_NEAR(std::fabs(along.fY), 4.0, 1e-12);
    EXPECT_NEAR(slanted.a * along.fX + slanted.b * along.fY + slanted.c, 0.0, 1e-12);

    TStraightLine perp;
    // The perpendicular through (5, 0) must meet the slanted line at the same foot, (1.8, 2.4),
    // that the projection gave.
    perp.CalcPerpendicular(slanted, {5, 0});
    EXPECT_EQ(perp.CalcSLIntersection(slanted, pt), 1);
    EXPECT_NEAR(pt.fX, 1.8, 1e-12);
    EXPECT_NEAR(pt.fY, 2.4, 1e-12);

    TStraightLine through = slanted;
    // CalcParallel moves the line through (5, 0). The check on a shows that the normal comes out
    // reversed, and a·5 + c = 0 confirms that the point is on the new line, since y is 0.
    through.CalcParallel({5, 0});
    EXPECT_NEAR(through.a, -slanted.a, 1e-15);
    EXPECT_NEAR(through.a * 5 + through.c, 0.0, 1e-12);

    // Parallel at a distance: same orientation, moved along the normal.
    TStraightLine shifted = horizontal; // normal (0, -1) for y = 1 drawn west to east
    shifted.CalcParallelDist(2.0);
    EXPECT_NEAR(shifted.a, horizontal.a, 1e-15);
    EXPECT_NEAR(shifted.b, horizontal.b, 1e-15);
    const double y = -shifted.c / shifted.b;
    EXPECT_NEAR(y, 1.0 + 2.0 * horizontal.b, 1e-12);
    EXPECT_TRUE(horizontal.IsPointInRect({5, 1}, 0.0));
}

TEST(TPlaneObject, ElevationOffAPlaneAndTheRefusedCases)
{
    TPlaneObject plane;
    double z = 7;
    // A fresh plane is not valid. ElevationAt then returns false and sets z to 0 rather than
    // leaving it at 7.
    EXPECT_FALSE(plane.ElevationAt({0, 0}, z));
    EXPECT_EQ(z, 0.0);
    // z = 100 + 0.5 x − 0.25 y
    ASSERT_TRUE(plane.CalculateBy3Point({100, false, 0, 0}, {105, false, 10, 0}, {97.5, false, 0, 10}));
    // The normal is scaled so that its largest component has magnitude 1, not so that its length
    // is 1.
    EXPECT_NEAR(std::max({std::fabs(plane.ptNormal.fX), std::fabs(plane.ptNormal.fY), std::fabs(plane.ptNormal.fZ)}), 1.0, 1e-15);
    ASSERT_TRUE(plane.ElevationAt({4, 8}, z));
    // At (4, 8): 100 + 0.5·4 − 0.25·8 = 100.
    EXPECT_NEAR(z, 100 + 2 - 2, 1e-9);
    // Collinear points are refused and the valid plane stays as it was.
    const TPoint3D before = plane.ptNormal;
    EXPECT_FALSE(plane.CalculateBy3Point({0, false, 0, 0}, {1, false, 1, 1}, {2, false, 2, 2}));
    EXPECT_TRUE(plane.bValid);
    EXPECT_EQ(plane.ptNormal.fX, before.fX);
    ASSERT_TRUE(plane.ElevationAt({4, 8}, z));
    // A vertical plane has no elevation.
    TPlaneObject wall;
    // Points are given as (z, flag, x, y), so all three have y = 0 and the plane is the vertical y
    // = 0. Its normal has no z part, so no elevation can be solved and z is reset to 0.
    ASSERT_TRUE(wall.CalculateBy3Point({0, false, 0, 0}, {0, false, 10, 0}, {10, false, 0, 0}));
    EXPECT_FALSE(wall.ElevationAt({1, 0}, z));
    EXPECT_EQ(z, 0.0);
}

} // namespace
} // namespace varnolt

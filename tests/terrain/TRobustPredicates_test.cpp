#include "terrain/TRobustPredicates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace varnolt {
namespace {

using I128 = __int128;

int SignOf(I128 v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Integer references, exact for coordinates below 2^24 in magnitude.
int OrientInt(I128 ax, I128 ay, I128 bx, I128 by, I128 cx, I128 cy)
{
    return SignOf((ax - cx) * (by - cy) - (ay - cy) * (bx - cx));
}

int InCircleInt(I128 ax, I128 ay, I128 bx, I128 by, I128 cx, I128 cy, I128 dx, I128 dy)
{
    const I128 adx = ax - dx, ady = ay - dy, bdx = bx - dx, bdy = by - dy, cdx = cx - dx, cdy = cy - dy;
    const I128 a = adx * adx + ady * ady, b = bdx * bdx + bdy * bdy, c = cdx * cdx + cdy * cdy;
    return SignOf(a * (bdx * cdy - cdx * bdy) + b * (cdx * ady - adx * cdy) + c * (adx * bdy - bdx * ady));
}

TEST(TRobustPredicates, AgreeWithIntegerArithmeticOnSmallLatticesFullOfTies)
{
    // A tiny lattice makes collinear and cocircular quadruples the rule, not the exception; a
    // large offset makes the plain evaluation lose every low bit.
    std::mt19937 gen(42);
    std::uniform_int_distribution<int> u(0, 6);
    for (const double offset : {0.0, 4194304.0}) {
        for (int i = 0; i < 20000; ++i) {
            int c[8];
            for (int& v : c) v = u(gen);
            const double o = offset;
            ASSERT_EQ(Orient2DSign(c[0] + o, c[1] + o, c[2] + o, c[3] + o, c[4] + o, c[5] + o),
                      OrientInt(c[0], c[1], c[2], c[3], c[4], c[5]));
            ASSERT_EQ(InCircleSign(c[0] + o, c[1] + o, c[2] + o, c[3] + o, c[4] + o, c[5] + o, c[6] + o, c[7] + o),
                      InCircleInt(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]));
        }
    }
}

TEST(TRobustPredicates, OrientationSeesSingleUlpStepsOffALine)
{
    // The line y = x through (12, 12) and (24, 24); the point (0.5 + i·u, 0.5 + j·u) lies left of
    // it exactly when j > i. The plain formula gets many of these wrong.
    const double u = std::ldexp(1.0, -53);
    for (int i = -16; i <= 16; ++i) {
        for (int j = -16; j <= 16; ++j) {
            const int expected = j > i ? 1 : (j < i ? -1 : 0);
            ASSERT_EQ(Orient2DSign(12.0, 12.0, 24.0, 24.0, 0.5 + i * u, 0.5 + j * u), expected) << i << "," << j;
        }
    }
}

TEST(TRobustPredicates, InCircleSeesSingleUlpStepsOffACircle)
{
    // The circle through (0, 0), (2, 0), (0, 2) passes through (2, 2). The point
    // (2 + i·u, 2 + j·u), u = 2^-51, is inside when (1 + i·u)² + (1 + j·u)² < 2, that is when
    // 2(i + j)·2^51 + i² + j² < 0.
    const double u = std::ldexp(1.0, -51);
    for (int i = -8; i <= 8; ++i) {
        for (int j = -8; j <= 8; ++j) {
            const I128 q = 2 * static_cast<I128>(i + j) * (static_cast<I128>(1) << 51) + i * i + j * j;
            ASSERT_EQ(InCircleSign(0.0, 0.0, 2.0, 0.0, 0.0, 2.0, 2.0 + i * u, 2.0 + j * u), -SignOf(q)) << i << "," << j;
        }
    }
    // The sign flips with the orientation of the triangle.
    EXPECT_EQ(InCircleSign(0.0, 0.0, 2.0, 0.0, 0.0, 2.0, 1.0, 1.0), 1);
    EXPECT_EQ(InCircleSign(0.0, 0.0, 0.0, 2.0, 2.0, 0.0, 1.0, 1.0), -1);
}

} // namespace
} // namespace varnolt

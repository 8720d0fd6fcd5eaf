#include "terrain/TRobustPredicates.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace varnolt {
namespace {

using I128 = __int128;

int SignOf(I128 v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Integer references, exact for coordinates below 2^24 in magnitude (the in-circle terms stay
// below 2^102).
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

// Reference with arbitrary-precision integers, exact for any finite doubles: every coordinate is
// m·2^k with an integer m, so after a common shift all of them are integers, and the signs of
// both determinants do not change under a positive scale.
using BigInt = boost::multiprecision::cpp_int;

template <std::size_t N>
std::array<BigInt, N> ExactIntegers(const std::array<double, N>& v)
{
    std::array<long long, N> mantissa{};
    std::array<int, N> exponent{};
    int lowest = 0;
    for (std::size_t i = 0; i < N; ++i) {
        int e = 0;
        const double f = std::frexp(v[i], &e); // v = f·2^e, 0.5 <= |f| < 1
        mantissa[i] = static_cast<long long>(std::ldexp(f, 53));
        exponent[i] = e - 53;
        if (i == 0 || exponent[i] < lowest) lowest = exponent[i];
    }
    std::array<BigInt, N> out;
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = mantissa[i];
        out[i] <<= exponent[i] - lowest;
    }
    return out;
}

int SignOf(const BigInt& v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

int OrientBig(double ax, double ay, double bx, double by, double cx, double cy)
{
    const auto v = ExactIntegers<6>({ax, ay, bx, by, cx, cy});
    return SignOf((v[0] - v[4]) * (v[3] - v[5]) - (v[1] - v[5]) * (v[2] - v[4]));
}

int InCircleBig(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    const auto v = ExactIntegers<8>({ax, ay, bx, by, cx, cy, dx, dy});
    const BigInt adx = v[0] - v[6], ady = v[1] - v[7], bdx = v[2] - v[6], bdy = v[3] - v[7], cdx = v[4] - v[6], cdy = v[5] - v[7];
    const BigInt a = adx * adx + ady * ady, b = bdx * bdx + bdy * bdy, c = cdx * cdx + cdy * cdy;
    return SignOf(a * (bdx * cdy - cdx * bdy) + b * (cdx * ady - adx * cdy) + c * (adx * bdy - bdx * ady));
}

// Tallies what a batch of near-degenerate cases held, so that a test can show it reached the
// cases it was written for.
struct TCaseMix {
    int positive = 0, negative = 0, zero = 0, plainWrong = 0;
    void Add(int expected, double plain)
    {
        (expected > 0 ? positive : (expected < 0 ? negative : zero))++;
        if ((plain > 0) - (plain < 0) != expected) ++plainWrong;
    }
};

// The in-circle determinant in plain floating point, for a, b, c, d in p.
double PlainInCircle(const std::array<double, 8>& p)
{
    const double adx = p[0] - p[6], ady = p[1] - p[7], bdx = p[2] - p[6], bdy = p[3] - p[7], cdx = p[4] - p[6], cdy = p[5] - p[7];
    return (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) + (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
           (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
}

double Nudge(double v, int ulps)
{
    for (; ulps > 0; --ulps) v = std::nextafter(v, HUGE_VAL);
    for (; ulps < 0; ++ulps) v = std::nextafter(v, -HUGE_VAL);
    return v;
}

TEST(TRobustPredicates, OrientationAgreesWithBigIntegersWhereDifferencesRound)
{
    // Points near a line whose coordinates differ widely in magnitude and sign, so that the
    // differences round and the exact stage has to carry their low parts:
    //   a ·─────────────· b        c: rounded onto the line a→b (or exactly on the x axis), then
    //                c ·           moved by a few ulps across it
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> ulps(-3, 3);
    std::uniform_int_distribution<int> magnitude(-30, 30);
    TCaseMix mix;
    for (int i = 0; i < 20000; ++i) {
        const double ax = std::ldexp(unit(gen), magnitude(gen)), ay = unit(gen);
        const double bx = unit(gen), by = std::ldexp(unit(gen), magnitude(gen));
        const double t = unit(gen) * 3.0;
        double cx = ax + t * (bx - ax), cy = ay + t * (by - ay);
        double a2y = ay, b2y = by;
        if (i % 4 == 0) a2y = b2y = cy = 0.0; // exactly collinear on the x axis
        cx = Nudge(cx, ulps(gen));
        if (i % 4 != 0) cy = Nudge(cy, ulps(gen));
        const int expected = OrientBig(ax, a2y, bx, b2y, cx, cy);
        ASSERT_EQ(Orient2DSign(ax, a2y, bx, b2y, cx, cy), expected) << i;
        mix.Add(expected, (ax - cx) * (b2y - cy) - (a2y - cy) * (bx - cx));
    }
    EXPECT_GT(mix.zero, 1000);
    EXPECT_GT(mix.positive, 1000);
    EXPECT_GT(mix.negative, 1000);
    EXPECT_GT(mix.plainWrong, 1000); // the plain formula fails often on this set
}

TEST(TRobustPredicates, InCircleAgreesWithBigIntegersWhereDifferencesRound)
{
    // Two families, both with coordinates of mixed magnitude and sign so that the differences
    // round:
    //   rectangles            (x0,y1) ·───· (x1,y1)   the four corners of any axis-parallel
    //                                 │   │           rectangle lie on one circle, so the
    //                         (x0,y0) ·───· (x1,y0)   exact answer is 0 until a corner moves
    //   circles               three points rounded onto a circle and a fourth moved by ulps
    std::mt19937_64 gen(11);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
    std::uniform_int_distribution<int> ulps(-2, 2);
    std::uniform_int_distribution<int> magnitude(-20, 20);
    TCaseMix mix;
    for (int i = 0; i < 20000; ++i) {
        std::array<double, 8> p{};
        if (i % 2 == 0) {
            const double x0 = std::ldexp(unit(gen), magnitude(gen)), x1 = unit(gen);
            const double y0 = unit(gen), y1 = std::ldexp(unit(gen), magnitude(gen));
            p = {x0, y0, x1, y0, x1, y1, x0, y1};
            p[6] = Nudge(p[6], ulps(gen));
            p[7] = Nudge(p[7], ulps(gen));
        } else {
            const double cx = std::ldexp(unit(gen), magnitude(gen)), cy = unit(gen);
            const double r = 0.5 + std::fabs(unit(gen));
            for (std::size_t k = 0; k < 8; k += 2) {
                const double phi = angle(gen);
                p[k] = cx + r * std::cos(phi);
                p[k + 1] = cy + r * std::sin(phi);
            }
            p[6] = Nudge(p[6], ulps(gen));
            p[7] = Nudge(p[7], ulps(gen));
        }
        const int expected = InCircleBig(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
        ASSERT_EQ(InCircleSign(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]), expected) << i;
        mix.Add(expected, PlainInCircle(p));
    }
    EXPECT_GT(mix.zero, 200); // about one rectangle in 25 keeps its corner
    EXPECT_GT(mix.positive, 1000);
    EXPECT_GT(mix.negative, 1000);
    EXPECT_GT(mix.plainWrong, 1000);
}

TEST(TRobustPredicates, InCircleAgreesWithIntegerArithmeticOnFlatQuadruplesOfLargeWholeNumbers)
{
    // Four whole-numbered points a few units off one line, tens of kilometres apart in metres:
    //   a ·            b ·            c ·        (d anywhere along the line)
    // The circle through a, b, c is huge and the lifted terms reach 2^100: for some cases in a
    // thousand the plain evaluation's error bound cannot settle the side of d although d is off
    // the circle, and the exact differences must.
    std::mt19937_64 gen(3);
    std::uniform_int_distribution<std::int64_t> length(1000000, 15000000);
    std::uniform_int_distribution<std::int64_t> off(-3, 3);
    std::uniform_int_distribution<std::int64_t> along(-5, 5);
    TCaseMix mix;
    for (int i = 0; i < 100000; ++i) {
        const std::int64_t l = length(gen);
        const std::int64_t dx = along(gen) * l / 3;
        const std::array<std::int64_t, 8> c{0, 0, l, l / 7 + off(gen), 2 * l, 2 * l / 7 + off(gen), dx, dx / 7 + off(gen)};
        std::array<double, 8> p{};
        for (std::size_t k = 0; k < 8; ++k) p[k] = static_cast<double>(c[k]);
        const int expected = InCircleInt(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
        ASSERT_EQ(InCircleSign(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]), expected) << i;
        mix.Add(expected, PlainInCircle(p));
    }
    EXPECT_GT(mix.positive, 1000);
    EXPECT_GT(mix.negative, 1000);
}

} // namespace
} // namespace varnolt

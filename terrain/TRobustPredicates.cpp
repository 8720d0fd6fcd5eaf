#include "terrain/TRobustPredicates.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace varnolt {
namespace {

// Machine epsilon of round-to-nearest doubles (half an ulp of 1) and the splitter of Dekker's
// product, 2^ceil(53/2) + 1.
constexpr double kEpsilon = 1.0 / 9007199254740992.0; // 2^-53
constexpr double kSplitter = 134217729.0;             // 2^27 + 1

// Forward error bounds (Shewchuk 1997, section 4.2): A of the plain evaluation, B of the
// evaluation that is exact in the rounded coordinate differences.
constexpr double kOrientErrBoundA = (3.0 + 16.0 * kEpsilon) * kEpsilon;
constexpr double kOrientErrBoundB = (2.0 + 12.0 * kEpsilon) * kEpsilon;
constexpr double kInCircleErrBoundA = (10.0 + 96.0 * kEpsilon) * kEpsilon;
constexpr double kInCircleErrBoundB = (4.0 + 48.0 * kEpsilon) * kEpsilon;

// An expansion: a sum of doubles, ordered by increasing magnitude and non-overlapping, whose
// exact value is the number it stands for. Zero components are dropped as they arise (an
// expansion of the value 0 may be empty). N is the most components the value can need: every
// operation below states the bound of its result in its type, so the storage lives on the
// stack and the exact stages never touch the heap.
template <std::size_t N>
struct TExpansion {
    static constexpr std::size_t kCapacity = N;
    std::array<double, N> c;
    std::size_t n = 0;
};

// a + b = x + y exactly, x the rounded sum.
inline void TwoSum(double a, double b, double& x, double& y)
{
    x = a + b;
    const double bVirtual = x - a;
    const double aVirtual = x - bVirtual;
    y = (a - aVirtual) + (b - bVirtual);
}

// As TwoSum when |a| >= |b| (or a is 0).
inline void FastTwoSum(double a, double b, double& x, double& y)
{
    x = a + b;
    y = b - (x - a);
}

// The rounding error of x = fl(a − b): a − b = x + TwoDiffTail(a, b, x) exactly.
inline double TwoDiffTail(double a, double b, double x)
{
    const double bVirtual = a - x;
    const double aVirtual = x + bVirtual;
    return (a - aVirtual) + (bVirtual - b);
}

inline void Split(double a, double& hi, double& lo)
{
    const double c = kSplitter * a;
    hi = c - (c - a);
    lo = a - hi;
}

// a · b = x + y exactly (Dekker), x the rounded product.
inline void TwoProduct(double a, double b, double& x, double& y)
{
    x = a * b;
    double aHi, aLo, bHi, bLo;
    Split(a, aHi, aLo);
    Split(b, bHi, bLo);
    const double err1 = x - aHi * bHi;
    const double err2 = err1 - aLo * bHi;
    const double err3 = err2 - aHi * bLo;
    y = aLo * bLo - err3;
}

inline void Append(double* h, std::size_t& n, double v)
{
    if (v != 0.0) h[n++] = v;
}

// h = e + f exactly (FAST-EXPANSION-SUM with zero elimination: a merge by magnitude, then one
// pass of carries). h has room for elen + flen components and is neither e nor f.
std::size_t SumInto(const double* e, std::size_t elen, const double* f, std::size_t flen, double* h)
{
    if (elen == 0 || flen == 0) {
        const double* src = elen == 0 ? f : e;
        const std::size_t len = elen == 0 ? flen : elen;
        for (std::size_t i = 0; i < len; ++i) h[i] = src[i];
        return len;
    }
    std::size_t ei = 0, fi = 0, hn = 0;
    // The next component in order of magnitude.
    auto next = [&]() {
        if (fi >= flen || (ei < elen && std::fabs(e[ei]) < std::fabs(f[fi]))) return e[ei++];
        return f[fi++];
    };
    double q = next();
    double sum, err;
    if (ei < elen && fi < flen) {
        FastTwoSum(next(), q, sum, err);
        Append(h, hn, err);
        q = sum;
        while (ei < elen && fi < flen) {
            TwoSum(q, next(), sum, err);
            Append(h, hn, err);
            q = sum;
        }
    }
    while (ei < elen || fi < flen) {
        TwoSum(q, next(), sum, err);
        Append(h, hn, err);
        q = sum;
    }
    if (q != 0.0 || hn == 0) h[hn++] = q;
    return hn;
}

// h = e · b exactly (SCALE-EXPANSION with zero elimination); h has room for 2·elen components.
std::size_t ScaleInto(const double* e, std::size_t elen, double b, double* h)
{
    std::size_t hn = 0;
    if (elen == 0 || b == 0.0) return 0;
    double q, err;
    TwoProduct(e[0], b, q, err);
    Append(h, hn, err);
    for (std::size_t i = 1; i < elen; ++i) {
        double hiProduct, loProduct, sum;
        TwoProduct(e[i], b, hiProduct, loProduct);
        TwoSum(q, loProduct, sum, err);
        Append(h, hn, err);
        FastTwoSum(hiProduct, sum, q, err);
        Append(h, hn, err);
    }
    if (q != 0.0) h[hn++] = q;
    return hn;
}

template <std::size_t M, std::size_t N>
TExpansion<M + N> operator+(const TExpansion<M>& e, const TExpansion<N>& f)
{
    TExpansion<M + N> h;
    h.n = SumInto(e.c.data(), e.n, f.c.data(), f.n, h.c.data());
    return h;
}

template <std::size_t N>
TExpansion<N> operator-(const TExpansion<N>& e)
{
    TExpansion<N> h;
    for (; h.n < e.n; ++h.n) h.c[h.n] = -e.c[h.n];
    return h;
}

template <std::size_t M, std::size_t N>
TExpansion<M + N> operator-(const TExpansion<M>& e, const TExpansion<N>& f)
{
    return e + (-f);
}

template <std::size_t N>
TExpansion<2 * N> operator*(const TExpansion<N>& e, double b)
{
    TExpansion<2 * N> h;
    h.n = ScaleInto(e.c.data(), e.n, b, h.c.data());
    return h;
}

// e · f exactly: the sum of e scaled by every component of f.
template <std::size_t M, std::size_t N>
TExpansion<2 * M * N> operator*(const TExpansion<M>& e, const TExpansion<N>& f)
{
    TExpansion<2 * M * N> acc;
    TExpansion<2 * M * N> spare;
    TExpansion<2 * M* N>* cur = &acc;
    TExpansion<2 * M* N>* other = &spare;
    for (std::size_t i = 0; i < f.n; ++i) {
        const TExpansion<2 * M> scaled = e * f.c[i];
        other->n = SumInto(cur->c.data(), cur->n, scaled.c.data(), scaled.n, other->c.data());
        std::swap(cur, other);
    }
    if (cur != &acc) {
        for (acc.n = 0; acc.n < cur->n; ++acc.n) acc.c[acc.n] = cur->c[acc.n];
    }
    return acc;
}

// a · b as an expansion of at most two components.
inline TExpansion<2> Product(double a, double b)
{
    TExpansion<2> h;
    double x, y;
    TwoProduct(a, b, x, y);
    Append(h.c.data(), h.n, y);
    Append(h.c.data(), h.n, x);
    return h;
}

// a − b as an expansion of at most two components.
inline TExpansion<2> Difference(double a, double b)
{
    TExpansion<2> h;
    const double x = a - b;
    Append(h.c.data(), h.n, TwoDiffTail(a, b, x));
    Append(h.c.data(), h.n, x);
    return h;
}

// The sign of an expansion is the sign of its largest component.
template <std::size_t N>
int Sign(const TExpansion<N>& e)
{
    if (e.n == 0) return 0;
    const double top = e.c[e.n - 1];
    return top > 0.0 ? 1 : (top < 0.0 ? -1 : 0);
}

// The floating-point value nearest (within a few ulps) to an expansion.
template <std::size_t N>
double Estimate(const TExpansion<N>& e)
{
    double v = 0.0;
    for (std::size_t i = 0; i < e.n; ++i) v += e.c[i];
    return v;
}

int SignOf(double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); }

// Exact orientation from the exact coordinate differences: at most 16 components.
int OrientExact(double ax, double ay, double bx, double by, double cx, double cy)
{
    const TExpansion<2> acx = Difference(ax, cx);
    const TExpansion<2> acy = Difference(ay, cy);
    const TExpansion<2> bcx = Difference(bx, cx);
    const TExpansion<2> bcy = Difference(by, cy);
    const TExpansion<16> det = acx * bcy - acy * bcx;
    static_assert(decltype(det)::kCapacity == 16);
    return Sign(det);
}

// Exact in-circle determinant from the exact coordinate differences: every lift and every 2×2
// minor has at most 16 components, each of the three terms at most 512, the sum 1536 (12 KiB).
int InCircleExact(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    const TExpansion<2> adx = Difference(ax, dx);
    const TExpansion<2> ady = Difference(ay, dy);
    const TExpansion<2> bdx = Difference(bx, dx);
    const TExpansion<2> bdy = Difference(by, dy);
    const TExpansion<2> cdx = Difference(cx, dx);
    const TExpansion<2> cdy = Difference(cy, dy);

    const auto aTerm = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy);
    const auto bTerm = (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy);
    const auto cTerm = (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
    const auto det = aTerm + bTerm + cTerm;
    static_assert(decltype(det)::kCapacity == 1536);
    return Sign(det);
}

// Differences known to be exact whose significant bits all lie within kIntegerBits of the
// largest one's leading bit become, after a power-of-two scaling (exact), integers below
// 2^kIntegerBits in magnitude: then both determinants fit 64- and 128-bit integers, which is
// much quicker than expansions. Grids of whole (or half, quarter...) metres are the usual case,
// and with them the many ties of a regular lattice. Answers false, leaving out unspecified,
// when the differences do not qualify.
constexpr int kIntegerBits = 26;

template <std::size_t N>
bool ScaleToIntegers(const std::array<double, N>& d, std::array<std::int64_t, N>& out)
{
    double maxAbs = 0.0;
    for (const double v : d) maxAbs = std::fmax(maxAbs, std::fabs(v));
    // The binary exponent e with 2^(e−1) <= maxAbs < 2^e, read from the bits; the scale is
    // 2^(kIntegerBits − e), kept well inside the normal range.
    const auto biased = static_cast<int>((std::bit_cast<std::uint64_t>(maxAbs) >> 52) & 0x7FF);
    if (biased == 0) { // all zero (or subnormal)
        out.fill(0);
        return maxAbs == 0.0;
    }
    const int scaleExponent = kIntegerBits - (biased - 1022);
    if (scaleExponent < -1000 || scaleExponent > 1000) return false;
    const double scale = std::bit_cast<double>(static_cast<std::uint64_t>(scaleExponent + 1023) << 52);
    for (std::size_t i = 0; i < N; ++i) {
        const double scaled = d[i] * scale;
        const auto whole = static_cast<std::int64_t>(scaled);
        // A scaled value that fell below the normal range may have been rounded (to 0 even).
        if (static_cast<double>(whole) != scaled || (whole == 0 && d[i] != 0.0)) return false;
        out[i] = whole;
    }
    return true;
}

// Orientation with the rounded differences taken as exact; the exact stage only when they were
// not and the result is still too close to call.
int OrientAdapt(double ax, double ay, double bx, double by, double cx, double cy, double detSum)
{
    const double acx = ax - cx;
    const double bcx = bx - cx;
    const double acy = ay - cy;
    const double bcy = by - cy;
    const bool bExactDifferences = TwoDiffTail(ax, cx, acx) == 0.0 && TwoDiffTail(bx, cx, bcx) == 0.0 &&
                                   TwoDiffTail(ay, cy, acy) == 0.0 && TwoDiffTail(by, cy, bcy) == 0.0;
    std::array<std::int64_t, 4> v;
    if (bExactDifferences && ScaleToIntegers<4>({acx, acy, bcx, bcy}, v)) {
        const std::int64_t det = v[0] * v[3] - v[1] * v[2]; // below 2^53
        return det > 0 ? 1 : (det < 0 ? -1 : 0);
    }
    const TExpansion<4> b = Product(acx, bcy) - Product(acy, bcx);
    const double det = Estimate(b);
    const double errBound = kOrientErrBoundB * detSum;
    if (det >= errBound || -det >= errBound) return SignOf(det);
    if (bExactDifferences) return Sign(b);
    return OrientExact(ax, ay, bx, by, cx, cy);
}

// In-circle with the rounded differences taken as exact (the common case: in a survey all
// coordinates lie within a factor of two of each other, so every difference is exact); the
// exact stage only when they were not and the result is still too close to call.
// The six rounded differences of the in-circle test, d taken as the origin.
struct TInCircleDiffs {
    double adx, ady, bdx, bdy, cdx, cdy;
};

int InCircleAdapt(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy, const TInCircleDiffs& d,
                  double permanent)
{
    const auto [adx, ady, bdx, bdy, cdx, cdy] = d;
    const bool bExactDifferences = TwoDiffTail(ax, dx, adx) == 0.0 && TwoDiffTail(bx, dx, bdx) == 0.0 &&
                                   TwoDiffTail(cx, dx, cdx) == 0.0 && TwoDiffTail(ay, dy, ady) == 0.0 &&
                                   TwoDiffTail(by, dy, bdy) == 0.0 && TwoDiffTail(cy, dy, cdy) == 0.0;
    std::array<std::int64_t, 6> v;
    if (bExactDifferences && ScaleToIntegers<6>({adx, ady, bdx, bdy, cdx, cdy}, v)) {
        // Lifts and minors below 2^53, each term below 2^106.
        using I128 = __int128;
        const auto lift = [](std::int64_t px, std::int64_t py) { return px * px + py * py; };
        const I128 det = static_cast<I128>(lift(v[0], v[1])) * (v[2] * v[5] - v[4] * v[3]) +
                         static_cast<I128>(lift(v[2], v[3])) * (v[4] * v[1] - v[0] * v[5]) +
                         static_cast<I128>(lift(v[4], v[5])) * (v[0] * v[3] - v[2] * v[1]);
        return det > 0 ? 1 : (det < 0 ? -1 : 0);
    }
    const TExpansion<4> bc = Product(bdx, cdy) - Product(cdx, bdy);
    const TExpansion<4> ca = Product(cdx, ady) - Product(adx, cdy);
    const TExpansion<4> ab = Product(adx, bdy) - Product(bdx, ady);
    const TExpansion<32> aDet = bc * adx * adx + bc * ady * ady;
    const TExpansion<32> bDet = ca * bdx * bdx + ca * bdy * bdy;
    const TExpansion<32> cDet = ab * cdx * cdx + ab * cdy * cdy;
    const TExpansion<96> fin = aDet + bDet + cDet;
    const double det = Estimate(fin);
    const double errBound = kInCircleErrBoundB * permanent;
    if (det >= errBound || -det >= errBound) return SignOf(det);
    if (bExactDifferences) return Sign(fin);
    return InCircleExact(ax, ay, bx, by, cx, cy, dx, dy);
}

} // namespace

int Orient2DSign(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double detLeft = (ax - cx) * (by - cy);
    const double detRight = (ay - cy) * (bx - cx);
    const double det = detLeft - detRight;
    const double detSum = std::fabs(detLeft) + std::fabs(detRight);
    const double errBound = kOrientErrBoundA * detSum;
    if (det > errBound) return 1;
    if (-det > errBound) return -1;
    return OrientAdapt(ax, ay, bx, by, cx, cy, detSum);
}

int InCircleSign(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    const TInCircleDiffs d{ax - dx, ay - dy, bx - dx, by - dy, cx - dx, cy - dy};
    const auto [adx, ady, bdx, bdy, cdx, cdy] = d;

    const double bdxcdy = bdx * cdy;
    const double cdxbdy = cdx * bdy;
    const double aLift = adx * adx + ady * ady;
    const double cdxady = cdx * ady;
    const double adxcdy = adx * cdy;
    const double bLift = bdx * bdx + bdy * bdy;
    const double adxbdy = adx * bdy;
    const double bdxady = bdx * ady;
    const double cLift = cdx * cdx + cdy * cdy;

    const double det = aLift * (bdxcdy - cdxbdy) + bLift * (cdxady - adxcdy) + cLift * (adxbdy - bdxady);
    const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * aLift + (std::fabs(cdxady) + std::fabs(adxcdy)) * bLift +
                             (std::fabs(adxbdy) + std::fabs(bdxady)) * cLift;
    const double errBound = kInCircleErrBoundA * permanent;
    if (det > errBound) return 1;
    if (-det > errBound) return -1;
    return InCircleAdapt(ax, ay, bx, by, cx, cy, dx, dy, d, permanent);
}

} // namespace varnolt

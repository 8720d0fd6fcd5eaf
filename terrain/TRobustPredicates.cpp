#include "terrain/TRobustPredicates.h"

#include <cmath>
#include <vector>

namespace varnolt {
namespace {

// Machine epsilon of round-to-nearest doubles (half an ulp of 1) and the splitter of Dekker's
// product, 2^ceil(53/2) + 1.
constexpr double kEpsilon = 1.0 / 9007199254740992.0;  // 2^-53
constexpr double kSplitter = 134217729.0;               // 2^27 + 1

// Forward error bounds of the plain evaluations below (Shewchuk 1997, section 4.2).
constexpr double kOrientErrBound = (3.0 + 16.0 * kEpsilon) * kEpsilon;
constexpr double kInCircleErrBound = (10.0 + 96.0 * kEpsilon) * kEpsilon;

// An expansion: a sum of doubles, ordered by increasing magnitude and non-overlapping, whose
// exact value is the number it stands for. Zero components are dropped as they arise.
using TExpansion = std::vector<double>;

// a + b = x + y exactly, x the rounded sum.
inline void TwoSum(double a, double b, double& x, double& y)
{
    x = a + b;
    const double bVirtual = x - a;
    const double aVirtual = x - bVirtual;
    y = (a - aVirtual) + (b - bVirtual);
}

// As TwoSum when |a| >= |b|.
inline void FastTwoSum(double a, double b, double& x, double& y)
{
    x = a + b;
    y = b - (x - a);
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

// e + b, exactly (GROW-EXPANSION with zero elimination).
TExpansion Grow(const TExpansion& e, double b)
{
    TExpansion h;
    h.reserve(e.size() + 1);
    double q = b;
    for (double c : e) {
        double sum, err;
        TwoSum(q, c, sum, err);
        if (err != 0.0) h.push_back(err);
        q = sum;
    }
    if (q != 0.0 || h.empty()) h.push_back(q);
    return h;
}

// e + f, exactly (EXPANSION-SUM: f's components grown into e one by one).
TExpansion Sum(const TExpansion& e, const TExpansion& f)
{
    TExpansion h = e;
    for (double c : f) h = Grow(h, c);
    return h;
}

TExpansion Negate(TExpansion e)
{
    for (double& c : e) c = -c;
    return e;
}

// e · b, exactly (SCALE-EXPANSION with zero elimination).
TExpansion Scale(const TExpansion& e, double b)
{
    TExpansion h;
    h.reserve(2 * e.size());
    double q, err;
    TwoProduct(e[0], b, q, err);
    if (err != 0.0) h.push_back(err);
    for (std::size_t i = 1; i < e.size(); ++i) {
        double hiProduct, loProduct, sum;
        TwoProduct(e[i], b, hiProduct, loProduct);
        TwoSum(q, loProduct, sum, err);
        if (err != 0.0) h.push_back(err);
        FastTwoSum(hiProduct, sum, q, err);
        if (err != 0.0) h.push_back(err);
    }
    if (q != 0.0 || h.empty()) h.push_back(q);
    return h;
}

// e · f, exactly.
TExpansion Product(const TExpansion& e, const TExpansion& f)
{
    TExpansion h{0.0};
    for (double c : f) h = Sum(h, Scale(e, c));
    return h;
}

// a − b as an expansion of at most two components.
TExpansion Difference(double a, double b)
{
    double x, y;
    TwoSum(a, -b, x, y);
    if (y == 0.0) return {x};
    return {y, x};
}

// The sign of an expansion is the sign of its largest component.
int Sign(const TExpansion& e)
{
    for (auto it = e.rbegin(); it != e.rend(); ++it) {
        if (*it > 0.0) return 1;
        if (*it < 0.0) return -1;
    }
    return 0;
}

int OrientExact(double ax, double ay, double bx, double by, double cx, double cy)
{
    const TExpansion acx = Difference(ax, cx);
    const TExpansion acy = Difference(ay, cy);
    const TExpansion bcx = Difference(bx, cx);
    const TExpansion bcy = Difference(by, cy);
    return Sign(Sum(Product(acx, bcy), Negate(Product(acy, bcx))));
}

int InCircleExact(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    const TExpansion adx = Difference(ax, dx);
    const TExpansion ady = Difference(ay, dy);
    const TExpansion bdx = Difference(bx, dx);
    const TExpansion bdy = Difference(by, dy);
    const TExpansion cdx = Difference(cx, dx);
    const TExpansion cdy = Difference(cy, dy);

    const TExpansion aLift = Sum(Product(adx, adx), Product(ady, ady));
    const TExpansion bLift = Sum(Product(bdx, bdx), Product(bdy, bdy));
    const TExpansion cLift = Sum(Product(cdx, cdx), Product(cdy, cdy));
    const TExpansion bc = Sum(Product(bdx, cdy), Negate(Product(cdx, bdy)));
    const TExpansion ca = Sum(Product(cdx, ady), Negate(Product(adx, cdy)));
    const TExpansion ab = Sum(Product(adx, bdy), Negate(Product(bdx, ady)));
    return Sign(Sum(Sum(Product(aLift, bc), Product(bLift, ca)), Product(cLift, ab)));
}

} // namespace

int Orient2DSign(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double detLeft = (ax - cx) * (by - cy);
    const double detRight = (ay - cy) * (bx - cx);
    const double det = detLeft - detRight;
    const double errBound = kOrientErrBound * (std::fabs(detLeft) + std::fabs(detRight));
    if (det > errBound) return 1;
    if (-det > errBound) return -1;
    return OrientExact(ax, ay, bx, by, cx, cy);
}

int InCircleSign(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    const double adx = ax - dx;
    const double ady = ay - dy;
    const double bdx = bx - dx;
    const double bdy = by - dy;
    const double cdx = cx - dx;
    const double cdy = cy - dy;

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
    const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * aLift +
                             (std::fabs(cdxady) + std::fabs(adxcdy)) * bLift +
                             (std::fabs(adxbdy) + std::fabs(bdxady)) * cLift;
    const double errBound = kInCircleErrBound * permanent;
    if (det > errBound) return 1;
    if (-det > errBound) return -1;
    return InCircleExact(ax, ay, bx, by, cx, cy, dx, dy);
}

} // namespace varnolt

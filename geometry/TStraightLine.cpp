/*
 * Keeps a plane line in normalised implicit form and derives new lines from it; the deriving
 * methods overwrite a, b and c but keep Pt1 and Pt2, so IsPointInRect still tests the box of the
 * first defining points.
 */
#include "geometry/TStraightLine.h"

#include <cmath>

namespace varnolt {

bool TStraightLine::Calculate(const TPoint2D& p1, const TPoint2D& p2)
{
    Pt1 = p1;
    Pt2 = p2;
    // Example: p1 (0, 0) and p2 (3, 4) give a = −4, b = 3 and length 5, so a = −0.8, b = 0.6, c =
    // 0; the direction (b, −a) = (0.6, 0.8) points from p1 to p2.
    a = p1.fY - p2.fY;
    b = p2.fX - p1.fX;
    const double len = std::sqrt(a * a + b * b);
    if (len == 0.0) {
        a = b = c = 0.0;
        return false;
    }
    a /= len;
    b /= len;
    c = -(a * p1.fX + b * p1.fY);
    return true;
}

bool TStraightLine::Calculate2(const TPoint3D& p1, const TPoint3D& p2) { return Calculate(p1.P(), p2.P()); }

int TStraightLine::CalcSLIntersection(const TStraightLine& sl, TPoint2D& pt) const
{
    const double det = a * sl.b - sl.a * b;
    const double ex = sl.c * b - c * sl.b;
    const double ey = c * sl.a - sl.c * a;
    // Cramer's rule with an exact zero test.
    if (det != 0.0) {
        pt = {ex / det, ey / det};
        return 1;
    }
    pt = {0.0, 0.0};
    return (ex != 0.0 || ey != 0.0) ? 3 : 2;
}

bool TStraightLine::CalcPerpendicular(const TStraightLine& slOrigin, const TPoint2D& ptP)
{
    a = -slOrigin.b;
    b = slOrigin.a;
    c = -(a * ptP.fX + b * ptP.fY);
    return true;
}

bool TStraightLine::CalcParallel(const TPoint2D& ptP)
{
    a = -a;
    b = -b;
    c = -(a * ptP.fX + b * ptP.fY);
    return true;
}

bool TStraightLine::CalcParallelDist(double dist)
{
    // For y = 0 (a = 0, b = 1, c = 0) and dist 2: q is (0, 0) and qMoved is (0, 2); the two
    // perpendiculars and the sign flip leave y − 2 = 0, with the normal unchanged.
    const TPoint2D q = OrthogonalPointProjection({0.0, 0.0});
    const double na = a;
    const double nb = b;
    const TStraightLine original = *this;
    CalcPerpendicular(original, q);
    const TPoint2D qMoved{q.fX + dist * na, q.fY + dist * nb};
    const TStraightLine perpendicular = *this;
    CalcPerpendicular(perpendicular, qMoved);
    a = -a;
    b = -b;
    c = -c;
    return true;
}

TPoint2D TStraightLine::OrthogonalPointProjection(const TPoint2D& ptP) const
{
    return {b * b * ptP.fX - a * b * ptP.fY - a * c, a * a * ptP.fY - a * b * ptP.fX - b * c};
}

bool TStraightLine::IsPointInRect(const TPoint2D& ptTest, double fDelta) const
{
    return IsPointInSegmentRect(Pt1, Pt2, ptTest, fDelta);
}

TPoint2D TStraightLine::CalcCoordsFromPointOrigin(const TPoint2D& ptOrigin, double dist) const
{
    return {ptOrigin.fX + b * dist, ptOrigin.fY - a * dist};
}

} // namespace varnolt

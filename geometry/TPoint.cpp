/*
 * Free helpers on points: plane distances, a bounding-box test for segments, and the tolerance
 * comparisons that SamePoint3D applies to each coordinate in turn.
 */
#include "geometry/TPoint.h"

#include <algorithm>
#include <cmath>

namespace varnolt {

double SquaredDistance2D(const TPoint2D& p1, const TPoint2D& p2)
{
    const double dx = p1.fX - p2.fX;
    const double dy = p1.fY - p2.fY;
    return dx * dx + dy * dy;
}

double Distance2D(const TPoint2D& p1, const TPoint2D& p2) { return std::sqrt(SquaredDistance2D(p1, p2)); }

double Distance3DPlan(const TPoint3D& p1, const TPoint3D& p2) { return Distance2D(p1.P(), p2.P()); }

bool IsPointInSegmentRect(const TPoint2D& p1, const TPoint2D& p2, const TPoint2D& pt, double delta)
{
    // Points on the box's edges count as inside, and the order of p1 and p2 does not matter, since
    // min and max are taken per axis.
    return !(std::min(p1.fX, p2.fX) - delta > pt.fX || std::max(p1.fX, p2.fX) + delta < pt.fX ||
             std::min(p1.fY, p2.fY) - delta > pt.fY || std::max(p1.fY, p2.fY) + delta < pt.fY);
}

// Two values 4e-6 apart are equal here; two values 2e-5 apart differ.
bool FloatEqual(double a, double b) { return std::fabs(a - b) < kFloatTolerance; }
bool FloatDiffer(double a, double b) { return std::fabs(a - b) > kFloatTolerance; }
bool FloatIsZero(double v) { return std::fabs(v) < kFloatTolerance; }
bool FloatNotZero(double v) { return std::fabs(v) > kFloatTolerance; }

bool SamePoint3D(const TPoint3D& p, const TPoint3D& q)
{
    return FloatEqual(p.fX, q.fX) && FloatEqual(p.fY, q.fY) && FloatEqual(p.fZ, q.fZ);
}

} // namespace varnolt

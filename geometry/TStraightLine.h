#pragma once

#include "geometry/TPoint.h"

namespace varnolt {

/// A line of the plane in implicit form a·x + b·y + c = 0, with (a, b) a unit normal once
/// computed. An empty line has a = b = c = 0. The direction of the line is (b, −a).
class TStraightLine {
public:
    /// The empty line.
    TStraightLine() = default;
    /// The line through two plane points (empty when they coincide).
    TStraightLine(const TPoint2D& p1, const TPoint2D& p2) { Calculate(p1, p2); }
    TStraightLine(const TPoint3D& p1, const TPoint3D& p2) { Calculate2(p1, p2); }

    static TStraightLine CreateEmpty() { return {}; }

    /// Stores p1 and p2 and computes the normalised line through them. False, with
    /// a = b = c = 0, when the points coincide exactly.
    bool Calculate(const TPoint2D& p1, const TPoint2D& p2);
    /// Calculate on the plane parts of two 3D points.
    bool Calculate2(const TPoint3D& p1, const TPoint3D& p2);

    /// Intersection with sl: 1 and the point when the lines cross, 3 for parallel distinct
    /// lines and 2 for the same line (pt = (0, 0) in both cases).
    int CalcSLIntersection(const TStraightLine& sl, TPoint2D& pt) const;
    /// This line becomes the perpendicular to slOrigin through ptP.
    bool CalcPerpendicular(const TStraightLine& slOrigin, const TPoint2D& ptP);
    /// This line becomes the parallel through ptP, with its normal reversed.
    bool CalcParallel(const TPoint2D& ptP);
    /// This line becomes the parallel at signed distance dist (metres) along its normal.
    bool CalcParallelDist(double dist);
    /// Foot of the perpendicular from ptP (valid for a unit normal).
    TPoint2D OrthogonalPointProjection(const TPoint2D& ptP) const;
    /// ptTest within the box of the defining points, grown by fDelta.
    bool IsPointInRect(const TPoint2D& ptTest, double fDelta) const;
    /// The point at distance dist from ptOrigin along the line's direction (b, −a).
    TPoint2D CalcCoordsFromPointOrigin(const TPoint2D& ptOrigin, double dist) const;

    TPoint2D GetPt1() const { return Pt1; }
    TPoint2D GetPt2() const { return Pt2; }
    void Assign(const TStraightLine& sl) { *this = sl; }
    TStraightLine Clone() const { return *this; }

    TPoint2D Pt1;
    TPoint2D Pt2;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
};

} // namespace varnolt

#pragma once

#include "geometry/TPoint.h"

namespace varnolt {

/// A plane nx·x + ny·y + nz·z + d = 0 through three 3D points, used to read an elevation off
/// a triangle. The normal is scaled so that its largest component is ±1 (not unit length).
class TPlaneObject {
public:
    /// The plane through a, b and c; the normal is (b − a) × (c − a). False, with every field
    /// left as it was, when the points are collinear or coincide.
    bool CalculateBy3Point(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c);
    /// Elevation of the plane above a plane point. False with fZ = 0 when no plane was computed
    /// or the plane is vertical.
    bool ElevationAt(const TPoint2D& ptAt, double& fZ) const;

    TPoint3D ptO1; ///< kept for the record layout; never filled
    TPoint3D ptO2;
    TPoint3D ptO3;
    TPoint3D ptNormal;       ///< normal components in fX, fY, fZ
    double fElevation = 0.0; ///< the plane constant d
    bool bValid = false;
};

} // namespace varnolt

/*
 * Fits a plane through three 3D points and reads elevations off it; ElevationAt answers false
 * until CalculateBy3Point has once succeeded and set bValid.
 */
#include "geometry/TPlaneObject.h"

#include <algorithm>
#include <cmath>

namespace varnolt {

bool TPlaneObject::CalculateBy3Point(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c)
{
    const double ux = b.fX - a.fX, uy = b.fY - a.fY, uz = b.fZ - a.fZ;
    const double vx = c.fX - a.fX, vy = c.fY - a.fY, vz = c.fZ - a.fZ;
    double nx = uy * vz - vy * uz;
    double ny = vx * uz - ux * vz;
    double nz = ux * vy - vx * uy;
    const double m = std::max({std::fabs(nx), std::fabs(ny), std::fabs(nz)});
    // The test is absolute, so tiny triangles fail: edges of 1 mm give a cross product near 1e-6,
    // below the 1e-5 tolerance.
    if (FloatIsZero(m)) return false;
    nx /= m;
    ny /= m;
    nz /= m;
    ptNormal.fX = nx;
    ptNormal.fY = ny;
    ptNormal.fZ = nz;
    fElevation = -(nx * a.fX + ny * a.fY + nz * a.fZ);
    bValid = true;
    return true;
}

bool TPlaneObject::ElevationAt(const TPoint2D& ptAt, double& fZ) const
{
    if (!bValid || FloatIsZero(ptNormal.fZ)) {
        fZ = 0.0;
        return false;
    }
    fZ = -(ptNormal.fX * ptAt.fX + ptNormal.fY * ptAt.fY + fElevation) / ptNormal.fZ;
    return true;
}

} // namespace varnolt

/*
 * Converts between geographic degrees and the web map's world coordinates. Longitude scales
 * linearly from pixelOrigin; latitude goes through the Mercator logarithm of (1 + sin) / (1 −
 * sin), and the inverse undoes it with 2·atan(exp) − π/2. Both directions read only the three
 * public fields.
 */
#include "geometry/TMercatorProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace varnolt {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
// Keeps the y of the poles finite: |sin(lat)| <= 0.9999 is |lat| <= about 89.19 deg.
constexpr double kMaxSinLatitude = 0.9999;

} // namespace

TPoint2D TMercatorProjection::ConvertLatLngToPoint(const TPoint2D& ptLatLng) const
{
    TPoint2D pt;
    pt.fX = pixelOrigin.fX + ptLatLng.fX * kDegToRad * pixelsPerLonRadian;
    const double s = std::clamp(std::sin(ptLatLng.fY * kDegToRad), -kMaxSinLatitude, kMaxSinLatitude);
    // Example: latitude 0 gives s = 0 and log 1 = 0, so y = 128. The negative scale makes northern
    // latitudes smaller y.
    pt.fY = pixelOrigin.fY + 0.5 * std::log((1.0 + s) / (1.0 - s)) * -pixelsPerLonRadian;
    return pt;
}

TPoint2D TMercatorProjection::ConvertPointToLatLng(const TPoint2D& ptWorld) const
{
    TPoint2D pt;
    pt.fX = (ptWorld.fX - pixelOrigin.fX) / pixelsPerLonRadian / kDegToRad;
    pt.fY = (2.0 * std::atan(std::exp((ptWorld.fY - pixelOrigin.fY) / -pixelsPerLonRadian)) - std::numbers::pi / 2.0) / kDegToRad;
    return pt;
}

} // namespace varnolt

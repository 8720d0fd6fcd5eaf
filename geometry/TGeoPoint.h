#pragma once

#include "geometry/TPoint.h"

namespace varnolt {

/// A position on the WGS84 ellipsoid in decimal degrees.
///
/// TPoint2D carries both plane points (UTM metres) and geographic ones (longitude in fX,
/// latitude in fY), so a function taking one cannot tell which it was handed. Internal
/// interfaces that take or answer degrees use this type instead; it does not convert to or from
/// TPoint2D by itself, so metres passed where degrees are expected no longer compile. The
/// interfaces whose shape is fixed by the map page, the project file or long use keep TPoint2D
/// and convert at their edge with FromLonLat / ToLonLat.
struct TGeoPoint {
    double fLon = 0.0; ///< degrees east of Greenwich (negative west)
    double fLat = 0.0; ///< degrees north of the equator (negative south)

    /// The position held by a geographic TPoint2D (longitude in fX, latitude in fY).
    static TGeoPoint FromLonLat(const TPoint2D& ptLonLat) { return {ptLonLat.fX, ptLonLat.fY}; }
    /// The same position as a geographic TPoint2D, for the interfaces that take one.
    TPoint2D ToLonLat() const { return {fLon, fLat}; }

    friend bool operator==(const TGeoPoint&, const TGeoPoint&) = default;
};

} // namespace varnolt

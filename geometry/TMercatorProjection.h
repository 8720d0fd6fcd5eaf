#pragma once

#include "geometry/TPoint.h"

namespace varnolt {

/// The web map service's world coordinates: the spherical Web-Mercator plane scaled so that
/// the whole world is one square of 256 x 256 units at zoom 0 (at zoom z and image scale s one
/// world unit is 2^z * s image pixels). World x grows eastwards from 0 at longitude -180 deg;
/// world y grows southwards, 128 at the equator.
///
/// Geographic points hold the longitude in fX and the latitude in fY, decimal degrees.
class TMercatorProjection {
public:
    TPoint2D pixelOrigin{128.0, 128.0};            ///< world point of latitude 0, longitude 0
    double pixelsPerLonDegree = 256.0 / 360.0;     ///< world units per degree of longitude
    double pixelsPerLonRadian = 40.74366543152521; ///< 256 / (2 pi): world units per radian

    /// World point of a geographic point (longitude in fX, latitude in fY, degrees). The sine
    /// of the latitude is limited to +-0.9999, so latitudes beyond about +-89.19 deg give the
    /// y of +-89.19 deg (y stays within about -73.75 ... 329.75). Longitudes are not wrapped.
    TPoint2D ConvertLatLngToPoint(const TPoint2D& ptLatLng) const;

    /// Geographic point (longitude in fX, latitude in fY, degrees) of a world point.
    TPoint2D ConvertPointToLatLng(const TPoint2D& ptWorld) const;
};

} // namespace varnolt

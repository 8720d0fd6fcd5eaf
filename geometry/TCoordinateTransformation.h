#pragma once

#include "geometry/TGeoPoint.h"
#include "geometry/TPoint.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace varnolt {

/// WGS84 geographic coordinates to and from Universal Transverse Mercator, in one zone for a
/// whole survey.
///
/// The projection is the classic transverse Mercator series: meridian arc and footpoint
/// latitude as series in the third flattening n up to n^5, easting and northing as
/// eighth-order series in the longitude difference (the textbook form found in Hofmann-
/// Wellenhof, Lichtenegger and Wasle, "GNSS", ch. 10). Its constants are fixed, since stored
/// surveys depend on them. Within the zone's 6° it agrees with an exact transverse Mercator to
/// well under a millimetre near the central meridian and to a few millimetres at its edges.
///
/// In automatic mode the first forward conversion after creation or ResetCalcUTMParams fixes
/// the zone (6° zones, no regional exceptions) and the hemisphere from that very point.
///
/// A survey keeps one plane for all its points, wherever they lie:
/// - one hemisphere convention: a northern survey gives points south of the equator negative
///   northings, a southern one gives points north of it northings above 10,000,000 m, so
///   northings run on continuously across the equator and come back through the inverse;
/// - longitudes are taken modulo 360° around the zone's central meridian: 180.05° and
///   −179.95° are the same place, and a zone across the 180th meridian is projected whole in
///   the zone of its first vertex. The inverse answers longitudes continuous around the central
///   meridian (180.05°, not −179.95°, in zone 60).
class TCoordinateTransformation {
public:
    /// Geographic point (fX = longitude, fY = latitude, degrees) to UTM (fX = easting,
    /// fY = northing, metres). The false northing 10,000,000 m is added to every point of a
    /// southern survey (bSouthHemisphere) and to none of a northern one.
    TPoint2D FromLatLngToPoint(const TPoint2D& latlng);
    /// The share of the forward conversion that depends on the latitude alone.
    struct TParallel {
        double fLatDeg = 0.0;
        double fCos = 1.0, fTan = 0.0, fN = 0.0, fArc = 0.0;
        double fC3 = 0.0, fC4 = 0.0, fC5 = 0.0, fC6 = 0.0, fC7 = 0.0, fC8 = 0.0;
    };
    /// Prepares the forward conversion of points on the parallel latDeg (degrees).
    static TParallel PrepareParallel(double latDeg);
    /// FromLatLngToPoint({lonDeg, parallel's latitude}) with the latitude's share computed once
    /// for many points on one parallel (a row of an elevation grid); the results are identical
    /// to the last bit, the zone fixing included.
    TPoint2D FromLatLngOnParallel(const TParallel& parallel, double lonDeg);
    /// FromLatLngOnParallel for n longitudes of one parallel in turn (a whole grid row at
    /// once), eastings into east and northings into north; identical results, the first point
    /// fixing the zone as it would alone.
    void FromLonsOnParallel(const TParallel& parallel, const double* lonDeg, std::size_t n, double* east, double* north);
    /// UTM (fX = easting, fY = northing, metres) in zone dFusoUTM, with the southern false
    /// northing removed when bSouthHemisphere, to degrees (fX = longitude, fY = latitude).
    /// The longitude is the central meridian's plus the offset, not brought into ±180°.
    TPoint2D FromPointToLatLng(const TPoint2D& point) const;
    /// The EPSG code of the survey's plane: WGS 84 / UTM, 32600 + zone in the northern
    /// hemisphere, 32700 + zone in the southern one.
    std::int32_t EpsgCode() const { return (bSouthHemisphere ? 32700 : 32600) + dFusoUTM; }
    /// The survey's coordinate system as WKT (the OGC form of a ".prj" file beside an image or a
    /// shape file): WGS 84 / UTM zone dFusoUTM, north or south.
    std::string CrsWkt() const;
    /// The survey's coordinate system as shown to the user: "UTM 19N, WGS 84 (EPSG:32619)".
    std::string CrsLabel() const;
    /// FromLatLngToPoint and FromPointToLatLng with the geographic side typed, for the
    /// internal interfaces that keep degrees apart from metres.
    TPoint2D GeoToUtm(const TGeoPoint& ptGeo) { return FromLatLngToPoint(ptGeo.ToLonLat()); }
    TGeoPoint UtmToGeo(const TPoint2D& ptUtm) const { return TGeoPoint::FromLonLat(FromPointToLatLng(ptUtm)); }
    /// In automatic mode, lets the next forward conversion fix the zone again.
    void ResetCalcUTMParams() { bCalcUTMParams = true; }

    /// Central meridian of a zone in degrees (6·z − 183).
    static double CentralMeridian(std::int32_t zone) { return 6.0 * zone - 183.0; }
    /// The 6° zone of a longitude in degrees: ⌊(lon + 180)/6⌋ + 1 for −180 ≤ lon < 180, and 60
    /// at exactly 180°; a longitude outside −180..180 is first brought into that range.
    static std::int32_t ZoneOfLongitude(double lonDeg);
    /// The same meridian as lonDeg in (−180, 180] (−180 itself is kept).
    static double NormalizeLongitude(double lonDeg);

    std::int32_t dFusoUTM = 32;    ///< UTM zone, 1..60 when valid
    bool bUTMAuto = true;          ///< zone and hemisphere come from the data
    bool bCalcUTMParams = true;    ///< the next forward conversion fixes the zone (automatic mode)
    bool bSouthHemisphere = false; ///< inverse conversion removes the southern false northing
};

} // namespace varnolt

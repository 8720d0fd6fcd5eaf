#include "geometry/TCoordinateTransformation.h"

#include <array>
#include <cstdio>
#include <cmath>
#include <numbers>

namespace varnolt {
namespace {

// WGS84 as the series uses it. n is given as a constant on purpose (not derived from a and b).
constexpr double kA = 6378137.0;
constexpr double kB = 6356752.314;
constexpr double kN = 0.0016792204056686158;
constexpr double kMeanRadius = 6367444.657; // (a + b) / 2
constexpr double kEp2 = (kA * kA - kB * kB) / (kB * kB);
constexpr double kK0 = 0.9996;
constexpr double kFalseEasting = 500000.0;
constexpr double kFalseNorthingSouth = 10000000.0;

constexpr double kPi = std::numbers::pi;
double DegToRad(double deg) { return deg * kPi / 180.0; }
double RadToDeg(double rad) { return rad * 180.0 / kPi; }

// v^0 .. v^8, for the eighth-order series.
std::array<double, 9> PowersUpTo8(double v)
{
    std::array<double, 9> p{};
    p[0] = 1.0;
    for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * v;
    return p;
}

// Rectifying radius: the meridian arc per radian of rectifying latitude.
double ArcScale()
{
    const double n2 = kN * kN;
    return kMeanRadius * (1.0 + n2 / 4.0 + n2 * n2 / 64.0);
}

// Meridian arc length from the equator to latitude phi (radians), metres.
double MeridianArc(double phi)
{
    const double n = kN, n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
    const double beta = -3.0 * n / 2.0 + 9.0 * n3 / 16.0 - 3.0 * n5 / 32.0;
    const double gamma = 15.0 * n2 / 16.0 - 15.0 * n4 / 32.0;
    const double delta = -35.0 * n3 / 48.0 + 105.0 * n5 / 256.0;
    const double epsilon = 315.0 * n4 / 512.0;
    return ArcScale() * (phi + beta * std::sin(2.0 * phi) + gamma * std::sin(4.0 * phi) + delta * std::sin(6.0 * phi) +
                         epsilon * std::sin(8.0 * phi));
}

// Latitude (radians) whose meridian arc is y metres.
double FootpointLatitude(double y)
{
    const double n = kN, n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
    const double yr = y / ArcScale();
    const double beta = 3.0 * n / 2.0 - 27.0 * n3 / 32.0 + 269.0 * n5 / 512.0;
    const double gamma = 21.0 * n2 / 16.0 - 55.0 * n4 / 32.0;
    const double delta = 151.0 * n3 / 96.0 - 417.0 * n5 / 128.0;
    const double epsilon = 1097.0 * n4 / 512.0;
    return yr + beta * std::sin(2.0 * yr) + gamma * std::sin(4.0 * yr) + delta * std::sin(6.0 * yr) +
           epsilon * std::sin(8.0 * yr);
}

} // namespace

// The latitude's share of the forward series: everything but the longitude difference.
TCoordinateTransformation::TParallel TCoordinateTransformation::PrepareParallel(double latDeg)
{
    const double phi = DegToRad(latDeg);
    TParallel k;
    k.fLatDeg = latDeg;
    k.fCos = std::cos(phi);
    const double nu2 = kEp2 * k.fCos * k.fCos;
    k.fN = kA * kA / (kB * std::sqrt(1.0 + nu2));
    k.fTan = std::tan(phi);
    const double t2 = k.fTan * k.fTan;
    k.fC3 = 1.0 - t2 + nu2;
    k.fC4 = 5.0 - t2 + 9.0 * nu2 + 4.0 * nu2 * nu2;
    k.fC5 = 5.0 - 18.0 * t2 + t2 * t2 + 14.0 * nu2 - 58.0 * t2 * nu2;
    k.fC6 = 61.0 - 58.0 * t2 + t2 * t2 + 270.0 * nu2 - 330.0 * t2 * nu2;
    k.fC7 = 61.0 - 479.0 * t2 + 179.0 * t2 * t2 - t2 * t2 * t2;
    k.fC8 = 1385.0 - 3111.0 * t2 + 543.0 * t2 * t2 - t2 * t2 * t2;
    k.fArc = MeridianArc(phi);
    return k;
}

namespace {

// Transverse Mercator without scale factor or false origin: a parallel's terms and the
// longitude difference l (radians) to (x, y) metres.
inline TPoint2D ProjectTM(const TCoordinateTransformation::TParallel& k, double l)
{
    const double N = k.fN;
    const double t = k.fTan;
    // Powers of cos(φ)·l one after the other (as PowersUpTo8), kept in registers so that a
    // row of points can be projected side by side.
    const double c1 = k.fCos * l, c2 = c1 * c1, c3 = c2 * c1, c4 = c3 * c1, c5 = c4 * c1, c6 = c5 * c1, c7 = c6 * c1,
                 c8 = c7 * c1;
    const double x = N * c1 + N / 6.0 * c3 * k.fC3 + N / 120.0 * c5 * k.fC5 + N / 5040.0 * c7 * k.fC7;
    const double y =
        k.fArc + t / 2.0 * N * c2 + t / 24.0 * N * c4 * k.fC4 + t / 720.0 * N * c6 * k.fC6 + t / 40320.0 * N * c8 * k.fC8;
    return {x, y};
}

// Inverse of ProjectTM: (x, y) metres to (phi = fY, lambda = fX) radians.
TPoint2D UnprojectTM(double x, double y, double lambda0)
{
    const double phif = FootpointLatitude(y);
    const double cf = std::cos(phif);
    const double nu2 = kEp2 * cf * cf;
    const double Nf = kA * kA / (kB * std::sqrt(1.0 + nu2));
    const double tf = std::tan(phif);
    const double tf2 = tf * tf;
    const double tf4 = tf2 * tf2;

    const auto nf = PowersUpTo8(Nf);
    const double f1 = 1.0 / (nf[1] * cf);
    const double f2 = tf / (2.0 * nf[2]);
    const double f3 = 1.0 / (6.0 * nf[3] * cf);
    const double f4 = tf / (24.0 * nf[4]);
    const double f5 = 1.0 / (120.0 * nf[5] * cf);
    const double f6 = tf / (720.0 * nf[6]);
    const double f7 = 1.0 / (5040.0 * nf[7] * cf);
    const double f8 = tf / (40320.0 * nf[8]);

    const double p2 = -1.0 - nu2;
    const double p3 = -1.0 - 2.0 * tf2 - nu2;
    const double p4 = 5.0 + 3.0 * tf2 + 6.0 * nu2 - 6.0 * tf2 * nu2 - 3.0 * nu2 * nu2 - 9.0 * tf2 * nu2 * nu2;
    const double p5 = 5.0 + 28.0 * tf2 + 24.0 * tf4 + 6.0 * nu2 + 8.0 * tf2 * nu2;
    const double p6 = -61.0 - 90.0 * tf2 - 45.0 * tf4 - 107.0 * nu2 + 162.0 * tf2 * nu2;
    const double p7 = -61.0 - 662.0 * tf2 - 1320.0 * tf4 - 720.0 * tf4 * tf2;
    const double p8 = 1385.0 + 3633.0 * tf2 + 4095.0 * tf4 + 1575.0 * tf4 * tf2;

    const auto xp = PowersUpTo8(x);
    const double phi = phif + f2 * p2 * xp[2] + f4 * p4 * xp[4] + f6 * p6 * xp[6] + f8 * p8 * xp[8];
    const double lambda = lambda0 + f1 * x + f3 * p3 * xp[3] + f5 * p5 * xp[5] + f7 * p7 * xp[7];
    return {lambda, phi};
}

} // namespace

double TCoordinateTransformation::NormalizeLongitude(double lonDeg)
{
    if (lonDeg >= -180.0 && lonDeg <= 180.0) return lonDeg;
    const double wrapped = std::fmod(lonDeg + 180.0, 360.0);
    return wrapped <= 0.0 ? wrapped + 180.0 : wrapped - 180.0;
}

std::int32_t TCoordinateTransformation::ZoneOfLongitude(double lonDeg)
{
    const double lon = NormalizeLongitude(lonDeg);
    if (!std::isfinite(lon)) return 0; // no zone: an invalid number, never a wrapped cast
    if (lon >= 180.0) return 60;       // the 180th meridian closes zone 60
    return static_cast<std::int32_t>(std::floor((lon + 180.0) / 6.0)) + 1;
}

TPoint2D TCoordinateTransformation::FromLatLngToPoint(const TPoint2D& latlng)
{
    return FromLatLngOnParallel(PrepareParallel(latlng.fY), latlng.fX);
}

TPoint2D TCoordinateTransformation::FromLatLngOnParallel(const TParallel& parallel, double lonDeg)
{
    const double latDeg = parallel.fLatDeg;
    if (bUTMAuto && bCalcUTMParams) {
        dFusoUTM = ZoneOfLongitude(lonDeg);
        bSouthHemisphere = latDeg < 0.0;
        bCalcUTMParams = false;
    }
    // An invalid stored zone (set by hand, say) projects each point in its own zone.
    const std::int32_t zone = (dFusoUTM < 1 || dFusoUTM > 60) ? ZoneOfLongitude(lonDeg) : dFusoUTM;
    const double centralDeg = CentralMeridian(zone);
    // The longitude on the central meridian's side of the 180th meridian (a zone across it
    // holds both 179.9° and −179.9°); nearby longitudes are used as they are.
    double lon = lonDeg;
    if (std::fabs(lon - centralDeg) > 180.0) lon -= 360.0 * std::round((lon - centralDeg) / 360.0);
    const TPoint2D xy = ProjectTM(parallel, DegToRad(lon) - DegToRad(centralDeg));
    TPoint2D en{xy.fX * kK0 + kFalseEasting, xy.fY * kK0};
    if (bSouthHemisphere) en.fY += kFalseNorthingSouth;
    return en;
}

void TCoordinateTransformation::FromLonsOnParallel(const TParallel& parallel, const double* lonDeg, std::size_t n, double* east,
                                                   double* north)
{
    if (n == 0) return;
    const TPoint2D first = FromLatLngOnParallel(parallel, lonDeg[0]); // may fix the zone
    east[0] = first.fX;
    north[0] = first.fY;
    // The plain series for a row that stays within 180° of a valid zone's central meridian
    // (every row of a grid, in practice); point by point otherwise.
    const bool bZoneValid = dFusoUTM >= 1 && dFusoUTM <= 60;
    const double centralDeg = CentralMeridian(dFusoUTM);
    bool bNear = bZoneValid;
    for (std::size_t i = 1; i < n; ++i) bNear = bNear && std::fabs(lonDeg[i] - centralDeg) <= 180.0;
    if (!bNear) {
        for (std::size_t i = 1; i < n; ++i) {
            const TPoint2D p = FromLatLngOnParallel(parallel, lonDeg[i]);
            east[i] = p.fX;
            north[i] = p.fY;
        }
        return;
    }
    const double central = DegToRad(centralDeg);
    const double falseNorthing = bSouthHemisphere ? kFalseNorthingSouth : 0.0;
    const TParallel k = parallel; // a copy the stores below cannot touch
    for (std::size_t i = 1; i < n; ++i) {
        const TPoint2D xy = ProjectTM(k, DegToRad(lonDeg[i]) - central);
        east[i] = xy.fX * kK0 + kFalseEasting;
        north[i] = xy.fY * kK0 + falseNorthing;
    }
}

TPoint2D TCoordinateTransformation::FromPointToLatLng(const TPoint2D& point) const
{
    const double x = (point.fX - kFalseEasting) / kK0;
    const double y = (bSouthHemisphere ? point.fY - kFalseNorthingSouth : point.fY) / kK0;
    const TPoint2D lp = UnprojectTM(x, y, DegToRad(CentralMeridian(dFusoUTM)));
    return {RadToDeg(lp.fX), RadToDeg(lp.fY)};
}

std::string TCoordinateTransformation::CrsWkt() const
{
    const std::string sName = "WGS 84 / UTM zone " + std::to_string(dFusoUTM) + (bSouthHemisphere ? "S" : "N");
    char meridian[32];
    std::snprintf(meridian, sizeof meridian, "%g", CentralMeridian(dFusoUTM));
    return "PROJCS[\"" + sName +
           "\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563,AUTHORITY[\"EPSG\",\"7030\"]],"
           "AUTHORITY[\"EPSG\",\"6326\"]],PRIMEM[\"Greenwich\",0,AUTHORITY[\"EPSG\",\"8901\"]],"
           "UNIT[\"degree\",0.0174532925199433,AUTHORITY[\"EPSG\",\"9122\"]],AUTHORITY[\"EPSG\",\"4326\"]],"
           "PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"latitude_of_origin\",0],PARAMETER[\"central_meridian\"," +
           meridian + "],PARAMETER[\"scale_factor\",0.9996],PARAMETER[\"false_easting\",500000],PARAMETER[\"false_northing\"," +
           (bSouthHemisphere ? "10000000" : "0") +
           "],UNIT[\"metre\",1,AUTHORITY[\"EPSG\",\"9001\"]],AXIS[\"Easting\",EAST],AXIS[\"Northing\",NORTH],"
           "AUTHORITY[\"EPSG\",\"" +
           std::to_string(EpsgCode()) + "\"]]";
}

std::string TCoordinateTransformation::CrsLabel() const
{
    return "UTM " + std::to_string(dFusoUTM) + (bSouthHemisphere ? "S" : "N") + ", WGS 84 (EPSG:" + std::to_string(EpsgCode()) +
           ")";
}

} // namespace varnolt

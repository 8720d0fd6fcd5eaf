/*
 * Checks TMercatorProjection against PROJ's EPSG:3857 results, scaled into a 256-unit world square
 * with its origin at 128, 128 and y growing southward. Each point is also round-tripped back to
 * degrees. Further tests cover the starting constants, that x depends on longitude alone, and the
 * latitude clamp near the poles.
 */
#include "geometry/TMercatorProjection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace varnolt {
namespace {

// World units per metre of the EPSG:3857 plane: the 256-unit world spans 2 * 20037508.342789 m.
constexpr double kHalfWorldMetres = 20037508.342789;

double WorldXFromMetres(double fEasting) { return 128.0 + fEasting / kHalfWorldMetres * 128.0; }
double WorldYFromMetres(double fNorthing) { return 128.0 - fNorthing / kHalfWorldMetres * 128.0; }

struct SMercatorRow {
    const char* sName;
    double fLon;
    double fLat;
    double fEasting; // EPSG:3857 metres
    double fNorthing;
};

// Reference: PROJ 9.1.1, `cs2cs -f %.6f +proj=longlat +datum=WGS84 +to EPSG:3857`.
constexpr SMercatorRow kProjRows[] = {
    {"origin", 0.0, 0.0, 0.0, 0.0},
    {"nine degrees east", 9.0, 0.0, 1001875.417139, 0.0},
    {"antimeridian west", -180.0, 0.0, -20037508.342789, 0.0},
    {"antimeridian east", 180.0, 0.0, 20037508.342789, 0.0},
    {"Berlin", 13.4, 52.5, 1491681.176630, 6891041.723892},
    {"San Francisco", -122.42, 37.77, -13627732.062913, 4546985.284430},
    {"Sydney", 151.21, -33.87, 16832620.202851, -4011359.531052},
    {"Santiago", -70.65, -33.45, -7864722.024545, -3955187.399355},
    {"high north", 10.0, 85.0, 1113194.907933, 19971868.880409},
    {"south", -45.0, -60.0, -5009377.085697, -8399737.889818},
};

// Every row, the 85° one included, must land within 1e-9 world units forward and within 1e-11
// degrees on the way back.
TEST(TMercatorProjection, ForwardAgreesWithProjWebMercatorAndRoundTrips)
{
    const TMercatorProjection proj;
    for (const SMercatorRow& row : kProjRows) {
        SCOPED_TRACE(row.sName);
        const TPoint2D pt = proj.ConvertLatLngToPoint({row.fLon, row.fLat});
        EXPECT_NEAR(pt.fX, WorldXFromMetres(row.fEasting), 1e-9);
        EXPECT_NEAR(pt.fY, WorldYFromMetres(row.fNorthing), 1e-9);
        const TPoint2D back = proj.ConvertPointToLatLng(pt);
        EXPECT_NEAR(back.fX, row.fLon, 1e-11);
        EXPECT_NEAR(back.fY, row.fLat, 1e-11);
    }
}

// One degree of longitude is 256/360 units and one radian is 256/2π, both measured from the origin
// at 128.
TEST(TMercatorProjection, StartsWithTheWorldSquareConstants)
{
    const TMercatorProjection proj;
    EXPECT_EQ(proj.pixelOrigin.fX, 128.0);
    EXPECT_EQ(proj.pixelOrigin.fY, 128.0);
    EXPECT_DOUBLE_EQ(proj.pixelsPerLonDegree, 256.0 / 360.0);
    EXPECT_DOUBLE_EQ(proj.pixelsPerLonRadian, 256.0 / (2.0 * 3.14159265358979323846));
}

TEST(TMercatorProjection, LongitudeAloneDecidesX)
{
    const TMercatorProjection proj;
    for (double fLat : {-80.0, -12.5, 0.0, 47.0, 89.9}) {
        EXPECT_NEAR(proj.ConvertLatLngToPoint({9.0, fLat}).fX, 134.4, 1e-12) << fLat;
    }
}

TEST(TMercatorProjection, LatitudesBeyondTheClampShareTheLimitY)
{
    const TMercatorProjection proj;
    // Latitude is clamped where sin reaches ±0.9999, so y = 128 ∓ (256 / 2π) × 0.5 × ln(1.9999 /
    // 0.0001) ≈ 128 ∓ 201.75. That gives −73.75 in the north and 329.75 in the south.
    const double fLimitLat = std::asin(0.9999) * 180.0 / 3.14159265358979323846; // about 89.19 deg
    const double fNorthY = proj.ConvertLatLngToPoint({0.0, fLimitLat}).fY;
    const double fSouthY = proj.ConvertLatLngToPoint({0.0, -fLimitLat}).fY;
    EXPECT_NEAR(fNorthY, -73.75, 0.01);
    EXPECT_NEAR(fSouthY, 329.75, 0.01);
    for (double fLat : {89.25, 89.5, 90.0}) {
        EXPECT_NEAR(proj.ConvertLatLngToPoint({0.0, fLat}).fY, fNorthY, 1e-9) << fLat;
        EXPECT_NEAR(proj.ConvertLatLngToPoint({0.0, -fLat}).fY, fSouthY, 1e-9) << fLat;
    }
    // Just inside the clamp the latitude still moves y.
    EXPECT_GT(proj.ConvertLatLngToPoint({0.0, 89.0}).fY, fNorthY + 1.0);
}

} // namespace
} // namespace varnolt

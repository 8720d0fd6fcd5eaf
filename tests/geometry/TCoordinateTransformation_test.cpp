#include "geometry/TCoordinateTransformation.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace varnolt {
namespace {

// PROJ's exact transverse Mercator ("+proj=utm", Poder/Engsager) as the independent reference.
class ProjUtm {
public:
    ProjUtm(int zone, bool bSouth)
    {
        ctx = proj_context_create();
        const std::string def = "+proj=utm +zone=" + std::to_string(zone) + (bSouth ? " +south" : "") + " +ellps=WGS84";
        pj = proj_create(ctx, def.c_str());
    }
    ~ProjUtm()
    {
        proj_destroy(pj);
        proj_context_destroy(ctx);
    }
    bool Ok() const { return pj != nullptr; }
    // Degrees to easting/northing.
    TPoint2D Forward(double lonDeg, double latDeg) const
    {
        const PJ_COORD out = proj_trans(pj, PJ_FWD, proj_coord(proj_torad(lonDeg), proj_torad(latDeg), 0, 0));
        return {out.enu.e, out.enu.n};
    }

private:
    PJ_CONTEXT* ctx = nullptr;
    PJ* pj = nullptr;
};

TEST(TCoordinateTransformation, StartsInAutomaticModeAndFixesTheZoneOnce)
{
    TCoordinateTransformation ct;
    EXPECT_EQ(ct.dFusoUTM, 32);
    EXPECT_TRUE(ct.bUTMAuto);
    EXPECT_TRUE(ct.bCalcUTMParams);
    EXPECT_FALSE(ct.bSouthHemisphere);

    ct.FromLatLngToPoint({-71.3, -44.27}); // lon, lat
    EXPECT_EQ(ct.dFusoUTM, 19);
    EXPECT_TRUE(ct.bSouthHemisphere);
    EXPECT_FALSE(ct.bCalcUTMParams);
    ct.FromLatLngToPoint({9, 45}); // later points never move the zone
    EXPECT_EQ(ct.dFusoUTM, 19);
    EXPECT_TRUE(ct.bSouthHemisphere);
    ct.ResetCalcUTMParams();
    ct.FromLatLngToPoint({9, 45});
    EXPECT_EQ(ct.dFusoUTM, 32);
    EXPECT_FALSE(ct.bSouthHemisphere);

    // With automatic mode off, the zone is whatever was set.
    TCoordinateTransformation manual;
    manual.bUTMAuto = false;
    manual.dFusoUTM = 33;
    manual.FromLatLngToPoint({9, 45});
    EXPECT_EQ(manual.dFusoUTM, 33);
    EXPECT_TRUE(manual.bCalcUTMParams);
}

TEST(TCoordinateTransformation, ZoneRulesAtTheEdges)
{
    struct Row {
        double lon, lat;
        int zone;
        bool bSouth;
    };
    const Row rows[] = {
        {5.99, 45, 31, false},   {6.0, 45, 32, false},
        {3.5, 60.5, 31, false},                            // plain 6° zones: no regional exception for southern Norway
        {15, 78, 33, false},                               // nor for Svalbard
        {-180, 10, 1, false},    {180, 10, 60, false},     // the 180th meridian closes zone 60
        {179.99, -17, 60, true}, {180.05, 10, 1, false},   // the map does not wrap longitudes: 180.05° is −179.95°
        {-179.95, 10, 1, false}, {-180.05, 10, 60, false}, // and −180.05° is 179.95°
        {540, 10, 60, false},    {9, 0, 32, false},        // the equator counts as northern
        {9, -1e-9, 32, true},
    };
    for (const Row& r : rows) {
        TCoordinateTransformation ct;
        ct.FromLatLngToPoint({r.lon, r.lat});
        EXPECT_EQ(ct.dFusoUTM, r.zone) << r.lon << ", " << r.lat;
        EXPECT_EQ(ct.bSouthHemisphere, r.bSouth) << r.lon << ", " << r.lat;
    }
    EXPECT_EQ(TCoordinateTransformation::CentralMeridian(60), 177.0);
    EXPECT_EQ(TCoordinateTransformation::NormalizeLongitude(-180.0), -180.0);
    EXPECT_EQ(TCoordinateTransformation::NormalizeLongitude(-200.0), 160.0);
    EXPECT_EQ(TCoordinateTransformation::NormalizeLongitude(361.0), 1.0);
    EXPECT_EQ(TCoordinateTransformation::ZoneOfLongitude(std::nan("")), 0);
}

TEST(TCoordinateTransformation, WorkedExamples)
{
    TCoordinateTransformation ct;
    const TPoint2D cm = ct.FromLatLngToPoint({9, 45});
    EXPECT_EQ(cm.fX, 500000.0); // on the central meridian: exactly the false easting
    ProjUtm proj32(32, false);
    ASSERT_TRUE(proj32.Ok());
    EXPECT_NEAR(cm.fY, proj32.Forward(9, 45).fY, 0.5e-3); // k0 × meridian arc

    ct.ResetCalcUTMParams();
    EXPECT_EQ(ct.FromLatLngToPoint({10, 0}).fY, 0.0);
    TCoordinateTransformation southern;
    const TPoint2D southOfEquator = southern.FromLatLngToPoint({10, -1e-4});
    EXPECT_LT(southOfEquator.fY, 10000000.0);
    EXPECT_GT(southOfEquator.fY, 9999980.0);

    // The first vertex at 5.99° E fixes zone 31 for a point at 6.5° E.
    TCoordinateTransformation survey;
    survey.FromLatLngToPoint({5.99, 45});
    const TPoint2D east = survey.FromLatLngToPoint({6.5, 45});
    ProjUtm proj31(31, false);
    const TPoint2D ref = proj31.Forward(6.5, 45);
    EXPECT_NEAR(east.fX, ref.fX, 0.01);
    EXPECT_NEAR(east.fY, ref.fY, 0.01);
    EXPECT_GT(east.fX, 770000.0); // 3.5° east of zone 31's central meridian

    // A first vertex at exactly 180° gives zone 60.
    TCoordinateTransformation dateline;
    const TPoint2D p180 = dateline.FromLatLngToPoint({180, 10});
    EXPECT_EQ(dateline.dFusoUTM, 60);
    ProjUtm proj60(60, false);
    EXPECT_NEAR(p180.fX, proj60.Forward(180, 10).fX, 1e-3);
    EXPECT_NEAR(p180.fY, proj60.Forward(180, 10).fY, 1e-3);
    EXPECT_NEAR(dateline.FromPointToLatLng(p180).fX, 180.0, 1e-8);
}

// One survey, one plane: points on the far side of the equator keep the survey's hemisphere
// convention, so northings run on continuously, as PROJ's zone of that hemisphere gives them,
// and every point comes back through the inverse.
TEST(TCoordinateTransformation, ASurveyAcrossTheEquatorKeepsTheHemisphereOfItsFirstVertex)
{
    struct TCase {
        double firstLat; // fixes the hemisphere
        bool bSouth;
    };
    for (const TCase c : {TCase{0.3, false}, TCase{0.0, false}, TCase{-0.3, true}}) {
        SCOPED_TRACE(c.firstLat);
        TCoordinateTransformation ct;
        ct.FromLatLngToPoint({32.5, c.firstLat});
        ASSERT_EQ(ct.dFusoUTM, 36);
        ASSERT_EQ(ct.bSouthHemisphere, c.bSouth);
        ProjUtm proj(36, c.bSouth);
        double lastNorthing = 0.0;
        for (double lat = -1.0; lat <= 1.0; lat += 1.0 / 64) {
            const TPoint2D p = ct.FromLatLngToPoint({32.7, lat});
            const TPoint2D ref = proj.Forward(32.7, lat);
            EXPECT_NEAR(p.fX, ref.fX, 1e-3) << lat;
            EXPECT_NEAR(p.fY, ref.fY, 1e-3) << lat;
            // 1/64° of latitude is about 1727 m of northing, never a jump of 10,000 km.
            if (lat > -1.0) {
                EXPECT_NEAR(p.fY - lastNorthing, 1727.0, 5.0) << lat;
            }
            if (lat == -1.0) {
                EXPECT_EQ(p.fY < 0.0, !c.bSouth); // negative in a northern survey
            }
            if (lat == 1.0) {
                EXPECT_EQ(p.fY > 1e7, c.bSouth); // above 10,000 km in a southern one
            }
            lastNorthing = p.fY;
            const TPoint2D back = ct.FromPointToLatLng(p);
            EXPECT_NEAR(back.fX, 32.7, 1e-8);
            EXPECT_NEAR(back.fY, lat, 1e-8);
        }
    }
    // With automatic mode off the hemisphere set by hand rules in the same way.
    TCoordinateTransformation manual;
    manual.bUTMAuto = false;
    manual.dFusoUTM = 36;
    EXPECT_NEAR(manual.FromLatLngToPoint({32.5, -0.1}).fY, -11053.4284, 1e-3); // cs2cs, zone 36 north
}

// The map gives longitudes as drawn: a zone across the 180th meridian may come as 179.9 and
// 180.1 or as 179.9 and −179.9. Both are one place, projected whole in the first vertex's zone
// and read back continuously around its central meridian.
TEST(TCoordinateTransformation, ASurveyAcrossThe180thMeridianIsProjectedWholeInOneZone)
{
    struct TCase {
        double firstLon;
        int zone;
    };
    for (const TCase c : {TCase{179.9, 60}, TCase{180.0, 60}, TCase{-179.9, 1}, TCase{180.1, 1}}) {
        SCOPED_TRACE(c.firstLon);
        TCoordinateTransformation ct;
        ct.FromLatLngToPoint({c.firstLon, -16.8});
        ASSERT_EQ(ct.dFusoUTM, c.zone);
        ASSERT_TRUE(ct.bSouthHemisphere);
        ProjUtm proj(c.zone, true);
        for (const double lon : {179.5, 179.9, 180.0, 180.1, 180.5}) {
            const TPoint2D ref = proj.Forward(lon, -16.8);
            const TPoint2D asDrawn = ct.FromLatLngToPoint({lon, -16.8});
            const TPoint2D wrapped = ct.FromLatLngToPoint({lon - 360.0, -16.8});
            EXPECT_NEAR(asDrawn.fX, ref.fX, 1e-3) << lon;
            EXPECT_NEAR(asDrawn.fY, ref.fY, 1e-3) << lon;
            EXPECT_NEAR(wrapped.fX, ref.fX, 1e-3) << lon;
            EXPECT_NEAR(wrapped.fY, ref.fY, 1e-3) << lon;
            // Back on the central meridian's side: 180.1 in zone 60, −179.9 in zone 1.
            const double expectedLon = c.zone == 60 ? lon : lon - 360.0;
            EXPECT_NEAR(ct.FromPointToLatLng(asDrawn).fX, expectedLon, 1e-8) << lon;
        }
    }
    // cs2cs +proj=longlat +datum=WGS84 +to +proj=utm +zone=60 +south
    TCoordinateTransformation ct;
    const TPoint2D west = ct.FromLatLngToPoint({179.9, -16.9});
    const TPoint2D east = ct.FromLatLngToPoint({-179.9, -16.9});
    EXPECT_NEAR(west.fX, 808958.9980, 1e-3);
    EXPECT_NEAR(west.fY, 8129233.0407, 1e-3);
    EXPECT_NEAR(east.fX, 830283.3587, 1e-3);
    EXPECT_NEAR(east.fY, 8128908.1572, 1e-3);
}

// Agreement with PROJ over a grid across one zone, both hemispheres, from the equator to 80° and
// out to 3.5° off the central meridian. Measured: at most 0.29 mm anywhere on that grid (most of
// it a constant part of the meridian arc, from the rounded semi-minor axis), and a round trip
// within 2.5e-10 degrees.
TEST(TCoordinateTransformation, AgreesWithProjAcrossAZone)
{
    for (const bool bSouth : {false, true}) {
        ProjUtm proj(19, bSouth);
        ASSERT_TRUE(proj.Ok());
        double worst = 0, worstRoundTrip = 0;
        for (double lat = 0; lat <= 80.0; lat += 2.5) {
            for (double dlon = -3.5; dlon <= 3.5; dlon += 0.25) {
                const double lon = -69.0 + dlon;
                const double signedLat = bSouth ? -lat : lat;
                if (bSouth && lat == 0) continue; // the equator belongs to the north
                TCoordinateTransformation ct;
                ct.bUTMAuto = false;
                ct.dFusoUTM = 19;
                ct.bSouthHemisphere = bSouth;
                const TPoint2D ours = ct.FromLatLngToPoint({lon, signedLat});
                const TPoint2D ref = proj.Forward(lon, signedLat);
                worst = std::max(worst, std::hypot(ours.fX - ref.fX, ours.fY - ref.fY));
                const TPoint2D back = ct.FromPointToLatLng(ours);
                worstRoundTrip = std::max({worstRoundTrip, std::fabs(back.fX - lon), std::fabs(back.fY - signedLat)});
            }
        }
        EXPECT_LT(worst, 0.5e-3) << "metres";
        EXPECT_LT(worstRoundTrip, 1e-8) << "degrees";
        std::printf("%s: worst %.6f m, round trip %.2e deg\n", bSouth ? "south" : "north", worst, worstRoundTrip);
    }
}

TEST(TCoordinateTransformation, InverseAgreesWithProjOnTheRealTileArea)
{
    ProjUtm proj(19, false);
    TCoordinateTransformation ct;
    ct.FromLatLngToPoint({-71.3, 44.27});
    for (double lat = 44.0; lat <= 45.0; lat += 0.125) {
        for (double lon = -72.0; lon <= -71.0; lon += 0.125) {
            const TPoint2D ref = proj.Forward(lon, lat);
            const TPoint2D geo = ct.FromPointToLatLng(ref);
            EXPECT_NEAR(geo.fX, lon, 2e-8); // 2e-8 degrees is about 2 mm
            EXPECT_NEAR(geo.fY, lat, 2e-8);
        }
    }
}

TEST(TCoordinateTransformation, ConversionOnAPreparedParallelEqualsThePointByPointOne)
{
    // Rows of an elevation grid share their latitude; the prepared form must not change a bit.
    for (const double lat : {-55.5, -33.25, -0.001, 0.0, 12.0, 44.2675, 60.99}) {
        const TCoordinateTransformation::TParallel parallel = TCoordinateTransformation::PrepareParallel(lat);
        for (const double lon : {-72.0, -71.3, -69.0, -66.01, 9.0, 11.9, 179.9}) {
            TCoordinateTransformation byPoint, byParallel; // both fix their zone from this point
            const TPoint2D p = byPoint.FromLatLngToPoint({lon, lat});
            const TPoint2D q = byParallel.FromLatLngOnParallel(parallel, lon);
            EXPECT_EQ(p.fX, q.fX) << lat << " " << lon;
            EXPECT_EQ(p.fY, q.fY) << lat << " " << lon;
            EXPECT_EQ(byParallel.dFusoUTM, byPoint.dFusoUTM);
            EXPECT_EQ(byParallel.bSouthHemisphere, byPoint.bSouthHemisphere);
            EXPECT_FALSE(byParallel.bCalcUTMParams);
            // Later points keep the zone of the first, in either form.
            EXPECT_EQ(byPoint.FromLatLngToPoint({lon + 3.5, lat}).fX, byParallel.FromLatLngOnParallel(parallel, lon + 3.5).fX);
        }
    }
}

// A whole row at once: the first longitude fixes the zone, the others follow it bit for bit,
// both in the plain case and where the row reaches across the 180th meridian or past the
// zone's opposite meridian (the point-by-point path).
TEST(TCoordinateTransformation, ConversionOfAWholeRowEqualsThePointByPointOne)
{
    const std::vector<std::vector<double>> rows = {
        {-72.0, -71.9997, -71.5, -70.0, -69.0, -66.01, -63.5},
        {179.2, 179.9, 180.0, -179.95, -179.1},
        {9.0, 9.5, 10.0, -170.5, 12.0},
    };
    for (const double lat : {-41.3, 0.0, 44.2675, 61.5}) {
        const TCoordinateTransformation::TParallel parallel = TCoordinateTransformation::PrepareParallel(lat);
        for (const std::vector<double>& lons : rows) {
            TCoordinateTransformation byPoint, byRow;
            std::vector<double> east(lons.size()), north(lons.size());
            byRow.FromLonsOnParallel(parallel, lons.data(), lons.size(), east.data(), north.data());
            for (std::size_t i = 0; i < lons.size(); ++i) {
                const TPoint2D p = byPoint.FromLatLngToPoint({lons[i], lat});
                EXPECT_EQ(east[i], p.fX) << lat << " " << lons[i];
                EXPECT_EQ(north[i], p.fY) << lat << " " << lons[i];
            }
            EXPECT_EQ(byRow.dFusoUTM, byPoint.dFusoUTM);
            EXPECT_EQ(byRow.bSouthHemisphere, byPoint.bSouthHemisphere);
        }
    }
}

} // namespace
} // namespace varnolt

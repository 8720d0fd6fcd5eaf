/*
 * Checks CheckZoneShape, which tells whether a polygon zone encloses no area or has crossing
 * edges, and if they cross, which two edges meet and where. It also checks DescribeZoneShape,
 * which turns that result into a message that is empty exactly when the shape is usable. Cases sit
 * in a table that one loop walks, and each failure is tagged with the case's description.
 */
#include "geometry/ZoneShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace varnolt {
namespace {

// Vertices as "latitude, longitude" pairs, as a user types them.
std::vector<TPoint2D> LatLon(std::initializer_list<std::pair<double, double>> pts)
{
    std::vector<TPoint2D> v;
    // TPoint2D holds longitude in fX and latitude in fY, so each typed pair is swapped on the way
    // in.
    for (const auto& [lat, lon] : pts) v.push_back(TPoint2D{lon, lat});
    return v;
}

TEST(ZoneShape, ZonesWithoutAreaAndCrossingEdgesAreFoundWithTheirPlace)
{
    struct TCase {
        const char* szWhat;
        std::vector<TPoint2D> zone;
        bool bZeroArea;
        bool bCrossing;
        int dEdgeA, dEdgeB;
        double fLat, fLon;
    };
    // Repeated vertices alone do not make a shape bad. Touching counts as crossing: a vertex lying
    // on another edge, or an edge retracing the one before, is reported at the shared point.
    const TCase cases[] = {
        {"a triangle", LatLon({{44.28, -71.315}, {44.28, -71.285}, {44.262, -71.285}}), false, false, 0, 0, 0, 0},
        {"a square with a repeated vertex", LatLon({{0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 0}}), false, false, 0, 0, 0, 0},
        {"three identical vertices", LatLon({{1, 1}, {1, 1}, {1, 1}}), true, false, 0, 0, 0, 0},
        {"collinear vertices", LatLon({{0, 0}, {0.1, 0.1}, {0.05, 0.05}}), true, false, 0, 0, 0, 0},
        {"collinear vertices far from the origin", LatLon({{44.1, -71.3}, {44.3, -71.1}, {44.2, -71.2}, {44.15, -71.25}}), true,
         false, 0, 0, 0, 0},
        {"a bow tie", LatLon({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), false, true, 1, 3, 0.5, 0.5},
        {"a bow tie after a repeated vertex", LatLon({{0, 0}, {0, 0}, {1, 1}, {1, 0}, {0, 1}}), false, true, 1, 4, 0.5, 0.5},
        {"a vertex on a far edge", LatLon({{0, 0}, {0, 2}, {2, 2}, {0, 1}, {-1, 1}}), false, true, 1, 3, 0, 1},
        {"an edge folding back on the one before", LatLon({{0, 0}, {0, 2}, {0, 1}, {1, 1}}), false, true, 1, 2, 0, 2},
        {"a small square across the 180th meridian", LatLon({{0, 179.9}, {0.1, 179.9}, {0.1, -179.9}, {0, -179.9}}), false, false,
         0, 0, 0, 0},
        {"a bow tie across the 180th meridian", LatLon({{0, 179.9}, {0.1, -179.9}, {0.1, 179.9}, {0, -179.9}}), false, true, 1, 3,
         0.05, 180.0},
    };
    // The two cases across the 180th meridian show that an edge spanning 179.9 to -179.9 is taken
    // the short way. The crossing is then found at longitude 180, not at 0, and the square across
    // the meridian has no crossing.
    for (const TCase& c : cases) {
        const TZoneShapeCheck check = CheckZoneShape(c.zone, true);
        EXPECT_EQ(check.bZeroArea, c.bZeroArea) << c.szWhat;
        EXPECT_EQ(check.bSelfIntersecting, c.bCrossing) << c.szWhat;
        // The result converts to true only when neither fault is found.
        EXPECT_EQ(static_cast<bool>(check), !c.bZeroArea && !c.bCrossing) << c.szWhat;
        EXPECT_EQ(DescribeZoneShape(check).empty(), static_cast<bool>(check)) << c.szWhat;
        if (!c.bCrossing) continue;
        EXPECT_EQ(check.dEdgeA, c.dEdgeA) << c.szWhat;
        EXPECT_EQ(check.dEdgeB, c.dEdgeB) << c.szWhat;
        EXPECT_NEAR(check.ptMeet.fY, c.fLat, 1e-9) << c.szWhat;
        // The meeting point on the meridian may come out as longitude 180 or -180, hence the
        // absolute value.
        EXPECT_NEAR(std::fabs(check.ptMeet.fX), c.fLon, 1e-9) << c.szWhat;
    }
    const std::string sBowTie = DescribeZoneShape(CheckZoneShape(LatLon({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), true));
    // The message names both edges and prints latitude first, then longitude, with seven decimals.
    EXPECT_EQ(sBowTie, "the zone's edges cross: edge 1 meets edge 3 at latitude 0.5000000, longitude 0.5000000");
    EXPECT_NE(DescribeZoneShape(CheckZoneShape(LatLon({{1, 1}, {1, 1}, {1, 1}}), true)).find("encloses no area"),
              std::string::npos);
}

} // namespace
} // namespace varnolt

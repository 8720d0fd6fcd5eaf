// Zone files of every supported kind come back as the same WGS84 polygon; what is not one
// simple polygon is refused with a message that says why.

#include "pipeline/TZoneFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace varnolt {
namespace {

std::string Zones(const std::string& sName) { return testing::Env("VARNOLT_TEST_DATA") + "/zones/" + sName; }

// The zone every single-polygon fixture holds (longitude, latitude).
const std::vector<TPoint2D> kWhiteMountains = {
    {-71.3150, 44.2800}, {-71.2850, 44.2800}, {-71.2850, 44.2620}, {-71.3150, 44.2620}};

double Area(const std::vector<TPoint2D>& v)
{
    double a = 0.0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const TPoint2D& p = v[i];
        const TPoint2D& q = v[(i + 1) % v.size()];
        a += p.fX * q.fY - q.fX * p.fY;
    }
    return std::abs(a) / 2.0;
}

TEST(TZoneFile, EveryFormatGivesTheSamePolygonInDegrees)
{
    // The shapefile is stored in UTM metres: 1e-7 degrees is about a centimetre.
    const struct {
        const char* szFile;
        double fTolerance;
    } cases[] = {{"zone.geojson", 1e-12}, {"zone.kml", 1e-12}, {"zone.kmz", 1e-12}, {"zone.gpkg", 1e-12}, {"zone.shp", 1e-7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szFile);
        const TZoneFile file = ReadZoneFile(Zones(c.szFile));
        ASSERT_EQ(file.sError, "");
        ASSERT_EQ(file.polygons.size(), 1U);
        EXPECT_EQ(file.polygons[0].sName, "White Mountains");
        const std::vector<TPoint2D>& v = file.polygons[0].vertices;
        ASSERT_EQ(v.size(), kWhiteMountains.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            EXPECT_NEAR(v[i].fX, kWhiteMountains[i].fX, c.fTolerance) << i;
            EXPECT_NEAR(v[i].fY, kWhiteMountains[i].fY, c.fTolerance) << i;
        }
    }
}

TEST(TZoneFile, SeveralPolygonsAreListedInFileOrder)
{
    const TZoneFile file = ReadZoneFile(Zones("two-zones.geojson"));
    ASSERT_EQ(file.sError, "");
    ASSERT_EQ(file.polygons.size(), 2U);
    EXPECT_EQ(file.polygons[0].sName, "North");
    EXPECT_EQ(file.polygons[0].vertices.size(), 4U);
    EXPECT_EQ(file.polygons[1].sName, "South");
    EXPECT_EQ(file.polygons[1].vertices.size(), 3U);
}

TEST(TZoneFile, WhatIsNotOneSimplePolygonIsRefusedWithTheReason)
{
    const struct {
        std::string sPath;
        const char* szWhy;
    } cases[] = {
        {Zones("zone-with-hole.geojson"), "\"Holed\" has 1 hole(s)"},
        {Zones("multipolygon.geojson"), "\"Two parts\" is a multipolygon of 2 parts"},
        {Zones("no-such-file.geojson"), "not a readable vector file (no such file)"},
        {testing::Env("VARNOLT_TEST_DATA") + "/README.md", "not a readable vector file ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sPath);
        const TZoneFile file = ReadZoneFile(c.sPath);
        EXPECT_NE(file.sError.find(c.szWhy), std::string::npos) << file.sError;
        EXPECT_TRUE(file.polygons.empty());
    }
}

TEST(TZoneFile, SimplifyingDropsTheLeastSignificantVerticesFirst)
{
    // A square with a vertex in the middle of each side: those four carry no area.
    const std::vector<TPoint2D> square = {{0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}};
    const std::vector<TPoint2D> corners = SimplifyZone(square, 4);
    ASSERT_EQ(corners.size(), 4U);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i].fX, square[2 * i].fX);
        EXPECT_EQ(corners[i].fY, square[2 * i].fY);
    }
    EXPECT_EQ(SimplifyZone(square, 8).size(), 8U);
}

TEST(TZoneFile, ASixHundredVertexZoneIsSimplifiedToWhatAZoneHolds)
{
    const TZoneFile file = ReadZoneFile(Zones("zone-600.geojson"));
    ASSERT_EQ(file.sError, "");
    const std::vector<TPoint2D>& all = file.polygons.at(0).vertices;
    ASSERT_EQ(all.size(), 600U);
    const std::vector<TPoint2D> kept = SimplifyZone(all, 511);
    ASSERT_EQ(kept.size(), 511U);
    // The kept vertices are original ones, in their order, and the shape hardly changes.
    std::size_t j = 0;
    for (const TPoint2D& p : kept) {
        while (j < all.size() && (all[j].fX != p.fX || all[j].fY != p.fY)) ++j;
        ASSERT_LT(j, all.size()) << "a vertex that was not in the file, or out of order";
        ++j;
    }
    EXPECT_NEAR(Area(kept), Area(all), Area(all) * 1e-4);
}

} // namespace
} // namespace varnolt

#include "mapbridge/TMapServiceRoutes.h"

#include <gtest/gtest.h>

namespace varnolt {
namespace {

TEST(TMapServiceRoutes, PageRequestsAreForwardedToTheConfiguredServices)
{
    TMapServiceEndpoints e;
    e.sTerrainTiles = "http://127.0.0.1:9000/terrain/{z}/{x}/{y}.png";
    e.sSatelliteTiles = "http://127.0.0.1:9000/sat?z={z}&x={x}&y={y}";
    e.sRoadmapTiles = "http://127.0.0.1:9000/road/{z}/{y}/{x}";
    e.sGeocode = "http://127.0.0.1:9000/maps/api/geocode/json";
    e.sElevation = "http://127.0.0.1:9000/elev?format=json";
    const TMapServiceRoutes routes(e);
    struct Case {
        const char* path;
        const char* query;
        const char* url;
    };
    const Case cases[] = {
        {"/tiles/terrain/14/4857/5887.png", "", "http://127.0.0.1:9000/terrain/14/4857/5887.png"},
        {"tiles/satellite/3/1/2.png", "", "http://127.0.0.1:9000/sat?z=3&x=1&y=2"},
        {"/tiles/roadmap/3/1/2", "", "http://127.0.0.1:9000/road/3/2/1"},
        {"/maps/api/geocode/json", "address=Gorham%2C%20NH&key=K",
         "http://127.0.0.1:9000/maps/api/geocode/json?address=Gorham%2C%20NH&key=K"},
        {"/maps/api/elevation/json", "locations=1%2C2&key=K", "http://127.0.0.1:9000/elev?format=json&locations=1%2C2&key=K"},
        // Refused: unknown routes, map types and tile numbers that are not plain numbers.
        {"/tiles/hybrid/3/1/2.png", "", ""},
        {"/tiles/terrain/3/1/../2.png", "", ""},
        {"/tiles/terrain/3/-1/2.png", "", ""},
        {"/tiles/terrain/3/1/2.png/x", "", ""},
        {"/tiles/terrain/3/1", "", ""},
        {"/maps/api/staticmap", "center=1,2", ""},
        {"/", "", ""},
    };
    for (const Case& k : cases) EXPECT_EQ(routes.Resolve(k.path, k.query), k.url) << k.path;
}

} // namespace
} // namespace varnolt

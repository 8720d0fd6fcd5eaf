/*
 * Checks that TMapServiceRoutes turns local page requests into URLs on the configured services,
 * and answers an empty string for any request it refuses. With keyed services, the z, x and y
 * placeholders of a tile template are filled from the path, and the page's query is appended to
 * the endpoint with "?" or with "&", depending on whether the endpoint already has a query. With
 * open services, the geocode query becomes a search request carrying the address as q. The
 * elevation request carries the dataset name in its path. TranslateAnswer rewrites the geocoder's
 * search array into a results/status page and passes other routes' answers through unchanged.
 */
#include "mapbridge/TMapServiceRoutes.h"

#include <gtest/gtest.h>

namespace varnolt {
namespace {

// An empty url means the request must be refused.
struct Case {
    const char* path;
    const char* query;
    const char* url;
};

TEST(TMapServiceRoutes, PageRequestsAreForwardedToTheConfiguredServices)
{
    TMapServiceEndpoints e;
    e.sTerrainTiles = "http://127.0.0.1:9000/terrain/{z}/{x}/{y}.png";
    e.sSatelliteTiles = "http://127.0.0.1:9000/sat?z={z}&x={x}&y={y}";
    e.sRoadmapTiles = "http://127.0.0.1:9000/road/{z}/{y}/{x}";
    e.sGeocode = "http://127.0.0.1:9000/maps/api/geocode/json";
    e.sElevation = "http://127.0.0.1:9000/elev?format=json";
    e.eGeocoder = TServiceFormat::Keyed;
    e.eElevation = TServiceFormat::Keyed;
    const TMapServiceRoutes routes(e);
    // The roadmap template orders its placeholders {z}/{y}/{x}, so path 3/1/2 (z=3, x=1, y=2)
    // becomes road/3/2/1. The satellite case shows that a missing leading slash is still accepted.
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
    // The path is streamed into the failure message so a failing case can be identified.
    for (const Case& k : cases) EXPECT_EQ(routes.Resolve(k.path, k.query), k.url) << k.path;
}

TEST(TMapServiceRoutes, OpenServicesGetTheirOwnRequestsAndTheGeocoderAnswerIsTranslated)
{
    TMapServiceEndpoints e;
    e.eGeocoder = TServiceFormat::Open;
    e.eElevation = TServiceFormat::Open;
    e.sOpenGeocoder = "http://127.0.0.1:9000";
    e.sOpenElevation = "http://127.0.0.1:9001";
    e.sElevationDataset = "srtm30m";
    const TMapServiceRoutes routes(e);
    // A geocode request without an address, and an elevation request by path with samples, have no
    // open-service form and are refused.
    const Case cases[] = {
        {"/maps/api/geocode/json", "address=Gorham%2C%20NH&key=K",
         "http://127.0.0.1:9000/search?q=Gorham%2C%20NH&format=jsonv2&limit=5"},
        {"/maps/api/geocode/json", "key=K", ""},
        {"/maps/api/elevation/json", "locations=1%2C2%7C3%2C4&key=K", "http://127.0.0.1:9001/v1/srtm30m?locations=1%2C2%7C3%2C4"},
        {"/maps/api/elevation/json", "path=1%2C2%7C3%2C4&samples=512&key=K", ""},
    };
    for (const Case& k : cases) EXPECT_EQ(routes.Resolve(k.path, k.query), k.url) << k.path << "?" << k.query;

    struct Answer {
        const char* search;
        const char* page;
    };
    // String coordinates become numbers and embedded quotes stay escaped. An empty array, a lat
    // that is not a number, or a body that is not JSON each give ZERO_RESULTS with an empty list.
    const Answer answers[] = {
        {R"([{"place_id":1,"lat":"44.387566","lon":"-71.173141","display_name":"Gorham, \"NH\", USA","type":"town"},)"
         R"({"lat":"45.5","lon":"-71.0","display_name":"Second"}])",
         R"({"results":[{"formatted_address":"Gorham, \"NH\", USA","geometry":{"location":{"lat":44.387566,"lng":-71.173141}}},)"
         R"({"formatted_address":"Second","geometry":{"location":{"lat":45.5,"lng":-71}}}],"status":"OK"})"},
        {"[]", R"({"results":[],"status":"ZERO_RESULTS"})"},
        {R"([{"lat":"north","lon":"-71","display_name":"Nowhere"}])", R"({"results":[],"status":"ZERO_RESULTS"})"},
        {"<html>busy</html>", R"({"results":[],"status":"ZERO_RESULTS"})"},
    };
    for (const Answer& a : answers) EXPECT_EQ(routes.TranslateAnswer("/maps/api/geocode/json", a.search), a.page) << a.search;
    // Only the geocode route is translated; the elevation answer comes back byte for byte.
    EXPECT_EQ(routes.TranslateAnswer("/maps/api/elevation/json", "{\"status\":\"OK\"}"), "{\"status\":\"OK\"}");
}

} // namespace
} // namespace varnolt

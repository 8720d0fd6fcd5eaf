/*
 * Checks TGoogleMapObject, which drives the map page through an IScriptHost, against
 * TFakeScriptHost, which records scripts and answers field reads from a table. Each operation
 * becomes one script call with its numbers formatted and its texts escaped; each query makes a
 * call and then reads a hidden field back, parsing it leniently. Nothing reaches the page until
 * GoogleDocCompleted marks a loaded page ready, and no page is loaded without a host or while
 * offline. Waits for the page's answer pump the host's events until a result field turns nonzero
 * or the wait limit passes.
 */
#include "mapbridge/TGoogleMapObject.h"

#include "tests/mapbridge/TFakeScriptHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace varnolt {
namespace {

// A key that is not blank, so the object uses it instead of the built-in key.
constexpr const char* kUserKey = "AIzaUserKeyForTests";

// A host object over a fake page that reported a completed document.
struct ReadyMap {
    TFakeScriptHost host;
    // The arguments are the key, the initial latitude and longitude as text, the host, and whether
    // the connection is up. Construction loads the page, and GoogleDocCompleted then makes it
    // usable.
    TGoogleMapObject map{kUserKey, "45.1", "-71.5", &host, true};
    ReadyMap() { map.GoogleDocCompleted(); }
};

// A label for failure messages, the operation to run, and the exact script text it must send.
struct CallCase {
    const char* name;
    std::function<void(TGoogleMapObject&)> call;
    const char* text;
};

TEST(TGoogleMapObject, EveryOperationSendsItsCallText)
{
    const TPoint2D a{-71.25, 44.5};
    const TPoint2D b{-71.125, 44.25};
    const TPoint2D c{-71.0, 44.0};
    // Points keep longitude in fX and latitude in fY, but every script takes latitude first. Some
    // texts join numbers with ',' and others with ', '. Numbers print with up to 15 significant
    // digits: 1e-7 becomes 1e-07, 44.123456789012345 is cut to 44.1234567890123, and 44.0 prints
    // as 44.
    const std::vector<CallCase> cases = {
        {"mouse mode", [](auto& m) { m.SetMouseMode(1); }, "setMouseMode(1)"},
        {"goto", [](auto& m) { m.GotoLatLng(44.5, -71.25); }, "GotoLatLng(44.5,-71.25)"},
        {"goto zoom", [](auto& m) { m.GotoLatLngZoom(44.5, -71.25, 15); }, "GotoLatLngZ(44.5,-71.25,15)"},
        {"add zone vertex", [](auto& m) { m.AddZoneVertex(0.1, 1e-7); }, "addZoneLatLng(0.1,1e-07)"},
        {"add zone vertex, 15 digits", [](auto& m) { m.AddZoneVertex(44.123456789012345, -71.5); },
         "addZoneLatLng(44.1234567890123,-71.5)"},
        {"delete zone", [](auto& m) { m.DeleteAllZoneVertex(); }, "deleteAllZoneVertex()"},
        {"zone open", [](auto& m) { m.ZoneOpen(); }, "PolyZoneOpen()"},
        {"zone close", [](auto& m) { m.ZoneClose(); }, "PolyZoneClose()"},
        {"map type", [](auto& m) { m.SetMapType(2); }, "QVSelectMapType(2)"},
        {"clear markers", [](auto& m) { m.ClearMarkers(); }, "ClearMarkers()"},
        {"add marker", [](auto& m) { m.AddMarker(44.5, -71.25, "Summit"); }, "AddMarker(44.5, -71.25, \"Summit\")"},
        {"allow markers", [](auto& m) { m.AllowAddMarkers(true); }, "allowAddMarkers(1)"},
        {"forbid markers", [](auto& m) { m.AllowAddMarkers(false); }, "allowAddMarkers(0)"},
        {"marker start", [](auto& m) { m.SetMarkerStart(44.5, -71.25); }, "SetMarkerStart(44.5, -71.25)"},
        {"marker end", [](auto& m) { m.SetMarkerEnd(44.5, -71.25); }, "SetMarkerEnd(44.5, -71.25)"},
        {"drone", [a](auto& m) { m.SetDronePosition(a); }, "SetDronePosition(44.5, -71.25)"},
        {"drone reset", [](auto& m) { m.ResetDronePosition(); }, "ResetDronePosition()"},
        {"flight vertex", [](auto& m) { m.AddFlightPathVertex(44.5, -71.25); }, "addFlightPathLatLng(44.5,-71.25)"},
        {"flight delete", [](auto& m) { m.DeleteFlightPathAllVertex(); }, "deleteFlightPathAllVertex()"},
        {"grey path", [](auto& m) { m.NewDisableFlightPath(); }, "newDisableFlightPath()"},
        {"grey vertex", [](auto& m) { m.AddDisableFlightPathVertex(44.5, -71.25); }, "addDisableFlightPathLatLng(44.5,-71.25)"},
        {"grey delete", [](auto& m) { m.DeleteAllDisableFlightPath(); }, "deleteAllDisableFlightPath()"},
        {"free samples", [](auto& m) { m.FreeTerrainAware(); }, "FreeTerrainAware()"},
        {"remove image", [](auto& m) { m.RemoveImage(3); }, "RemoveImage(3)"},
        {"rectangle", [a, b](auto& m) { m.DrawRectangle(a, b); }, "DrawRectangle(44.5, -71.25, 44.25, -71.125)"},
        {"rectangle delete", [](auto& m) { m.DeleteRectangle(); }, "DeleteRectangle()"},
        {"triangle", [a, b, c](auto& m) { m.DrawTriangle(a, b, c); }, "addTriangleLatLng(44.5, -71.25, 44.25, -71.125, 44, -71)"},
        {"photo path", [a](auto& m) { m.AddLinePhotoVertex(a); }, "addPhotosPathVertex(44.5, -71.25)"},
        {"photo marker", [](auto& m) { m.AddMarkerPhoto(44.5, -71.25, "IMG_1"); }, "AddMarkerPhoto(44.5, -71.25, \"IMG_1\")"},
        {"label marker", [](auto& m) { m.AddLabelMarkerPhoto(44.5, -71.25, "12"); }, "AddLabelMarkerPhoto(44.5, -71.25, \"12\")"},
        {"clear photos", [](auto& m) { m.ClearPhotos(); }, "ClearPhotos()"},
        {"reset marker", [](auto& m) { m.ResetMarkerPos(); }, "ResetMarkerPos()"},
        {"address", [](auto& m) { m.GotoAddress("Mount Washington"); }, "codeAddress('Mount Washington')"},
        {"profile start", [](auto& m) { m.StartProfileLine(); }, "startProfileLine()"},
        {"profile end", [](auto& m) { m.EndProfileLine(); }, "endProfileLine()"},
    };
    // Each case gets a fresh object, so the single recorded call belongs to that operation alone.
    for (const CallCase& k : cases) {
        ReadyMap r;
        k.call(r.map);
        ASSERT_EQ(r.host.Calls.size(), 1U) << k.name;
        EXPECT_EQ(r.host.Calls[0], k.text) << k.name;
    }
}

TEST(TGoogleMapObject, QueriesCallThenReadTheirFields)
{
    ReadyMap r;
    // "44,25" reads as 44.25, so a comma is accepted as the decimal separator.
    r.host.Fields = {{"VertexCount", "7"},  {"LatValue", "44,25"}, {"LngValue", "-71.5"}, {"EleValue", "1234.5"},
                     {"PolyArea", "2.5e6"}, {"ChangeCount", "12"}, {"INT_Result", "4"}};
    EXPECT_EQ(r.map.GetZoneVertexCount(), 7);
    const TPoint2D v = r.map.GetZoneVertex(2);
    // A zone vertex takes fX from LngValue and fY from LatValue.
    EXPECT_DOUBLE_EQ(v.fX, -71.5);
    EXPECT_DOUBLE_EQ(v.fY, 44.25);
    EXPECT_DOUBLE_EQ(r.map.GetZoneArea(), 2.5e6);
    EXPECT_EQ(r.map.GetChangeCount(), 12);
    // The marker and terrain sample counts also read VertexCount, so all three counts give 7 from
    // the one entry.
    EXPECT_EQ(r.map.GetMarkerCount(), 7);
    EXPECT_EQ(r.map.GetTerrainAwareCount(), 7);
    const TPoint3D s = r.map.GetTerrainAwareVertex(5);
    EXPECT_DOUBLE_EQ(s.fX, -71.5);
    EXPECT_DOUBLE_EQ(s.fY, 44.25);
    EXPECT_DOUBLE_EQ(s.fZ, 1234.5);
    // InsertImage returns the number the page leaves in INT_Result.
    EXPECT_EQ(r.map.InsertImage(44, -72, 45, -71, "a.png"), 4);
    EXPECT_DOUBLE_EQ(r.map.GetMarkerVertex(1).fY, 44.25);
    // Each query sends its call before reading, and the calls are recorded in the order asked.
    const std::vector<std::string> calls = {"getZoneVertexCount()",
                                            "getZoneVertexLatLng(2)",
                                            "getZoneArea()",
                                            "getChangeCount()",
                                            "getMarkerCount()",
                                            "getTerrainAwareCount()",
                                            "getTerrainAwareVertex(5)",
                                            "InsertImage(44, -72, 45, -71, \"a.png\")",
                                            "getMarkerVertex(1)"};
    EXPECT_EQ(r.host.Calls, calls);
    // GetLatLng reads the last click without calling the page.
    EXPECT_DOUBLE_EQ(r.map.GetLatLng().fY, 44.25);
    EXPECT_EQ(r.host.Calls.size(), calls.size());
}

TEST(TGoogleMapObject, EmptyOrUnreadableFieldsReadAsZero)
{
    ReadyMap r;
    // Empty, non-numeric, blank and letter-led values all read as zero.
    r.host.Fields = {{"VertexCount", ""}, {"LatValue", "abc"}, {"PolyArea", " "}, {"ChangeCount", "x1"}};
    EXPECT_EQ(r.map.GetZoneVertexCount(), 0);
    EXPECT_DOUBLE_EQ(r.map.GetZoneVertex(0).fY, 0.0);
    EXPECT_DOUBLE_EQ(r.map.GetZoneVertex(0).fX, 0.0);
    EXPECT_DOUBLE_EQ(r.map.GetZoneArea(), 0.0);
    EXPECT_EQ(r.map.GetChangeCount(), 0);
}

TEST(TGoogleMapObject, NothingReachesThePageBeforeTheDocumentCompletedOrWithoutConnection)
{
    TFakeScriptHost host;
    host.Fields = {{"VertexCount", "5"}, {"LatValue", "1"}, {"LngValue", "2"}, {"E_Result", "1"}};
    // Empty coordinates are passed. The page loads at construction but is never completed, so
    // every operation is dropped and every query gives zero, empty or false.
    TGoogleMapObject loading(kUserKey, "", "", &host, true);
    EXPECT_EQ(host.dLoads, 1);
    EXPECT_FALSE(loading.GetBrowserValid());
    loading.AddZoneVertex(1, 2);
    EXPECT_EQ(loading.GetZoneVertexCount(), 0);
    EXPECT_EQ(loading.GetIdValue("VertexCount"), "");
    double e = 9;
    EXPECT_FALSE(loading.GetElevationLatLng(1, 2, e));
    EXPECT_TRUE(host.Calls.empty());

    TFakeScriptHost offlineHost;
    // With the connection flag false no page is loaded at all, operations are dropped and queries
    // fail.
    TGoogleMapObject offline(kUserKey, "", "", &offlineHost, false);
    offline.GoogleDocCompleted();
    EXPECT_FALSE(offline.InternetOk());
    EXPECT_EQ(offlineHost.dLoads, 0);
    offline.SetMapType(1);
    TPoint2D d{5, 5};
    EXPECT_FALSE(offline.GetDronePosition(d));
    EXPECT_EQ(offline.InsertImage(1, 2, 3, 4, "x"), 0);
    EXPECT_TRUE(offlineHost.Calls.empty());

    // A null host never makes the page valid, and queries return zero.
    TGoogleMapObject noBrowser(kUserKey, "", "", nullptr, true);
    noBrowser.GoogleDocCompleted();
    EXPECT_FALSE(noBrowser.GetBrowserValid());
    EXPECT_DOUBLE_EQ(noBrowser.GetZoneArea(), 0.0);

    ReadyMap r;
    // ResetBrowser loads an empty page in place of the map as a second load, and later operations
    // are dropped again.
    r.map.ResetBrowser();
    EXPECT_EQ(r.host.dLoads, 2);
    EXPECT_EQ(r.host.sLoadedHtml.find("map_style"), std::string::npos) << "an empty page replaces the map";
    r.map.ClearMarkers();
    EXPECT_TRUE(r.host.Calls.empty());
}

TEST(TGoogleMapObject, PageGetsKeyAndCentreSubstituted)
{
    TFakeScriptHost host;
    // The blanks and tab around the key are trimmed before it is used and before it is compared
    // with the built-in key.
    TGoogleMapObject map("  AIzaMyOwnKey\t ", "44.27", "-71.3", &host, true);
    EXPECT_EQ(map.GetGoogleKey(), "AIzaMyOwnKey");
    EXPECT_FALSE(map.DefaultKeyInUse());
    EXPECT_NE(host.sLoadedHtml.find("key=AIzaMyOwnKey\""), std::string::npos);
    EXPECT_NE(host.sLoadedHtml.find("var initialLatitude = 44.27;\nvar initialLongitude = -71.3;"), std::string::npos);
    for (const char* placeholder : {"#GOOGLE_KEY", "#LATITUDE", "#LONGITUDE"}) {
        EXPECT_EQ(host.sLoadedHtml.find(placeholder), std::string::npos) << placeholder;
    }

    TFakeScriptHost host2;
    TGoogleMapObject map2("k", "", "", &host2, true);
    // Blank coordinates fall back to the centre 39.582643, 9.007865.
    EXPECT_NE(host2.sLoadedHtml.find("var initialLatitude = 39.582643;\nvar initialLongitude = 9.007865;"), std::string::npos);
}

TEST(TGoogleMapObject, OnlyNumbersInRangeBecomeTheInitialCentre)
{
    struct Case {
        const char* lat;
        const char* lon;
        const char* centre;
    };
    // Each coordinate is checked on its own. A comma separator and outer blanks are accepted; an
    // empty, out-of-range (91, 181), non-numeric or overflowing (1e400) value is replaced by its
    // default, while the other coordinate keeps its value.
    const Case cases[] = {
        {"44.27", "-71.3", "44.27;\nvar initialLongitude = -71.3;"},
        {" 44,5 ", "-71,25", "44.5;\nvar initialLongitude = -71.25;"},
        {"", "-71.3", "39.582643;\nvar initialLongitude = -71.3;"},
        {"91", "181", "39.582643;\nvar initialLongitude = 9.007865;"},
        {"0);alert(1);//", "9", "39.582643;\nvar initialLongitude = 9;"},
        {"44.27", "1e400", "44.27;\nvar initialLongitude = 9.007865;"},
    };
    for (const Case& k : cases) {
        TFakeScriptHost host;
        TGoogleMapObject map("k", k.lat, k.lon, &host, true);
        EXPECT_NE(host.sLoadedHtml.find(std::string("var initialLatitude = ") + k.centre), std::string::npos)
            << k.lat << " " << k.lon;
        // Script text given as a coordinate never reaches the page.
        EXPECT_EQ(host.sLoadedHtml.find("alert(1)"), std::string::npos);
    }
}

TEST(TGoogleMapObject, KeyCannotChangeThePageMarkup)
{
    TFakeScriptHost host;
    TGoogleMapObject map(R"(ab"><script>x</script>)", "", "", &host, true);
    EXPECT_EQ(map.GetGoogleKey(), R"(ab"><script>x</script>)");
    // In the page the key is percent-encoded, '"' as %22, '>' as %3E, '<' as %3C and '/' as %2F,
    // so it cannot close the attribute. GetGoogleKey still returns the key unchanged.
    EXPECT_NE(host.sLoadedHtml.find("key=ab%22%3E%3Cscript%3Ex%3C%2Fscript%3E\""), std::string::npos);
    EXPECT_EQ(host.sLoadedHtml.find("<script>x"), std::string::npos);
}

TEST(TGoogleMapObject, BlankKeyFallsBackToTheBuiltInKeyAndRefusesTheServices)
{
    // Empty and whitespace-only keys are all treated as blank.
    for (const char* key : {"", "   ", " \t\r\n"}) {
        TFakeScriptHost host;
        host.Fields = {{"E_Result", "1"}};
        TGoogleMapObject map(key, "", "", &host, true);
        map.GoogleDocCompleted();
        EXPECT_TRUE(map.DefaultKeyInUse()) << '"' << key << '"';
        EXPECT_EQ(map.GetGoogleKey(), TGoogleMapObject::kBuiltInKey);
        EXPECT_EQ(map.GetGoogleKey().size(), 39U);
        // With the built-in key the geocoder, elevation and static map services count as invalid,
        // so address lookups, elevation queries and terrain extraction send nothing and leave the
        // counters at zero.
        EXPECT_TRUE(map.CHKInvalidGeocoderAPI());
        EXPECT_TRUE(map.CHKInvalidElevationAPI());
        EXPECT_TRUE(map.CHKInvalidStaticMapAPI());
        map.GotoAddress("Gorham");
        double e = 7;
        EXPECT_FALSE(map.GetElevationLatLng(44, -71, e));
        map.ExtractTerrainAware();
        EXPECT_TRUE(host.Calls.empty());
        EXPECT_EQ(map.GoogleGeocoderAPICount(), 0);
        EXPECT_EQ(map.GoogleElevationAPICount(), 0);
        // The map itself still shows.
        map.GotoLatLng(44, -71);
        // Map navigation is still sent with the built-in key.
        EXPECT_EQ(host.Calls.size(), 1U);
    }
    ReadyMap r;
    // A user key leaves all three services usable.
    EXPECT_FALSE(r.map.CHKInvalidGeocoderAPI());
    EXPECT_FALSE(r.map.CHKInvalidElevationAPI());
    EXPECT_FALSE(r.map.CHKInvalidStaticMapAPI());
}

TEST(TGoogleMapObject, ServiceCallsAreCounted)
{
    ReadyMap r;
    // E_Result 1 ends each elevation wait at once.
    r.host.Fields = {{"E_Result", "1"}, {"Elevation", "10"}};
    r.map.GotoAddress("a");
    r.map.GotoAddress("b");
    double e = 0;
    r.map.GetElevationLatLng(1, 2, e);
    r.map.ExtractTerrainAware();
    r.map.IncGoogleAPICount(0, 0, 4);
    EXPECT_EQ(r.map.GoogleGeocoderAPICount(), 2);
    // The elevation query and ExtractTerrainAware make two elevation calls; each GotoAddress
    // counts one geocoder call.
    EXPECT_EQ(r.map.GoogleElevationAPICount(), 2);
    EXPECT_EQ(r.map.GoogleStaticMapAPICount(), 4);
    // The counters are 16-bit: 4 + 65535 = 65539, which wraps to 65539 - 65536 = 3.
    r.map.IncGoogleAPICount(0, 0, 65535);
    EXPECT_EQ(r.map.GoogleStaticMapAPICount(), 3) << "16-bit counters wrap";
}

TEST(TGoogleMapObject, TextsCannotBreakOutOfTheirScriptStrings)
{
    ReadyMap r;
    r.map.AddMarker(1, 2, R"(say "hi" \ bye)");
    r.map.AddMarkerPhoto(1, 2, "a\"); alert(1); (\"");
    r.map.AddLabelMarkerPhoto(1, 2, "line1\nline2");
    r.map.GotoAddress(R"(O'Brien Rd \ "Gorham")");
    r.map.GotoAddress("x');alert('y");
    r.map.InsertImage(1, 2, 3, 4, R"(C:\a\b "c".png)");
    // In double-quoted strings '"' and '\' are escaped and a newline becomes \n. codeAddress uses
    // single quotes, so '\'' and '\' are escaped there and '"' is left alone. The image path has
    // its backslashes turned into '/' and its quotes escaped.
    const std::vector<std::string> calls = {
        R"(AddMarker(1, 2, "say \"hi\" \\ bye"))",
        R"(AddMarkerPhoto(1, 2, "a\"); alert(1); (\""))",
        R"(AddLabelMarkerPhoto(1, 2, "line1\nline2"))",
        R"(codeAddress('O\'Brien Rd \\ "Gorham"'))",
        R"(codeAddress('x\');alert(\'y'))",
        R"(InsertImage(1, 2, 3, 4, "C:/a/b \"c\".png"))",
    };
    EXPECT_EQ(r.host.Calls, calls);
}

TEST(TGoogleMapObject, MarkerPositionIsSentOnlyWhenItMoved)
{
    ReadyMap r;
    // The first position is sent; the same position again is not, and neither is a move of
    // 0.0000005 in both coordinates.
    r.map.SetMarkerPos(44.5, -71.25);
    r.map.SetMarkerPos(44.5, -71.25);
    r.map.SetMarkerPos(44.5000005, -71.2500005);
    EXPECT_EQ(r.host.Calls, (std::vector<std::string>{"SetMarkerPos(44.5, -71.25)"}));
    // A move of 0.000002 is sent, whether in latitude alone or in longitude alone.
    r.map.SetMarkerPos(44.500002, -71.25);
    EXPECT_EQ(r.host.Calls.size(), 2U);
    r.map.SetMarkerPos(44.500002, -71.249998);
    EXPECT_EQ(r.host.Calls.size(), 3U);
    // ResetMarkerPos sends its own call and forgets the last position, so the same position is
    // sent again: these are calls 4 and 5.
    r.map.ResetMarkerPos();
    r.map.SetMarkerPos(44.500002, -71.249998);
    EXPECT_EQ(r.host.Calls.back(), "SetMarkerPos(44.500002, -71.249998)");
    EXPECT_EQ(r.host.Calls.size(), 5U);
}

TEST(TGoogleMapObject, DronePositionIsFoundOnlyWhenBothCoordinatesAreNonZero)
{
    ReadyMap r;
    TPoint2D d;
    // A reading of 0,0 counts as no drone position.
    r.host.Fields = {{"LatValue", "0"}, {"LngValue", "0"}};
    EXPECT_FALSE(r.map.GetDronePosition(d));
    r.host.Fields = {{"LatValue", "44.1"}, {"LngValue", "-71.2"}};
    EXPECT_TRUE(r.map.GetDronePosition(d));
    EXPECT_DOUBLE_EQ(d.fX, -71.2);
    EXPECT_DOUBLE_EQ(d.fY, 44.1);
    // Each query sends GetDronePosition() before reading the fields.
    EXPECT_EQ(r.host.Calls, (std::vector<std::string>{"GetDronePosition()", "GetDronePosition()"}));
}

// The page's result code, the elevation it reports, and the return and value expected from the
// query.
struct ElevationCase {
    const char* answer;
    const char* elevation;
    bool ok;
    double expected;
};

TEST(TGoogleMapObject, ElevationWaitEndsOnThePagesAnswer)
{
    // Code 1 is a found elevation; codes 2 and 3 fail and set the elevation to 0.
    const ElevationCase cases[] = {{"1", "1523.25", true, 1523.25}, {"2", "0", false, 0.0}, {"3", "0", false, 0.0}};
    for (const ElevationCase& k : cases) {
        ReadyMap r;
        // The script clears both fields as it runs, as a page starting a new query would, so only
        // a later pump can end the wait.
        r.host.OnExecute = [](const std::string&, TFakeScriptHost& h) {
            h.Fields["E_Result"] = "0";
            h.Fields["Elevation"] = "0";
        };
        // The answer arrives while the host pumps events, on the third pump.
        r.host.OnPump = [&k](int n, TFakeScriptHost& h) {
            if (n == 3) {
                h.Fields["E_Result"] = k.answer;
                h.Fields["Elevation"] = k.elevation;
            }
        };
        double e = -1;
        EXPECT_EQ(r.map.GetElevationLatLng(44.25, -71.5, e), k.ok) << k.answer;
        EXPECT_DOUBLE_EQ(e, k.expected) << k.answer;
        // Exactly three pumps, which shows polling stops at the first nonzero result.
        EXPECT_EQ(r.host.dPumps, 3) << k.answer;
        EXPECT_EQ(r.host.Calls, (std::vector<std::string>{"getElevation(44.25, -71.5)"}));
    }
}

TEST(TGoogleMapObject, ElevationWaitEndsAfterTheTimeLimitWhenThePageNeverAnswers)
{
    ReadyMap r;
    // The default limit is 60 s; it is shortened so the test ends quickly.
    EXPECT_EQ(r.map.GetWaitLimit(), std::chrono::milliseconds(60000));
    r.map.SetWaitLimit(std::chrono::milliseconds(30));
    r.host.Fields = {{"E_Result", "0"}};
    double e = -1;
    // E_Result stays 0, so only the time limit ends the wait, and the query fails with the value
    // 0.
    EXPECT_FALSE(r.map.GetElevationLatLng(1, 2, e));
    EXPECT_DOUBLE_EQ(e, 0.0);
    EXPECT_GT(r.host.dPumps, 0);
    const int pumps = r.host.dPumps;
    // ExtractTerrainAware waits the same way and pumps again.
    r.map.ExtractTerrainAware();
    EXPECT_GT(r.host.dPumps, pumps);
    EXPECT_EQ(r.host.Calls.back(), "ExtractTerrainAware()");
}

TEST(TGoogleMapObject, ProfileLineArrivesInOneCallAndOnlyWellFormed)
{
    ReadyMap r;
    // The field holds "lat,lon" pairs separated by ';'. The exponent form -7.15e1 reads as -71.5,
    // ProfileDone "1" marks the line finished, and the results keep longitude in fX.
    r.host.Fields = {{"ProfileLine", "44.25,-71.5;44.2500001,-7.15e1;-90,180"}, {"ProfileDone", "1"}};
    TGoogleMapObject::TPageLine line;
    std::string sError;
    ASSERT_TRUE(r.map.GetProfileLine(line, sError)) << sError;
    EXPECT_EQ(r.host.Calls, std::vector<std::string>{"getProfileLine()"});
    EXPECT_TRUE(line.bFinished);
    ASSERT_EQ(line.lonLat.size(), 3U);
    EXPECT_DOUBLE_EQ(line.lonLat[1].fX, -71.5);
    EXPECT_DOUBLE_EQ(line.lonLat[1].fY, 44.2500001);
    EXPECT_DOUBLE_EQ(line.lonLat[2].fX, 180.0);
    EXPECT_DOUBLE_EQ(line.lonLat[2].fY, -90.0);

    // Whatever else the page answers is refused with a reason, and the line is left alone.
    std::string sLong;
    // i runs from 0 to 4096, which makes 4097 vertices.
    for (int i = 0; i <= 4096; ++i) sLong += (i ? ";" : "") + std::string("44.1,-71.1");
    // Each bad case pairs a line text with a done flag that must be refused: malformed numbers or
    // separators, values out of range, blanks, markup, or a text too long.
    const struct {
        const char* name;
        std::string sLine;
        const char* szDone;
    } bad[] = {{"done flag missing", "44,-71", ""},
               {"done flag not 0 or 1", "44,-71", "true"},
               {"one number", "44", "0"},
               {"three numbers", "44,-71,5", "0"},
               {"empty vertex", "44,-71;;45,-71", "0"},
               {"trailing separator", "44,-71;", "0"},
               {"not a number", "NaN,-71", "0"},
               {"infinite", "1e999,-71", "0"},
               {"latitude out of range", "90.5,-71", "0"},
               {"longitude out of range", "44,-180.001", "0"},
               {"blank", "44, -71", "0"},
               {"markup", "<b>44</b>,-71", "0"},
               {"script text", "alert(1)", "0"},
               {"too many vertices", sLong, "1"},
               {"far too long", std::string(1 << 20, '1'), "1"}};
    for (const auto& k : bad) {
        r.host.Fields = {{"ProfileLine", k.sLine}, {"ProfileDone", k.szDone}};
        sError.clear();
        EXPECT_FALSE(r.map.GetProfileLine(line, sError)) << k.name;
        EXPECT_FALSE(sError.empty()) << k.name;
        // The refused reads leave the three vertices from the earlier good read untouched.
        EXPECT_EQ(line.lonLat.size(), 3U) << k.name;
    }
    // No vertex yet is a line being drawn, not an error.
    r.host.Fields = {{"ProfileLine", ""}, {"ProfileDone", "0"}};
    ASSERT_TRUE(r.map.GetProfileLine(line, sError));
    EXPECT_TRUE(line.lonLat.empty());
    EXPECT_FALSE(line.bFinished);

    // Before the page is ready nothing is read.
    TFakeScriptHost host;
    // The page is never completed here, so no field is read.
    TGoogleMapObject loading{kUserKey, "45.1", "-71.5", &host, true};
    EXPECT_FALSE(loading.GetProfileLine(line, sError));
    EXPECT_TRUE(host.Reads.empty());
}

TEST(TGoogleMapObject, RejectedScriptReachesTheCaller)
{
    ReadyMap r;
    r.host.sRejected = "getZoneArea()";
    // A script the host rejects throws out of the query to the caller.
    EXPECT_THROW(r.map.GetZoneArea(), std::runtime_error);
}

} // namespace
} // namespace varnolt

// The map page in Qt WebEngine (offscreen), driven through the map host object, with the map
// services answered on loopback from the project's SRTM tile. One page serves all tests: each
// test starts by clearing what the previous one drew.

#include "acquisition/TGoogleMap3DModel.h"
#include "acquisition/TGoogleMapElevationHost.h"
#include "app/adapters/TQtMapPage.h"
#include "app/adapters/TQtMapSchemeHandler.h"
#include "app/adapters/TQtScriptHost.h"
#include "mapbridge/GeoInfo.h"
#include "localservice/THeightGrid.h"
#include "localservice/TLocalServiceProcess.h"
#include "mapbridge/TGoogleMapObject.h"
#include "net/TCurlDownloader.h"
#include "tests/app/BrowserInput.h"
#include "tests/app/TTestMapServer.h"
#include "tests/support/ScriptedPorts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varnolt {
namespace {

// Tests a web map page shown in an offscreen Qt WebEngine view against loopback services, using
// C++ calls and simulated input. main builds one TMapSession before RUN_ALL_TESTS and publishes it
// through gSession. Each MapPage test's SetUp asserts that the page loaded, then resets the server
// modes, routes, wait limit, mouse mode and every drawing before the test reuses the page. Tests
// drive TGoogleMapObject, read page state back through Eval, and send mouse input with QTest;
// WaitFor pumps the host's events while polling. FanArea, TileSample and Shot produce independent
// expected values or images to compare with what the page reports.
constexpr const char* kUserKey = "AIzaTestKey-Loopback";
// Sphere radius in metres for the independent area and distance checks. The area test demands a
// relative agreement of 1e-9, and area scales with the radius squared, so that test only passes if
// the page uses this same radius.
constexpr double kEarthRadius = 6378137.0;
constexpr double kPi = 3.14159265358979323846;

std::string DataPath(const std::string& sName)
{
    // An unset variable falls back to a path relative to the working directory. DataPath("") gives
    // the directory with a trailing slash, which is how the local service program is told where
    // its data lives.
    const char* dir = std::getenv("VARNOLT_TEST_DATA");
    return std::string(dir ? dir : "tests/fixtures") + "/" + sName;
}

std::string ScratchPath(const std::string& sName)
{
    // Screenshots go here; with the variable unset they land in the working directory.
    const char* dir = std::getenv("VARNOLT_TEST_SCRATCH");
    return std::string(dir ? dir : ".") + "/" + sName;
}

// The tile URLs keep their {z}/{x}/{y} placeholders for the page to fill in. The same layout
// serves both the in-process test server and the separate local service program. The startup test
// checks the attribution text verbatim.
TMapServiceEndpoints EndpointsAt(const std::string& base)
{
    TMapServiceEndpoints e;
    e.sTerrainTiles = base + "/tiles/terrain/{z}/{x}/{y}.png";
    e.sSatelliteTiles = base + "/tiles/satellite/{z}/{x}/{y}.png";
    e.sRoadmapTiles = base + "/tiles/roadmap/{z}/{x}/{y}.png";
    e.sGeocode = base + "/maps/api/geocode/json";
    e.sElevation = base + "/maps/api/elevation/json";
    e.sAttribution = "Relief from SRTM3 N44W072 <local test service>";
    return e;
}

// A loopback address where nothing listens.
std::string DeadBaseUrl() { return "http://127.0.0.1:9"; }

// The browser, the page and the services shared by all tests.
struct TMapSession {
    // Members are initialised in declaration order, so the server exists before host reads its
    // BaseUrl. map is declared last and is therefore destroyed first, while the host it points to
    // is still alive.
    TTestMapServer server{DataPath("srtm/N44W072.hgt")};
    TQtScriptHost host{TMapServiceRoutes(EndpointsAt(server.BaseUrl()))};
    QWebEngineView view;
    std::unique_ptr<TGoogleMapObject> map;
    // Filled by the page's alert hook; SetUp clears it so that tests can count new alerts from
    // zero.
    std::vector<std::string> alerts;
    // Kept for diagnosis only: main prints these lines when any test fails.
    std::vector<std::string> console;
    // Zoom, map type, centre, LatValue, LngValue, mouse mode and counter right after loading.
    std::string startState;

    // If the page is not ready within 30 s, the constructor returns early with no
    // GoogleDocCompleted call and an empty startState. SetUp then stops every test at its
    // GetBrowserValid assertion.
    TMapSession()
    {
        // The hooks are installed before the page is attached to the view, so messages raised
        // while the page first loads are captured too.
        host.Page()->OnAlert = [this](const std::string& s) { alerts.push_back(s); };
        host.Page()->OnConsoleMessage = [this](const std::string& s) { console.push_back(s); };
        view.setPage(host.Page());
        // Fixed size, so the container pixels that PixelOf returns fall inside the widget that
        // receives the clicks.
        view.resize(900, 640);
        view.show();
        map = std::make_unique<TGoogleMapObject>(kUserKey, "44.270489", "-71.303246", &host, true);
        WaitFor([this] { return host.IsPageReady(); }, 30000);
        if (!host.IsPageReady()) return;
        map->GoogleDocCompleted();
        // Snapshot taken before any test touches the page, joined with single spaces; the first
        // test compares it as one string.
        startState = Eval("[map.getZoom(), map.getMapTypeId(), map.getCenter().lat(), map.getCenter().lng(),"
                          "document.getElementById('LatValue').value, document.getElementById('LngValue').value,"
                          "MouseMode, ChangeCount].join(' ')")
                         .toString()
                         .toStdString();
    }

    // Pumps events until the condition holds or the time is up.
    bool WaitFor(const std::function<bool()>& done, int ms)
    {
        // done is checked before any pumping, so a condition that already holds returns at once. A
        // condition that is never true, as in [] { return false; }, turns this into a fixed pause
        // that still processes events. A timeout returns false without checking the condition once
        // more.
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms) return false;
            host.PumpEvents();
        }
        return true;
    }

    // A script expression's value, read straight from the page.
    QVariant Eval(const std::string& expr)
    {
        // bDone covers a callback that ran before the wait began. pLoop is set only while a loop
        // is running, so that the callback can end it.
        struct TAnswer {
            bool bDone = false;
            QVariant Value;
            QEventLoop* pLoop = nullptr;
        };
        // Shared with the callback, which may come after a time-out.
        auto answer = std::make_shared<TAnswer>();
        // World id 0 is the page's main world, where globals such as map and polyZone can be seen.
        host.Page()->runJavaScript(QString::fromStdString(expr), 0, [answer](const QVariant& v) {
            answer->Value = v;
            answer->bDone = true;
            if (answer->pLoop != nullptr) answer->pLoop->quit();
        });
        // The nested loop quits when the answer arrives or after 30 s, whichever comes first. On a
        // timeout the QVariant stays invalid, so toBool gives false, toInt gives 0 and toString
        // gives an empty string.
        if (!answer->bDone) {
            QEventLoop loop;
            answer->pLoop = &loop;
            QTimer::singleShot(30000, &loop, &QEventLoop::quit);
            loop.exec();
            // Cleared so that a callback arriving after the timeout does not touch the loop, which
            // no longer exists once this block ends.
            answer->pLoop = nullptr;
        }
        return answer->Value;
    }

    // The position of a point in the view's pixels.
    QPoint PixelOf(double fLat, double fLng)
    {
        // std::to_string writes six decimals, for example 44.26375 becomes 44.263750, so positions
        // are passed to the page at a resolution of 1e-6 degree.
        const QVariantList p = Eval("(function(){var p=map.leaflet().latLngToContainerPoint([" + std::to_string(fLat) + "," +
                                    std::to_string(fLng) + "]);return [p.x,p.y];})()")
                                   .toList();
        // (-1,-1) marks a failed evaluation, that is, a result that is not a two-element list.
        return p.size() == 2 ? QPoint(qRound(p[0].toDouble()), qRound(p[1].toDouble())) : QPoint(-1, -1);
    }

    // WebEngine may route input through a child widget it exposes as the focus proxy; the view
    // itself is used when there is none.
    QWidget* Input() { return view.focusProxy() ? view.focusProxy() : &view; }

    // Presses the left button at from, moves in steps to to, releases there.
    void Drag(QPoint from, QPoint to)
    {
        QWidget* w = Input();
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            // QPoint division by an int rounds each coordinate. With a move of (0,-30), step 1
            // lands at -3.75, which rounds to -4, and step 8 lands exactly on to.
            const QPoint p = from + (to - from) * i / steps;
            // The moving event carries NoButton as its trigger but LeftButton in its held-buttons
            // mask, which is what the page needs to see a drag in progress.
            QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &move);
            // A 20 ms pause after each move gives the page time to handle it before the next one
            // arrives.
            WaitFor([] { return false; }, 20);
        }
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to, 20);
    }
};

// Set by main only for the duration of RUN_ALL_TESTS; Shot and SetUp read it.
TMapSession* gSession = nullptr;

class MapPage : public ::testing::Test {
protected:
    // Routes are restored because some tests point them at a dead address or at the local service
    // program. The move to 44.27,-71.30 at zoom 14 comes after the drawings are cleared, giving
    // every test the same view for its pixel positions. alerts is cleared last so that anything
    // raised by the reset itself is not counted.
    void SetUp() override
    {
        ASSERT_NE(gSession, nullptr);
        ASSERT_TRUE(gSession->server.IsRunning());
        ASSERT_TRUE(gSession->map->GetBrowserValid()) << "the map page did not load";
        s = gSession;
        m = s->map.get();
        s->server.ResetModes();
        s->host.SetRoutes(TMapServiceRoutes(EndpointsAt(s->server.BaseUrl())));
        m->SetWaitLimit(TGoogleMapObject::kDefaultWaitLimit);
        m->SetMouseMode(0);
        m->AllowAddMarkers(true);
        m->DeleteAllZoneVertex();
        m->ZoneClose();
        m->ClearMarkers();
        m->ResetDronePosition();
        m->DeleteFlightPathAllVertex();
        m->FreeTerrainAware();
        m->SetMapType(0);
        m->EndProfileLine();
        m->GotoLatLngZoom(44.27, -71.30, 14);
        s->alerts.clear();
    }

    // Every vertex of the zone has its handle on it, and every edge its handle in its middle.
    bool HandlesFollowTheZone()
    {
        // Each handle must lie within 1e-12 degree of its vertex or of its edge's midpoint. There
        // is one midpoint handle per open edge and none on the closing edge. The DOM must hold
        // exactly 2n-1 .ms-vertex elements, or 0 when the zone is empty; for n = 4 that is 4
        // vertex handles plus 3 midpoint handles, 7 in all.
        return s
            ->Eval("(function(z){var a=z.getPath().getArray(),n=a.length;"
                   "function near(h,lat,lng){var p=h.getLatLng();return Math.abs(p.lat-lat)<1e-12&&Math.abs(p.lng-lng)<1e-12;}"
                   "if(z._vertices.length!==n||z._mids.length!==(n<2?0:n-1))return false;"
                   "for(var i=0;i<n;i++){if(!near(z._vertices[i],a[i].lat(),a[i].lng()))return false;}"
                   "for(var k=0;k+1<n;k++){if(!near(z._mids[k],(a[k].lat()+a[k+1].lat())/2,(a[k].lng()+a[k+1].lng())/2))return "
                   "false;}"
                   "return document.querySelectorAll('.ms-vertex').length===2*n-(n>0?1:0);})(polyZone)")
            .toBool();
    }

    // The closing edge's two ends as "lat,lng;lat,lng", or "" when there is none.
    std::string ClosingEdge()
    {
        // The numbers are formatted by the page's script, so they come out in shortest form, for
        // example 44.26 rather than 44.260000.
        return s
            ->Eval("polyZoneLastEdge===null?'':polyZoneLastEdge.getPath().getArray().map(function(p){"
                   "return p.lat()+','+p.lng();}).join(';')")
            .toString()
            .toStdString();
    }

    TMapSession* s = nullptr;
    TGoogleMapObject* m = nullptr;
};

// Declared ahead of its definition because the local-service test calls it before Shot is defined.
QImage Shot();

TEST_F(MapPage, StartsWithTheGivenCentreAndTheSpecifiedView)
{
    // The last four fields are LatValue, LngValue, MouseMode and ChangeCount, all zero straight
    // after loading.
    EXPECT_EQ(s->startState, "14 satellite 44.270489 -71.303246 0 0 0 0");
    EXPECT_EQ(s->Eval("map.getZoom()").toInt(), 14);
    EXPECT_EQ(s->Eval("typeof initMap").toString(), "function");
    EXPECT_EQ(s->Eval("document.title").toString(), "Complex Polylines");
    // The attribution control can appear after the load, so the test polls for up to 5 s instead
    // of reading it once.
    EXPECT_TRUE(
        s->WaitFor([&] { return s->Eval("document.querySelector('.leaflet-control-attribution')!==null").toBool(); }, 5000));
    EXPECT_EQ(s->Eval("document.querySelector('.leaflet-control-attribution').textContent").toString(),
              "Relief from SRTM3 N44W072 <local test service>")
        << "the credit line is shown as text";
    EXPECT_TRUE(s->Eval("map.hasControl('mapType') && map.hasControl('zoom')").toBool());
    EXPECT_FALSE(s->Eval("map.hasControl('scale') || map.hasControl('streetView')").toBool());
    EXPECT_TRUE(s->Eval("document.querySelector('.leaflet-top.leaflet-right .leaflet-control-zoom')!==null").toBool())
        << "zoom control at the right top";
    s->host.Execute("StreetViewOn()");
    EXPECT_TRUE(s->Eval("map.hasControl('streetView')").toBool());
    s->host.Execute("StreetViewOff()");
    EXPECT_FALSE(s->Eval("map.hasControl('streetView')").toBool());
    // Map-type changes by index; anything else leaves the type alone.
    const char* ids[] = {"terrain", "satellite", "roadmap"};
    for (int i = 0; i < 3; ++i) {
        // Index 0 is terrain, 1 satellite and 2 roadmap. The out-of-range calls that follow are
        // checked against roadmap because that was the last valid type set.
        m->SetMapType(i);
        EXPECT_EQ(s->Eval("map.getMapTypeId()").toString().toStdString(), ids[i]);
    }
    m->SetMapType(3);
    EXPECT_EQ(s->Eval("map.getMapTypeId()").toString(), "roadmap");
    m->SetMapType(-1);
    EXPECT_EQ(s->Eval("map.getMapTypeId()").toString(), "roadmap");
    // Go-to keeps or sets the zoom as asked.
    m->GotoLatLngZoom(44.3, -71.2, 0);
    EXPECT_EQ(s->Eval("map.getZoom()").toInt(), 14);
    m->GotoLatLng(44.3, -71.2);
    EXPECT_EQ(s->Eval("map.getZoom()").toInt(), 16);
    EXPECT_NEAR(s->Eval("map.getCenter().lat()").toDouble(), 44.3, 1e-9);
}

TEST_F(MapPage, PageRejectsAScriptErrorAsAnError)
{
    // Both an unknown function and a syntax error surface as std::runtime_error from Execute; a
    // valid call does not throw.
    EXPECT_THROW(s->host.Execute("noSuchFunction()"), std::runtime_error);
    EXPECT_THROW(s->host.Execute("addZoneLatLng(1,"), std::runtime_error);
    EXPECT_NO_THROW(s->host.Execute("getChangeCount()"));
}

TEST_F(MapPage, FieldsAreFoundByIdWithoutRegardToCase)
{
    m->AddZoneVertex(44.2, -71.4);
    // Reading a vertex also writes its position into the LatValue and LngValue fields, which the
    // ReadField checks below rely on.
    m->GetZoneVertex(0);
    EXPECT_EQ(s->host.ReadField("LatValue"), "44.2");
    EXPECT_EQ(s->host.ReadField("latvalue"), "44.2");
    EXPECT_EQ(s->host.ReadField("LNGVALUE"), "-71.4");
    EXPECT_EQ(s->host.ReadField("NoSuchField"), "");
    // An id made of quote characters matches nothing and gives an empty string.
    EXPECT_EQ(s->host.ReadField("\"')"), "");
}

TEST_F(MapPage, AWholeZoneArrivesInOneCallAndStaysEditable)
{
    m->AddZoneVertex(44.20, -71.40); // replaced by what follows
    const int c0 = m->GetChangeCount();
    // TPoint2D stores fX as longitude and fY as latitude, so {-71.32, 44.26} is latitude 44.26,
    // longitude -71.32.
    const std::vector<TPoint2D> zone = {{-71.32, 44.26}, {-71.32, 44.28}, {-71.28, 44.28}, {-71.28, 44.26}};
    m->SetZoneVertices(zone);
    ASSERT_EQ(m->GetZoneVertexCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const TPoint2D v = m->GetZoneVertex(i);
        EXPECT_DOUBLE_EQ(v.fX, zone[static_cast<std::size_t>(i)].fX) << i;
        EXPECT_DOUBLE_EQ(v.fY, zone[static_cast<std::size_t>(i)].fY) << i;
    }
    EXPECT_GT(m->GetChangeCount(), c0);
    // The closing edge joins the first vertex to the last one: (44.26,-71.32) to (44.26,-71.28).
    EXPECT_EQ(ClosingEdge(), "44.26,-71.32;44.26,-71.28");
    EXPECT_TRUE(HandlesFollowTheZone());
    // The new vertices are watched like drawn ones: an added vertex counts and redraws the edge.
    const int c1 = m->GetChangeCount();
    m->AddZoneVertex(44.25, -71.30);
    // Each added vertex adds 2 to the counter, and the closing edge now ends at the new last
    // vertex, 44.25,-71.3.
    EXPECT_EQ(m->GetChangeCount(), c1 + 2);
    EXPECT_EQ(ClosingEdge(), "44.26,-71.32;44.25,-71.3");
    EXPECT_TRUE(HandlesFollowTheZone());
    // An empty list clears the zone and its closing edge.
    m->SetZoneVertices({});
    EXPECT_EQ(m->GetZoneVertexCount(), 0);
    EXPECT_EQ(ClosingEdge(), "");
}

TEST_F(MapPage, ZoneFunctionsKeepTheCounterAndTheClosingEdge)
{
    const int c0 = m->GetChangeCount();
    m->AddZoneVertex(44.26, -71.32);
    m->AddZoneVertex(44.28, -71.32);
    EXPECT_EQ(m->GetChangeCount(), c0 + 4) << "each added vertex counts twice";
    EXPECT_EQ(ClosingEdge(), "") << "two vertices have no closing edge";
    m->AddZoneVertex(44.28, -71.28);
    EXPECT_EQ(ClosingEdge(), "44.26,-71.32;44.28,-71.28");
    EXPECT_EQ(m->GetZoneVertexCount(), 3);
    const TPoint2D v = m->GetZoneVertex(1);
    EXPECT_DOUBLE_EQ(v.fY, 44.28);
    EXPECT_DOUBLE_EQ(v.fX, -71.32);
    // Indices before the first vertex or past the last give (0,0) rather than an error.
    for (int idx : {-1, 3, 100}) {
        const TPoint2D z = m->GetZoneVertex(idx);
        EXPECT_EQ(z.fX, 0.0) << idx;
        EXPECT_EQ(z.fY, 0.0) << idx;
    }

    m->ZoneOpen();
    EXPECT_EQ(ClosingEdge(), "");
    m->AddZoneVertex(44.26, -71.28);
    EXPECT_EQ(ClosingEdge(), "") << "no closing edge while the zone is open";
    m->ZoneClose();
    EXPECT_EQ(ClosingEdge(), "44.26,-71.32;44.26,-71.28");

    const int c1 = m->GetChangeCount();
    m->DeleteAllZoneVertex();
    EXPECT_EQ(m->GetChangeCount(), c1) << "deleting the zone does not count";
    EXPECT_EQ(m->GetZoneVertexCount(), 0);
    EXPECT_EQ(ClosingEdge(), "");
    EXPECT_EQ(m->GetZoneArea(), 0.0);
}

TEST_F(MapPage, LargestZoneLoadsVertexByVertexWithItsEditHandles)
{
    // 511 vertices evenly spaced around an ellipse with radii of 0.02 degree in latitude and 0.03
    // degree in longitude, centred on the standard view.
    for (int i = 0; i < 511; ++i) {
        const double a = 2 * kPi * i / 511;
        m->AddZoneVertex(44.27 + 0.02 * std::sin(a), -71.30 + 0.03 * std::cos(a));
    }
    EXPECT_EQ(m->GetZoneVertexCount(), 511);
    EXPECT_TRUE(HandlesFollowTheZone());
    // Handles must follow edits made directly on the path. Tracing the count: removeAt(200) leaves
    // 510, removeAt(0) leaves 509, removeAt(508) takes the last of those and leaves 508,
    // insertAt(5) brings it back to 509, and setAt(7) keeps 509.
    s->Eval("polyZone.getPath().removeAt(200);polyZone.getPath().removeAt(0);polyZone.getPath().removeAt(508);"
            "polyZone.getPath().insertAt(5,new google.maps.LatLng(44.3,-71.3));polyZone.getPath().setAt(7,new "
            "google.maps.LatLng(44.31,-71.31))");
    EXPECT_EQ(m->GetZoneVertexCount(), 509);
    EXPECT_TRUE(HandlesFollowTheZone());
    m->DeleteAllZoneVertex();
    EXPECT_TRUE(HandlesFollowTheZone());
    EXPECT_EQ(s->Eval("document.querySelectorAll('.ms-vertex').length").toInt(), 0);
}

TEST_F(MapPage, ClicksActByMouseMode)
{
    const QPoint p = s->PixelOf(44.27, -71.30);
    const int c0 = m->GetChangeCount();

    // Mode 0: the click position is written, nothing else.
    QTest::mouseClick(s->Input(), Qt::LeftButton, Qt::NoModifier, p);
    // Waiting for the written latitude to reach the clicked point confirms that the click was
    // handled. The zone and the counter must stay as they were in mode 0.
    ASSERT_TRUE(s->WaitFor([&] { return std::fabs(m->GetLatLng().fY - 44.27) < 1e-3; }, 5000));
    EXPECT_NEAR(m->GetLatLng().fX, -71.30, 1e-3);
    EXPECT_EQ(m->GetZoneVertexCount(), 0);
    EXPECT_EQ(m->GetChangeCount(), c0);

    // Mode 1: the click adds a zone vertex and counts.
    m->SetMouseMode(1);
    QTest::mouseClick(s->Input(), Qt::LeftButton, Qt::NoModifier, p + QPoint(40, 0));
    ASSERT_TRUE(s->WaitFor([&] { return m->GetZoneVertexCount() == 1; }, 5000));
    EXPECT_GT(m->GetChangeCount(), c0);
    // In mode 1 the click's position is written too, so the new vertex equals the last reported
    // LatLng.
    EXPECT_NEAR(m->GetZoneVertex(0).fX, m->GetLatLng().fX, 1e-12);

    // Mode 3: markers, unless forbidden.
    m->SetMouseMode(3);
    QTest::mouseClick(s->Input(), Qt::LeftButton, Qt::NoModifier, p + QPoint(0, 60));
    ASSERT_TRUE(s->WaitFor([&] { return m->GetMarkerCount() == 1; }, 5000));
    m->AllowAddMarkers(false);
    QTest::mouseClick(s->Input(), Qt::LeftButton, Qt::NoModifier, p + QPoint(0, 100));
    const TPoint2D before = m->GetLatLng();
    // This wait gives the page time to handle the forbidden-marker click. After it, neither a
    // marker nor a zone vertex may have been added.
    ASSERT_TRUE(s->WaitFor([&] { return m->GetLatLng().fY != before.fY || m->GetLatLng().fY < 44.27 - 1e-3; }, 5000));
    EXPECT_EQ(m->GetMarkerCount(), 1);
    EXPECT_EQ(m->GetZoneVertexCount(), 1);

    // Mode 2: the drone marker moves there and the counter counts.
    m->SetMouseMode(2);
    TPoint2D d;
    // SetUp reset the drone, so no position exists until the mode-2 click; that click adds exactly
    // 1 to the counter.
    EXPECT_FALSE(m->GetDronePosition(d));
    const int c1 = m->GetChangeCount();
    QTest::mouseClick(s->Input(), Qt::LeftButton, Qt::NoModifier, p + QPoint(-50, -50));
    ASSERT_TRUE(s->WaitFor(
        [&] {
            TPoint2D q;
            return m->GetDronePosition(q);
        },
        5000));
    EXPECT_EQ(m->GetChangeCount(), c1 + 1);
}

TEST_F(MapPage, ProfileLineIsClickedEndedByADoubleClickAndReadInOneCall)
{
    // Zoom 16 makes a pixel small enough for the 3e-5 degree tolerance used below.
    m->GotoLatLngZoom(44.27, -71.30, 16);
    // Zone drawing on: starting a profile line takes the clicks over.
    m->SetZoneEditing(true);
    m->StartProfileLine();
    const std::vector<std::pair<double, double>> clicks = {{44.268, -71.305}, {44.271, -71.301}, {44.269, -71.297}};
    for (std::size_t i = 0; i + 1 < clicks.size(); ++i)
        QTest::mouseClick(s->Input(), Qt::LeftButton, Qt::NoModifier, s->PixelOf(clicks[i].first, clicks[i].second));
    TGoogleMapObject::TPageLine line;
    std::string sError;
    // Only the first two points are clicked one at a time; the line must report them and still be
    // unfinished.
    ASSERT_TRUE(s->WaitFor([&] { return m->GetProfileLine(line, sError) && line.lonLat.size() == 2; }, 5000)) << sError;
    EXPECT_FALSE(line.bFinished);
    // The double click adds its point once and ends the line; later clicks add nothing.
    testing::DoubleClickAt(s->Input(), s->PixelOf(clicks[2].first, clicks[2].second));
    ASSERT_TRUE(s->WaitFor([&] { return m->GetProfileLine(line, sError) && line.bFinished; }, 5000)) << sError;
    QTest::mouseClick(s->Input(), Qt::LeftButton, Qt::NoModifier, s->PixelOf(44.27, -71.30));
    // This fixed pause lets a stray click be processed before the line is read again, so an extra
    // point would be caught.
    s->WaitFor([] { return false; }, 200);
    ASSERT_TRUE(m->GetProfileLine(line, sError)) << sError;
    ASSERT_EQ(line.lonLat.size(), 3U);
    // Within a pixel (about 2.4 m at zoom 16) of where the clicks were aimed.
    for (std::size_t i = 0; i < clicks.size(); ++i) {
        EXPECT_NEAR(line.lonLat[i].fY, clicks[i].first, 3e-5) << i;
        EXPECT_NEAR(line.lonLat[i].fX, clicks[i].second, 3e-5) << i;
    }
    // The read is the page's own numbers, in full.
    EXPECT_DOUBLE_EQ(line.lonLat[1].fY, s->Eval("polyProfile.getPath().getAt(1).lat()").toDouble());
    EXPECT_EQ(m->GetZoneVertexCount(), 0) << "no click went to the zone";

    // Ending takes the line off the map and gives the clicks back.
    m->EndProfileLine();
    ASSERT_TRUE(m->GetProfileLine(line, sError));
    EXPECT_TRUE(line.lonLat.empty());
    EXPECT_FALSE(line.bFinished);
    EXPECT_EQ(s->Eval("MouseMode").toInt(), 0);
    QTest::mouseClick(s->Input(), Qt::LeftButton, Qt::NoModifier, s->PixelOf(44.27, -71.30));
    s->WaitFor([] { return false; }, 200);
    ASSERT_TRUE(m->GetProfileLine(line, sError));
    EXPECT_TRUE(line.lonLat.empty());
}

TEST_F(MapPage, EditingTheZoneWithTheMouseCounts)
{
    // A square with vertex 0 at the south-west corner, vertex 1 north-west, vertex 2 north-east
    // and vertex 3 south-east.
    m->AddZoneVertex(44.265, -71.31);
    m->AddZoneVertex(44.275, -71.31);
    m->AddZoneVertex(44.275, -71.29);
    m->AddZoneVertex(44.265, -71.29);

    // Dragging a vertex handle moves the vertex.
    int c = m->GetChangeCount();
    const QPoint v1 = s->PixelOf(44.275, -71.31);
    s->Drag(v1, v1 + QPoint(0, -30));
    // 30 pixels up moves vertex 1 north; the wait accepts any latitude more than 0.001 degree
    // above the original 44.275.
    ASSERT_TRUE(s->WaitFor([&] { return m->GetZoneVertex(1).fY > 44.276; }, 5000));
    EXPECT_GT(m->GetChangeCount(), c);
    EXPECT_EQ(m->GetZoneVertexCount(), 4);
    EXPECT_TRUE(HandlesFollowTheZone());

    // Dragging the handle in the middle of an edge inserts a vertex there.
    c = m->GetChangeCount();
    const TPoint2D a = m->GetZoneVertex(2), b = m->GetZoneVertex(3);
    const QPoint mid = s->PixelOf((a.fY + b.fY) / 2, (a.fX + b.fX) / 2);
    s->Drag(mid, mid + QPoint(30, 0));
    ASSERT_TRUE(s->WaitFor([&] { return m->GetZoneVertexCount() == 5; }, 5000));
    EXPECT_GT(m->GetChangeCount(), c);
    // The drag on the midpoint of edge 2–3 inserts the new vertex at index 3, 30 pixels east,
    // which pushes the old south-east vertex to index 4.
    EXPECT_GT(m->GetZoneVertex(3).fX, -71.29 + 1e-4) << "the new vertex follows the mouse";
    EXPECT_DOUBLE_EQ(m->GetZoneVertex(4).fY, 44.265);
    EXPECT_TRUE(HandlesFollowTheZone());
    // Removing the inserted vertex restores the square, so the right-click below aims at the
    // original south-east vertex.
    s->host.Execute("polyZone.getPath().removeAt(3)");

    // A right-click on a vertex removes it and counts.
    c = m->GetChangeCount();
    QTest::mouseClick(s->Input(), Qt::RightButton, Qt::NoModifier, s->PixelOf(44.265, -71.29));
    ASSERT_TRUE(s->WaitFor([&] { return m->GetZoneVertexCount() == 3; }, 5000));
    EXPECT_EQ(m->GetChangeCount(), c + 1);
    EXPECT_TRUE(HandlesFollowTheZone());
    // After the right-click removes vertex 3, the north-east vertex becomes the last one and keeps
    // its exact coordinates.
    EXPECT_DOUBLE_EQ(m->GetZoneVertex(2).fY, 44.275);
    EXPECT_DOUBLE_EQ(m->GetZoneVertex(2).fX, -71.29);
    const TPoint2D first = m->GetZoneVertex(0);
    const TPoint2D last = m->GetZoneVertex(2);
    // to_string writes 44.265 as 44.265000; its first six characters, 44.265, match the page's
    // shortest form of that latitude.
    EXPECT_EQ(ClosingEdge(), std::to_string(first.fY).substr(0, 6) + "," + "-71.31;44.275,-71.29");

    // Dragging the whole zone by its line counts once, at the end.
    c = m->GetChangeCount();
    // 44.27 lies on the west edge, between vertex 0 at 44.265 and the dragged vertex 1, and away
    // from any handle, so the press grabs the line and not a handle.
    const QPoint onLine = s->PixelOf(44.27, -71.31);
    s->Drag(onLine, onLine + QPoint(48, 0));
    ASSERT_TRUE(s->WaitFor([&] { return m->GetZoneVertex(0).fX > first.fX + 1e-4; }, 5000));
    EXPECT_EQ(m->GetChangeCount(), c + 1);
    EXPECT_NEAR(m->GetZoneVertex(2).fX - last.fX, m->GetZoneVertex(0).fX - first.fX, 1e-9) << "every vertex moved alike";
    EXPECT_FALSE(s->Eval("DragPolygonFlag").toBool());
    EXPECT_TRUE(HandlesFollowTheZone());
}

// Area of a spherical polygon as a fan of triangles from the first vertex, each by
// L'Huilier's theorem (valid for convex rings).
double FanArea(const std::vector<TPoint2D>& ring)
{
    // Central angle in radians between two points by the haversine formula; fX is longitude and fY
    // is latitude, both in degrees.
    auto side = [](const TPoint2D& a, const TPoint2D& b) {
        const double f1 = a.fY * kPi / 180, f2 = b.fY * kPi / 180, dl = (b.fX - a.fX) * kPi / 180;
        const double h = std::pow(std::sin((f2 - f1) / 2), 2) + std::cos(f1) * std::cos(f2) * std::pow(std::sin(dl / 2), 2);
        return 2 * std::asin(std::sqrt(h));
    };
    double excess = 0;
    // A ring of n vertices splits into n-2 triangles that share vertex 0; a 4-vertex ring gives
    // (0,1,2) and (0,2,3). Rings with fewer than 3 vertices give 0.
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
        const double a = side(ring[0], ring[i]), b = side(ring[i], ring[i + 1]), c = side(ring[i + 1], ring[0]);
        const double sHalf = (a + b + c) / 2;
        // L'Huilier's formula for one triangle's spherical excess: 4·atan of the square root of
        // the four half-angle tangents.
        excess += 4 * std::atan(std::sqrt(std::tan(sHalf / 2) * std::tan((sHalf - a) / 2) * std::tan((sHalf - b) / 2) *
                                          std::tan((sHalf - c) / 2)));
    }
    // The total excess in steradians, multiplied by R squared, is the area in square metres.
    return excess * kEarthRadius * kEarthRadius;
}

TEST_F(MapPage, ZoneAreaAgreesWithAnIndependentSphericalArea)
{
    // A small rectangle, a larger five-sided polygon and a triangle in the southern and eastern
    // hemispheres, so the sign of latitude and longitude is exercised.
    const std::vector<std::vector<TPoint2D>> zones = {
        {{-71.32, 44.26}, {-71.32, 44.28}, {-71.28, 44.28}, {-71.28, 44.26}},
        {{-71.5, 44.1}, {-71.1, 44.15}, {-71.0, 44.6}, {-71.3, 44.8}, {-71.6, 44.5}},
        {{10.0, -30.0}, {12.0, -30.0}, {11.0, -28.0}},
    };
    for (const auto& zone : zones) {
        m->DeleteAllZoneVertex();
        // AddZoneVertex takes latitude first, hence fY before fX.
        for (const TPoint2D& p : zone) m->AddZoneVertex(p.fY, p.fX);
        const double expected = FanArea(zone);
        // The tolerance is relative: one part in 1e9 of the expected area.
        EXPECT_NEAR(m->GetZoneArea(), expected, expected * 1e-9) << zone.size() << " vertices";
    }
}

TEST_F(MapPage, ImageOverlayIndicesAreNeverReused)
{
    const int a = m->InsertImage(44.26, -71.32, 44.28, -71.28, "tiles/terrain/14/4852/5893.png");
    const int b = m->InsertImage(44.27, -71.31, 44.29, -71.27, "tiles/satellite/14/4852/5893.png");
    EXPECT_EQ(b, a + 1);
    // The overlay div spans the box in layer pixels.
    const QVariantList box = s->Eval("(function(){var d=ImageOverlay[" + std::to_string(a) +
                                     "].div_;var l=map.leaflet();return [d.parentNode===l.getPane('msOverlayLayer')&&"
                                     "+getComputedStyle(d.parentNode).zIndex<+getComputedStyle(l.getPane('overlayPane')).zIndex&&"
                                     "+getComputedStyle(d.parentNode).zIndex>+getComputedStyle(l.getPane('tilePane')).zIndex,"
                                     "parseFloat(d.style.width),parseFloat(d.style.height)];})()")
                                 .toList();
    ASSERT_EQ(box.size(), 3);
    EXPECT_TRUE(box[0].toBool()) << "images lie between the tiles and the zone";
    const QPoint sw = s->PixelOf(44.26, -71.32), ne = s->PixelOf(44.28, -71.28);
    // Screen y grows downward, so the height is the south-west y minus the north-east y.
    EXPECT_NEAR(box[1].toDouble(), ne.x() - sw.x(), 1.0);
    EXPECT_NEAR(box[2].toDouble(), sw.y() - ne.y(), 1.0);

    m->RemoveImage(a);
    EXPECT_TRUE(s->Eval("ImageOverlay[" + std::to_string(a) + "]===null").toBool());
    // Removing an index again, an index past the end, or -1 must not throw.
    m->RemoveImage(a);
    m->RemoveImage(b + 10);
    m->RemoveImage(-1);
    const int c = m->InsertImage(44.26, -71.32, 44.28, -71.28, "x.png");
    EXPECT_EQ(c, b + 1) << "a freed index is not given out again";
    // The pane must hold exactly one element per live overlay, so removed images leave nothing
    // behind in the DOM.
    EXPECT_EQ(s->Eval("map.leaflet().getPane('msOverlayLayer').children.length").toInt(),
              s->Eval("ImageOverlay.filter(function(o){return o!==null;}).length").toInt());
}

TEST_F(MapPage, RectangleAndOtherDrawingsFollowTheirStyles)
{
    // The corners are north-west and south-east; the bounds come back normalised, with the
    // north-east at 44.28,-71.29 and the south-west at 44.26,-71.31.
    m->DrawRectangle(TPoint2D{-71.31, 44.28}, TPoint2D{-71.29, 44.26});
    const QVariantList r = s->Eval("(function(){var b=AreaRectangle.getBounds();return [b.getNorthEast().lat(),"
                                   "b.getSouthWest().lng(),b.getSouthWest().lat(),b.getNorthEast().lng(),"
                                   "AreaRectangle._rect.options.color,AreaRectangle._rect.options.fillOpacity];})()")
                               .toList();
    ASSERT_EQ(r.size(), 6);
    EXPECT_DOUBLE_EQ(r[0].toDouble(), 44.28);
    EXPECT_DOUBLE_EQ(r[1].toDouble(), -71.31);
    EXPECT_DOUBLE_EQ(r[2].toDouble(), 44.26);
    EXPECT_DOUBLE_EQ(r[3].toDouble(), -71.29);
    EXPECT_EQ(r[4].toString(), "#FF4040");
    EXPECT_DOUBLE_EQ(r[5].toDouble(), 1.0);
    m->DeleteRectangle();
    EXPECT_TRUE(s->Eval("AreaRectangle===null").toBool());

    EXPECT_EQ(s->Eval("polyZone._line.options.color + '/' + polyZone._line.options.weight").toString(), "#000000/3");
    EXPECT_EQ(s->Eval("flightPath._line.options.color + '/' + flightPath._line.options.weight").toString(), "#FF0000/2");
    m->NewDisableFlightPath();
    m->AddDisableFlightPathVertex(44.26, -71.3);
    m->AddDisableFlightPathVertex(44.27, -71.3);
    EXPECT_EQ(s->Eval("disableFlightPath[disableFlightPath.length-1].getPath().getLength()").toInt(), 2);
    m->DeleteAllDisableFlightPath();
    EXPECT_TRUE(s->Eval("disableFlightPath.every(function(p){return p.getMap()===null;})").toBool());

    m->AddLabelMarkerPhoto(44.27, -71.3, "<b>7</b>");
    // The label's markup must appear as literal text, since textContent returns it unparsed.
    EXPECT_EQ(s->Eval("document.querySelector('.ms-label').textContent").toString(), "<b>7</b>") << "a label is text, not markup";
    m->ClearPhotos();
    EXPECT_EQ(s->Eval("markersArrayPhotos.length").toInt(), 0);
}

TEST_F(MapPage, MarkersAndTheirQueries)
{
    m->AddMarker(44.27, -71.3, R"(Hut "A" \ north)");
    m->AddMarker(44.28, -71.29, "B");
    EXPECT_EQ(m->GetMarkerCount(), 2);
    // The title keeps quotes and the backslash as typed and has the position appended in
    // parentheses.
    EXPECT_EQ(s->Eval("markersArray[0].getTitle()").toString().toStdString(), R"(Hut "A" \ north (44.27,-71.3))");
    EXPECT_DOUBLE_EQ(m->GetMarkerVertex(1).fY, 44.28);
    // Indices outside 0..count-1 give zero coordinates.
    EXPECT_EQ(m->GetMarkerVertex(2).fY, 0.0);
    EXPECT_EQ(m->GetMarkerVertex(-1).fX, 0.0);
    m->ClearMarkers();
    EXPECT_EQ(m->GetMarkerCount(), 0);

    // The position marker is replaced only when it moved.
    s->Eval("window.setMarkerPosCalls=0;(function(){var f=SetMarkerPos;SetMarkerPos=function(a,b){"
            "window.setMarkerPosCalls++;f(a,b);};})()");
    m->SetMarkerPos(44.27, -71.3);
    m->SetMarkerPos(44.27, -71.3);
    EXPECT_EQ(s->Eval("window.setMarkerPosCalls").toInt(), 1);
    EXPECT_TRUE(s->Eval("markersPos!==null").toBool());
    m->ResetMarkerPos();
    EXPECT_TRUE(s->Eval("markersPos===null").toBool());
    m->SetMarkerPos(44.27, -71.3);
    // After a reset, the same position counts as a move again, so the second call goes through.
    EXPECT_EQ(s->Eval("window.setMarkerPosCalls").toInt(), 2);

    // The drone marker.
    const int c = m->GetChangeCount();
    m->SetDronePosition(TPoint2D{-71.3, 44.27});
    EXPECT_EQ(m->GetChangeCount(), c + 1);
    TPoint2D d;
    EXPECT_TRUE(m->GetDronePosition(d));
    EXPECT_DOUBLE_EQ(d.fX, -71.3);
    m->ResetDronePosition();
    EXPECT_FALSE(m->GetDronePosition(d));
}

TEST_F(MapPage, GeocodingFindsKnownPlacesAndReportsFailures)
{
    m->GotoAddress("Mount Washington");
    ASSERT_TRUE(s->WaitFor([&] { return m->GetMarkerCount() == 1; }, 10000));
    // The test server answers this name with the session's start coordinates, matched to within
    // 1e-9.
    EXPECT_NEAR(m->GetLatLng().fY, 44.270489, 1e-9);
    EXPECT_NEAR(m->GetLatLng().fX, -71.303246, 1e-9);
    // The view centres on whole pixels (about 1e-4 degree at zoom 14).
    EXPECT_NEAR(s->Eval("map.getCenter().lat()").toDouble(), 44.270489, 1e-4);
    EXPECT_EQ(s->Eval("map.getZoom()").toInt(), 14);
    EXPECT_EQ(s->Eval("markersArray[0].getTitle()").toString(), "44.270489,-71.303246 (44.270489,-71.303246)");
    EXPECT_TRUE(s->alerts.empty());
    // The last geocode request must carry the key that the map object was built with.
    EXPECT_EQ(s->server.Keys().back(), kUserKey);

    // An unknown place, with quotes and backslashes that must arrive as typed.
    const std::string odd = R"(Tuckerman's "Bowl" \ C:\path\ 'x' \\ end)";
    m->GotoAddress(odd);
    ASSERT_TRUE(s->WaitFor([&] { return !s->alerts.empty(); }, 10000));
    EXPECT_EQ(s->alerts.back(), "Geocode was not successful for the following reason: ZERO_RESULTS");
    EXPECT_EQ(s->server.Addresses().back(), odd);
    EXPECT_EQ(m->GetMarkerCount(), 1);

    s->server.SetMode("geocode", TTestMapServer::TMode::Refuse);
    m->GotoAddress("Gorham");
    // The alert count goes from 1 to 2 to 3 across the three failing requests, because SetUp
    // started it at zero.
    ASSERT_TRUE(s->WaitFor([&] { return s->alerts.size() == 2; }, 10000));
    EXPECT_EQ(s->alerts.back(), "Geocode was not successful for the following reason: REQUEST_DENIED");

    s->server.SetMode("geocode", TTestMapServer::TMode::Fail);
    m->GotoAddress("Gorham");
    ASSERT_TRUE(s->WaitFor([&] { return s->alerts.size() == 3; }, 10000));
    EXPECT_EQ(s->alerts.back(), "Geocode was not successful for the following reason: ERROR");
    EXPECT_EQ(m->GetMarkerCount(), 1);
}

// Height of a grid node read straight from the tile file: row 0 is the north edge.
double TileSample(int row, int col)
{
    std::ifstream in(DataPath("srtm/N44W072.hgt"), std::ios::binary);
    // The tile is 1201 by 1201 two-byte samples stored row by row. For row 876, column 836 the
    // offset is (876·1201+836)·2 = 2,105,824 bytes.
    in.seekg((static_cast<std::streamoff>(row) * 1201 + col) * 2);
    unsigned char b[2] = {0, 0};
    in.read(reinterpret_cast<char*>(b), 2);
    // Samples are big-endian, so the first byte is the high one; the 16 bits are read as signed.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] << 8 | b[1]));
}

TEST_F(MapPage, SinglePointElevationAnswersOneTwoOrThree)
{
    // A grid node: the answer is the tile's own sample.
    const int row = 876, col = 836;
    // Rows run south from 45° and columns run east from -72°, 1/1200 degree apart, so row 876,
    // column 836 is 44.27, about -71.303333.
    const double lat = 45.0 - row / 1200.0, lng = -72.0 + col / 1200.0;
    double e = -1;
    EXPECT_TRUE(m->GetElevationLatLng(lat, lng, e));
    EXPECT_EQ(m->GetIdValue("E_Result"), "1");
    EXPECT_NEAR(e, TileSample(row, col), 1e-6);
    EXPECT_GT(e, 1000.0);

    // Outside the tile the service answers without a result.
    EXPECT_FALSE(m->GetElevationLatLng(39.5, 9.0, e));
    EXPECT_EQ(m->GetIdValue("E_Result"), "2");
    EXPECT_EQ(e, 0.0);

    // A service error, a refusal and a dead endpoint all answer 3, and the waits end.
    s->server.SetMode("elevation", TTestMapServer::TMode::Fail);
    EXPECT_FALSE(m->GetElevationLatLng(lat, lng, e));
    EXPECT_EQ(m->GetIdValue("E_Result"), "3");
    s->server.SetMode("elevation", TTestMapServer::TMode::Refuse);
    EXPECT_FALSE(m->GetElevationLatLng(lat, lng, e));
    EXPECT_EQ(m->GetIdValue("E_Result"), "3");
    // Only the elevation route goes to the dead address; the other routes still reach the test
    // server.
    TMapServiceEndpoints dead = EndpointsAt(s->server.BaseUrl());
    dead.sElevation = DeadBaseUrl() + "/maps/api/elevation/json";
    s->host.SetRoutes(TMapServiceRoutes(dead));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(m->GetElevationLatLng(lat, lng, e));
    EXPECT_EQ(m->GetIdValue("E_Result"), "3");
    EXPECT_EQ(e, 0.0);
    // The dead endpoint must fail well within 20 s rather than waiting on a connection.
    EXPECT_LT(t.elapsed(), 20000);
}

TEST_F(MapPage, ElevationWaitEndsAtTheTimeLimitWhenTheServiceIsLate)
{
    // The server holds its answer for 3 s while the client gives up after 300 ms, so the call
    // returns false well before the answer comes.
    s->server.SetMode("elevation", TTestMapServer::TMode::Delay, 3000);
    m->SetWaitLimit(std::chrono::milliseconds(300));
    double e = -1;
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(m->GetElevationLatLng(44.27, -71.3, e));
    EXPECT_LT(t.elapsed(), 2500);
    EXPECT_EQ(m->GetIdValue("E_Result"), "0") << "still pending";
    // The late answer still lands on the page.
    ASSERT_TRUE(s->WaitFor([&] { return m->GetIdValue("E_Result") == "1"; }, 10000));

    // A late answer must not overwrite the result of a newer request: A (near the summit) is
    // answered after B (low in the west of the tile) has been answered.
    EXPECT_FALSE(m->GetElevationLatLng(44.27, -71.3, e));
    s->server.SetMode("elevation", TTestMapServer::TMode::Normal);
    m->SetWaitLimit(TGoogleMapObject::kDefaultWaitLimit);
    double fresh = 0;
    ASSERT_TRUE(m->GetElevationLatLng(44.1, -71.9, fresh));
    EXPECT_LT(fresh, 1000.0);
    // 3.5 s is longer than the 3 s delay, so A's late answer has arrived by now; the result must
    // still be B's.
    s->WaitFor([] { return false; }, 3500);
    EXPECT_EQ(m->GetIdValue("E_Result"), "1");
    EXPECT_NEAR(std::stod(m->GetIdValue("Elevation")), fresh, 1e-9);
}

TEST_F(MapPage, AlongPathSamplesAreEvenlySpacedAndReadFromTheTile)
{
    m->AddFlightPathVertex(44.25, -71.35);
    m->AddFlightPathVertex(44.30, -71.30);
    m->AddFlightPathVertex(44.28, -71.20);
    const int e0 = m->GoogleElevationAPICount();
    m->ExtractTerrainAware();
    // The whole path is sampled with a single elevation request.
    EXPECT_EQ(m->GoogleElevationAPICount(), e0 + 1);
    EXPECT_EQ(m->GetIdValue("E_Result"), "1");
    ASSERT_EQ(m->GetTerrainAwareCount(), 512);
    const TPoint3D first = m->GetTerrainAwareVertex(0);
    const TPoint3D last = m->GetTerrainAwareVertex(511);
    EXPECT_NEAR(first.fY, 44.25, 1e-9);
    EXPECT_NEAR(first.fX, -71.35, 1e-9);
    EXPECT_NEAR(last.fY, 44.28, 1e-9);
    EXPECT_NEAR(last.fX, -71.20, 1e-9);
    // Even spacing: successive great-circle steps equal to within a millimetre.
    auto dist = [](const TPoint3D& a, const TPoint3D& b) {
        const double f1 = a.fY * kPi / 180, f2 = b.fY * kPi / 180, dl = (b.fX - a.fX) * kPi / 180;
        return 2 * kEarthRadius *
               std::asin(
                   std::sqrt(std::pow(std::sin((f2 - f1) / 2), 2) + std::cos(f1) * std::cos(f2) * std::pow(std::sin(dl / 2), 2)));
    };
    // Along-path spacing: straight steps are equal, except the one that cuts the corner at
    // the middle vertex, which is shorter.
    TPoint3D prev = first;
    std::vector<double> steps;
    for (int i = 1; i < 512; ++i) {
        const TPoint3D p = m->GetTerrainAwareVertex(i);
        steps.push_back(dist(prev, p));
        EXPECT_GE(p.fZ, 115.0);
        EXPECT_LE(p.fZ, 1908.0);
        prev = p;
    }
    // After sorting, steps[0] is the shorter corner-cutting step, and steps[1] up to the largest
    // must all equal the path length divided by 511 to within 1 mm.
    std::sort(steps.begin(), steps.end());
    // TPoint3D is built as {z, flag, x, y}, the same field order as the sink in the acquisition
    // test; x is longitude.
    const double length = dist(TPoint3D{0, false, -71.35, 44.25}, TPoint3D{0, false, -71.30, 44.30}) +
                          dist(TPoint3D{0, false, -71.30, 44.30}, TPoint3D{0, false, -71.20, 44.28});
    EXPECT_NEAR(steps[1], length / 511, 1e-3);
    EXPECT_NEAR(steps.back(), length / 511, 1e-3);
    EXPECT_LE(steps[0], steps[1]);
    // The single-point answer at the first sample agrees with the path's.
    double e = 0;
    ASSERT_TRUE(m->GetElevationLatLng(first.fY, first.fX, e));
    EXPECT_NEAR(e, first.fZ, 1e-6);
    // Indices outside 0..511 give zero coordinates.
    EXPECT_EQ(m->GetTerrainAwareVertex(512).fZ, 0.0);
    EXPECT_EQ(m->GetTerrainAwareVertex(-1).fY, 0.0);

    m->FreeTerrainAware();
    EXPECT_EQ(m->GetTerrainAwareCount(), 0);

    // A failing service ends the wait with no samples.
    s->server.SetMode("elevation", TTestMapServer::TMode::Fail);
    m->ExtractTerrainAware();
    // Any value other than 0 shows the wait ended; no samples are kept.
    EXPECT_NE(m->GetIdValue("E_Result"), "0");
    EXPECT_EQ(m->GetTerrainAwareCount(), 0);

    // Clearing the flight path also takes the start and end markers away.
    m->SetMarkerStart(44.25, -71.35);
    m->SetMarkerEnd(44.28, -71.2);
    m->DeleteFlightPathAllVertex();
    EXPECT_TRUE(s->Eval("markersStart===null && markersEnd===null && flightPath.getPath().getLength()===0").toBool());
}

// The elevation-service sampler through the real page: every point lies in the zone and
// carries the tile's height at its position.
TEST_F(MapPage, ElevationServiceAcquisitionSamplesTheZoneFromTheTile)
{
    // Collects the points that DownloadData delivers; x and y are projected coordinates, converted
    // back to latitude and longitude below.
    struct TPoints final : IPointSink {
        void AddPoint(double x, double y, double z, bool) override { Points.push_back({z, false, x, y}); }
        std::vector<TPoint3D> Points;
    } points;
    localservice::THeightGrid tile;
    ASSERT_TRUE(tile.Load(DataPath("srtm/N44W072.hgt")));
    TCoordinateTransformation ct;
    TCoordinateTransformation* slot = &ct;
    TMissionPerimeter zone; // a quadrilateral of about 800 x 600 m on the eastern slope
    for (const TPoint2D g :
         {TPoint2D{-71.300, 44.260}, TPoint2D{-71.290, 44.261}, TPoint2D{-71.291, 44.2655}, TPoint2D{-71.301, 44.2650}}) {
        // The zone is built in the projected coordinates of ct, the same transformation used to
        // map the results back.
        zone.AddPoint(ct.FromLatLngToPoint(g));
    }
    // Bounds must be computed before the block layout and the inner-point tests below read them.
    zone.CalcBounds();
    TGoogleMap3DModel model(slot);
    model.SetPauseStep(std::chrono::milliseconds(0));
    // While the sampler waits, it pumps the shared session's events, so page callbacks keep
    // running.
    TGoogleMapElevationHost host(*m, [this] { s->host.PumpEvents(); });
    testing::TScriptedProgress progress;
    // The scripted prompt gives a single Yes answer.
    testing::TScriptedPrompt prompt({TAnswer::Yes});
    const int e0 = m->GoogleElevationAPICount();

    ASSERT_EQ(model.DownloadData(20, host, zone, &points, progress, prompt), TGMM_Result::TGMM_OK);
    const TElevationBlockGrid grid = TGoogleMap3DModel::LayoutBlocks(zone.GetBoundsMax().fX - zone.GetBoundsMin().fX,
                                                                     zone.GetBoundsMax().fY - zone.GetBoundsMin().fY, 20);
    // The number of elevation requests must equal the call count that LayoutBlocks predicts for
    // the zone's extent with the same argument 20.
    EXPECT_EQ(m->GoogleElevationAPICount() - e0, grid.nCalls);
    ASSERT_GT(points.Points.size(), 500u);
    for (const TPoint3D& p : points.Points) {
        ASSERT_TRUE(zone.IsInnerPoint(p.P()));
        const TPoint2D ll = ct.FromPointToLatLng(p.P());
        // Each height must match the tile's own value at the point's position to within 5 cm.
        ASSERT_NEAR(p.fZ, tile.HeightAt(ll.fY, ll.fX), 0.05) << ll.fY << "," << ll.fX;
    }
    // Nothing is left on the map.
    EXPECT_TRUE(s->Eval("AreaRectangle===null && flightPath.getPath().getLength()===0").toBool());
    EXPECT_EQ(m->GetTerrainAwareCount(), 0);
}

TEST_F(MapPage, TheBuiltInKeyKeepsTheServicesClosed)
{
    // The blank key and empty centre load the shared host's page afresh; the test checks that it
    // centres on 39.582643, 9.007865.
    TGoogleMapObject keyless("  ", "", "", &s->host, true);
    keyless.GoogleDocCompleted();
    ASSERT_TRUE(s->WaitFor([&] { return s->host.IsPageReady(); }, 30000));
    EXPECT_TRUE(keyless.CHKInvalidGeocoderAPI());
    EXPECT_NEAR(s->Eval("map.getCenter().lat()").toDouble(), 39.582643, 1e-9);
    EXPECT_NEAR(s->Eval("map.getCenter().lng()").toDouble(), 9.007865, 1e-9);
    const int geocodes = s->server.RequestCount("geocode");
    const int elevations = s->server.RequestCount("elevation");
    keyless.GotoAddress("Gorham");
    double e = 0;
    EXPECT_FALSE(keyless.GetElevationLatLng(44.27, -71.3, e));
    keyless.AddFlightPathVertex(44.27, -71.3);
    keyless.AddFlightPathVertex(44.28, -71.3);
    keyless.ExtractTerrainAware();
    s->WaitFor([] { return false; }, 300);
    // The request counts, taken before the three calls, must be unchanged, so none of the calls
    // reached the geocode or elevation service.
    EXPECT_EQ(s->server.RequestCount("geocode"), geocodes);
    EXPECT_EQ(s->server.RequestCount("elevation"), elevations);
    EXPECT_EQ(keyless.GetTerrainAwareCount(), 0);
    // The map itself works.
    keyless.AddZoneVertex(39.58, 9.0);
    EXPECT_EQ(keyless.GetZoneVertexCount(), 1);

    // Back to the shared page with the user's key.
    m->INIT(kUserKey, "44.270489", "-71.303246", &s->host);
    ASSERT_TRUE(s->WaitFor([&] { return s->host.IsPageReady(); }, 30000));
    m->GoogleDocCompleted();
    EXPECT_EQ(m->GetZoneVertexCount(), 0);
}

TEST_F(MapPage, PageWorksAgainstTheLocalServiceProgram)
{
    // The program is given the data directory; it stops when this object goes out of scope, and
    // the next SetUp restores the test server's routes.
    TLocalServiceProcess service({"--data", DataPath("")});
    ASSERT_TRUE(service.IsRunning()) << service.Error();
    s->host.SetRoutes(TMapServiceRoutes(EndpointsAt(service.BaseUrl())));
    m->GotoAddress("Gorham");
    ASSERT_TRUE(s->WaitFor([&] { return m->GetMarkerCount() == 1; }, 10000));
    // The local program answers this name with its own coordinates, which differ from the test
    // server's.
    EXPECT_NEAR(m->GetLatLng().fY, 44.387566, 1e-9);
    double e = 0;
    EXPECT_TRUE(m->GetElevationLatLng(44.3, -71.2, e));
    EXPECT_GT(e, 115.0);
    m->SetMapType(1);
    EXPECT_FALSE(Shot().isNull()) << "satellite tiles load from the local service";
    TCurlDownloader http;
    std::string sCount;
    // The program's request counter for satellite tiles shows that the screenshot's tiles really
    // came from it.
    ASSERT_TRUE(http.GetText(service.BaseUrl() + "/control/requests?path=/tiles/satellite/", sCount));
    EXPECT_GT(std::atoi(sCount.c_str()), 0) << sCount;
}

TEST_F(MapPage, PositionLookupReadsTheServiceAnswer)
{
    TCurlDownloader http;
    TGeoInfo info;
    // The key is 64 characters of 'f'.
    ASSERT_TRUE(GetGeoInfo(http, TGeoInfoService{s->server.BaseUrl(), std::string(64, 'f')}, info));
    EXPECT_EQ(info.Latitude, "44.270489");
    EXPECT_EQ(info.Longitude, "-71.303246");
    EXPECT_EQ(info.City, "Gorham");

    s->server.SetMode("geoinfo", TTestMapServer::TMode::Fail);
    TGeoInfo failed;
    EXPECT_FALSE(GetGeoInfo(http, TGeoInfoService{s->server.BaseUrl(), std::string(64, 'f')}, failed));
    // A failed lookup leaves the latitude empty.
    EXPECT_EQ(failed.Latitude, "");
    EXPECT_FALSE(GetGeoInfo(http, TGeoInfoService{DeadBaseUrl(), std::string(64, 'f')}, failed));
}

// The view once every visible tile has loaded.
QImage Shot()
{
    // Waits up to 20 s for at least one tile to exist and for every tile to be marked loaded; an
    // empty page never counts as loaded.
    const bool bLoaded = gSession->WaitFor(
        [] {
            return gSession
                ->Eval("(function(){var t=document.querySelectorAll('.leaflet-tile');if(t.length===0)return false;"
                       "for(var i=0;i<t.length;i++){if(!t[i].classList.contains('leaflet-tile-loaded'))return false;}"
                       "return true;})()")
                .toBool();
        },
        20000);
    // A null image tells the caller the tiles did not load in time.
    if (!bLoaded) return {};
    // A further 500 ms of event pumping before grabbing the view, to let drawing settle.
    gSession->WaitFor([] { return false; }, 500);
    return gSession->view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(MapPage, ScreenshotShowsTilesAClosedZoneAndAMarker)
{
    m->SetMapType(0);
    // Zoom 13 keeps the whole zone, which spans about 0.04 by 0.06 degree, inside the 900 by 640
    // view.
    m->GotoLatLngZoom(44.27, -71.30, 13);
    m->AddZoneVertex(44.255, -71.33);
    m->AddZoneVertex(44.29, -71.325);
    m->AddZoneVertex(44.285, -71.27);
    m->AddZoneVertex(44.25, -71.28);
    m->AddMarker(44.270489, -71.303246, "Mount Washington");
    const QImage shot = Shot();
    ASSERT_FALSE(shot.isNull()) << "tiles did not load";
    const std::string path = ScratchPath("map-page.png");
    ASSERT_TRUE(shot.save(QString::fromStdString(path)));
    // The zone line is black (a quarter along its west edge, away from the edit handles); the
    // tiles around it are shaded, not blank.
    const QPoint edge = s->PixelOf(44.26375, -71.32875);
    int dark = 0;
    for (int dx = -3; dx <= 3; ++dx) {
        // Counts pixels in the 7 by 7 square around the point, 49 in all, whose grey level is
        // below 40; more than 3 must be dark.
        for (int dy = -3; dy <= 3; ++dy) dark += qGray(shot.pixel(edge + QPoint(dx, dy))) < 40 ? 1 : 0;
    }
    EXPECT_GT(dark, 3) << "zone line at " << edge.x() << "," << edge.y();
    const QPoint inside = s->PixelOf(44.262, -71.31);
    std::vector<int> greys;
    // Eleven samples, 8 pixels apart, along a row inside the zone; their greys must span more than
    // 10 levels.
    for (int dx = -40; dx <= 40; dx += 8) greys.push_back(qGray(shot.pixel(inside + QPoint(dx, 0))));
    EXPECT_GT(*std::max_element(greys.begin(), greys.end()) - *std::min_element(greys.begin(), greys.end()), 10)
        << "shaded terrain varies";

    // The other two map types are drawn differently from the same heights.
    const QPoint probe = s->PixelOf(44.262, -71.31);
    // colours[0] comes from the terrain shot above, and the satellite and roadmap shots add
    // colours[1] and colours[2].
    std::vector<QRgb> colours = {shot.pixel(probe)};
    for (int type : {1, 2}) {
        m->SetMapType(type);
        const QImage other = Shot();
        ASSERT_FALSE(other.isNull());
        other.save(QString::fromStdString(ScratchPath(type == 1 ? "map-page-satellite.png" : "map-page-roadmap.png")));
        colours.push_back(other.pixel(probe));
    }
    EXPECT_NE(colours[0], colours[1]);
    EXPECT_NE(colours[1], colours[2]);
    EXPECT_NE(colours[0], colours[2]);
}

} // namespace
} // namespace varnolt

int main(int argc, char** argv)
{
    // Qt WebEngine accepts custom URL schemes only before the application object exists, so this
    // call comes before QApplication is built.
    varnolt::TQtMapSchemeHandler::RegisterScheme();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A single session for the whole run, built after the test arguments are parsed and before any
    // test.
    auto session = std::make_unique<varnolt::TMapSession>();
    varnolt::gSession = session.get();
    const int rc = RUN_ALL_TESTS();
    // The page's console output is printed only when a test fails.
    if (rc != 0) {
        for (const std::string& line : session->console) std::fprintf(stderr, "page: %s\n", line.c_str());
    }
    // The pointer is cleared first, then the session is destroyed explicitly while the
    // QApplication it depends on still exists.
    varnolt::gSession = nullptr;
    session.reset();
    return rc;
}

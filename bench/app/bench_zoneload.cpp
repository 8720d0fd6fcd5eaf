// Putting a 511-vertex zone on the map page in the real browser engine (offscreen), as opening
// a project does: the document sends the zone in one script call. Side by side, in alternating
// rounds, the same call while the user draws (the zone then shows an edit handle per vertex and
// per edge), and the way it was sent before: one call to clear and one call per vertex. Each
// round ends with the page's own vertex count read back, so the time covers the page's work too.
//
//   QT_QPA_PLATFORM=offscreen bench_zoneload [--rounds=N]      (default 7)

#include "app/adapters/TQtMapPage.h"
#include "app/adapters/TQtMapSchemeHandler.h"
#include "app/adapters/TQtScriptHost.h"
#include "document/TMainDocument.h"
#include "mapbridge/TGoogleMapObject.h"
#include "mapbridge/TMapServiceRoutes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWebEngineView>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace varnolt;

constexpr int kVertices = 511;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 != 0 ? v[m] : (v[m - 1] + v[m]) / 2.0;
}

void Print(const char* sName, const std::vector<double>& t)
{
    std::printf("  %-34s median %7.1f ms (min %7.1f, max %7.1f)\n", sName, Median(t) * 1000.0,
                *std::min_element(t.begin(), t.end()) * 1000.0, *std::max_element(t.begin(), t.end()) * 1000.0);
}

} // namespace

int main(int argc, char** argv)
{
    int dRounds = 7;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) dRounds = std::max(1, std::atoi(argv[i] + 9));
    }
    TQtMapSchemeHandler::RegisterScheme();
    QApplication app(argc, argv);

    // Map services nobody answers: the zone needs the page, not its tiles.
    TMapServiceEndpoints endpoints;
    const std::string dead = "http://127.0.0.1:9";
    endpoints.sTerrainTiles = dead + "/t/{z}/{x}/{y}.png";
    endpoints.sSatelliteTiles = dead + "/s/{z}/{x}/{y}.png";
    endpoints.sRoadmapTiles = dead + "/r/{z}/{x}/{y}.png";
    endpoints.sGeocode = dead + "/geocode";
    endpoints.sElevation = dead + "/elevation";
    TQtScriptHost host{TMapServiceRoutes(endpoints)};
    QWebEngineView view;
    view.setPage(host.Page());
    view.resize(1280, 800);
    view.show();
    TGoogleMapObject map("AIzaBenchKey", "44.27", "-71.30", &host, true);
    QElapsedTimer wait;
    wait.start();
    while (!host.IsPageReady() && wait.elapsed() < 60000) host.PumpEvents();
    if (!host.IsPageReady()) {
        std::fprintf(stderr, "the map page did not load\n");
        return 1;
    }
    map.GoogleDocCompleted();
    // As the main window does once the page is loaded: the zone takes edits (vertex handles)
    // only while the user draws.
    map.SetZoneEditing(false);

    // A zone of 511 vertices on a circle of about 2 km around the centre.
    TMainDocument doc(&map);
    TMissionPerimeter& zone = *doc.GetMissionPerimeter();
    std::vector<TPoint2D> latLngs;
    for (int i = 0; i < kVertices; ++i) {
        const double a = 2.0 * 3.14159265358979323846 * i / kVertices;
        const TPoint2D ll{-71.30 + 0.025 * std::cos(a), 44.27 + 0.018 * std::sin(a)};
        zone.AddPoint(doc.FromLatLngToPoint(ll));
        latLngs.push_back(ll);
    }

    auto timed = [&](const std::function<void()>& body) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        const int n = map.GetZoneVertexCount();
        const double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (n != kVertices) {
            std::fprintf(stderr, "the page holds %d vertices, not %d\n", n, kVertices);
            std::exit(1);
        }
        return dt;
    };
    std::vector<double> oneCall, oneCallDrawing, perVertex;
    for (int r = 0; r < dRounds; ++r) {
        oneCall.push_back(timed([&] { doc.RefreshMissionPerimeter(false); }));
        map.SetZoneEditing(true);
        oneCallDrawing.push_back(timed([&] { doc.RefreshMissionPerimeter(false); }));
        map.SetZoneEditing(false);
        perVertex.push_back(timed([&] {
            map.DeleteAllZoneVertex();
            for (const TPoint2D& ll : latLngs) map.AddZoneVertex(ll.fY, ll.fX);
        }));
    }
    std::printf("zone of %d vertices onto the map page, %d alternating rounds:\n", kVertices, dRounds);
    Print("one call (the document's refresh)", oneCall);
    Print("one call, while drawing (handles)", oneCallDrawing);
    Print("one call per vertex", perVertex);
    std::printf("  goal: <= 500 ms; median one call / per vertex = %.3f\n", Median(oneCall) / Median(perVertex));
    return 0;
}

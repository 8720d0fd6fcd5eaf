// Raster DEM sources end to end: the real downloader and the raster library against the local
// service's tiles, checked against the raster library's own command-line reader.

#include "acquisition/TDemAcquisition.h"
#include "acquisition/TGdalRaster.h"
#include "localservice/TLocalServiceProcess.h"
#include "net/TCurlDownloader.h"
#include "tests/acquisition/AcquisitionTestSupport.h"
#include "tests/support/ScriptedPorts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::Env;
using testing::TRecordingPointSink;
using testing::TSample;
using testing::TScriptedProgress;
using testing::TScriptedPrompt;
using testing::ZoneFromDegrees;

// The demonstration zone on Mount Washington's eastern flank, inside tile N44W072.
const std::vector<TPoint2D> kDemoZone{
    {-71.320, 44.255}, {-71.283, 44.262}, {-71.279, 44.286}, {-71.300, 44.274}, {-71.318, 44.290}};

const std::string kCop30 = "Copernicus_DSM_COG_10_N44_00_W072_00_DEM";
const std::string kCop90 = "Copernicus_DSM_COG_30_N44_00_W072_00_DEM";

std::string Encode(const std::string& s)
{
    std::string sOut;
    for (const char ch : s) sOut += ch == '=' ? std::string("%3D") : std::string(1, ch);
    return sOut;
}

// Runs a command and answers its standard output.
std::string RunCommand(const std::string& sCommand)
{
    std::string sOut;
    FILE* pipe = popen(sCommand.c_str(), "r");
    if (pipe == nullptr) return sOut;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) sOut.append(buffer, n);
    pclose(pipe);
    return sOut;
}

// Heights the raster library's own reader gives at plane points of UTM zone dZone (WGS84).
std::vector<double> ReferenceHeights(const std::string& sRaster, int dZone, const std::vector<TSample>& points)
{
    const fs::path input = fs::path(Env("VARNOLT_TEST_SCRATCH")) / "locations.txt";
    {
        std::ofstream out(input);
        out.precision(12);
        for (const TSample& p : points) out << p.x << ' ' << p.y << '\n';
    }
    std::istringstream answer(RunCommand("gdallocationinfo -valonly -l_srs EPSG:" + std::to_string(32600 + dZone) + " '" +
                                         sRaster + "' < '" + input.string() + "'"));
    std::vector<double> heights;
    for (double h = 0.0; answer >> h;) heights.push_back(h);
    return heights;
}

class TDemAcquisitionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        service = std::make_unique<TLocalServiceProcess>();
        // A GeoTIFF in the neighbouring UTM zone at 30 m, as a user's own file would be.
        scratch = fs::path(Env("VARNOLT_TEST_SCRATCH")) / "dem";
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        const std::string sTile = (fs::path(Env("VARNOLT_TEST_DATA")) / "srtm" / "N44W072.hgt").string();
        RunCommand("gdalwarp -q -t_srs EPSG:32618 -tr 30 30 -r bilinear -te 790000 4902000 801000 4915000 -of GTiff '" + sTile +
                   "' '" + (scratch / "utm18.tif").string() + "'");
    }
    static void TearDownTestSuite() { service.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(service->IsRunning()) << service->Error();
        std::string sAnswer;
        ASSERT_TRUE(control.GetText(service->BaseUrl() + "/control/reset", sAnswer));
        ct = std::make_unique<TCoordinateTransformation>();
        pct = ct.get();
        zone = ZoneFromDegrees(*ct, kDemoZone);
        TDownloadOptions options;
        options.dStallTimeoutS = 1;
        downloader = std::make_unique<TCurlDownloader>(options);
    }

    TDemRequest Request(TDemSource eSource, int dStep = 1) const
    {
        static const char* const kFolders[] = {"skadi", "cop30", "cop90"};
        TDemRequest request;
        request.eSource = eSource;
        request.dStep = dStep;
        request.sWorkingFolder = (fs::path(Env("VARNOLT_TEST_SCRATCH")) / "work").string() + "/";
        request.sBase = eSource == TDemSource::File ? (scratch / "utm18.tif").string()
                                                    : service->BaseUrl() + "/dem/" + kFolders[static_cast<int>(eSource)];
        return request;
    }
    TDemResult Acquire(const TDemRequest& request, TRecordingPointSink& sink, TScriptedPrompt& prompt,
                       TScriptedProgress& progress)
    {
        acquisition = std::make_unique<TDemAcquisition>(pct);
        return acquisition->Acquire(request, zone, &sink, *downloader, progress, prompt);
    }
    TDemResult Acquire(const TDemRequest& request, TRecordingPointSink& sink)
    {
        TScriptedPrompt prompt;
        TScriptedProgress progress;
        return Acquire(request, sink, prompt, progress);
    }
    std::string Control(const std::string& sPathAndQuery)
    {
        std::string sAnswer;
        EXPECT_TRUE(control.GetText(service->BaseUrl() + sPathAndQuery, sAnswer));
        return sAnswer;
    }

    static inline std::unique_ptr<TLocalServiceProcess> service;
    static inline fs::path scratch;
    TCurlDownloader control;
    std::unique_ptr<TCoordinateTransformation> ct;
    TCoordinateTransformation* pct = nullptr;
    TMissionPerimeter zone;
    std::unique_ptr<TCurlDownloader> downloader;
    std::unique_ptr<TDemAcquisition> acquisition;
};

TEST(DemTileUrl, FollowsEachBucketsLayoutInEveryHemisphere)
{
    struct TCase {
        TDemSource eSource;
        int lat, lon;
        const char* sExpected;
    };
    const TCase cases[] = {
        {TDemSource::Srtm1, 44, -72, "http://h/skadi/N44/N44W072.hgt.gz"},
        {TDemSource::Srtm1, -5, 32, "http://h/skadi/S05/S05E032.hgt.gz"},
        {TDemSource::Copernicus30, 44, -72,
         "http://h/skadi/Copernicus_DSM_COG_10_N44_00_W072_00_DEM/Copernicus_DSM_COG_10_N44_00_W072_00_DEM.tif"},
        {TDemSource::Copernicus90, -34, 151,
         "http://h/skadi/Copernicus_DSM_COG_30_S34_00_E151_00_DEM/Copernicus_DSM_COG_30_S34_00_E151_00_DEM.tif"},
    };
    for (const TCase& c : cases) EXPECT_EQ(DemTileUrl(c.eSource, "http://h/skadi/", c.lat, c.lon), c.sExpected);
}

// Every source gives the demonstration zone as the source's own samples: 100 of them, drawn at
// random, have the height the raster library's reader finds at their position in the file the
// service sent (exact samples, so within 0.01 m), and their number is the zone's area over
// the grid's cell.
TEST_F(TDemAcquisitionTest, HeightsAreTheSourcesOwnSamplesAtTheirPositions)
{
    const std::string sDem = VARNOLT_TEST_DEM;
    struct TCase {
        TDemSource eSource;
        std::string sReference; // the file the service serves, as the reference reader opens it
        double fCellM2;         // area of one grid cell at 44.27° N, square metres
        const char* sDatum;
    };
    const double fLatCos = std::cos(44.27 * M_PI / 180.0);
    const double f1 = 30.87; // metres per arc-second of latitude
    const TCase cases[] = {
        {TDemSource::Srtm1, "/vsigzip/" + sDem + "/skadi/N44/N44W072.hgt.gz", f1 * f1 * fLatCos, "EGM96 geoid"},
        {TDemSource::Copernicus30, sDem + "/cop30/" + kCop30 + "/" + kCop30 + ".tif", f1 * f1 * fLatCos,
         "EGM2008 geoid; a surface model (trees, buildings)"},
        {TDemSource::Copernicus90, sDem + "/cop90/" + kCop90 + "/" + kCop90 + ".tif", 9 * f1 * f1 * fLatCos,
         "EGM2008 geoid; a surface model (trees, buildings)"},
        {TDemSource::File, (scratch / "utm18.tif").string(), 900.0, "not stated by the file"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.sReference);
        TRecordingPointSink sink;
        ASSERT_EQ(Acquire(Request(c.eSource), sink), TDemResult::Ok) << acquisition->LastError();
        const TDemQuality& q = acquisition->Quality();
        EXPECT_EQ(q.sDatum, c.sDatum);
        EXPECT_EQ(q.dVoids, 0);
        EXPECT_DOUBLE_EQ(q.fCoveredShare, 1.0);
        EXPECT_EQ(q.dPoints, static_cast<std::int64_t>(sink.Points.size()));
        EXPECT_NEAR(static_cast<double>(sink.Points.size()), testing::ZoneArea(zone) / c.fCellM2,
                    0.03 * testing::ZoneArea(zone) / c.fCellM2);
        ASSERT_GE(sink.Boundary.size(), 5U);
        for (const TPoint3D& b : sink.Boundary) EXPECT_TRUE(b.fZ > 500.0 && b.fZ < 2000.0) << b.fZ;

        std::mt19937 random(17);
        std::uniform_int_distribution<std::size_t> pick(0, sink.Points.size() - 1);
        std::vector<TSample> drawn;
        for (int i = 0; i < 100; ++i) drawn.push_back(sink.Points[pick(random)]);
        const std::vector<double> reference = ReferenceHeights(c.sReference, 19, drawn);
        ASSERT_EQ(reference.size(), drawn.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i].z, reference[i], 0.01) << i;
    }
}

// The slow way to the same answer: every sample of the raster near the zone, converted on its
// own and kept when the zone's own test puts it inside and it has a height.
std::vector<TSample> EverySampleInside(const std::string& sPath, const TMissionPerimeter& zone, TCoordinateTransformation& ct)
{
    std::string sError;
    const auto raster = TGdalRaster::Open(sPath, sError);
    if (raster == nullptr) {
        ADD_FAILURE() << sError;
        return {};
    }
    std::vector<double> gx, gy;
    for (int i = 0; i < zone.GetCount(); ++i) {
        const TPoint2D g = ct.FromPointToLatLng(zone.GetPointAt(i));
        gx.push_back(g.fX);
        gy.push_back(g.fY);
    }
    if (!raster->LonLatToGrid(gx, gy)) {
        ADD_FAILURE() << "the zone is not in the raster";
        return {};
    }
    const int x0 = std::max(0, static_cast<int>(*std::min_element(gx.begin(), gx.end())) - 3);
    const int x1 = std::min(raster->Width() - 1, static_cast<int>(*std::max_element(gx.begin(), gx.end())) + 3);
    const int y0 = std::max(0, static_cast<int>(*std::min_element(gy.begin(), gy.end())) - 3);
    const int y1 = std::min(raster->Height() - 1, static_cast<int>(*std::max_element(gy.begin(), gy.end())) + 3);
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::vector<float> window(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (!raster->ReadRows(x0, y0, w, h, window.data(), sError)) {
        ADD_FAILURE() << sError;
        return {};
    }
    std::vector<TSample> points;
    for (int r = y0; r <= y1; ++r) {
        std::vector<double> lon, lat;
        for (int c = x0; c <= x1; ++c) {
            lon.push_back(c);
            lat.push_back(r);
        }
        if (!raster->GridToLonLat(lon, lat)) continue;
        for (int c = x0; c <= x1; ++c) {
            const TPoint2D p =
                ct.FromLatLngToPoint({lon[static_cast<std::size_t>(c - x0)], lat[static_cast<std::size_t>(c - x0)]});
            const double v =
                window[static_cast<std::size_t>(r - y0) * static_cast<std::size_t>(w) + static_cast<std::size_t>(c - x0)];
            if (zone.IsInnerPoint(p) && !raster->IsVoid(v)) points.push_back({p.fX, p.fY, v});
        }
    }
    return points;
}

void SortSamples(std::vector<TSample>& points)
{
    std::sort(points.begin(), points.end(),
              [](const TSample& a, const TSample& b) { return a.x != b.x ? a.x < b.x : (a.y != b.y ? a.y < b.y : a.z < b.z); });
}

// The sampler places whole runs of a row against the zone's outline at once: it must keep
// exactly the samples that the point-by-point test keeps, in a concave zone, in a star of
// many edges, and in a file in another coordinate system.
TEST_F(TDemAcquisitionTest, ThePointsAreExactlyTheSamplesTheZoneHolds)
{
    const std::string sCop30 = std::string(VARNOLT_TEST_DEM) + "/cop30/" + kCop30 + "/" + kCop30 + ".tif";
    const TPoint2D centre = ct->FromLatLngToPoint({-71.30, 44.27});
    std::vector<TPoint2D> star;
    for (int k = 0; k < 30; ++k) {
        const double a = k * M_PI / 15.0, radius = k % 2 == 0 ? 1800.0 : 700.0;
        star.push_back({centre.fX + radius * std::cos(a), centre.fY + radius * std::sin(a)});
    }
    TMissionPerimeter starZone;
    for (const TPoint2D& p : star) starZone.AddPoint(p);
    starZone.CalcBounds();
    const struct {
        const char* sName;
        std::string sPath;
        TMissionPerimeter zone;
    } cases[] = {
        {"demonstration zone", sCop30, zone},
        {"star", sCop30, starZone},
        {"UTM 18 file", (scratch / "utm18.tif").string(), zone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sName);
        zone = c.zone;
        TDemRequest request = Request(TDemSource::File);
        request.sBase = c.sPath;
        TRecordingPointSink sink;
        ASSERT_EQ(Acquire(request, sink), TDemResult::Ok) << acquisition->LastError();
        std::vector<TSample> expected = EverySampleInside(c.sPath, zone, *ct);
        ASSERT_GT(expected.size(), 1000U);
        SortSamples(expected);
        SortSamples(sink.Points);
        ASSERT_EQ(sink.Points.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(sink.Points[i].x, expected[i].x) << i;
            ASSERT_EQ(sink.Points[i].y, expected[i].y) << i;
            ASSERT_EQ(sink.Points[i].z, expected[i].z) << i;
        }
    }
}

// Lower densities keep every 2nd, 3rd, ... sample of the same grid: a subset of the full model.
TEST_F(TDemAcquisitionTest, ALowerDensityKeepsEveryNthSampleOfTheGrid)
{
    TRecordingPointSink full;
    ASSERT_EQ(Acquire(Request(TDemSource::Copernicus30, 1), full), TDemResult::Ok);
    for (const int dStep : {2, 3, 6}) {
        SCOPED_TRACE(dStep);
        TRecordingPointSink thin;
        ASSERT_EQ(Acquire(Request(TDemSource::Copernicus30, dStep), thin), TDemResult::Ok);
        const double fExpected = static_cast<double>(full.Points.size()) / (dStep * dStep);
        EXPECT_NEAR(static_cast<double>(thin.Points.size()), fExpected, 0.1 * fExpected);
        for (const TSample& p : thin.Points) {
            const bool bInFull = std::any_of(full.Points.begin(), full.Points.end(), [&](const TSample& f) {
                return std::abs(f.x - p.x) < 1e-6 && std::abs(f.y - p.y) < 1e-6 && f.z == p.z;
            });
            ASSERT_TRUE(bInFull) << p.x << " " << p.y;
        }
    }
}

// A cloud-optimized tile is read by ranges: the zone's blocks, not the 23 MB file.
TEST_F(TDemAcquisitionTest, ACloudOptimizedTileIsReadByRangesOnly)
{
    TRecordingPointSink sink;
    ASSERT_EQ(Acquire(Request(TDemSource::Copernicus30), sink), TDemResult::Ok);
    const auto dFileSize = fs::file_size(std::string(VARNOLT_TEST_DEM) + "/cop30/" + kCop30 + "/" + kCop30 + ".tif");
    const auto dSent = std::stoull(Control("/control/bytes?path=" + kCop30));
    EXPECT_GT(dSent, 0U);
    EXPECT_LT(dSent, dFileSize / 10);
}

// A user's file in ASCII grid form with a hole of nodata, covering only the western part of
// the zone: the hole is skipped and counted, the covered share reported.
TEST_F(TDemAcquisitionTest, VoidsAreSkippedAndCountedAndThePartCoveredIsReported)
{
    // 0.001° cells from 71.33 W to 71.30 W, 44.25 N to 44.30 N; a nodata block in its middle.
    const fs::path grid = scratch / "partial.asc";
    {
        std::ofstream out(grid);
        out << "ncols 30\nnrows 50\nxllcorner -71.33\nyllcorner 44.25\ncellsize 0.001\nNODATA_value -9999\n";
        for (int r = 0; r < 50; ++r) {
            for (int c = 0; c < 30; ++c) out << ((r >= 20 && r < 30 && c >= 20) ? -9999 : 1000 + r + c) << ' ';
            out << '\n';
        }
        std::ofstream(scratch / "partial.prj") << "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,"
                                                  "298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\","
                                                  "0.0174532925199433]]";
    }
    TDemRequest request = Request(TDemSource::File);
    request.sBase = grid.string();
    TRecordingPointSink sink;
    ASSERT_EQ(Acquire(request, sink), TDemResult::Ok) << acquisition->LastError();
    const TDemQuality& q = acquisition->Quality();
    EXPECT_GT(q.dVoids, 10);
    EXPECT_GT(q.dPoints, 100);
    for (const TSample& p : sink.Points) ASSERT_GE(p.z, 1000.0);
    // The zone spans 71.320 W to 71.279 W: the file reaches 71.300 W, about half of its area.
    EXPECT_GT(q.fCoveredShare, 0.3);
    EXPECT_LT(q.fCoveredShare, 0.7);

    // Moved east off the zone, the file misses it: a clear refusal, nothing added.
    {
        std::ofstream out(grid);
        out << "ncols 2\nnrows 2\nxllcorner -70.5\nyllcorner 44.25\ncellsize 0.001\nNODATA_value -9999\n1 2\n3 4\n";
    }
    TRecordingPointSink none;
    EXPECT_EQ(Acquire(request, none), TDemResult::NotCovered);
    EXPECT_NE(acquisition->LastError().find("misses the zone"), std::string::npos) << acquisition->LastError();
    EXPECT_TRUE(none.Points.empty());
}

// Tiles the SRTM bucket lacks lower the coverage; where the Copernicus buckets have no tile
// there is open sea, at height 0 on the grid the tile would have. Service faults fail the
// acquisition with a reason.
TEST_F(TDemAcquisitionTest, MissingTilesOpenSeaAndServiceFaults)
{
    // A zone across 45° N: the service has N44W072 but not N45W072.
    const std::vector<TPoint2D> across45{{-71.32, 44.99}, {-71.30, 44.99}, {-71.30, 45.01}, {-71.32, 45.01}};
    zone = ZoneFromDegrees(*ct, across45);
    {
        TRecordingPointSink sink;
        ASSERT_EQ(Acquire(Request(TDemSource::Srtm1), sink), TDemResult::Ok) << acquisition->LastError();
        const TDemQuality& q = acquisition->Quality();
        ASSERT_EQ(q.MissingTiles.size(), 1U);
        EXPECT_NE(q.MissingTiles[0].find("N45"), std::string::npos);
        EXPECT_GT(q.fCoveredShare, 0.35);
        EXPECT_LT(q.fCoveredShare, 0.65);
        EXPECT_EQ(q.dSeaPoints, 0);
        for (const TSample& p : sink.Points) ASSERT_LT(ct->FromPointToLatLng({p.x, p.y}).fY, 45.0 + 1e-6);
    }
    const struct {
        TDemSource eSource;
        std::vector<TPoint2D> zone;
        double fSeaMin, fSeaMax;
    } seas[] = {
        {TDemSource::Copernicus30, across45, 0.35, 0.65},
        {TDemSource::Copernicus90, across45, 0.35, 0.65},
        {TDemSource::Copernicus30, {{-40.2, 40.1}, {-40.1, 40.1}, {-40.15, 40.2}}, 1.0, 1.0},
    };
    for (const auto& c : seas) {
        SCOPED_TRACE(c.zone.front().fY);
        ct = std::make_unique<TCoordinateTransformation>(); // in the zone's own UTM zone
        pct = ct.get();
        zone = ZoneFromDegrees(*ct, c.zone);
        TRecordingPointSink sink;
        ASSERT_EQ(Acquire(Request(c.eSource), sink), TDemResult::Ok) << acquisition->LastError();
        const TDemQuality& q = acquisition->Quality();
        EXPECT_TRUE(q.MissingTiles.empty());
        EXPECT_EQ(q.fCoveredShare, 1.0);
        EXPECT_GE(q.SeaShare(), c.fSeaMin);
        EXPECT_LE(q.SeaShare(), c.fSeaMax);
        const double fSpacing = c.eSource == TDemSource::Copernicus90 ? 3.0 : 1.0;
        std::int64_t dAtSea = 0;
        for (const TSample& p : sink.Points) {
            const TPoint2D g = ct->FromPointToLatLng({p.x, p.y});
            const bool bSea = g.fY > 45.0 || g.fY < 41.0;
            if (!bSea) continue;
            ++dAtSea;
            ASSERT_EQ(p.z, 0.0);
            // On the grid of the missing tile: whole multiples of its spacing.
            const double fCol = g.fX * 3600.0 / fSpacing, fRow = g.fY * 3600.0 / fSpacing;
            ASSERT_NEAR(fCol, std::round(fCol), 1e-3);
            ASSERT_NEAR(fRow, std::round(fRow), 1e-3);
        }
        EXPECT_EQ(dAtSea, q.dSeaPoints);
        ASSERT_FALSE(sink.Boundary.empty());
        if (c.fSeaMin == 1.0) {
            for (const TPoint3D& b : sink.Boundary) EXPECT_EQ(b.fZ, 0.0);
        }
    }
    zone = ZoneFromDegrees(*ct, kDemoZone);

    struct TCase {
        TDemSource eSource;
        std::string sFault;
        const char* sReason;
    };
    const TCase cases[] = {
        {TDemSource::Srtm1, "fail=500@N44W072", "500"},  {TDemSource::Srtm1, "cut@N44W072", ""},
        {TDemSource::Srtm1, "stall@N44W072", ""},        {TDemSource::Copernicus30, "fail=500@" + kCop30, "500"},
        {TDemSource::Copernicus90, "cut@" + kCop90, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.sFault);
        Control("/control/reset");
        EXPECT_EQ(Control("/control/fault?spec=" + Encode(c.sFault)), "ok\n");
        TRecordingPointSink sink;
        EXPECT_EQ(Acquire(Request(c.eSource), sink), TDemResult::Failed);
        EXPECT_NE(acquisition->LastError().find(c.sReason), std::string::npos) << acquisition->LastError();
        EXPECT_TRUE(sink.Boundary.empty());
    }
}

// A model too big is asked about before anything is fetched, and refused beyond memory.
TEST_F(TDemAcquisitionTest, ATooLargeModelIsAskedAboutOrRefusedBeforeAnyDownload)
{
    zone = ZoneFromDegrees(*ct, {{-71.99, 44.01}, {-71.01, 44.01}, {-71.01, 44.99}, {-71.99, 44.99}});
    TRecordingPointSink sink;
    TScriptedPrompt prompt; // answers No
    TScriptedProgress progress;
    EXPECT_EQ(Acquire(Request(TDemSource::Srtm1), sink, prompt, progress), TDemResult::Refused);
    ASSERT_EQ(prompt.AskedIds, std::vector<int>{2212});
    // The figure asked about is the zone's area over a 1″ cell at 44.5° N.
    const std::size_t at = prompt.Texts[0].find("about ");
    ASSERT_NE(at, std::string::npos) << prompt.Texts[0];
    const double fCell = 30.87 * 30.87 * std::cos(44.5 * M_PI / 180.0);
    EXPECT_NEAR(std::stod(prompt.Texts[0].substr(at + 6)), testing::ZoneArea(zone) / fCell,
                0.03 * testing::ZoneArea(zone) / fCell);

    zone = ZoneFromDegrees(*ct, kDemoZone);
    acquisition = std::make_unique<TDemAcquisition>(pct);
    acquisition->SetPointLimit(1000);
    EXPECT_EQ(acquisition->Acquire(Request(TDemSource::Copernicus30), zone, &sink, *downloader, progress, prompt),
              TDemResult::Refused);
    EXPECT_NE(acquisition->LastError().find("at most 1000"), std::string::npos) << acquisition->LastError();
    EXPECT_EQ(Control("/control/requests?path=/dem/"), "0\n");
    EXPECT_TRUE(sink.Points.empty());
}

// Stopping while a tile is read: confirmed, nothing reaches the receiver.
TEST_F(TDemAcquisitionTest, AStopConfirmedWhileReadingEndsWithoutPoints)
{
    TRecordingPointSink sink;
    TScriptedPrompt prompt({TAnswer::Yes});
    TScriptedProgress progress(2);
    EXPECT_EQ(Acquire(Request(TDemSource::Copernicus30), sink, prompt, progress), TDemResult::Refused);
    EXPECT_EQ(prompt.AskedIds, std::vector<int>{2511});
    EXPECT_TRUE(sink.Points.empty());
    EXPECT_FALSE(progress.bShown);
}

} // namespace
} // namespace varnolt

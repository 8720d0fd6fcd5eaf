// The SRTM acquisition end to end over HTTP: the real downloader against the local service.

#include "acquisition/TAcquisitionError.h"
#include "acquisition/TSRTManager.h"
#include "core/MessageIds.h"
#include "core/MessageTable.h"
#include "localservice/TLocalServiceProcess.h"
#include "net/TCurlDownloader.h"
#include "tests/acquisition/AcquisitionTestSupport.h"
#include "terrain/TMeshBuilder.h"
#include "tests/support/ScriptedPorts.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::BruteForcePoints;
using testing::Env;
using testing::SamePoints;
using testing::TRecordingPointSink;
using testing::TSample;
using testing::TScriptedProgress;
using testing::TScriptedPrompt;
using testing::ZoneFromDegrees;

// A zone on Mount Washington's eastern flank, inside tile N44W072.
const std::vector<TPoint2D> kZoneInOneTile{
    {-71.320, 44.255}, {-71.283, 44.262}, {-71.279, 44.286}, {-71.300, 44.274}, {-71.318, 44.290}};
// A zone across 72° W, in tiles N44W072 and N44W073.
const std::vector<TPoint2D> kZoneOverTwoTiles{{-72.03, 44.51}, {-71.97, 44.505}, {-71.975, 44.55}, {-72.025, 44.545}};

// The western neighbour is synthetic: a tilted plane, except that its east column repeats the
// real tile's west column, as neighbouring tiles of the archive do.
std::vector<std::uint8_t> WesternTile(const std::vector<std::uint8_t>& eastern)
{
    return testing::MakeTile([&](int r, int c) {
        if (c < 1201) return 300 + r / 4 + c / 3;
        const std::size_t at = 2 * static_cast<std::size_t>(r - 1) * 1201; // row r, column 1
        return static_cast<int>(static_cast<std::int16_t>(static_cast<std::uint16_t>(eastern[at] << 8 | eastern[at + 1])));
    });
}

// Synthetic tiles on both sides of the equator (Uganda, N00E032 over S01E032) and of the 180th
// meridian (Fiji's Taveuni, S17E179 beside S17W180), made from the real tile's heights: the
// first as it is, the second mirrored (east to west below the equator, north to south beyond
// 180°), except for the line it shares with the first, which repeats the first's as the
// archive's neighbours do.
std::vector<std::uint8_t> SouthernNeighbour(const std::vector<std::uint8_t>& northern)
{
    return testing::MakeTile([&](int r, int c) {
        const std::size_t at = r == 1 ? 2 * (static_cast<std::size_t>(1200) * 1201 + static_cast<std::size_t>(c - 1))
                                      : 2 * (static_cast<std::size_t>(r - 1) * 1201 + static_cast<std::size_t>(1201 - c));
        return static_cast<int>(static_cast<std::int16_t>(static_cast<std::uint16_t>(northern[at] << 8 | northern[at + 1])));
    });
}
std::vector<std::uint8_t> EasternNeighbour(const std::vector<std::uint8_t>& western)
{
    return testing::MakeTile([&](int r, int c) {
        const std::size_t at = c == 1 ? 2 * (static_cast<std::size_t>(r - 1) * 1201 + 1200)
                                      : 2 * (static_cast<std::size_t>(1201 - r) * 1201 + static_cast<std::size_t>(c - 1));
        return static_cast<int>(static_cast<std::int16_t>(static_cast<std::uint16_t>(western[at] << 8 | western[at + 1])));
    });
}

std::string Encode(const std::string& s)
{
    std::string sOut;
    for (const char ch : s) sOut += ch == '=' ? std::string("%3D") : std::string(1, ch);
    return sOut;
}

// One service per suite serving N44W072 (the real tile) and a synthetic N44W073; another
// serves N44W072 alone, for the missing-tile case.
class TSRTManagerDownloadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const fs::path scratch = fs::path(Env("VARNOLT_TEST_SCRATCH")) / "archive";
        fs::remove_all(scratch);
        fs::create_directories(scratch / "both" / "srtm");
        fs::create_directories(scratch / "one" / "srtm");
        const fs::path real = fs::path(Env("VARNOLT_TEST_DATA")) / "srtm" / "N44W072.hgt";
        fs::copy_file(real, scratch / "both" / "srtm" / "N44W072.hgt");
        fs::copy_file(real, scratch / "one" / "srtm" / "N44W072.hgt");
        realTile = testing::ReadBytes(real.string());
        westernTile = WesternTile(realTile);
        testing::WriteFile((scratch / "both" / "srtm" / "N44W073.hgt").string(), westernTile);
        southOfEquator = SouthernNeighbour(realTile);
        eastOf180 = EasternNeighbour(realTile);
        fs::copy_file(real, scratch / "both" / "srtm" / "N00E032.hgt");
        testing::WriteFile((scratch / "both" / "srtm" / "S01E032.hgt").string(), southOfEquator);
        fs::copy_file(real, scratch / "both" / "srtm" / "S17E179.hgt");
        testing::WriteFile((scratch / "both" / "srtm" / "S17W180.hgt").string(), eastOf180);
        both = std::make_unique<TLocalServiceProcess>(std::vector<std::string>{"--data", (scratch / "both").string()});
        one = std::make_unique<TLocalServiceProcess>(std::vector<std::string>{"--data", (scratch / "one").string()});
    }
    static void TearDownTestSuite()
    {
        both.reset();
        one.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(both->IsRunning()) << both->Error();
        ASSERT_TRUE(one->IsRunning()) << one->Error();
        ResetServices();
        work = fs::path(Env("VARNOLT_TEST_SCRATCH")) / "work" / "Varnolt";
        fs::remove_all(work.parent_path());
        fs::create_directories(work.parent_path());
        ct = std::make_unique<TCoordinateTransformation>();
        pct = ct.get();
        TDownloadOptions options;
        options.dStallTimeoutS = 1;
        downloader = std::make_unique<TCurlDownloader>(options);
    }

    // Request counters and faults back to none.
    void ResetServices()
    {
        std::string sAnswer;
        ASSERT_TRUE(control.GetText(both->BaseUrl() + "/control/reset", sAnswer));
        ASSERT_TRUE(control.GetText(one->BaseUrl() + "/control/reset", sAnswer));
    }
    std::unique_ptr<TSRTManager> Sampler(const TLocalServiceProcess& service)
    {
        return std::make_unique<TSRTManager>(pct, work.string() + "/", service.BaseUrl());
    }
    TMissionPerimeter Zone(const std::vector<TPoint2D>& lonLat) { return ZoneFromDegrees(*ct, lonLat); }
    int Requests(const TLocalServiceProcess& service, const std::string& sPart)
    {
        std::string sCount;
        EXPECT_TRUE(control.GetText(service.BaseUrl() + "/control/requests?path=" + sPart, sCount));
        return std::stoi(sCount);
    }
    void Fault(const TLocalServiceProcess& service, const std::string& sSpec)
    {
        std::string sAnswer;
        ASSERT_TRUE(control.GetText(service.BaseUrl() + "/control/fault?spec=" + Encode(sSpec), sAnswer));
    }
    bool WorkingFolderIsEmpty() const { return !fs::exists(work) || fs::is_empty(work); }
    std::vector<TSample> Expected(const std::vector<std::uint8_t>& tile, int lon0, const TMissionPerimeter& zone)
    {
        return BruteForcePoints(tile, 44, lon0, zone, *ct);
    }
    static std::vector<TSample> Join(std::vector<TSample> a, const std::vector<TSample>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    static inline std::unique_ptr<TLocalServiceProcess> both;
    static inline std::unique_ptr<TLocalServiceProcess> one;
    static inline std::vector<std::uint8_t> realTile;
    static inline std::vector<std::uint8_t> westernTile;
    static inline std::vector<std::uint8_t> southOfEquator;
    static inline std::vector<std::uint8_t> eastOf180;
    TCurlDownloader control;
    fs::path work;
    std::unique_ptr<TCoordinateTransformation> ct;
    TCoordinateTransformation* pct = nullptr;
    std::unique_ptr<TCurlDownloader> downloader;
};

TEST_F(TSRTManagerDownloadTest, AZoneInOneTileIsFetchedOnceWithoutAQuestionAndLeavesNoFile)
{
    const TMissionPerimeter zone = Zone(kZoneInOneTile);
    TRecordingPointSink sink;
    TScriptedProgress progress;
    TScriptedPrompt prompt;
    EXPECT_EQ(Sampler(*both)->DownloadData(zone, &sink, *downloader, progress, prompt), TSRTM_Result::SRTMR_OK);

    EXPECT_TRUE(prompt.AskedIds.empty());
    EXPECT_EQ(Requests(*both, "/srtm/"), 1);
    EXPECT_EQ(Requests(*both, "/srtm/version2_1/SRTM3/North_America/N44W072.hgt.zip"), 1);
    EXPECT_TRUE(SamePoints(sink.Points, Expected(realTile, -72, zone)));
    EXPECT_GT(sink.Points.size(), 1000U);
    EXPECT_EQ(progress.Log, (std::vector<std::string>{"Start(Load SRTM3|Wait, loading in progress...)",
                                                      "Progress(0|Loading - (N44W072.hgt.zip))", "Stop"}));
    EXPECT_EQ(progress.Values.back(), 100);
    EXPECT_TRUE(fs::is_directory(work));
    EXPECT_TRUE(WorkingFolderIsEmpty());
}

TEST_F(TSRTManagerDownloadTest, TwoTilesAreFetchedOnlyAfterTheQuestionIsAnsweredYes)
{
    const TMissionPerimeter zone = Zone(kZoneOverTwoTiles);
    {
        TRecordingPointSink sink;
        TScriptedProgress progress;
        TScriptedPrompt prompt({TAnswer::No});
        EXPECT_EQ(Sampler(*both)->DownloadData(zone, &sink, *downloader, progress, prompt), TSRTM_Result::SRTMR_DOWNLOAD_FAILED);
        EXPECT_EQ(prompt.AskedIds, std::vector<int>{msg::kAskTileCount});
        EXPECT_EQ(prompt.Texts,
                  std::vector<std::string>{"The download of the 3D model consists of 2 blocks.\nDo you want to proceed?"});
        EXPECT_TRUE(sink.Points.empty());
        EXPECT_TRUE(progress.Log.empty());
        EXPECT_EQ(Requests(*both, "/srtm/"), 0);
    }
    TRecordingPointSink sink;
    TScriptedProgress progress;
    TScriptedPrompt prompt({TAnswer::Yes});
    EXPECT_EQ(Sampler(*both)->DownloadData(zone, &sink, *downloader, progress, prompt), TSRTM_Result::SRTMR_OK);
    // Catalogue order: N44W072 before N44W073. Both hold the samples of 72° W, once each.
    const auto east = Expected(realTile, -72, zone);
    const auto west = Expected(westernTile, -73, zone);
    EXPECT_FALSE(east.empty());
    EXPECT_FALSE(west.empty());
    EXPECT_TRUE(SamePoints(sink.Points, Join(east, west)));
    EXPECT_EQ(Requests(*both, "/srtm/"), 2);
    EXPECT_TRUE(WorkingFolderIsEmpty());
}

TEST_F(TSRTManagerDownloadTest, AMissingTileFailsTheResultWhileTheOtherTilesPointsStillArrive)
{
    const TMissionPerimeter zone = Zone(kZoneOverTwoTiles);
    TRecordingPointSink sink;
    TScriptedProgress progress;
    TScriptedPrompt prompt({TAnswer::Yes});
    const auto sampler = Sampler(*one);
    EXPECT_EQ(sampler->DownloadData(zone, &sink, *downloader, progress, prompt), TSRTM_Result::SRTMR_DOWNLOAD_FAILED);
    EXPECT_EQ(sampler->GetLastError(), "N44W073.hgt.zip: HTTP 404");
    EXPECT_TRUE(SamePoints(sink.Points, Expected(realTile, -72, zone)));
    EXPECT_EQ(Requests(*one, "N44W073"), 1);
    EXPECT_FALSE(progress.bShown);
    EXPECT_TRUE(WorkingFolderIsEmpty());
}

TEST_F(TSRTManagerDownloadTest, AnAbortAnsweredYesStopsAtOnceAndNoGoesOnWithTheNextTile)
{
    const TMissionPerimeter zone = Zone(kZoneOverTwoTiles);
    {
        // Progress call 1 shows the tile's name; call 2 is the first of the download itself.
        TRecordingPointSink sink;
        TScriptedProgress progress(/*dAbortAtCall=*/2);
        TScriptedPrompt prompt({TAnswer::Yes, TAnswer::Yes});
        EXPECT_EQ(Sampler(*both)->DownloadData(zone, &sink, *downloader, progress, prompt), TSRTM_Result::SRTMR_DOWNLOAD_FAILED);
        EXPECT_EQ(prompt.AskedIds, (std::vector<int>{msg::kAskTileCount, msg::kAskAbortModel}));
        EXPECT_EQ(prompt.Texts[1], "Are you sure you want to abort the download of the 3D model?");
        EXPECT_TRUE(sink.Points.empty());
        EXPECT_EQ(Requests(*both, "N44W073"), 0);
        EXPECT_EQ(progress.Log, (std::vector<std::string>{"Start(Load SRTM3|Wait, loading in progress...)",
                                                          "Progress(0|Loading - (N44W072.hgt.zip))", "Stop"}));
        EXPECT_TRUE(WorkingFolderIsEmpty());
    }
    TRecordingPointSink sink;
    TScriptedProgress progress(/*dAbortAtCall=*/2);
    TScriptedPrompt prompt({TAnswer::Yes, TAnswer::No});
    EXPECT_EQ(Sampler(*both)->DownloadData(zone, &sink, *downloader, progress, prompt), TSRTM_Result::SRTMR_DOWNLOAD_FAILED);
    EXPECT_EQ(prompt.AskedIds, (std::vector<int>{msg::kAskTileCount, msg::kAskAbortModel}));
    // Nothing of the interrupted tile; the next one complete.
    EXPECT_TRUE(SamePoints(sink.Points, Expected(westernTile, -73, zone)));
    EXPECT_EQ(progress.Log, (std::vector<std::string>{"Start(Load SRTM3|Wait, loading in progress...)",
                                                      "Progress(0|Loading - (N44W072.hgt.zip))", "ResetAbort", "Stop",
                                                      "Start(Load SRTM3|Wait, loading in progress...)",
                                                      "Progress(0|Loading - (N44W073.hgt.zip))", "Stop"}));
    EXPECT_TRUE(WorkingFolderIsEmpty());
}

TEST_F(TSRTManagerDownloadTest, AStalledServerEndsByTheTimeOut)
{
    Fault(*both, "stall@N44W072*1");
    TRecordingPointSink sink;
    TScriptedProgress progress;
    TScriptedPrompt prompt;
    const auto sampler = Sampler(*both);
    EXPECT_EQ(sampler->DownloadData(Zone(kZoneInOneTile), &sink, *downloader, progress, prompt),
              TSRTM_Result::SRTMR_DOWNLOAD_FAILED);
    EXPECT_EQ(sampler->GetLastError().rfind("N44W072.hgt.zip: timed out", 0), 0U) << sampler->GetLastError();
    EXPECT_TRUE(sink.Points.empty());
    EXPECT_TRUE(prompt.AskedIds.empty());
    EXPECT_FALSE(progress.bShown);
    EXPECT_TRUE(WorkingFolderIsEmpty());
}

// A damaged delivery is an error that reaches the caller; the files are gone all the same.
TEST_F(TSRTManagerDownloadTest, ATruncatedTileOrAnArchiveWithoutTheTileIsAnError)
{
    for (const char* sFault : {"shorttile@N44W072*1", "shorttile=0@N44W072*1", "noentry@N44W072*1"}) {
        SCOPED_TRACE(sFault);
        Fault(*both, sFault);
        TRecordingPointSink sink;
        TScriptedProgress progress;
        TScriptedPrompt prompt;
        const auto sampler = Sampler(*both);
        EXPECT_THROW(sampler->DownloadData(Zone(kZoneInOneTile), &sink, *downloader, progress, prompt), TAcquisitionError);
        EXPECT_TRUE(sink.Points.empty());
        EXPECT_FALSE(progress.bShown);
        EXPECT_TRUE(WorkingFolderIsEmpty());
    }
}

TEST_F(TSRTManagerDownloadTest, AZoneOverTheSeaFindsNoTileWithoutAnyRequest)
{
    TRecordingPointSink sink;
    TScriptedProgress progress;
    TScriptedPrompt prompt;
    const TMissionPerimeter sea = Zone({{-40.2, 40.1}, {-40.1, 40.1}, {-40.15, 40.2}});
    EXPECT_EQ(Sampler(*both)->DownloadData(sea, &sink, *downloader, progress, prompt), TSRTM_Result::SRTMR_TILES_NOTFOUND);
    EXPECT_EQ(Requests(*both, ""), 0);
    EXPECT_TRUE(progress.Log.empty());
    EXPECT_FALSE(fs::exists(work));
}

TEST_F(TSRTManagerDownloadTest, AZoneWithoutBoundsOrAWorkingFolderThatCannotBeMadeFailsEarly)
{
    TRecordingPointSink sink;
    TScriptedProgress progress;
    TScriptedPrompt prompt;
    EXPECT_EQ(Sampler(*both)->DownloadData(TMissionPerimeter{}, &sink, *downloader, progress, prompt),
              TSRTM_Result::SRTMR_BOUNDINVALID);

    // A file where the working folder's parent should be.
    const fs::path blocker = work.parent_path() / "blocker";
    testing::WriteFile(blocker.string(), {1, 2, 3});
    TSRTManager blocked(pct, (blocker / "Varnolt").string() + "/", both->BaseUrl());
    EXPECT_EQ(blocked.DownloadData(Zone(kZoneInOneTile), &sink, *downloader, progress, prompt), TSRTM_Result::SRTMR_TEMPDIRERROR);
    EXPECT_NE(blocked.GetLastError().find("cannot create the folder"), std::string::npos) << blocked.GetLastError();
    EXPECT_EQ(Requests(*both, ""), 0);
    EXPECT_TRUE(sink.Points.empty());
}

// Links planted in the working folder under the names of the tile's two files, pointing at two
// files of the user's: the acquisition works in a folder of its own, and both files keep their
// content.
TEST_F(TSRTManagerDownloadTest, LinksPlantedInTheWorkingFolderAreNeverWrittenThrough)
{
    fs::create_directories(work);
    fs::permissions(work, fs::perms::all);
    const fs::path victims = work.parent_path() / "victims";
    fs::create_directories(victims);
    for (const char* sName : {"N44W072.hgt.zip", "N44W072.hgt"}) {
        testing::WriteFile((victims / sName).string(), {'m', 'i', 'n', 'e'});
        fs::create_symlink(victims / sName, work / sName);
    }
    TRecordingPointSink sink;
    TScriptedProgress progress;
    TScriptedPrompt prompt;
    EXPECT_EQ(Sampler(*both)->DownloadData(Zone(kZoneInOneTile), &sink, *downloader, progress, prompt), TSRTM_Result::SRTMR_OK);
    EXPECT_GT(sink.Points.size(), 1000U);
    for (const char* sName : {"N44W072.hgt.zip", "N44W072.hgt"}) {
        EXPECT_EQ(testing::ReadBytes((victims / sName).string()), (std::vector<std::uint8_t>{'m', 'i', 'n', 'e'})) << sName;
    }
    EXPECT_EQ(fs::status(work).permissions(), fs::perms::owner_all); // nobody else may plant more
    std::size_t dLeft = 0;
    for (const auto& entry : fs::directory_iterator(work)) dLeft += entry.is_symlink() ? 0 : 1;
    EXPECT_EQ(dLeft, 0U); // the acquisition's own folder is gone
}

// A working folder that is a link, or that another user owns, is refused before any request.
TEST_F(TSRTManagerDownloadTest, AWorkingFolderThatIsALinkOrAnotherUsersIsRefused)
{
    const fs::path elsewhere = work.parent_path() / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directory_symlink(elsewhere, work);
    TRecordingPointSink sink;
    TScriptedProgress progress;
    TScriptedPrompt prompt;
    const auto linked = Sampler(*both);
    EXPECT_EQ(linked->DownloadData(Zone(kZoneInOneTile), &sink, *downloader, progress, prompt), TSRTM_Result::SRTMR_TEMPDIRERROR);
    EXPECT_NE(linked->GetLastError().find("not a folder"), std::string::npos) << linked->GetLastError();
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_EQ(Requests(*both, ""), 0);

    if (geteuid() != 0) GTEST_SKIP() << "giving the working folder to another user needs root";
    fs::remove(work);
    fs::create_directories(work);
    fs::permissions(work, fs::perms::all);
    ASSERT_EQ(chown(work.c_str(), 65534, 65534), 0); // nobody
    const auto theirs = Sampler(*both);
    EXPECT_EQ(theirs->DownloadData(Zone(kZoneInOneTile), &sink, *downloader, progress, prompt), TSRTM_Result::SRTMR_TEMPDIRERROR);
    EXPECT_NE(theirs->GetLastError().find("another user"), std::string::npos) << theirs->GetLastError();
    EXPECT_TRUE(fs::is_empty(work));
    EXPECT_EQ(Requests(*both, ""), 0);
    EXPECT_TRUE(sink.Points.empty());
}

// Grid north and true north part ways away from the central meridian: at 2° west of it, a
// zone's north-west corner lies a few hundred metres further west than its south-west
// corner. The south-west and north-east corners alone would miss the western tile here.
TEST_F(TSRTManagerDownloadTest, AZoneWhoseNorthWestCornerCrossesADegreeLineGetsBothTiles)
{
    TMissionPerimeter zone;
    const TPoint2D sw = ct->FromLatLngToPoint({-71.9990, 44.30});
    const TPoint2D ne = ct->FromLatLngToPoint({-71.95, 44.40});
    for (const TPoint2D& p : {sw, TPoint2D{ne.fX, sw.fY}, ne, TPoint2D{sw.fX, ne.fY}}) zone.AddPoint(p);
    zone.CalcBounds();
    ASSERT_LT(ct->FromPointToLatLng({sw.fX, ne.fY}).fX, -72.0); // north-west corner west of 72° W
    TSRTMTilesManager twoCorners;
    ASSERT_TRUE(twoCorners.FindTilesByBounds(ct->FromPointToLatLng(sw).fY, ct->FromPointToLatLng(ne).fY,
                                             ct->FromPointToLatLng(sw).fX, ct->FromPointToLatLng(ne).fX));
    ASSERT_EQ(twoCorners.GetTilesToUseCount(), 1);

    TRecordingPointSink sink;
    TScriptedProgress progress;
    TScriptedPrompt prompt({TAnswer::Yes});
    EXPECT_EQ(Sampler(*both)->DownloadData(zone, &sink, *downloader, progress, prompt), TSRTM_Result::SRTMR_OK);
    EXPECT_EQ(prompt.AskedIds, std::vector<int>{msg::kAskTileCount});
    const auto west = Expected(westernTile, -73, zone);
    EXPECT_FALSE(west.empty());
    EXPECT_TRUE(SamePoints(sink.Points, Join(Expected(realTile, -72, zone), west)));
}

// Zones given in degrees as a square of 0.1° (120 × 120 samples) around a point: the sample
// count of such a zone is known without the sampler's help, which tells a zone that lost the
// samples on one side of a line from one that kept them.
std::vector<TPoint2D> SquareAround(double lon, double lat, double fWrapEast)
{
    const auto wrap = [&](double x) { return x > fWrapEast ? x - 360.0 : x; };
    return {{wrap(lon - 0.05), lat - 0.05},
            {wrap(lon + 0.05), lat - 0.05},
            {wrap(lon + 0.05), lat + 0.05},
            {wrap(lon - 0.05), lat + 0.05}};
}

// A zone across the equator gets all its samples, from both tiles, with northings that run on
// across the equator in the hemisphere of the first vertex.
TEST_F(TSRTManagerDownloadTest, AZoneAcrossTheEquatorGetsTheSamplesOfBothHemispheres)
{
    for (const bool bFirstVertexSouth : {false, true}) {
        SCOPED_TRACE(bFirstVertexSouth ? "southern survey" : "northern survey");
        ResetServices();
        ct->ResetCalcUTMParams();
        std::vector<TPoint2D> square = SquareAround(32.5, 0.0, 360.0);
        if (!bFirstVertexSouth) std::rotate(square.begin(), square.begin() + 2, square.end()); // north-east first
        const TMissionPerimeter zone = Zone(square);
        ASSERT_EQ(ct->dFusoUTM, 36);
        ASSERT_EQ(ct->bSouthHemisphere, bFirstVertexSouth);
        TRecordingPointSink sink;
        TScriptedProgress progress;
        TScriptedPrompt prompt({TAnswer::Yes});
        ASSERT_EQ(Sampler(*both)->DownloadData(zone, &sink, *downloader, progress, prompt), TSRTM_Result::SRTMR_OK);
        EXPECT_EQ(prompt.Texts,
                  std::vector<std::string>{"The download of the 3D model consists of 2 blocks.\nDo you want to proceed?"});
        EXPECT_EQ(Requests(*both, "/srtm/version2_1/SRTM3/Africa/N00E032.hgt.zip"), 1);
        EXPECT_EQ(Requests(*both, "/srtm/version2_1/SRTM3/Africa/S01E032.hgt.zip"), 1);

        const auto north = BruteForcePoints(realTile, 0, 32, zone, *ct);
        const auto south = BruteForcePoints(southOfEquator, -1, 32, zone, *ct);
        EXPECT_TRUE(SamePoints(sink.Points, Join(north, south)));
        // 120 × 120 samples inside, less or more a line's worth along the edges; those on the
        // equator arrive once per tile.
        EXPECT_NEAR(static_cast<double>(north.size()), 60 * 120, 240);
        EXPECT_NEAR(static_cast<double>(south.size()), 60 * 120, 240);
        // Northings on one side of the false northing only: continuous across the equator.
        const double fOrigin = bFirstVertexSouth ? 10000000.0 : 0.0;
        for (const TSample& p : sink.Points) ASSERT_LT(std::abs(p.y - fOrigin), 5600.0) << p.x << " " << p.y;
    }
}

// A zone across the 180th meridian, its vertices as the map gives them, fetches the tiles on
// both sides and gets the samples of both, all in the zone of the first vertex.
TEST_F(TSRTManagerDownloadTest, AZoneAcrossThe180thMeridianGetsTheSamplesOfTheTilesOnBothSides)
{
    struct TCase {
        const char* sWhat;
        std::vector<TPoint2D> zone;
        int dZone;
    };
    std::vector<TPoint2D> eastFirst = SquareAround(180.0, -16.8, 180.0);
    std::rotate(eastFirst.begin(), eastFirst.begin() + 1, eastFirst.end());
    const TCase cases[] = {
        {"east of 180° as negative longitudes", SquareAround(180.0, -16.8, 180.0), 60},
        {"east of 180° beyond 180", SquareAround(180.0, -16.8, 360.0), 60},
        {"first vertex at exactly 180°", {{180.0, -16.85}, {180.05, -16.8}, {180.0, -16.75}, {179.95, -16.8}}, 60},
        {"first vertex east of 180°", eastFirst, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.sWhat);
        ResetServices();
        ct->ResetCalcUTMParams();
        const TMissionPerimeter zone = Zone(c.zone);
        ASSERT_EQ(ct->dFusoUTM, c.dZone);
        ASSERT_TRUE(ct->bSouthHemisphere);
        TRecordingPointSink sink;
        TScriptedProgress progress;
        TScriptedPrompt prompt({TAnswer::Yes});
        ASSERT_EQ(Sampler(*both)->DownloadData(zone, &sink, *downloader, progress, prompt), TSRTM_Result::SRTMR_OK);
        EXPECT_EQ(Requests(*both, "/srtm/"), 2);
        EXPECT_EQ(Requests(*both, "/srtm/version2_1/SRTM3/Australia/S17E179.hgt.zip"), 1);
        EXPECT_EQ(Requests(*both, "/srtm/version2_1/SRTM3/Australia/S17W180.hgt.zip"), 1);

        const auto west = BruteForcePoints(realTile, -17, 179, zone, *ct);
        const auto east = BruteForcePoints(eastOf180, -17, 180, zone, *ct);
        EXPECT_TRUE(SamePoints(sink.Points, Join(west, east)));
        EXPECT_GT(west.size(), 3000U);
        EXPECT_GT(east.size(), 3000U);
        EXPECT_TRUE(WorkingFolderIsEmpty());
    }
    // The square holds 120 × 120 samples, and one more column at 180° from the second tile.
    ct->ResetCalcUTMParams();
    const TMissionPerimeter square = Zone(SquareAround(180.0, -16.8, 180.0));
    const std::size_t n =
        BruteForcePoints(realTile, -17, 179, square, *ct).size() + BruteForcePoints(eastOf180, -17, 180, square, *ct).size();
    EXPECT_NEAR(static_cast<double>(n), 121 * 120, 240);
}

// Height of a tile (south-west corner lat0, lon0; row 1 on lat0 + 1°, column 1 on lon0) at a
// geographic position, bilinear between the four samples around it.
double BilinearHeight(const std::vector<std::uint8_t>& tile, int lat0, int lon0, double lat, double lon)
{
    const double rr = (lat0 + 1.0 - lat) * 1200.0 + 1.0;
    const double cc = (lon - lon0) * 1200.0 + 1.0;
    const int r = std::clamp(static_cast<int>(std::floor(rr)), 1, 1200);
    const int c = std::clamp(static_cast<int>(std::floor(cc)), 1, 1200);
    auto h = [&tile](int row, int col) {
        const std::size_t at = 2 * (static_cast<std::size_t>(row - 1) * 1201 + static_cast<std::size_t>(col - 1));
        return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(tile[at] << 8 | tile[at + 1])));
    };
    const double fr = rr - r, fc = cc - c;
    return (1 - fr) * ((1 - fc) * h(r, c) + fc * h(r, c + 1)) + fr * ((1 - fc) * h(r + 1, c) + fc * h(r + 1, c + 1));
}

// "Acquire 3D model" from SRTM3 as the program runs it: zone, download, points and the zone's
// border into the TIN builder, triangulation bounded by the zone.
TEST_F(TSRTManagerDownloadTest, AcquiresAZoneIntoTheTinBuilderAndTriangulatesItWithinTheZone)
{
    struct TCase {
        const char* sWhat;
        std::vector<TPoint2D> zone;
        std::deque<TAnswer> answers;
    };
    const TCase cases[] = {
        {"one tile", kZoneInOneTile, {}},
        {"two tiles sharing a column", kZoneOverTwoTiles, {TAnswer::Yes}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.sWhat);
        ct->ResetCalcUTMParams();
        const TMissionPerimeter zone = Zone(c.zone);
        auto mesh = std::make_unique<TMeshBuilder>();
        TMeshBuilder* slot = mesh.get();
        TScriptedProgress progress;
        TScriptedPrompt prompt(c.answers);
        ASSERT_EQ(Sampler(*both)->DownloadData(zone, slot, *downloader, progress, prompt), TSRTM_Result::SRTMR_OK);

        // The samples of the shared column arrive twice, once per tile, at the same place.
        const auto expected = Join(Expected(realTile, -72, zone), Expected(westernTile, -73, zone));
        ASSERT_EQ(mesh->GetPointCount(), static_cast<std::int32_t>(expected.size()));
        std::map<std::pair<double, double>, double> places;
        for (const TSample& p : expected) places[{p.x, p.y}] = p.z;
        const auto zoneBorder = mesh->GetZoneBoundary();
        ASSERT_GT(zoneBorder.size(), static_cast<std::size_t>(zone.GetCount()));

        mesh->Build(progress, prompt);
        ASSERT_GT(mesh->GetTriangleCount(), 0);
        // Every vertex is a sample (duplicates removed) or a point of the zone's border whose
        // height is the tiles' bilinear height there.
        std::size_t dSamples = 0, dBorder = 0;
        double worstHeight = 0.0;
        for (std::int32_t i = 1; i <= mesh->GetPointCount(); ++i) {
            TMeshVertex v;
            ASSERT_TRUE(mesh->GetPoint(i, v));
            const auto it = places.find({v.x, v.y});
            if (it != places.end()) {
                EXPECT_EQ(v.z, it->second);
                ++dSamples;
                continue;
            }
            ASSERT_LT(testing::DistanceToOutline(zone, v.x, v.y), 1e-6) << "vertex " << i << " is neither sample nor border";
            const TPoint2D g = ct->FromPointToLatLng({v.x, v.y});
            const double h =
                g.fX >= -72.0 ? BilinearHeight(realTile, 44, -72, g.fY, g.fX) : BilinearHeight(westernTile, 44, -73, g.fY, g.fX);
            worstHeight = std::max(worstHeight, std::abs(v.z - h));
            ++dBorder;
        }
        // A sample within a centimetre of a border point (here where a zone vertex was drawn on
        // a grid node) gives way to it.
        std::size_t dGiveWay = 0;
        for (const auto& [place, z] : places) {
            for (const TPoint3D& b : zoneBorder) {
                if (std::abs(b.fX - place.first) < 0.01 && std::abs(b.fY - place.second) < 0.01) ++dGiveWay;
            }
        }
        EXPECT_EQ(dSamples, places.size() - dGiveWay);
        EXPECT_EQ(dBorder, zoneBorder.size());
        EXPECT_LT(worstHeight, 1e-6);

        // The triangles tile the zone: clockwise, centroids inside, areas adding up to the
        // polygon's; no edge longer than a few sample spacings (about 66 m by 93 m here).
        double fArea = 0.0, fLongest = 0.0;
        bool bAllClockwise = true;
        int dOutside = 0;
        for (std::int32_t t = 1; t <= mesh->GetTriangleCount(); ++t) {
            TMeshVertex a, b, v;
            ASSERT_TRUE(mesh->GetTriangle(t, a, b, v));
            const double fSigned = ((b.x - a.x) * (v.y - a.y) - (b.y - a.y) * (v.x - a.x)) / 2.0;
            bAllClockwise = bAllClockwise && fSigned < 0.0;
            fArea += std::abs(fSigned);
            if (!zone.IsInnerPoint({(a.x + b.x + v.x) / 3.0, (a.y + b.y + v.y) / 3.0})) ++dOutside;
            fLongest = std::max(
                {fLongest, std::hypot(a.x - b.x, a.y - b.y), std::hypot(b.x - v.x, b.y - v.y), std::hypot(v.x - a.x, v.y - a.y)});
        }
        EXPECT_TRUE(bAllClockwise);
        EXPECT_EQ(dOutside, 0);
        EXPECT_NEAR(fArea, testing::ZoneArea(zone), testing::ZoneArea(zone) * 1e-6);
        EXPECT_LT(fLongest, 200.0);
        EXPECT_TRUE(WorkingFolderIsEmpty());
    }
}

TEST_F(TSRTManagerDownloadTest, AnEmptyBuilderSlotReceivesNothingAndBreaksNothing)
{
    TMeshBuilder* empty = nullptr;
    TScriptedProgress progress;
    TScriptedPrompt prompt;
    EXPECT_EQ(Sampler(*both)->DownloadData(Zone(kZoneInOneTile), empty, *downloader, progress, prompt), TSRTM_Result::SRTMR_OK);
    EXPECT_EQ(Requests(*both, "/srtm/"), 1);
    EXPECT_TRUE(WorkingFolderIsEmpty());
}

} // namespace
} // namespace varnolt

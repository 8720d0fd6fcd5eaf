#include "acquisition/TSRTManager.h"

#include "acquisition/TAcquisitionError.h"
#include "acquisition/WorkingFolder.h"
#include "tests/acquisition/AcquisitionTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::BruteForcePoints;
using testing::Env;
using testing::SamePoints;
using testing::TRecordingPointSink;
using testing::ZoneFromDegrees;

constexpr double kSpan = 3603.0 / 3600.0;

// A surface with voids and heights below sea level, so that dropped and kept samples both occur.
int SyntheticHeight(int r, int c)
{
    if ((r * 7 + c * 3) % 101 == 0) return -32768;  // void
    if (r % 97 == 0) return -20;                     // below sea level
    return 100 + r + 2 * c;
}

class TSRTManagerSamplingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(Env("VARNOLT_TEST_SCRATCH")) / "sampling";
        fs::remove_all(folder);
        fs::create_directories(folder);
        tilePath = (folder / "tile.hgt").string();
        tile = testing::MakeTile(SyntheticHeight);
        testing::WriteFile(tilePath, tile);
        ct = std::make_unique<TCoordinateTransformation>();
        pct = ct.get();
        sampler = std::make_unique<TSRTManager>(pct, (folder / "work").string() + "/");
    }

    // Samples the tile with south-west corner (lat0, lon0) for a zone given in degrees, with and
    // without the sampling window, and compares both with the whole-tile pass.
    void ExpectBruteForcePoints(int lat0, int lon0, const std::vector<TPoint2D>& lonLat)
    {
        ct->ResetCalcUTMParams();
        const TMissionPerimeter zone = ZoneFromDegrees(*ct, lonLat);
        const auto expected = BruteForcePoints(tile, lat0, lon0, zone, *ct);
        EXPECT_FALSE(expected.empty());
        sampler->SetPerimeter(zone);
        for (const bool bWindow : {true, false}) {
            SCOPED_TRACE(bWindow ? "window" : "whole tile");
            sampler->SetUseWindow(bWindow);
            TRecordingPointSink sink;
            ASSERT_TRUE(sampler->LoadTilePoints(&sink, {double(lon0), lat0 + kSpan}, tilePath));
            EXPECT_TRUE(SamePoints(sink.Points, expected));
            EXPECT_EQ(sink.dDupTests, 0);
        }
    }

    fs::path folder;
    std::string tilePath;
    std::vector<std::uint8_t> tile;
    std::unique_ptr<TCoordinateTransformation> ct;
    TCoordinateTransformation* pct = nullptr;
    std::unique_ptr<TSRTManager> sampler;
};

TEST_F(TSRTManagerSamplingTest, AddsExactlyTheSamplesInsideTheZoneInColumnThenRowOrder)
{
    // Tile N44W072 (UTM zone 19, 2° to 3° west of the central meridian).
    ExpectBruteForcePoints(44, -72, {{-71.40, 44.20}, {-71.22, 44.22}, {-71.25, 44.33}, {-71.31, 44.26}, {-71.38, 44.31}});
    // A thin sliver along the tile's west edge and one across its north-east corner.
    ExpectBruteForcePoints(44, -72, {{-72.01, 44.50}, {-71.995, 44.50}, {-71.995, 44.52}, {-72.01, 44.52}});
    ExpectBruteForcePoints(44, -72, {{-71.02, 44.98}, {-70.97, 44.98}, {-70.97, 45.03}, {-71.02, 45.03}});
}

TEST_F(TSRTManagerSamplingTest, TheWindowHoldsAcrossTheCentralMeridianAndInTheSouth)
{
    // Tile S34W058 in zone 21 (central meridian 57° W runs through it), zone straddling it.
    ExpectBruteForcePoints(-34, -58, {{-57.10, -33.60}, {-56.90, -33.62}, {-56.92, -33.45}, {-57.08, -33.47}});
    // Tile N00E009 touching the equator.
    ExpectBruteForcePoints(0, 9, {{9.20, 0.001}, {9.30, 0.002}, {9.30, 0.10}, {9.20, 0.10}});
}

TEST_F(TSRTManagerSamplingTest, AZoneOverTheWholeTileGetsEveryValidSampleFromCornerToCorner)
{
    // Zone larger than the tile: every sample is inside.
    const std::vector<TPoint2D> around{{-72.1, 43.9}, {-70.9, 43.9}, {-70.9, 45.1}, {-72.1, 45.1}};
    ct->ResetCalcUTMParams();
    sampler->SetPerimeter(ZoneFromDegrees(*ct, around));
    TRecordingPointSink sink;
    ASSERT_TRUE(sampler->LoadTilePoints(&sink, {-72.0, 44.0 + kSpan}, tilePath));

    int dValid = 0, dNegative = 0;
    for (int r = 1; r <= 1201; ++r) {
        for (int c = 1; c <= 1201; ++c) {
            const int h = SyntheticHeight(r, c);
            if (h != -32768) ++dValid;
            if (h < 0 && h != -32768) ++dNegative;
        }
    }
    ASSERT_EQ(static_cast<int>(sink.Points.size()), dValid);
    int dSeenNegative = 0;
    for (const auto& p : sink.Points) {
        EXPECT_NE(p.z, -32768.0);
        if (p.z < 0) ++dSeenNegative;
    }
    EXPECT_EQ(dSeenNegative, dNegative);
    // Row 1, column 1 lies on the north-west corner; row 1201, column 1201 on the south-east one.
    const TPoint2D nw = ct->FromLatLngToPoint({-72.0, 45.0});
    const TPoint2D se = ct->FromLatLngToPoint({-71.0, 44.0});
    EXPECT_NEAR(sink.Points.front().x, nw.fX, 1e-6);
    EXPECT_NEAR(sink.Points.front().y, nw.fY, 1e-6);
    EXPECT_EQ(sink.Points.front().z, SyntheticHeight(1, 1));
    EXPECT_NEAR(sink.Points.back().x, se.fX, 1e-6);
    EXPECT_NEAR(sink.Points.back().y, se.fY, 1e-6);
    EXPECT_EQ(sink.Points.back().z, SyntheticHeight(1201, 1201));
}

TEST_F(TSRTManagerSamplingTest, AShortOrMissingTileIsAnErrorAndNoReceiverMeansNothingToDo)
{
    ct->ResetCalcUTMParams();
    sampler->SetPerimeter(ZoneFromDegrees(*ct, {{-71.4, 44.2}, {-71.2, 44.2}, {-71.3, 44.3}}));
    TRecordingPointSink sink;
    EXPECT_FALSE(sampler->LoadTilePoints(nullptr, {-72.0, 44.0 + kSpan}, tilePath));

    auto shortTile = tile;
    shortTile.pop_back();
    testing::WriteFile(tilePath, shortTile);
    EXPECT_THROW(sampler->LoadTilePoints(&sink, {-72.0, 44.0 + kSpan}, tilePath), TAcquisitionError);
    testing::WriteFile(tilePath, {});
    EXPECT_THROW(sampler->LoadTilePoints(&sink, {-72.0, 44.0 + kSpan}, tilePath), TAcquisitionError);
    EXPECT_THROW(sampler->LoadTilePoints(&sink, {-72.0, 44.0 + kSpan}, (folder / "none.hgt").string()),
                 TAcquisitionError);
    EXPECT_TRUE(sink.Points.empty());

    TCoordinateTransformation* noTransformation = nullptr;
    TSRTManager orphan(noTransformation, folder.string() + "/");
    EXPECT_FALSE(orphan.LoadTilePoints(&sink, {-72.0, 44.0 + kSpan}, tilePath));
}

TEST(WorkingFolder, AppendsTheUsersOwnProgramFolderWithOneSeparator)
{
    const std::string sUser = "Varnolt-" + std::to_string(geteuid());
    EXPECT_EQ(WorkingFolderIn("/tmp"), "/tmp/" + sUser + "/");
    EXPECT_EQ(WorkingFolderIn("/tmp/"), "/tmp/" + sUser + "/");
    EXPECT_EQ(WorkingFolderIn("C:\\Temp\\"), "C:\\Temp\\" + sUser + "/");
    const std::string sDefault = DefaultWorkingFolder();
    EXPECT_EQ(sDefault, WorkingFolderIn(fs::temp_directory_path().string()));
}

} // namespace
} // namespace varnolt

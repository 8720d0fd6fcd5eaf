/*
 * Checks how TSRTManager samples an elevation tile for a zone. Before each test the fixture writes
 * a synthetic tile with voids and below-sea-level heights into a fresh scratch folder. The tests
 * compare what the sampler hands a recording sink with a brute-force pass, both with and without
 * the sampling window, and check the full sample set over a zone covering the tile. They also
 * check errors on short, empty or missing tiles, the bilinear heights on the zone's border beside
 * voids, and, on the real tile, that a concave zone's mesh and contours stay inside it. A last
 * test checks the working-folder name.
 */
#include "acquisition/TSRTManager.h"

#include "acquisition/TAcquisitionError.h"
#include "acquisition/TMeshBuilderPointSink.h"
#include "core/WorkingFolder.h"
#include "terrain/TPolyline.h"
#include "terrain/TPolylineManager.h"
#include "terrain/TVertex.h"
#include "tests/acquisition/AcquisitionTestSupport.h"
#include "tests/support/ScriptedPorts.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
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
using testing::TScriptedPrompt;
using testing::ZoneFromDegrees;

// Added to the south-west corner's latitude to form the corner argument of every LoadTilePoints
// call below.
constexpr double kSpan = 3603.0 / 3600.0;

// A surface with voids and heights below sea level, so that dropped and kept samples both occur.
int SyntheticHeight(int r, int c)
{
    // The void test runs first, so a void on a row that is a multiple of 97 stays a void. For
    // example, (1, 65) gives 7 + 195 = 202, a multiple of 101, so it is a void, while (1, 1) gives
    // 100 + 1 + 2 = 103.
    if ((r * 7 + c * 3) % 101 == 0) return -32768; // void
    if (r % 97 == 0) return -20;                   // below sea level
    return 100 + r + 2 * c;
}

// Each test gets its own tile file and work folder, because some tests overwrite the tile.
class TSRTManagerSamplingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(Env("VARNOLT_TEST_SCRATCH")) / "sampling";
        // Removing the folder first keeps a tile rewritten by an earlier test or run from leaking
        // in.
        fs::remove_all(folder);
        fs::create_directories(folder);
        tilePath = (folder / "tile.hgt").string();
        tile = testing::MakeTile(SyntheticHeight);
        testing::WriteFile(tilePath, tile);
        ct = std::make_unique<TCoordinateTransformation>();
        pct = ct.get();
        // The sampler keeps using ct after construction, so ct must outlive it; both are members,
        // and sampler is declared last.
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
        // The windowed and whole-tile passes must each yield exactly the brute-force points, and
        // neither may trigger a duplicate test in the sink.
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

    // Counts the samples the sampler should keep: every one that is not a void, including those
    // below sea level.
    int dValid = 0, dNegative = 0;
    for (int r = 1; r <= 1201; ++r) {
        for (int c = 1; c <= 1201; ++c) {
            const int h = SyntheticHeight(r, c);
            if (h != -32768) ++dValid;
            if (h < 0 && h != -32768) ++dNegative;
        }
    }
    // Equality shows that negative heights are kept and only voids are dropped.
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
    // A null sink makes the call return false rather than throw, even though the tile is valid.
    EXPECT_FALSE(sampler->LoadTilePoints(nullptr, {-72.0, 44.0 + kSpan}, tilePath));

    auto shortTile = tile;
    // A tile one byte short must fail as a whole.
    shortTile.pop_back();
    testing::WriteFile(tilePath, shortTile);
    EXPECT_THROW(sampler->LoadTilePoints(&sink, {-72.0, 44.0 + kSpan}, tilePath), TAcquisitionError);
    testing::WriteFile(tilePath, {});
    EXPECT_THROW(sampler->LoadTilePoints(&sink, {-72.0, 44.0 + kSpan}, tilePath), TAcquisitionError);
    EXPECT_THROW(sampler->LoadTilePoints(&sink, {-72.0, 44.0 + kSpan}, (folder / "none.hgt").string()), TAcquisitionError);
    // No failed load may leave points in the sink.
    EXPECT_TRUE(sink.Points.empty());

    TCoordinateTransformation* noTransformation = nullptr;
    TSRTManager orphan(noTransformation, folder.string() + "/");
    // A sampler without a transformation reports false instead of throwing.
    EXPECT_FALSE(orphan.LoadTilePoints(&sink, {-72.0, 44.0 + kSpan}, tilePath));
}

TEST_F(TSRTManagerSamplingTest, TheZonesBorderGetsBilinearHeightsBetweenTheValidSamplesAroundIt)
{
    // The tile of the fixture, with a block of voids (rows 590..630, columns 600..800) that the
    // zone's west edge (column 661) crosses.
    auto height = [](int r, int c) { return (r >= 590 && r <= 630 && c >= 600 && c <= 800) ? -32768 : SyntheticHeight(r, c); };
    // The zone spans rows 577 to 649 and columns 661 to 781. For example, latitude 44.52 gives (45
    // − 44.52) × 1200 + 1 = 577, and longitude −71.45 gives 0.55 × 1200 + 1 = 661. So its west
    // edge passes through the voided rows 590 to 630.
    const auto voided = testing::MakeTile(height);
    testing::WriteFile(tilePath, voided);
    ct->ResetCalcUTMParams();
    const TMissionPerimeter zone = ZoneFromDegrees(*ct, {{-71.45, 44.46}, {-71.35, 44.47}, {-71.35, 44.52}, {-71.45, 44.52}});
    sampler->SetPerimeter(zone);
    TRecordingPointSink sink;
    ASSERT_TRUE(sampler->LoadTilePoints(&sink, {-72.0, 44.0 + kSpan}, tilePath));
    sampler->AddZoneBoundary(&sink);
    const std::vector<TPoint3D>& border = sink.Boundary;
    ASSERT_GT(border.size(), 100U);
    // The border must start exactly at the zone's first vertex.
    EXPECT_EQ(border[0].fX, zone.GetPointAt(0).fX);
    EXPECT_EQ(border[0].fY, zone.GetPointAt(0).fY);

    // Row r lies at 45° − (r − 1)/1200, column c at −72° + (c − 1)/1200.
    int dBilinear = 0, dPartial = 0, dFilled = 0;
    for (std::size_t i = 0; i < border.size(); ++i) {
        const TPoint3D& p = border[i];
        const TPoint3D& next = border[(i + 1) % border.size()];
        EXPECT_LT(std::hypot(next.fX - p.fX, next.fY - p.fY), 115.0); // a grid cell's diagonal
        const TPoint2D g = ct->FromPointToLatLng(p.P());
        // Inverts the grid formula above to get fractional row and column indices. For example,
        // latitude 44.5 gives rr = 601.
        const double rr = (45.0 - g.fY) * 1200.0 + 1.0, cc = (g.fX + 72.0) * 1200.0 + 1.0;
        const int r = static_cast<int>(std::floor(rr)), c = static_cast<int>(std::floor(cc));
        const double fr = rr - r, fc = cc - c;
        double sum = 0.0, weight = 0.0, lo = HUGE_VAL, hi = -HUGE_VAL;
        for (const auto& [dr, dc] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}}) {
            // Bilinear weights over the four surrounding samples. Voids and zero-weight corners
            // are left out and the rest renormalised, so a point beside a void takes the weighted
            // mean of the valid corners.
            const double w = (dr == 0 ? 1.0 - fr : fr) * (dc == 0 ? 1.0 - fc : fc);
            const int h = height(r + dr, c + dc);
            if (h == -32768 || w == 0.0) continue;
            sum += w * h;
            weight += w;
        }
        if (weight > 0.0) {
            EXPECT_NEAR(p.fZ, sum / weight, 1e-6) << i;
            (weight > 1.0 - 1e-12 ? dBilinear : dPartial) += 1;
            continue;
        }
        // Inside the void block: between the nearest border heights on either side.
        for (const int step : {-1, 1}) {
            std::size_t k = i;
            do {
                k = (k + border.size() + static_cast<std::size_t>(step)) % border.size();
                const TPoint2D gk = ct->FromPointToLatLng(border[k].P());
                const int rk = static_cast<int>(std::floor((45.0 - gk.fY) * 1200.0 + 1.0));
                if (rk < 589 || rk > 630) break;
            } while (k != i);
            lo = std::min(lo, border[k].fZ);
            hi = std::max(hi, border[k].fZ);
        }
        EXPECT_GE(p.fZ, lo - 1e-9) << i;
        EXPECT_LE(p.fZ, hi + 1e-9) << i;
        ++dFilled;
    }
    EXPECT_GT(dBilinear, 50);
    EXPECT_GT(dPartial, 0); // next to a void of the pattern or at the block's rim
    EXPECT_GT(dFilled, 10); // the west edge across the block
}

TEST_F(TSRTManagerSamplingTest, OnTheRealTileAConcaveZonesModelAndContoursStayInsideIt)
{
    // An L-shaped zone of about 2.4 km by 2 km on Mount Washington's flank:
    //
    //   +--------------+
    //   |              |
    //   |      +-------+
    //   |      |
    //   +------+
    ct->ResetCalcUTMParams();
    const TMissionPerimeter zone = ZoneFromDegrees(*ct, {{-71.3150, 44.2620},
                                                         {-71.3030, 44.2620},
                                                         {-71.3030, 44.2720},
                                                         {-71.2850, 44.2720},
                                                         {-71.2850, 44.2800},
                                                         {-71.3150, 44.2800}});
    sampler->SetPerimeter(zone);
    auto mesh = std::make_unique<TMeshBuilder>();
    TMeshBuilder* slot = mesh.get();
    TMeshBuilderPointSink sink(slot);
    const std::string real = (fs::path(Env("VARNOLT_TEST_DATA")) / "srtm" / "N44W072.hgt").string();
    ASSERT_TRUE(sampler->LoadTilePoints(&sink, {-72.0, 44.0 + kSpan}, real));
    sampler->AddZoneBoundary(&sink);
    TNullProgress progress;
    TScriptedPrompt prompt;
    mesh->Build(progress, prompt);
    // An L-shaped zone tests that no triangle spans the concave corner.
    ASSERT_GT(mesh->GetTriangleCount(), 1000);

    int dOutside = 0;
    double fArea = 0.0;
    // Triangles are numbered from 1 to GetTriangleCount.
    for (std::int32_t t = 1; t <= mesh->GetTriangleCount(); ++t) {
        TMeshVertex a, b, c;
        mesh->GetTriangle(t, a, b, c);
        // Half the absolute cross product of two edges gives the triangle's area.
        fArea += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
        if (!zone.IsInnerPoint({(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0})) ++dOutside;
    }
    EXPECT_EQ(dOutside, 0);
    // No centroid lies outside, and the total matches the zone's area to one part in a million, so
    // the mesh neither spills over the outline nor leaves a gap inside it.
    EXPECT_NEAR(fArea, testing::ZoneArea(zone), 1e-6 * testing::ZoneArea(zone));

    TPolylineManager lines;
    ASSERT_GT(mesh->BuildCDL(10.0, 5, lines, progress), 10);
    std::size_t dVertices = 0;
    double worst = 0.0;
    for (TPolyline* pl = lines.GetFirstPolyline(); pl != nullptr; pl = lines.GetNextPolyline(pl)) {
        for (TVertex* v = pl->GetFirstVertex(); v != nullptr; v = pl->GetNextVertex(v)) {
            ++dVertices;
            if (!zone.IsInnerPoint(v->ptCoords.P()))
                worst = std::max(worst, testing::DistanceToOutline(zone, v->ptCoords.fX, v->ptCoords.fY));
        }
    }
    EXPECT_GT(dVertices, 1000U);
    // Contour vertices may sit on the outline but not more than 1 mm outside it.
    EXPECT_LE(worst, 1e-3);
}

TEST(WorkingFolder, AppendsTheUsersOwnProgramFolderWithOneSeparator)
{
    // The folder name carries the effective user id, so users sharing one temporary folder get
    // separate folders.
    const std::string sUser = "Varnolt-" + std::to_string(geteuid());
    EXPECT_EQ(WorkingFolderIn("/tmp"), "/tmp/" + sUser + "/");
    // With or without a trailing separator, exactly one separator comes before the user's folder.
    EXPECT_EQ(WorkingFolderIn("/tmp/"), "/tmp/" + sUser + "/");
    // An existing backslash is kept, and the appended folder ends with '/'.
    EXPECT_EQ(WorkingFolderIn("C:\\Temp\\"), "C:\\Temp\\" + sUser + "/");
    const std::string sDefault = DefaultWorkingFolder();
    EXPECT_EQ(sDefault, WorkingFolderIn(fs::temp_directory_path().string()));
}

} // namespace
} // namespace varnolt

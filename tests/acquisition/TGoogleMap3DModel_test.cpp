#include "acquisition/TGoogleMap3DModel.h"

#include "AcquisitionTestSupport.h"
#include "ScriptedElevationHost.h"
#include "core/MessageIds.h"
#include "tests/support/ScriptedPorts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace varnolt {
namespace {

using testing::TScriptedElevationHost;
using testing::TScriptedProgress;
using testing::TScriptedPrompt;

using TRecordingPoints = testing::TRecordingPointSink;

constexpr double kPi = 3.14159265358979323846;
using TPointRecord = testing::TSample;

// Zone corner near 71.9 W, 44.3 N in UTM zone 19.
constexpr double kX0 = 410000.0;
constexpr double kY0 = 4906000.0;

TMissionPerimeter Zone(const std::vector<TPoint2D>& offsets)
{
    TMissionPerimeter zone;
    for (const TPoint2D& p : offsets) zone.AddPoint({kX0 + p.fX, kY0 + p.fY});
    return zone;
}

TMissionPerimeter Rectangle(double w, double h) { return Zone({{0, 0}, {w, 0}, {w, h}, {0, h}}); }

struct TSamplerFixture {
    explicit TSamplerFixture(std::deque<TAnswer> answers = {TAnswer::Yes}, int dAbortAt = 0)
        : progress(dAbortAt), prompt(std::move(answers)), PCoorTrans(&ct), model(PCoorTrans)
    {
        ct.bUTMAuto = false;
        ct.bCalcUTMParams = false;
        ct.dFusoUTM = 19;
        model.SetPauseStep(std::chrono::milliseconds(0));
        model.SetSleep([this](std::chrono::milliseconds d) { sleeps.push_back(d); });
        model.SeedRandom(7);
    }
    TGMM_Result Run(const TMissionPerimeter& zone, int dAccuracy)
    {
        return model.DownloadData(dAccuracy, host, zone, &points, progress, prompt);
    }
    TPoint2D ToUTM(const TPoint2D& lonLat) { return ct.FromLatLngToPoint(lonLat); }

    TCoordinateTransformation ct;
    TScriptedElevationHost host{[](double lon, double lat) { return 1000.0 * (lat - 44.0) - 100.0 * (lon + 72.0); }};
    TScriptedProgress progress;
    TScriptedPrompt prompt;
    TCoordinateTransformation* PCoorTrans;
    TGoogleMap3DModel model;
    TRecordingPoints points;
    std::vector<std::chrono::milliseconds> sleeps;
};

TEST(TGoogleMap3DModel, BlockGridFollowsTheZoneBoxAndTheSpacing)
{
    struct TCase {
        double W, H;
        int dAccuracy;
        int acc;
        double bw, bh;
        int nLines;
        long nx, ny;
    };
    const TCase cases[] = {
        {1000, 500, 10, 10, 200, 100, 21, 5, 5},        {150, 80, 10, 10, 200, 200.0 / (150.0 / 80.0), 21, 1, 1},
        {450, 450, 10, 10, 225, 225, 23, 2, 2},         {1000, 500, 0, 1, 20, 10, 21, 50, 50},
        {1000, 500, -4, 1, 20, 10, 21, 50, 50},         {3000, 1500, 50, 30, 600, 300, 21, 5, 5},
        {1190, 500, 10, 10, 1190.0 / 5, 100, 24, 5, 5},
    };
    for (const TCase& t : cases) {
        const TElevationBlockGrid g = TGoogleMap3DModel::LayoutBlocks(t.W, t.H, t.dAccuracy);
        SCOPED_TRACE(std::to_string(t.W) + " x " + std::to_string(t.H) + " at " + std::to_string(t.dAccuracy));
        EXPECT_EQ(g.dAcc, t.acc);
        EXPECT_NEAR(g.fBlockWidth, t.bw, 1e-9);
        EXPECT_NEAR(g.fBlockHeight, t.bh, 1e-9);
        EXPECT_EQ(g.nLines, t.nLines);
        EXPECT_EQ(g.nx, t.nx);
        EXPECT_EQ(g.ny, t.ny);
        EXPECT_EQ(g.nCalls, t.nx * t.ny);
    }
    EXPECT_NEAR(TGoogleMap3DModel::LayoutBlocks(150, 80, 10).fBlockHeight, 106.6666667, 1e-6);
}

// The question states the time the pauses take: ten steps a block, twice every 21st block.
TEST(TGoogleMap3DModel, EstimatedTimeFollowsThePauseStep)
{
    using std::chrono::milliseconds;
    const struct {
        std::int64_t nCalls;
        milliseconds step;
        const char* szText;
    } cases[] = {
        {1, milliseconds(400), "4 s"},  {25, milliseconds(400), "1 min 44 s"}, {1000, milliseconds(400), "1 h 09 min"},
        {1000, milliseconds(0), "0 s"}, {3, milliseconds(33), "1 s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TGoogleMap3DModel::DurationText(TGoogleMap3DModel::EstimatedPauseTime(c.nCalls, c.step)), c.szText)
            << c.nCalls << " calls at " << c.step.count() << " ms";
    }
}

TEST(TGoogleMap3DModel, RectangularZoneAsksTwentyFiveCallsAndWalksEveryBlock)
{
    TSamplerFixture f;
    const TMissionPerimeter zone = Rectangle(1000, 500);
    ASSERT_EQ(f.Run(zone, 10), TGMM_Result::TGMM_OK);

    EXPECT_EQ(f.prompt.AskedIds, std::vector<int>{msg::kAskElevationCalls});
    EXPECT_EQ(f.prompt.Texts[0],
              "25 calls to the elevation service are required, taking about 0 s. Do you want to proceed anyway?");
    ASSERT_EQ(f.host.Requests.size(), 25u);
    EXPECT_EQ(f.progress.Log.front(), "Start(Google 3d model acquiring|)");
    EXPECT_EQ(f.progress.Log[1], "Progress(0|Tile ( 0 / 25 ))");
    EXPECT_EQ(f.progress.Log[25], "Progress(96|Tile ( 24 / 25 ))");
    EXPECT_EQ(f.progress.Log.back(), "Stop");

    // Blocks run south to north within each column, west to east; the first block's
    // rectangle goes from its north-west to its south-east corner.
    const TPoint2D lt = f.ToUTM(f.host.Rectangles[0].ptLT);
    const TPoint2D rb = f.ToUTM(f.host.Rectangles[0].ptRB);
    EXPECT_NEAR(lt.fX, kX0, 1e-3);
    EXPECT_NEAR(lt.fY, kY0 + 100, 1e-3);
    EXPECT_NEAR(rb.fX, kX0 + 200, 1e-3);
    EXPECT_NEAR(rb.fY, kY0, 1e-3);
    EXPECT_NEAR(f.ToUTM(f.host.Rectangles[1].ptRB).fY, kY0 + 100, 1e-3);
    EXPECT_NEAR(f.ToUTM(f.host.Rectangles[5].ptLT).fX, kX0 + 200, 1e-3);

    // The zig-zag: 21 lines 10 m apart from 10 m east of the block's west edge, up, down, up...
    const std::vector<TPoint2D>& path = f.host.Requests[0];
    ASSERT_EQ(path.size(), 42u);
    for (int m = 1; m <= 21; ++m) {
        const TPoint2D a = f.ToUTM(path[2 * (m - 1)]);
        const TPoint2D b = f.ToUTM(path[2 * (m - 1) + 1]);
        SCOPED_TRACE(m);
        EXPECT_NEAR(a.fX, kX0 + 10 * m, 1e-3);
        EXPECT_NEAR(b.fX, kX0 + 10 * m, 1e-3);
        EXPECT_NEAR(a.fY, m % 2 == 1 ? kY0 : kY0 + 100, 1e-3);
        EXPECT_NEAR(b.fY, m % 2 == 1 ? kY0 + 100 : kY0, 1e-3);
    }

    // Points: only inside the zone, with the service's heights.
    ASSERT_GT(f.points.Points.size(), 25u * 400u);
    EXPECT_EQ(f.points.dDupTests, 0);
    TMissionPerimeter bounded;
    bounded.Assign(zone);
    bounded.CalcBounds();
    for (const TPointRecord& p : f.points.Points) {
        ASSERT_TRUE(bounded.IsInnerPoint({p.x, p.y})) << p.x << "," << p.y;
        const TPoint2D ll = f.ct.FromPointToLatLng({p.x, p.y});
        ASSERT_NEAR(p.z, 1000.0 * (ll.fY - 44.0) - 100.0 * (ll.fX + 72.0), 1e-6);
    }

    // Nothing stays on the map.
    EXPECT_TRUE(f.host.Path.empty());
    EXPECT_FALSE(f.host.bRectangleShown);
    EXPECT_TRUE(f.host.Samples.empty());
}

TEST(TGoogleMap3DModel, SmallZoneIsOneBlockWithoutCornerTest)
{
    TSamplerFixture f;
    // A thin sliver inside a 150 x 80 m box: none of the block's corners lies inside it.
    const TMissionPerimeter zone = Zone({{0, 40}, {150, 0}, {150, 80}});
    ASSERT_EQ(f.Run(zone, 10), TGMM_Result::TGMM_OK);
    EXPECT_EQ(f.prompt.Texts[0],
              "1 calls to the elevation service are required, taking about 0 s. Do you want to proceed anyway?");
    ASSERT_EQ(f.host.Requests.size(), 1u);
    const TPoint2D lt = f.ToUTM(f.host.Rectangles[0].ptLT);
    const TPoint2D rb = f.ToUTM(f.host.Rectangles[0].ptRB);
    EXPECT_NEAR(rb.fX - lt.fX, 200.0, 1e-3);
    EXPECT_NEAR(lt.fY - rb.fY, 106.6666667, 1e-3);
    EXPECT_NEAR(rb.fY, kY0, 1e-3);
    // The last line lies beyond the block's east edge.
    EXPECT_NEAR(f.ToUTM(f.host.Requests[0].back()).fX, kX0 + 210, 1e-3);
    EXPECT_FALSE(f.points.Points.empty());
}

TEST(TGoogleMap3DModel, BlocksWithoutACornerInTheZoneAreSkipped)
{
    TSamplerFixture f;
    // An L: a bar 150 m high along the south edge, a bar 150 m wide along the west edge. The
    // west bar crosses the blocks of column 1 in rows 3 to 5 without holding any of their
    // corners (those lie on the box's edge or east of the bar).
    const TMissionPerimeter zone = Zone({{0, 0}, {1000, 0}, {1000, 150}, {150, 150}, {150, 500}, {0, 500}});
    ASSERT_EQ(f.Run(zone, 10), TGMM_Result::TGMM_OK);
    EXPECT_EQ(f.prompt.Texts[0],
              "25 calls to the elevation service are required, taking about 0 s. Do you want to proceed anyway?");
    EXPECT_EQ(f.host.Requests.size(), 10u);
    EXPECT_EQ(f.host.Rectangles.size(), 10u);
    EXPECT_EQ(f.progress.Log[25], "Progress(96|Tile ( 24 / 25 ))");
    // The paths reach 200 m north at most, so the bar's northern part has no points.
    for (const TPointRecord& p : f.points.Points) ASSERT_LE(p.y, kY0 + 200 + 1e-6);
    EXPECT_FALSE(f.points.Points.empty());
}

// Zones across the equator and across the 180th meridian, the service answering longitudes in
// −180..180 as it does: the samples of both sides reach the model, in the survey's one plane.
TEST(TGoogleMap3DModel, ZonesAcrossTheEquatorOrThe180thMeridianGetTheSamplesOfBothSides)
{
    struct TCase {
        const char* sWhat;
        TPoint2D centre;    // lon, lat
        bool bLatitudeLine; // the line the zone straddles: the equator, else 180°
    };
    const TCase cases[] = {{"equator", {32.5, 0.0}, true}, {"180th meridian", {180.0, -16.8}, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.sWhat);
        TCoordinateTransformation ct;
        TCoordinateTransformation* slot = &ct;
        TGoogleMap3DModel model(slot);
        model.SetPauseStep(std::chrono::milliseconds(0));
        TScriptedElevationHost host([](double lon, double lat) { return 1000.0 * lat + 1000.0 * std::sin(lon * kPi / 180); });
        host.bWrapLongitudes = true;
        TScriptedProgress progress;
        TScriptedPrompt prompt({TAnswer::Yes});
        TRecordingPoints points;
        const double d = 0.002; // about 220 m
        const TMissionPerimeter zone = testing::ZoneFromDegrees(ct, {{c.centre.fX - d, c.centre.fY + d},
                                                                     {c.centre.fX + d, c.centre.fY + d},
                                                                     {c.centre.fX + d, c.centre.fY - d},
                                                                     {c.centre.fX - d, c.centre.fY - d}});
        ASSERT_EQ(model.DownloadData(20, host, zone, &points, progress, prompt), TGMM_Result::TGMM_OK);
        ASSERT_FALSE(host.Requests.empty());

        int dBeyond = 0; // south of the equator, east of 180°
        for (const TPointRecord& p : points.Points) {
            ASSERT_TRUE(zone.IsInnerPoint({p.x, p.y})) << p.x << "," << p.y;
            const TPoint2D ll = ct.FromPointToLatLng({p.x, p.y});
            ASSERT_NEAR(p.z, 1000.0 * ll.fY + 1000.0 * std::sin(ll.fX * kPi / 180), 1e-6);
            if (c.bLatitudeLine ? ll.fY < 0.0 : ll.fX > 180.0) ++dBeyond;
        }
        const double fShare = static_cast<double>(dBeyond) / static_cast<double>(points.Points.size());
        EXPECT_GT(points.Points.size(), 400u);
        EXPECT_NEAR(fShare, 0.5, 0.1);
    }
}

TEST(TGoogleMap3DModel, TheZonesBorderGoesToTheReceiverWithHeightsFromTheReturnedSamples)
{
    TSamplerFixture f;
    const TMissionPerimeter zone = Zone({{0, 0}, {1000, 0}, {1000, 150}, {150, 150}, {150, 500}, {0, 500}});
    ASSERT_EQ(f.Run(zone, 10), TGMM_Result::TGMM_OK);
    const std::vector<TPoint3D>& border = f.points.Boundary;
    ASSERT_EQ(border.size(), 300U); // 3000 m of outline, a point every 10 m
    // It starts at the zone's first vertex, passes every vertex in order, and its points lie
    // on the outline at most the sampling distance apart.
    EXPECT_EQ(border[0].fX, kX0);
    EXPECT_EQ(border[0].fY, kY0);
    int dVertex = 1;
    for (std::size_t i = 0; i < border.size(); ++i) {
        const TPoint3D& a = border[i];
        const TPoint3D& b = border[(i + 1) % border.size()];
        EXPECT_LE(std::hypot(b.fX - a.fX, b.fY - a.fY), 10.0 + 1e-9);
        const TPoint2D v = zone.GetPointAt(dVertex % zone.GetCount());
        if (b.fX == v.fX && b.fY == v.fY) ++dVertex;
    }
    EXPECT_EQ(dVertex, zone.GetCount() + 1);
    // The service's surface is (nearly) a plane here, so where samples surround a border point
    // its height is the surface's; the strips the paths leave out (the first line lies one
    // spacing east of a block's west edge; the north part of the west bar gets no block) take
    // the nearest sample's height, a slope times a few tens of metres away.
    std::size_t dExact = 0;
    double worst = 0.0;
    for (const TPoint3D& p : border) {
        const TPoint2D g = f.ct.FromPointToLatLng(p.P());
        const double err = std::abs(p.fZ - (1000.0 * (g.fY - 44.0) - 100.0 * (g.fX + 72.0)));
        worst = std::max(worst, err);
        if (err < 1e-3) ++dExact;
    }
    EXPECT_GT(dExact, border.size() / 2);
    EXPECT_LT(worst, 5.0);
}

TEST(TGoogleMap3DModel, DecliningTheCallCountDrawsNothing)
{
    TSamplerFixture f({TAnswer::No});
    EXPECT_EQ(f.Run(Rectangle(1000, 500), 10), TGMM_Result::TGMM_ABORT);
    EXPECT_TRUE(f.host.Requests.empty());
    EXPECT_TRUE(f.host.Rectangles.empty());
    EXPECT_TRUE(f.host.Path.empty());
    EXPECT_FALSE(f.host.bRectangleShown);
    EXPECT_TRUE(f.points.Points.empty());
    EXPECT_EQ(f.progress.dProgressCalls, 0);
}

TEST(TGoogleMap3DModel, AbortIsSeenAtTheNextBlockAndKeepsThePoints)
{
    TSamplerFixture f({TAnswer::Yes}, 3);
    EXPECT_EQ(f.Run(Rectangle(1000, 500), 10), TGMM_Result::TGMM_ABORT);
    EXPECT_EQ(f.host.Requests.size(), 2u);
    EXPECT_FALSE(f.points.Points.empty());
    EXPECT_EQ(f.progress.Log.back(), "Stop");
    EXPECT_FALSE(f.progress.bShown);
    EXPECT_TRUE(f.host.Path.empty());
    EXPECT_FALSE(f.host.bRectangleShown);
    EXPECT_TRUE(f.host.Samples.empty());
}

TEST(TGoogleMap3DModel, ZoneWithoutWidthOrHeightHasNoValidBounds)
{
    const std::vector<TMissionPerimeter> zones{
        Zone({{0, 0}, {100, 0}, {300, 0}}), // one east-west line
        Zone({{0, 0}, {0, 100}, {0, 50}}),  // one north-south line
        Zone({{5, 5}}),                     // one vertex
        Zone({}),
    };
    for (const TMissionPerimeter& zone : zones) {
        TSamplerFixture f;
        EXPECT_EQ(f.Run(zone, 10), TGMM_Result::TGMM_BOUNDINVALID);
        EXPECT_TRUE(f.prompt.AskedIds.empty());
        EXPECT_TRUE(f.host.Requests.empty());
    }
}

TEST(TGoogleMap3DModel, PausesPaceTheServiceAndDoubleEveryTwentyFirstBlock)
{
    TSamplerFixture f;
    ASSERT_EQ(f.Run(Rectangle(1000, 500), 10), TGMM_Result::TGMM_OK);
    ASSERT_EQ(f.host.PauseSteps.size(), 25u);
    for (std::size_t i = 0; i < 25; ++i) {
        const int steps = f.host.PauseSteps[i];
        if (i == 20) {
            EXPECT_GE(steps, 18) << i;
            EXPECT_LE(steps, 22) << i;
        } else {
            EXPECT_GE(steps, 9) << i;
            EXPECT_LE(steps, 11) << i;
        }
    }
    int total = 0;
    for (int s : f.host.PauseSteps) total += s;
    EXPECT_EQ(f.sleeps.size(), static_cast<std::size_t>(total));
    for (auto d : f.sleeps) EXPECT_EQ(d, std::chrono::milliseconds(0));
}

TEST(TGoogleMap3DModel, DefaultPauseStepIsFourHundredMilliseconds)
{
    TCoordinateTransformation ct;
    TCoordinateTransformation* slot = &ct;
    TGoogleMap3DModel model(slot);
    std::vector<std::chrono::milliseconds> sleeps;
    model.SetSleep([&](std::chrono::milliseconds d) { sleeps.push_back(d); });
    TScriptedElevationHost host;
    TScriptedProgress progress;
    TScriptedPrompt prompt({TAnswer::Yes});
    TRecordingPoints points;
    ct.FromLatLngToPoint({-71.9, 44.3});
    ASSERT_EQ(model.DownloadData(10, host, Rectangle(150, 80), &points, progress, prompt), TGMM_Result::TGMM_OK);
    ASSERT_GE(sleeps.size(), 9u);
    ASSERT_LE(sleeps.size(), 11u);
    for (auto d : sleeps) EXPECT_EQ(d, std::chrono::milliseconds(400));
}

} // namespace
} // namespace varnolt

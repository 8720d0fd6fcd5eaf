/*
 * Tests the static-map image path: request URLs, zoom choice, laying out a grid of images over a
 * zone box, single and mosaic downloads with their failure, abort and prompt paths, checks on the
 * working folder, world files, and the full zone-to-picture run through DownloadGoogleStaticImage.
 * Test boxes are built in Mercator world coordinates from a pixel size at a given zoom and scale
 * 2. Expected pixel counts are therefore world distances times 2^(zoom+1). A scripted downloader,
 * progress and prompt replace the network and the user, steered by failing request numbers, an
 * abort step and queued answers. The tests show that the n-th request's picture carries
 * RequestColor(n).
 */
#include "acquisition/TGoogleStaticMapManager.h"

#include "acquisition/RoundHalfEven.h"
#include "acquisition/StaticImageAcquisition.h"
#include "acquisition/TMercatorImageFrame.h"
#include "core/MessageIds.h"
#include "geometry/TMercatorProjection.h"
#include "StaticMapTestSupport.h"
#include "tests/imagery/TestFiles.h"
#include "tests/support/ScriptedPorts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::ColorAt;
using testing::kStripGrey;
using testing::kWhite;
using testing::RequestCentre;
using testing::RequestColor;
using testing::SameRGB;
using testing::TPictureDownloader;
using testing::TScriptedProgress;
using testing::TScriptedPrompt;

// Shared projection for expected values; kWorldNW's initializer below uses it, and within one file
// globals are built in declaration order, so it must stay above that line.
const TMercatorProjection kMercator;

// The geographic corners (south-west, north-east) of a box measuring b x h pixels at zoom z
// and scale 2 whose north-west corner is the world point nw.
void BoxOfPixels(const TPoint2D& nw, double b, double h, int z, TPoint2D& sw, TPoint2D& ne)
{
    // Pixels per world unit at scale 2: 2 * 2^z, e.g. 2^20 at zoom 19, so 1280 pixels span 1280 /
    // 2^20 world units.
    const double c = std::ldexp(2.0, z);
    // World Y grows southward, so the south-west corner is h pixels below nw and the north-east
    // one is b pixels east of it.
    sw = kMercator.ConvertPointToLatLng({nw.fX, nw.fY + h / c});
    ne = kMercator.ConvertPointToLatLng({nw.fX + b / c, nw.fY});
}

// North-west world corner of the test boxes: near 71.9 W, 44.3 N.
const TPoint2D kWorldNW = kMercator.ConvertLatLngToPoint({-71.95, 44.32});

// Members are built in declaration order, so the downloader, progress, prompt and folder exist
// before the manager that is handed them; moving manager above them would pass it unbuilt objects.
struct TManagerFixture {
    // failing lists the request numbers the downloader refuses (1 is the first), answers are the
    // prompt's replies in order, and dAbortAt is the progress call that reports an abort; the last
    // manager argument replaces the public host in every URL, as the URL test shows.
    explicit TManagerFixture(std::set<int> failing = {}, std::deque<TAnswer> answers = {}, int dAbortAt = 0)
        : downloader(std::move(failing)), progress(dAbortAt), prompt(std::move(answers)),
          folder((varnolt::testing::FreshScratchFolder() / "Varnolt").string() + "/"),
          manager("KEY123", downloader, progress, prompt, folder, "http://127.0.0.1:9")
    {
    }
    // A mosaic of the test box measuring b x h pixels at zoom 19 (maximum size 4096).
    std::unique_ptr<TPMImageObject> Grid(double bPx, double hPx)
    {
        // The box's south-west corner goes into nw and its north-east corner into se; on success
        // DownloadImageGrid overwrites them with the picture's north-west and south-east corners.
        BoxOfPixels(kWorldNW, bPx, hPx, 19, nw, se);
        // Type 0 with a 4096-pixel limit; w and h carry the 1280 image size in and the mosaic size
        // out, and read receives the number of images placed.
        return manager.DownloadImageGrid(0, nw, se, 2, 4096, w, h, read);
    }

    TPictureDownloader downloader;
    TScriptedProgress progress;
    TScriptedPrompt prompt;
    std::string folder;
    TGoogleStaticMapManager manager;
    TPoint2D nw, se; ///< the box corners in, the picture's north-west and south-east corners out
    // Start values every grid test relies on: the single-image size, and read at zero so a failed
    // run shows 0.
    std::int32_t w = 1280, h = 1280, read = 0;
};

// Ties go to the even neighbour for either sign, while values a hair away from a half round
// normally.
TEST(RoundHalfEven, RoundsHalvesToTheEvenNeighbour)
{
    EXPECT_EQ(RoundHalfEven(1.5), 2.0);
    EXPECT_EQ(RoundHalfEven(2.5), 2.0);
    EXPECT_EQ(RoundHalfEven(0.5), 0.0);
    EXPECT_EQ(RoundHalfEven(1.4999), 1.0);
    EXPECT_EQ(RoundHalfEven(2.5001), 3.0);
    EXPECT_EQ(RoundHalfEven(-1.5), -2.0);
}

TEST(TGoogleStaticMapManager, RequestCarriesEveryQueryPartInOrder)
{
    TManagerFixture f;
    // The fixture's base URL stands in for the public host; the centre is written latitude first.
    const std::string sBase = "http://127.0.0.1:9/maps/api/staticmap?center=44.3,-71.95&zoom=15&scale=2&size=640x640";
    const std::string sTail = "&style=element:labels|visibility:off&style=feature:road|visibility:off&format=png&key=KEY123";
    // Type 0 asks for terrain, 1 for satellite, and 2 leaves maptype out, with the other parts in
    // the same order.
    EXPECT_EQ(f.manager.BuildRequestUrl(0, {-71.95, 44.3}, 15), sBase + "&maptype=terrain" + sTail);
    EXPECT_EQ(f.manager.BuildRequestUrl(1, {-71.95, 44.3}, 15), sBase + "&maptype=satellite" + sTail);
    EXPECT_EQ(f.manager.BuildRequestUrl(2, {-71.95, 44.3}, 15), sBase + sTail);

    TPictureDownloader d;
    TScriptedProgress p;
    TScriptedPrompt q;
    // With no base URL argument the requests go to the public endpoint; rfind at 0 checks only the
    // prefix.
    const TGoogleStaticMapManager official("K", d, p, q, f.folder);
    EXPECT_EQ(official.BuildRequestUrl(2, {9.007865, 39.582643}, 19)
                  .rfind("https://maps.googleapis.com/maps/api/staticmap?center=39.582643,9.007865&zoom=19&", 0),
              0u);
}

TEST(TGoogleStaticMapManager, ZoomLevelIsTheHighestThatFitsOneImage)
{
    TPoint2D sw, ne;
    // 1000 x 600 pixels at zoom 16 fit 1280 at zoom 16, not at 17.
    BoxOfPixels(kWorldNW, 1000, 600, 16, sw, ne);
    // At zoom 17 the box would double to 2000 x 1200 pixels, which is beyond 1280, so 16 is the
    // highest level that fits.
    EXPECT_EQ(TGoogleStaticMapManager::CalcZoomLevel({}, sw, ne, 2, 1280, 1280), 16);
    // The narrower side does not decide: 1200 x 100 pixels at zoom 14.
    BoxOfPixels(kWorldNW, 1200, 100, 14, sw, ne);
    // The 1200-pixel width would reach 2400 at zoom 15, so the width alone sets 14.
    EXPECT_EQ(TGoogleStaticMapManager::CalcZoomLevel({}, sw, ne, 2, 1280, 1280), 14);
    // Tiny boxes stop at 19, and so do boxes without width, height or both.
    BoxOfPixels(kWorldNW, 10, 10, 19, sw, ne);
    EXPECT_EQ(TGoogleStaticMapManager::CalcZoomLevel({}, sw, ne, 2, 1280, 1280), 19);
    // sw given as both corners: a box of no size, capped at 19.
    EXPECT_EQ(TGoogleStaticMapManager::CalcZoomLevel({}, sw, sw, 2, 1280, 1280), 19);
    BoxOfPixels(kWorldNW, 0, 1000, 12, sw, ne);
    // Zero width: the 1000-pixel height would reach 2000 at zoom 13, so the height alone decides.
    EXPECT_EQ(TGoogleStaticMapManager::CalcZoomLevel({}, sw, ne, 2, 1280, 1280), 12);
}

TEST(TGoogleStaticMapManager, StaticMapBoundsAreHalfAnImageAroundTheCentre)
{
    const TPoint2D centre{-71.9, 44.3};
    TPoint2D sw, ne;
    // At zoom 15 and scale 2, c is 2^16; each corner lies half of the 1280-pixel image, 640
    // pixels, from the centre on both axes.
    ASSERT_TRUE(TGoogleStaticMapManager::CalcStaticMapBounds(centre, 15, 2, 1280, 1280, sw, ne));
    const double c = std::ldexp(2.0, 15);
    const TPoint2D p = kMercator.ConvertLatLngToPoint(centre);
    const TPoint2D wsw = kMercator.ConvertLatLngToPoint(sw);
    const TPoint2D wne = kMercator.ConvertLatLngToPoint(ne);
    EXPECT_NEAR((p.fX - wsw.fX) * c, 640.0, 1e-6);
    EXPECT_NEAR((wsw.fY - p.fY) * c, 640.0, 1e-6);
    EXPECT_NEAR((wne.fX - p.fX) * c, 640.0, 1e-6);
    EXPECT_NEAR((p.fY - wne.fY) * c, 640.0, 1e-6);
    EXPECT_LT(sw.fY, ne.fY);
    EXPECT_LT(sw.fX, ne.fX);
}

TEST(TGoogleStaticMapManager, GridLayoutCoversTheZoneBox)
{
    struct TCase {
        double b, h;
        int nCols, nRows;
    };
    // 2000 / 1280 gives 2 columns, 1000 + the strip fits one row; 1920 (1.5 images) goes to 2;
    // 3200 (2.5 images) goes to 2 and then 3; 2500 high rounds to 2 rows of 1230 visible
    // pixels, which do not reach, so a third row is added.
    const TCase cases[] = {{2000, 1000, 2, 1}, {1920, 500, 2, 1},  {3200, 500, 3, 1},  {500, 2400, 1, 2},
                           {500, 2500, 1, 3},  {1280, 1230, 1, 1}, {1281, 1231, 2, 2}, {100, 17000, 1, 14}};
    for (const TCase& t : cases) {
        TPoint2D sw, ne;
        BoxOfPixels(kWorldNW, t.b, t.h, 19, sw, ne);
        // A 20000-pixel limit keeps every box here at zoom 19, so only the column and row counts
        // vary.
        const TStaticMapGrid g = TGoogleStaticMapManager::LayoutImageGrid(sw, ne, 2, 20000, 1280, 1280);
        SCOPED_TRACE(std::to_string(t.b) + " x " + std::to_string(t.h));
        EXPECT_EQ(g.dZoom, 19);
        EXPECT_EQ(g.dZoneWidthPx, t.b);
        EXPECT_EQ(g.dZoneHeightPx, t.h);
        EXPECT_EQ(g.nCols, t.nCols);
        EXPECT_EQ(g.nRows, t.nRows);
        EXPECT_GE(g.nCols * 1280, t.b);
        // Rows advance by 1230 visible pixels, not 1280, while columns use the full 1280; e.g.
        // 1281 x 1231 needs 2 x 2 images.
        EXPECT_GE(g.nRows * 1230, t.h);
        EXPECT_EQ(g.dCanvasWidth, t.nCols * 1280);
        // The canvas counts whole 1280-pixel images in both directions, unlike the finished
        // mosaic, whose height is rows times 1230.
        EXPECT_EQ(g.dCanvasHeight, t.nRows * 1280);
        const double c = std::ldexp(2.0, 19);
        // The first cell's centre is half an image, 640 pixels, east and south of the box's
        // north-west corner, so the grid starts flush with the box.
        EXPECT_NEAR((g.ptFirstCentre.fX - kWorldNW.fX) * c, 640.0, 1e-4);
        EXPECT_NEAR((g.ptFirstCentre.fY - kWorldNW.fY) * c, 640.0, 1e-4);
        // Steps between cell centres in world units: 1280 pixels across and 1230 down.
        EXPECT_NEAR(g.fStepX * c, 1280.0, 1e-9);
        EXPECT_NEAR(g.fStepY * c, 1230.0, 1e-9);
    }
}

TEST(TGoogleStaticMapManager, GridZoomSearchStopsAtTheFirstFitAndAtZoomZero)
{
    TPoint2D sw, ne;
    BoxOfPixels(kWorldNW, 4000, 3000, 19, sw, ne);
    // Halving per level: 4000 -> 2000 -> 1000.
    EXPECT_EQ(TGoogleStaticMapManager::LayoutImageGrid(sw, ne, 2, 4096, 1280, 1280).dZoom, 19);
    // A 2000 limit admits zoom 18 (2000 x 1500); 1999 does not, so the search drops to 17 (1000 x
    // 750).
    EXPECT_EQ(TGoogleStaticMapManager::LayoutImageGrid(sw, ne, 2, 2000, 1280, 1280).dZoom, 18);
    EXPECT_EQ(TGoogleStaticMapManager::LayoutImageGrid(sw, ne, 2, 1999, 1280, 1280).dZoom, 17);
    // No zoom satisfies a size of zero or less: the search ends at zoom 0 with one image.
    for (int dMax : {0, -1, -4096}) {
        // A limit of zero or below never fits, so the search runs down to zoom 0 and lays out a
        // single image.
        const TStaticMapGrid g = TGoogleStaticMapManager::LayoutImageGrid(sw, ne, 2, dMax, 1280, 1280);
        EXPECT_EQ(g.dZoom, 0) << dMax;
        EXPECT_EQ(g.nCols, 1);
        EXPECT_EQ(g.nRows, 1);
    }
}

TEST(TGoogleStaticMapManager, GridOfUnusableSizesHasNoCells)
{
    TPoint2D sw, ne;
    BoxOfPixels(kWorldNW, 2000, 1000, 19, sw, ne);
    // Zero width, a height of 50 (the 1280 − 1230 difference the grids drop from each image) and
    // zero scale each give no cells.
    for (const auto& [w, h, scale] : {std::tuple{0, 1280, 2.0}, std::tuple{1280, 50, 2.0}, std::tuple{1280, 1280, 0.0}}) {
        const TStaticMapGrid g = TGoogleStaticMapManager::LayoutImageGrid(sw, ne, scale, 4096, w, h);
        EXPECT_EQ(g.Total(), 0) << w << "x" << h << " at " << scale;
    }
    // A box without a size is one image.
    const TStaticMapGrid point = TGoogleStaticMapManager::LayoutImageGrid(sw, sw, 2, 4096, 1280, 1280);
    // Equal corners: nothing ever exceeds the limit, so the grid keeps the top zoom and one image.
    EXPECT_EQ(point.dZoom, 19);
    EXPECT_EQ(point.Total(), 1);
    const TPoint2D nan{std::nan(""), std::nan("")};
    // A NaN corner still yields one image rather than none.
    EXPECT_EQ(TGoogleStaticMapManager::LayoutImageGrid(nan, ne, 2, 4096, 1280, 1280).Total(), 1);
}

TEST(TGoogleStaticMapManager, ImageNumbersAndProgressTexts)
{
    // 100 times the first argument plus the second; the mosaic test reads the first as the row and
    // the second as the column.
    EXPECT_EQ(TGoogleStaticMapManager::ImageNumber(1, 1), 101);
    EXPECT_EQ(TGoogleStaticMapManager::ImageNumber(3, 2), 302);
    EXPECT_EQ(TGoogleStaticMapManager::ImageNumber(12, 34), 1234);
    EXPECT_EQ(TGoogleStaticMapManager::ImageProgressText(1, 6), "Image ( 1 / 6 )");
}

TEST(TGoogleStaticMapManager, SingleImageLosesItsStripAndReportsItsCorners)
{
    TManagerFixture f;
    const TPoint2D centre{-71.9, 44.3};
    TPoint2D nw{1, 2}, se{3, 4};
    std::int32_t w = 1280, h = 1280;
    // Type 1, scale 2, zoom 17; on success nw, se, w and h are overwritten with the picture's
    // corners and its cropped size.
    auto image = f.manager.DownloadSingleImage(1, centre, 2, 17, nw, se, w, h);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(w, 1280);
    // The picture comes back 50 rows shorter, and its last kept row still holds the request's
    // picture, so the strip is cut from the bottom.
    EXPECT_EQ(h, 1230);
    EXPECT_EQ(image->GetWidth(), 1280);
    EXPECT_EQ(image->GetHeight(), 1230);
    EXPECT_TRUE(SameRGB(ColorAt(*image, 0, 1229), RequestColor(1)));
    EXPECT_TRUE(SameRGB(ColorAt(*image, 1279, 0), RequestColor(1)));

    ASSERT_EQ(f.downloader.Paths.size(), 1u);
    // The download stays in the working folder as img_1.png, saved again with the cropped height.
    EXPECT_EQ(f.downloader.Paths[0], f.folder + "img_1.png");
    TPMImageObject saved;
    ASSERT_NE(saved.LoadImage(f.folder + "img_1.png"), nullptr);
    EXPECT_EQ(saved.GetHeight(), 1230);

    const double c = std::ldexp(2.0, 17);
    const TPoint2D p = kMercator.ConvertLatLngToPoint(centre);
    const TPoint2D wnw = kMercator.ConvertLatLngToPoint(nw);
    const TPoint2D wse = kMercator.ConvertLatLngToPoint(se);
    // With c = 2^18, the north-west corner is 640 pixels west and north of the centre, and the
    // south-east corner is 1280 across and 1230 down from it.
    EXPECT_NEAR((p.fX - wnw.fX) * c, 640.0, 1e-5);
    EXPECT_NEAR((p.fY - wnw.fY) * c, 640.0, 1e-5);
    EXPECT_NEAR((wse.fX - wnw.fX) * c, 1280.0, 1e-5);
    EXPECT_NEAR((wse.fY - wnw.fY) * c, 1230.0, 1e-5);

    EXPECT_EQ(f.progress.Log, (std::vector<std::string>{"Start(Download image|)", "Stop"}));
}

TEST(TGoogleStaticMapManager, FailedSingleImageReturnsNothing)
{
    // Request 1 fails: the call returns null, leaves every out parameter untouched, asks nothing
    // and leaves no progress window shown.
    TManagerFixture f({1});
    TPoint2D nw{1, 2}, se{3, 4};
    std::int32_t w = 1280, h = 1280;
    EXPECT_EQ(f.manager.DownloadSingleImage(0, {-71.9, 44.3}, 2, 17, nw, se, w, h), nullptr);
    EXPECT_EQ(nw.fX, 1);
    EXPECT_EQ(h, 1280);
    EXPECT_TRUE(f.prompt.AskedIds.empty());
    EXPECT_FALSE(f.progress.bShown);
}

TEST(TGoogleStaticMapManager, MosaicOfTwoColumnsAndOneRow)
{
    TManagerFixture f;
    // At zoom 19, 2000 x 1000 needs 2 columns and 1 row, giving 2560 x 1230 once the strip is cut.
    auto mosaic = f.Grid(2000, 1000);
    ASSERT_NE(mosaic, nullptr);
    EXPECT_EQ(f.read, 2);
    EXPECT_EQ(f.w, 2560);
    EXPECT_EQ(f.h, 1230);
    EXPECT_EQ(mosaic->GetWidth(), 2560);
    EXPECT_EQ(mosaic->GetHeight(), 1230);
    EXPECT_EQ(mosaic->GetBPP(), 24u);
    // Cell 1's last kept pixel has request 1's colour and cell 2's first column has request 2's,
    // so the columns do not overlap.
    EXPECT_TRUE(SameRGB(ColorAt(*mosaic, 1279, 1229), RequestColor(1)));
    EXPECT_TRUE(SameRGB(ColorAt(*mosaic, 1280, 0), RequestColor(2)));
    // The corners: north-west is the zone box's, south-east one mosaic further.
    const double c = std::ldexp(2.0, 19);
    const TPoint2D wnw = kMercator.ConvertLatLngToPoint(f.nw);
    const TPoint2D wse = kMercator.ConvertLatLngToPoint(f.se);
    // The north-west corner equals the box's own to 1e-4 pixel, and the south-east corner lies the
    // full mosaic size further on.
    EXPECT_NEAR((wnw.fX - kWorldNW.fX) * c, 0.0, 1e-4);
    EXPECT_NEAR((wnw.fY - kWorldNW.fY) * c, 0.0, 1e-4);
    EXPECT_NEAR((wse.fX - wnw.fX) * c, 2560.0, 1e-4);
    EXPECT_NEAR((wse.fY - wnw.fY) * c, 1230.0, 1e-4);
    // Every downloaded file is gone.
    EXPECT_TRUE(fs::is_empty(f.folder));
}

TEST(TGoogleStaticMapManager, MosaicRunsColumnByColumnAndRowsCoverTheStripAbove)
{
    TManagerFixture f;
    TPoint2D sw, ne;
    BoxOfPixels(kWorldNW, 2000, 3000, 19, sw, ne);
    std::int32_t w = 1280, h = 1280, read = 0;
    // The grid is laid out with the same arguments so that its cell centres can be compared with
    // the requested ones.
    const TStaticMapGrid grid = TGoogleStaticMapManager::LayoutImageGrid(sw, ne, 2, 4096, 1280, 1280);
    auto mosaic = f.manager.DownloadImageGrid(1, sw, ne, 2, 4096, w, h, read);
    ASSERT_NE(mosaic, nullptr);
    ASSERT_EQ(grid.nCols, 2);
    ASSERT_EQ(grid.nRows, 3);
    // 3000 / 1230 ≈ 2.44 rounds up to 3 rows, and with 2 columns that makes 6 images and a 3 x
    // 1230 = 3690 high mosaic.
    EXPECT_EQ(read, 6);
    EXPECT_EQ(w, 2560);
    EXPECT_EQ(h, 3690);

    // Requests go down each column before moving east: rows 1, 2 and 3 of column 1, then those of
    // column 2.
    const std::vector<int> numbers{101, 201, 301, 102, 202, 302};
    ASSERT_EQ(f.downloader.Paths.size(), numbers.size());
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(f.downloader.Paths[i], f.folder + "img_" + std::to_string(numbers[i]) + ".png");
        texts.push_back("Start(Download image|Image ( " + std::to_string(i + 1) + " / 6 ))");
        texts.push_back("Stop");
        // The request's centre is the cell's centre.
        const int r = numbers[i] / 100, k = numbers[i] % 100;
        // CellCentre takes the row, then the column, in the same order as the digits of the image
        // number.
        const TPoint2D expected = kMercator.ConvertPointToLatLng(grid.CellCentre(r, k));
        const TPoint2D asked = RequestCentre(f.downloader.Urls[i]);
        EXPECT_NEAR(asked.fX, expected.fX, 1e-9);
        EXPECT_NEAR(asked.fY, expected.fY, 1e-9);
        EXPECT_EQ(testing::QueryValue(f.downloader.Urls[i], "zoom"), "19");
    }
    EXPECT_EQ(f.progress.Log, texts);

    // Cell (r, k) holds request n's colour from row (r-1)*1230 for 1230 rows: the strip of
    // each image lies under the next row and the last one is cut.
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int r = numbers[i] / 100, k = numbers[i] % 100;
        const int x = (k - 1) * 1280, y = (r - 1) * 1230;
        SCOPED_TRACE(numbers[i]);
        // The top-left and bottom-right kept pixels of each cell both carry the colour of the
        // request that filled it.
        EXPECT_TRUE(SameRGB(ColorAt(*mosaic, x, y), RequestColor(static_cast<int>(i) + 1)));
        EXPECT_TRUE(SameRGB(ColorAt(*mosaic, x + 1279, y + 1229), RequestColor(static_cast<int>(i) + 1)));
    }
    // Sampling every seventh row down column 640 finds no strip grey, so each strip is covered by
    // the next row or cut.
    for (int y = 0; y < 3690; y += 7) ASSERT_FALSE(SameRGB(ColorAt(*mosaic, 640, y), kStripGrey)) << y;
}

TEST(TGoogleStaticMapManager, FailedMiddleImageAnsweredNoLeavesAWhiteCell)
{
    // Request 2 fails and the abort question is answered No, so the run goes on to image 3.
    TManagerFixture f({2}, {TAnswer::No});
    auto mosaic = f.Grid(1000, 3000);
    ASSERT_NE(mosaic, nullptr);
    // Images 1 and 3 are placed; the failed cell is not counted.
    EXPECT_EQ(f.read, 2);
    EXPECT_EQ(f.prompt.AskedIds, std::vector<int>{msg::kAskAbortImages});
    EXPECT_EQ(f.prompt.Texts[0], "Are you sure you want to abort the download of the images?");
    // The No answer clears the pending abort exactly once before image 3 is fetched.
    EXPECT_EQ(std::count(f.progress.Log.begin(), f.progress.Log.end(), "ResetAbort"), 1);
    EXPECT_EQ(f.w, 1280);
    EXPECT_EQ(f.h, 3690);
    // Row 2 (pixel rows 1230..2459) is white throughout, with nothing of its neighbours' strips.
    for (int y = 1230; y < 2460; y += 3) {
        // Both edges of row 2 stay white over all its 1230 rows, so neither row 1's strip nor row
        // 3's picture reaches into it.
        ASSERT_TRUE(SameRGB(ColorAt(*mosaic, 0, y), kWhite)) << y;
        ASSERT_TRUE(SameRGB(ColorAt(*mosaic, 1279, y), kWhite)) << y;
    }
    EXPECT_TRUE(SameRGB(ColorAt(*mosaic, 0, 1229), RequestColor(1)));
    EXPECT_TRUE(SameRGB(ColorAt(*mosaic, 0, 2460), RequestColor(3)));
}

TEST(TGoogleStaticMapManager, FirstImageFailingDoesNotLeaveAPictureInItsCell)
{
    TManagerFixture f({1}, {TAnswer::No});
    auto mosaic = f.Grid(2000, 1000);
    ASSERT_NE(mosaic, nullptr);
    // Only image 2 is placed, and cell 1 stays white down to its last kept pixel.
    EXPECT_EQ(f.read, 1);
    EXPECT_TRUE(SameRGB(ColorAt(*mosaic, 0, 0), kWhite));
    EXPECT_TRUE(SameRGB(ColorAt(*mosaic, 1279, 1229), kWhite));
    EXPECT_TRUE(SameRGB(ColorAt(*mosaic, 1280, 0), RequestColor(2)));
}

TEST(TGoogleStaticMapManager, FailedImageAnsweredYesEndsWithoutAMosaic)
{
    TManagerFixture f({2}, {TAnswer::Yes});
    // A 3000 x 3000 box needs 3 x 3 images; answering Yes after request 2 fails ends the run with
    // null after two requests.
    EXPECT_EQ(f.Grid(3000, 3000), nullptr);
    EXPECT_EQ(f.downloader.Urls.size(), 2u);
    EXPECT_EQ(f.prompt.AskedIds, std::vector<int>{msg::kAskAbortImages});
    // The corners stay as given: f.nw still holds the box's south-west corner.
    const double c = std::ldexp(2.0, 19);
    // f.nw still holds the box's south-west corner, 3000 pixels south of kWorldNW: the corners are
    // not written on this failure.
    EXPECT_NEAR((kMercator.ConvertLatLngToPoint(f.nw).fY - kWorldNW.fY) * c, 3000.0, 1e-3);
    EXPECT_EQ(f.w, 1280);
}

TEST(TGoogleStaticMapManager, AbortDuringADownloadAsksAndNoGoesOn)
{
    // Progress calls: 1 = image 1 start, 2 = image 1 transfer, 3 = image 2 start, 4 = image 2 transfer.
    TManagerFixture f({}, {TAnswer::No}, 4);
    // The abort raised during image 2's transfer is answered No; the run goes on, but image 2 is
    // dropped, so one image is read and its cell stays white.
    auto mosaic = f.Grid(2000, 1000);
    ASSERT_NE(mosaic, nullptr);
    EXPECT_EQ(f.read, 1);
    EXPECT_EQ(f.prompt.AskedIds, std::vector<int>{msg::kAskAbortImages});
    EXPECT_TRUE(SameRGB(ColorAt(*mosaic, 1280, 0), kWhite));
}

TEST(TGoogleStaticMapManager, NoImageAtAllReturnsNothing)
{
    // Both requests fail and both questions are answered No; with nothing placed the call returns
    // null and reports 0 images.
    TManagerFixture f({1, 2}, {TAnswer::No, TAnswer::No});
    EXPECT_EQ(f.Grid(2000, 1000), nullptr);
    EXPECT_EQ(f.read, 0);
    EXPECT_EQ(f.prompt.AskedIds.size(), 2u);
}

TEST(TGoogleStaticMapManager, WorkingFolderThatCannotBeMadeFailsTheDownload)
{
    const fs::path scratch = varnolt::testing::FreshScratchFolder();
    // A plain file named blocker sits where the working folder's parent must be, so the folder
    // cannot be created.
    varnolt::testing::WriteWholeFile(scratch / "blocker", "x");
    TPictureDownloader downloader;
    TScriptedProgress progress;
    TScriptedPrompt prompt;
    TGoogleStaticMapManager manager("K", downloader, progress, prompt, (scratch / "blocker" / "Varnolt").string() + "/");
    std::string sFile = "old";
    // Fails before any request is made and clears the file name it was handed.
    EXPECT_FALSE(manager.DownloadStaticImage("", 1, {-71.9, 44.3}, 15, 1, sFile));
    EXPECT_EQ(sFile, "");
    EXPECT_TRUE(downloader.Urls.empty());
    EXPECT_NE(manager.GetLastError().find("cannot create the folder"), std::string::npos) << manager.GetLastError();
}

// The images go to a folder only this user can enter: one left open is closed before the
// first download, and a link in its place is refused without a request.
TEST(TGoogleStaticMapManager, TheWorkingFolderIsPrivateAndNeverALink)
{
    const fs::path scratch = varnolt::testing::FreshScratchFolder();
    fs::create_directory(scratch / "open");
    // The folder is opened to everyone; the first download must narrow it to the owner's
    // permissions.
    fs::permissions(scratch / "open", fs::perms::all);
    fs::create_directory(scratch / "elsewhere");
    fs::create_directory_symlink(scratch / "elsewhere", scratch / "link");
    TPictureDownloader downloader;
    TScriptedProgress progress;
    TScriptedPrompt prompt;
    std::string sFile;

    TGoogleStaticMapManager open("K", downloader, progress, prompt, (scratch / "open").string() + "/");
    EXPECT_TRUE(open.DownloadStaticImage("", 1, {-71.9, 44.3}, 15, 1, sFile));
    EXPECT_EQ(fs::status(scratch / "open").permissions(), fs::perms::owner_all);

    TGoogleStaticMapManager linked("K", downloader, progress, prompt, (scratch / "link").string() + "/");
    // The symlink is refused as not a folder before any request: the URL count stays at open's one
    // request, and the link's target stays empty.
    EXPECT_FALSE(linked.DownloadStaticImage("", 1, {-71.9, 44.3}, 15, 1, sFile));
    EXPECT_NE(linked.GetLastError().find("not a folder"), std::string::npos) << linked.GetLastError();
    EXPECT_EQ(downloader.Urls.size(), 1U);
    EXPECT_TRUE(fs::is_empty(scratch / "elsewhere"));
}

TEST(TGoogleStaticMapManager, NorthUpWorldFileFromTwoCorners)
{
    TPMImageObject image;
    ASSERT_TRUE(image.NewImage(200, 100));
    // Corners are north-west, then south-east: 400 m over 200 pixels gives 2 m a pixel, and 500 m
    // over 100 rows gives −5, negative because rows run south; the origin is the north-west
    // corner.
    TGoogleStaticMapManager::AssignWorldFile({500000, 4900000}, {500400, 4899500}, 200, 100, &image);
    const TWorldFileObject& wf = image.GetWorldFileObject();
    EXPECT_TRUE(wf.bValid);
    EXPECT_DOUBLE_EQ(wf.fSizePixelX, 2.0);
    EXPECT_DOUBLE_EQ(wf.fSizePixelY, -5.0);
    EXPECT_EQ(wf.fRotazione1, 0.0);
    EXPECT_EQ(wf.fRotazione2, 0.0);
    EXPECT_EQ(wf.fXOrigin, 500000.0);
    EXPECT_EQ(wf.fYOrigin, 4900000.0);
    // A zero width leaves the previous values in place.
    TGoogleStaticMapManager::AssignWorldFile({500000, 4900000}, {500400, 4899500}, 0, 100, &image); // no size: unchanged
    EXPECT_DOUBLE_EQ(wf.fSizePixelX, 2.0);
    // Called with no image; the test only requires that the call returns.
    TGoogleStaticMapManager::AssignWorldFile({500000, 4900000}, {500400, 4899500}, 200, 100, nullptr);

    const fs::path scratch = varnolt::testing::FreshScratchFolder();
    ASSERT_TRUE(
        TGoogleStaticMapManager::WriteWorldFile({500000, 4900000}, {500400, 4899500}, 200, 100, (scratch / "m.png").string()));
    // Written beside the image as .PGW: pixel X, two rotation terms, pixel Y, origin X and origin
    // Y, each with seven decimals and a CRLF ending.
    EXPECT_EQ(varnolt::testing::ReadWholeFile(scratch / "m.PGW"),
              "2.0000000\r\n0.0000000\r\n0.0000000\r\n-5.0000000\r\n500000.0000000\r\n4900000.0000000\r\n");
}

// The document's acquisition: zone in UTM, picture georeferenced by the fitted world file.
TMissionPerimeter ZoneFromDegrees(TCoordinateTransformation& ct, const std::vector<TPoint2D>& lonLat)
{
    TMissionPerimeter zone;
    // Each lon/lat vertex goes through ct into UTM, then CalcBounds readies the zone for use.
    for (const TPoint2D& g : lonLat) zone.AddPoint(ct.FromLatLngToPoint(g));
    zone.CalcBounds();
    return zone;
}

// Pixel position (column, row) of a UTM point under the image's world file.
TPoint2D PixelOf(const TPMImageObject& image, const TPoint2D& utm)
{
    TFloatPoint2D px;
    // A failed conversion records a test failure but still returns whatever px holds.
    EXPECT_TRUE(image.GetWorldFileObject().RealToPixelEx(utm, px));
    return {px.fX, px.fY};
}

TEST(DownloadGoogleStaticImage, SmallZoneComesAsOneImageEvenForAMosaic)
{
    TManagerFixture f;
    TCoordinateTransformation ct;
    // About 60 x 50 m: fits one image at zoom 19.
    const TMissionPerimeter zone =
        ZoneFromDegrees(ct, {{-71.9000, 44.3000}, {-71.8993, 44.3000}, {-71.8993, 44.3005}, {-71.9000, 44.3004}});
    // Type 1 with a 4096-pixel limit; the zone of about 60 x 50 m fits one image at zoom 19, so a
    // single 1280 x 1230 picture comes back.
    TStaticImageResult result = DownloadGoogleStaticImage(f.manager, false, &zone, ct, 1, 4096);
    ASSERT_NE(result.image, nullptr);
    EXPECT_EQ(result.dImagesRead, 1);
    EXPECT_EQ(result.image->GetWidth(), 1280);
    EXPECT_EQ(result.image->GetHeight(), 1230);
    EXPECT_EQ(testing::QueryValue(f.downloader.Urls.at(0), "zoom"), "19");
    EXPECT_EQ(testing::QueryValue(f.downloader.Urls.at(0), "maptype"), "satellite");
    // Every vertex, placed through the world file, lies strictly inside the cropped picture.
    for (int i = 0; i < zone.GetCount(); ++i) {
        const TPoint2D px = PixelOf(*result.image, zone.GetPointAt(i));
        EXPECT_GT(px.fX, 0);
        EXPECT_LT(px.fX, 1280);
        EXPECT_GT(px.fY, 0);
        EXPECT_LT(px.fY, 1230);
    }
}

TEST(DownloadGoogleStaticImage, MosaicCoversTheZoneAndIsGeoreferencedInUTM)
{
    TManagerFixture f;
    TCoordinateTransformation ct;
    // About 2.4 x 1.7 km, 2.9 degrees west of zone 19's central meridian.
    const TMissionPerimeter zone = ZoneFromDegrees(ct, {{-71.93, 44.29}, {-71.90, 44.29}, {-71.90, 44.305}, {-71.93, 44.305}});
    // After the vertices were converted, ct holds UTM zone 19.
    ASSERT_EQ(ct.dFusoUTM, 19);
    // Type 2; every requested image is counted as read, and this zone needs more than one.
    TStaticImageResult result = DownloadGoogleStaticImage(f.manager, false, &zone, ct, 2, 4096);
    ASSERT_NE(result.image, nullptr);
    EXPECT_EQ(result.dImagesRead, static_cast<std::int32_t>(f.downloader.Urls.size()));
    EXPECT_GT(result.dImagesRead, 1);
    const int w = result.image->GetWidth(), h = result.image->GetHeight();
    // Every vertex lies in the picture, and the world file agrees with the Mercator geometry
    // at every vertex to well within a pixel.
    const TWorldFileObject& wf = result.image->GetWorldFileObject();
    // Off the zone's central meridian, UTM grid north and Mercator north differ, so the fitted
    // world file has nonzero rotation terms.
    EXPECT_NE(wf.fRotazione1, 0.0);
    EXPECT_NE(wf.fRotazione2, 0.0);
    // The first request's centre lies 640 pixels south-east of the picture's north-west corner.
    const double c = std::ldexp(2.0, std::stoi(testing::QueryValue(f.downloader.Urls.at(0), "zoom")));
    const TPoint2D first = kMercator.ConvertLatLngToPoint(RequestCentre(f.downloader.Urls.at(0)));
    // The picture's north-west corner is the first request's centre less half an image, 640 / c,
    // on both axes.
    const TPoint2D nw{first.fX - 640.0 / c, first.fY - 640.0 / c};
    const TPoint2D reportedNW = kMercator.ConvertLatLngToPoint(result.ptNW.ToLonLat());
    const TPoint2D reportedSE = kMercator.ConvertLatLngToPoint(result.ptSE.ToLonLat());
    EXPECT_NEAR((reportedNW.fX - nw.fX) * c, 0.0, 1e-4);
    EXPECT_NEAR((reportedNW.fY - nw.fY) * c, 0.0, 1e-4);
    EXPECT_NEAR((reportedSE.fX - nw.fX) * c, w, 1e-4);
    EXPECT_NEAR((reportedSE.fY - nw.fY) * c, h, 1e-4);
    for (int i = 0; i < zone.GetCount(); ++i) {
        const TPoint2D v = zone.GetPointAt(i);
        const TPoint2D px = PixelOf(*result.image, v);
        const TPoint2D world = kMercator.ConvertLatLngToPoint(ct.FromPointToLatLng(v));
        // Within one pixel of the Mercator position measured from that corner at c = 2^(zoom+1).
        EXPECT_NEAR(px.fX, (world.fX - nw.fX) * c, 1.0) << i;
        EXPECT_NEAR(px.fY, (world.fY - nw.fY) * c, 1.0) << i;
        EXPECT_GT(px.fX, 0);
        EXPECT_LT(px.fX, w);
        EXPECT_GT(px.fY, 0);
        EXPECT_LT(px.fY, h);
    }
}

} // namespace
} // namespace varnolt

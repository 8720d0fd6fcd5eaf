// Image acquisition end to end: the real downloader fetches static maps from the local
// service, which draws them from the project's SRTM tile with a graticule of known meridians
// and parallels; the graticule must fall where the mosaic's world file puts those lines.

#include "acquisition/StaticImageAcquisition.h"
#include "acquisition/TMercatorImageFrame.h"
#include "core/MessageIds.h"
#include "localservice/TLocalServiceProcess.h"
#include "net/TCurlDownloader.h"
#include "tests/acquisition/StaticMapTestSupport.h"
#include "tests/imagery/TestFiles.h"
#include "tests/support/ScriptedPorts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::ColorAt;
using testing::SameRGB;
using testing::TScriptedProgress;
using testing::TScriptedPrompt;

constexpr TPMImageObject::TColor kMeridian{255, 0, 0, 255};
constexpr TPMImageObject::TColor kParallel{0, 0, 255, 255};
// The service draws a line every 0.01 degree from zoom 14 on; these zones come at zoom 15 and up.
constexpr double kGraticuleStep = 0.01;

class StaticMapAcquisition : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Service = new TLocalServiceProcess(); }
    static void TearDownTestSuite()
    {
        delete Service;
        Service = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(Service->IsRunning()) << Service->Error();
        folder = (varnolt::testing::FreshScratchFolder() / "Varnolt").string() + "/";
        manager =
            std::make_unique<TGoogleStaticMapManager>("LoopbackKey", downloader, progress, prompt, folder, Service->BaseUrl());
    }

    TMissionPerimeter Zone(const std::vector<TPoint2D>& lonLat)
    {
        TMissionPerimeter zone;
        for (const TPoint2D& g : lonLat) zone.AddPoint(ct.FromLatLngToPoint(g));
        return zone;
    }

    // Where the world file puts a geographic point, as a pixel position (column, row).
    TPoint2D PixelOf(const TPMImageObject& image, const TPoint2D& lonLat)
    {
        TFloatPoint2D px;
        EXPECT_TRUE(image.GetWorldFileObject().RealToPixelEx(ct.FromLatLngToPoint(lonLat), px));
        return {px.fX, px.fY};
    }

    // The centre of the nearest pixel of a colour along a row (bHorizontal) or column, within
    // dReach pixels of fAt; nothing when there is none.
    static std::optional<double> NearestLine(const TPMImageObject& image, bool bHorizontal, int dFixed, double fAt,
                                             const TPMImageObject::TColor& colour, int dReach = 4)
    {
        std::optional<double> best;
        const int dCentre = static_cast<int>(std::floor(fAt));
        for (int d = dCentre - dReach; d <= dCentre + dReach; ++d) {
            const int x = bHorizontal ? d : dFixed, y = bHorizontal ? dFixed : d;
            if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) continue;
            if (!SameRGB(ColorAt(image, x, y), colour)) continue;
            if (!best || std::abs(d + 0.5 - fAt) < std::abs(*best - fAt)) best = d + 0.5;
        }
        return best;
    }

    // Checks every graticule line crossing the picture at several places; answers the largest
    // distance in pixels between a drawn line and where the world file puts it.
    double GraticuleMisfit(const TPMImageObject& image, const TPoint2D& nwLL, const TPoint2D& seLL, int& dChecked)
    {
        double fWorst = 0.0;
        dChecked = 0;
        const int w = image.GetWidth(), h = image.GetHeight();
        for (long k = static_cast<long>(std::ceil(nwLL.fX / kGraticuleStep)); k * kGraticuleStep < seLL.fX; ++k) {
            for (int s = 1; s < 8; ++s) {
                const double lat = seLL.fY + (nwLL.fY - seLL.fY) * s / 8.0;
                const TPoint2D px = PixelOf(image, {k * kGraticuleStep, lat});
                const int row = static_cast<int>(px.fY);
                if (px.fX < 3 || px.fX > w - 3 || row < 0 || row >= h) continue;
                if (SameRGB(ColorAt(image, static_cast<int>(px.fX), row), kParallel)) continue;
                const std::optional<double> found = NearestLine(image, true, row, px.fX, kMeridian);
                EXPECT_TRUE(found.has_value())
                    << "no meridian " << k * kGraticuleStep << " near column " << px.fX << " in row " << row;
                if (found) fWorst = std::max(fWorst, std::abs(*found - px.fX));
                ++dChecked;
            }
        }
        for (long k = static_cast<long>(std::ceil(seLL.fY / kGraticuleStep)); k * kGraticuleStep < nwLL.fY; ++k) {
            for (int s = 1; s < 8; ++s) {
                const double lon = nwLL.fX + (seLL.fX - nwLL.fX) * s / 8.0;
                const TPoint2D px = PixelOf(image, {lon, k * kGraticuleStep});
                const int col = static_cast<int>(px.fX);
                if (px.fY < 3 || px.fY > h - 3 || col < 0 || col >= w) continue;
                if (NearestLine(image, true, static_cast<int>(px.fY), px.fX, kMeridian, 1)) continue; // a crossing
                const std::optional<double> found = NearestLine(image, false, col, px.fY, kParallel);
                EXPECT_TRUE(found.has_value())
                    << "no parallel " << k * kGraticuleStep << " near row " << px.fY << " in column " << col;
                if (found) fWorst = std::max(fWorst, std::abs(*found - px.fY));
                ++dChecked;
            }
        }
        return fWorst;
    }

    static TLocalServiceProcess* Service;
    TCoordinateTransformation ct;
    TCurlDownloader downloader;
    TScriptedProgress progress;
    TScriptedPrompt prompt;
    std::string folder;
    std::unique_ptr<TGoogleStaticMapManager> manager;
};

TLocalServiceProcess* StaticMapAcquisition::Service = nullptr;

TEST_F(StaticMapAcquisition, MosaicFarFromTheCentralMeridianLinesUpWithItsGraticule)
{
    // About 6.4 x 4.4 km near the tile's west edge, 2.9 degrees west of zone 19's central meridian.
    const TMissionPerimeter zone = Zone({{-71.98, 44.28}, {-71.90, 44.28}, {-71.90, 44.32}, {-71.98, 44.32}});
    ASSERT_EQ(ct.dFusoUTM, 19);
    TStaticImageResult result = DownloadGoogleStaticImage(*manager, false, &zone, ct, 1, 4096);
    ASSERT_NE(result.image, nullptr);
    const TPMImageObject& image = *result.image;
    // The zone's box in degrees takes in all corners of its UTM box, which is turned by 2
    // degrees: 4 columns by 3 rows at zoom 15.
    EXPECT_EQ(result.dImagesRead, 12);
    EXPECT_EQ(image.GetWidth(), 4 * 1280);
    EXPECT_EQ(image.GetHeight(), 3 * 1230);
    EXPECT_TRUE(prompt.AskedIds.empty());
    EXPECT_TRUE(fs::is_empty(folder));

    // The picture's corners in degrees, read back through the world file.
    TPoint2D nwUtm, seUtm;
    const TWorldFileObject& wf = image.GetWorldFileObject();
    ASSERT_TRUE(wf.PixelToRealEx({0, 0}, nwUtm));
    ASSERT_TRUE(wf.PixelToRealEx({static_cast<double>(image.GetWidth()), static_cast<double>(image.GetHeight())}, seUtm));
    const TPoint2D nwLL = ct.FromPointToLatLng(nwUtm), seLL = ct.FromPointToLatLng(seUtm);

    int dChecked = 0;
    const double fFitted = GraticuleMisfit(image, nwLL, seLL, dChecked);
    EXPECT_GT(dChecked, 100);
    EXPECT_LE(fFitted, 1.5);

    // The same picture with the north-up two-corner world file misses its lines by far more.
    TPMImageObject northUp;
    northUp.Clone(image);
    TGoogleStaticMapManager::AssignWorldFile(nwUtm, seUtm, image.GetWidth(), image.GetHeight(), &northUp);
    const TMercatorImageFrame frame(result.ptNW, result.ptSE, image.GetWidth(), image.GetHeight());
    const TWorldFileObject& nu = northUp.GetWorldFileObject();
    const TWorldParams twoCorner{nu.fSizePixelX, nu.fRotazione1, nu.fRotazione2, nu.fSizePixelY, nu.fXOrigin, nu.fYOrigin};
    const TWorldParams fitted{wf.fSizePixelX, wf.fRotazione1, wf.fRotazione2, wf.fSizePixelY, wf.fXOrigin, wf.fYOrigin};
    const double fPixel = std::hypot(wf.fSizePixelX, wf.fRotazione1);
    std::printf("graticule: %d checks, worst line %.2f px from the fitted world file; over the picture the "
                "fitted world file errs up to %.2f m, the two-corner one up to %.1f m (pixel %.3f m)\n",
                dChecked, fFitted, frame.MaxMisplacement(fitted, ct), frame.MaxMisplacement(twoCorner, ct), fPixel);
    EXPECT_LT(frame.MaxMisplacement(fitted, ct), 2 * fPixel);
    EXPECT_GT(frame.MaxMisplacement(twoCorner, ct), 50 * fPixel);

    // The attribution strips are gone: no row of plain grey anywhere.
    for (int y = 0; y < image.GetHeight(); y += 5) {
        ASSERT_FALSE(SameRGB(ColorAt(image, 1000, y), testing::kStripGrey)) << y;
    }
}

TEST_F(StaticMapAcquisition, SingleImageLinesUpWithItsGraticule)
{
    const TMissionPerimeter zone = Zone({{-71.95, 44.30}, {-71.94, 44.30}, {-71.94, 44.306}, {-71.95, 44.306}});
    TStaticImageResult result = DownloadGoogleStaticImage(*manager, true, &zone, ct, 0, 4096);
    ASSERT_NE(result.image, nullptr);
    EXPECT_EQ(result.dImagesRead, 1);
    const TPMImageObject& image = *result.image;
    EXPECT_EQ(image.GetWidth(), 1280);
    EXPECT_EQ(image.GetHeight(), 1230);
    EXPECT_TRUE(fs::exists(folder + "img_1.png"));
    TPoint2D nwUtm, seUtm;
    ASSERT_TRUE(image.GetWorldFileObject().PixelToRealEx({0, 0}, nwUtm));
    ASSERT_TRUE(image.GetWorldFileObject().PixelToRealEx({1280, 1230}, seUtm));
    int dChecked = 0;
    EXPECT_LE(GraticuleMisfit(image, ct.FromPointToLatLng(nwUtm), ct.FromPointToLatLng(seUtm), dChecked), 1.5);
    EXPECT_GT(dChecked, 10);
}

TEST_F(StaticMapAcquisition, FailingServiceAsksAndAnAnswerOfYesKeepsNoImage)
{
    TLocalServiceProcess failing({"--fault", "fail=500@staticmap"});
    ASSERT_TRUE(failing.IsRunning()) << failing.Error();
    TScriptedPrompt yes({TAnswer::Yes});
    TGoogleStaticMapManager m("LoopbackKey", downloader, progress, yes, folder, failing.BaseUrl());
    const TMissionPerimeter zone = Zone({{-71.98, 44.28}, {-71.90, 44.28}, {-71.90, 44.32}, {-71.98, 44.32}});
    TStaticImageResult result = DownloadGoogleStaticImage(m, false, &zone, ct, 1, 4096);
    EXPECT_EQ(result.image, nullptr);
    EXPECT_EQ(result.dImagesRead, 0);
    EXPECT_EQ(yes.AskedIds, std::vector<int>{msg::kAskAbortImages});
    // Single-image mode ends silently.
    TScriptedPrompt none;
    TGoogleStaticMapManager single("LoopbackKey", downloader, progress, none, folder, failing.BaseUrl());
    EXPECT_EQ(DownloadGoogleStaticImage(single, true, &zone, ct, 1, 4096).image, nullptr);
    EXPECT_TRUE(none.AskedIds.empty());
}

TEST_F(StaticMapAcquisition, LocalServiceAnswersWellFormedRequestsOnly)
{
    const std::string sBase = Service->BaseUrl() + "/maps/api/staticmap?";
    std::string sBody;
    ASSERT_TRUE(downloader.GetText(sBase + "center=44.3,-71.9&zoom=15&scale=1&size=100x60&key=K", sBody));
    const fs::path png = varnolt::testing::FreshScratchFolder() / "small.png";
    varnolt::testing::WriteWholeFile(png, sBody);
    TPMImageObject small;
    ASSERT_NE(small.LoadImage(png.string()), nullptr);
    EXPECT_EQ(small.GetWidth(), 100);
    EXPECT_EQ(small.GetHeight(), 60);
    EXPECT_TRUE(SameRGB(ColorAt(small, 50, 59), testing::kStripGrey));
    EXPECT_FALSE(SameRGB(ColorAt(small, 50, 9), testing::kStripGrey));

    for (const char* szQuery :
         {"center=44.3,-71.9&zoom=15&scale=2&size=640x640",         // no key
          "center=44.3&zoom=15&scale=2&size=640x640&key=K",         // no longitude
          "center=44.3,-71.9&zoom=15.5&scale=2&size=640x640&key=K", // zoom not whole
          "center=44.3,-71.9&zoom=15&scale=3&size=640x640&key=K", "center=44.3,-71.9&zoom=15&scale=2&size=641x640&key=K",
          "center=44.3,-71.9&zoom=15&scale=2&size=0x640&key=K"}) {
        EXPECT_FALSE(downloader.GetText(sBase + szQuery, sBody)) << szQuery;
    }
    EXPECT_FALSE(downloader.GetText(Service->BaseUrl() + "/maps/api/other?key=K", sBody));
}

} // namespace
} // namespace varnolt

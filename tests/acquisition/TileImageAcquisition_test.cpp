// The orthoimage from map tiles, end to end: the real downloader fetches tiles from the local
// service, which draws a graticule on them (meridians red, parallels blue, each line centred
// on its exact position); after the warp into UTM every line must lie where PROJ puts it.

#include "acquisition/TTileImageAcquisition.h"
#include "core/MessageIds.h"
#include "net/TCurlDownloader.h"
#include "tests/acquisition/StaticMapTestSupport.h"
#include "tests/support/LocalServiceTest.h"
#include "tests/support/ScriptedPorts.h"

#include <gtest/gtest.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::ColorAt;
using testing::TScriptedProgress;
using testing::TScriptedPrompt;

// PROJ's own WGS 84 -> UTM conversion, the reference the image is measured against.
class TProjUtm {
public:
    explicit TProjUtm(int epsg)
    {
        FGeo = OSRNewSpatialReference(nullptr);
        FUtm = OSRNewSpatialReference(nullptr);
        OSRImportFromEPSG(FGeo, 4326);
        OSRImportFromEPSG(FUtm, epsg);
        OSRSetAxisMappingStrategy(FGeo, OAMS_TRADITIONAL_GIS_ORDER);
        OSRSetAxisMappingStrategy(FUtm, OAMS_TRADITIONAL_GIS_ORDER);
        FTransform = OCTNewCoordinateTransformation(FGeo, FUtm);
    }
    ~TProjUtm()
    {
        OCTDestroyCoordinateTransformation(FTransform);
        OSRDestroySpatialReference(FGeo);
        OSRDestroySpatialReference(FUtm);
    }
    TProjUtm(const TProjUtm&) = delete;
    TProjUtm& operator=(const TProjUtm&) = delete;
    bool Ok() const { return FTransform != nullptr; }
    TPoint2D ToUtm(double lon, double lat) const
    {
        double x = lon, y = lat;
        EXPECT_TRUE(OCTTransform(FTransform, 1, &x, &y, nullptr));
        return {x, y};
    }

private:
    OGRSpatialReferenceH FGeo = nullptr, FUtm = nullptr;
    OGRCoordinateTransformationH FTransform = nullptr;
};

// A line's position across a row (bAlongRow) or down a column near fAt (pixel-centre
// coordinates, as the world file counts them): the mean of the pixel positions weighted by how
// much of the line colour each holds. Both line colours have no green, so a pixel's share of
// line is 1 - green / ground's green, the ground's green taken on a straight line between the
// two pixels on either side of the window. Nothing when the window holds no line, or the other
// family of lines or the image's edge come too close to judge.
std::optional<double> LineCentre(const TPMImageObject& image, bool bAlongRow, int dFixed, double fAt, bool bMeridian)
{
    constexpr int kReach = 3, kGround = 5;
    const int dCentre = static_cast<int>(std::lround(fAt));
    const int dLimit = bAlongRow ? image.GetWidth() : image.GetHeight();
    if (dCentre - kGround < 0 || dCentre + kGround >= dLimit) return std::nullopt;
    const auto at = [&](int d) { return bAlongRow ? ColorAt(image, d, dFixed) : ColorAt(image, dFixed, d); };
    const double fBefore = (at(dCentre - kGround).Green + at(dCentre - kGround + 1).Green) / 2.0;
    const double fAfter = (at(dCentre + kGround).Green + at(dCentre + kGround - 1).Green) / 2.0;
    if (std::min(fBefore, fAfter) < 20.0) return std::nullopt; // no ground to judge by
    double fSum = 0.0, fMoment = 0.0;
    for (int d = dCentre - kReach; d <= dCentre + kReach; ++d) {
        const TPMImageObject::TColor c = at(d);
        // The other family's colour nearby: a crossing, not measured.
        if (bMeridian ? c.Blue > c.Red + 40 : c.Red > c.Blue + 40) return std::nullopt;
        const double t = (d - (dCentre - kGround + 0.5)) / (2 * kGround - 1.0);
        const double fGround = fBefore + t * (fAfter - fBefore);
        const double w = std::max(0.0, 1.0 - c.Green / fGround);
        fSum += w;
        fMoment += w * d;
    }
    if (fSum < 0.5) return std::nullopt;
    return fMoment / fSum;
}

// Every byte of the picture, for comparing two images.
std::string ReadPixels(const TPMImageObject& image)
{
    std::string s;
    for (int y = 0; y < image.GetHeight(); ++y) {
        const std::uint8_t* line = image.GetScanLine(y);
        s.append(reinterpret_cast<const char*>(line), static_cast<std::size_t>(image.GetWidth()) * 3);
    }
    return s;
}

class TileImageAcquisition : public varnolt::testing::LocalServiceTest {
protected:
    void SetUp() override
    {
        LocalServiceTest::SetUp();
        working = (scratch / "Varnolt").string() + "/";
        service.sTemplate = BaseUrl() + "/tiles/terrain/{z}/{x}/{y}.png";
        service.sAttribution = "Relief from the local service";
        service.dMinIntervalMs = 0;
    }

    TMissionPerimeter Zone(double lonW, double latS, double lonE, double latN)
    {
        TMissionPerimeter zone;
        for (const TPoint2D& g : {TPoint2D{lonW, latN}, TPoint2D{lonE, latN}, TPoint2D{lonE, latS}, TPoint2D{lonW, latS}}) {
            zone.AddPoint(ct.FromLatLngToPoint(g));
        }
        return zone;
    }

    // Measures every graticule line at rows (columns) spread over the whole image; answers the
    // largest distance in pixels between a drawn line and PROJ's position of it.
    double GraticuleMisfit(const TPMImageObject& image, double fStep, int& dChecked)
    {
        const TWorldFileObject& world = image.GetWorldFileObject();
        const TProjUtm proj(ct.EpsgCode());
        EXPECT_TRUE(proj.Ok());
        const int w = image.GetWidth(), h = image.GetHeight();
        const auto pixelOf = [&](double lon, double lat) {
            const TPoint2D utm = proj.ToUtm(lon, lat);
            return TPoint2D{(utm.fX - world.fXOrigin) / world.fSizePixelX, (utm.fY - world.fYOrigin) / world.fSizePixelY};
        };
        // The image's extent in degrees, from its corners (with room for the grid's turn).
        TPoint2D lo{1e9, 1e9}, hi{-1e9, -1e9};
        for (const TPoint2D& px : {TPoint2D{0, 0}, TPoint2D{1.0 * w, 0}, TPoint2D{0, 1.0 * h}, TPoint2D{1.0 * w, 1.0 * h}}) {
            const TPoint2D ll =
                ct.FromPointToLatLng({world.fXOrigin + px.fX * world.fSizePixelX, world.fYOrigin + px.fY * world.fSizePixelY});
            lo = {std::min(lo.fX, ll.fX), std::min(lo.fY, ll.fY)};
            hi = {std::max(hi.fX, ll.fX), std::max(hi.fY, ll.fY)};
        }
        double fWorst = 0.0;
        dChecked = 0;
        constexpr int kSamples = 40;
        for (int k = static_cast<int>(std::ceil(lo.fX / fStep)); k * fStep < hi.fX; ++k) {
            for (int s = 0; s <= kSamples; ++s) {
                const TPoint2D px = pixelOf(k * fStep, lo.fY + (hi.fY - lo.fY) * s / kSamples);
                const int row = static_cast<int>(std::lround(px.fY));
                if (row < 0 || row >= h) continue;
                if (const std::optional<double> found = LineCentre(image, true, row, px.fX, true)) {
                    fWorst = std::max(fWorst, std::abs(*found - px.fX));
                    ++dChecked;
                }
            }
        }
        for (int k = static_cast<int>(std::ceil(lo.fY / fStep)); k * fStep < hi.fY; ++k) {
            for (int s = 0; s <= kSamples; ++s) {
                const TPoint2D px = pixelOf(lo.fX + (hi.fX - lo.fX) * s / kSamples, k * fStep);
                const int col = static_cast<int>(std::lround(px.fX));
                if (col < 0 || col >= w) continue;
                if (const std::optional<double> found = LineCentre(image, false, col, px.fY, false)) {
                    fWorst = std::max(fWorst, std::abs(*found - px.fY));
                    ++dChecked;
                }
            }
        }
        return fWorst;
    }

    TCoordinateTransformation ct;
    TCurlDownloader downloader;
    TScriptedProgress progress;
    TScriptedPrompt prompt;
    std::string working;
    TTileService service;
};

// Fewer tiles for the tests of the fetching.
constexpr TTileImageRequest kSmall{1024, 5.0};

TEST_F(TileImageAcquisition, WarpedImageLinesUpWithPROJsGraticule)
{
    struct TCase {
        const char* name;
        double lonW, latS, lonE, latN;
        int dMinChecked; // lines measured at the least: the image must show its graticule
    } cases[] = {
        {"the demonstration's zone", -71.3150, 44.2620, -71.2850, 44.2800, 40},
        // 25 km a side, reaching from the zone's central meridian (-69) far to the west.
        {"a 25 km zone", -71.62, 44.15, -71.31, 44.375, 400},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ct = TCoordinateTransformation();
        const TMissionPerimeter zone = Zone(c.lonW, c.latS, c.lonE, c.latN);
        const TTileCache cache(TTileCache::FolderIn(working));
        TTileImageAcquisition acquisition(service, downloader, progress, prompt, cache);
        const TTileImageResult result = acquisition.Acquire(zone, ct, {});
        ASSERT_TRUE(result.image) << result.sError;
        EXPECT_EQ(result.sAttribution, "Relief from the local service");
        EXPECT_EQ(result.dTilesMissing, 0);

        // North-up, square pixels, at about the tiles' own ground size.
        const TWorldFileObject& world = result.image->GetWorldFileObject();
        EXPECT_EQ(world.fRotazione1, 0.0);
        EXPECT_EQ(world.fRotazione2, 0.0);
        EXPECT_DOUBLE_EQ(world.fSizePixelY, -world.fSizePixelX);
        const double fTileGround = 40075016.686 / (256 * std::ldexp(1.0, result.dZoom)) * std::cos(44.27 * M_PI / 180);
        EXPECT_NEAR(world.fSizePixelX, fTileGround, fTileGround * 0.01);
        // The zone's box and 5 % on each side, nothing more.
        TMissionPerimeter bounded;
        bounded.Assign(zone);
        bounded.CalcBounds();
        const double fWidth = bounded.GetBoundsMax().fX - bounded.GetBoundsMin().fX;
        EXPECT_NEAR(world.fXOrigin - world.fSizePixelX / 2, bounded.GetBoundsMin().fX - 0.05 * fWidth, 1e-6);
        EXPECT_NEAR(result.image->GetWidth() * world.fSizePixelX, 1.1 * fWidth, world.fSizePixelX);
        EXPECT_LE(std::max(result.image->GetWidth(), result.image->GetHeight()), 4096 + 2);

        int dChecked = 0;
        // The service draws a line every 0.01 degree from zoom 14 on, twice as far apart for
        // each level below.
        const double fStep = 0.01 * std::ldexp(1.0, std::max(0, 14 - result.dZoom));
        const double fMisfit = GraticuleMisfit(*result.image, fStep, dChecked);
        EXPECT_GE(dChecked, c.dMinChecked);
        EXPECT_LE(fMisfit, 0.5) << "zoom " << result.dZoom << ", " << dChecked << " places measured";
    }
}

// The demonstration's zone, fetched with the tile of its centre failing: No goes on and leaves
// that ground white, Yes ends without an image and with the service's reason.
TEST_F(TileImageAcquisition, TileFailingMidMosaicAsksWhetherToStop)
{
    const TMissionPerimeter zone = Zone(-71.3150, 44.2620, -71.2850, 44.2800);
    const TPoint2D centreLL{-71.3000, 44.2710};
    std::string sBody;
    ASSERT_TRUE(downloader.GetText(BaseUrl() + "/control/reset", sBody));
    const TTileImageResult whole = [&] {
        const TTileCache cache(working + "first/");
        return TTileImageAcquisition(service, downloader, progress, prompt, cache).Acquire(zone, ct, kSmall);
    }();
    ASSERT_TRUE(whole.image) << whole.sError;
    ASSERT_GE(whole.dTilesFetched, 4) << "the centre's tile is one among several";
    const double n = std::ldexp(1.0, whole.dZoom);
    const int tx = static_cast<int>((centreLL.fX + 180.0) / 360.0 * n);
    const double latR = centreLL.fY * M_PI / 180.0;
    const int ty = static_cast<int>((1.0 - std::asinh(std::tan(latR)) / M_PI) / 2.0 * n);
    const std::string sTile =
        "/tiles/terrain/" + std::to_string(whole.dZoom) + "/" + std::to_string(tx) + "/" + std::to_string(ty);

    for (const TAnswer answer : {TAnswer::No, TAnswer::Yes}) {
        SCOPED_TRACE(answer == TAnswer::No ? "No: go on" : "Yes: stop");
        ASSERT_TRUE(downloader.GetText(BaseUrl() + "/control/fault?spec=fail%3D503@" + sTile + "*1", sBody));
        prompt.Reset();
        prompt.Push({answer});
        const TTileCache cache(working + (answer == TAnswer::No ? "no/" : "yes/"));
        const TTileImageResult result =
            TTileImageAcquisition(service, downloader, progress, prompt, cache).Acquire(zone, ct, kSmall);
        EXPECT_EQ(prompt.AskedIds, std::vector<int>{msg::kAskAbortImages});
        if (answer == TAnswer::Yes) {
            EXPECT_FALSE(result.image);
            EXPECT_NE(result.sError.find("503"), std::string::npos) << result.sError;
            continue;
        }
        ASSERT_TRUE(result.image) << result.sError;
        EXPECT_EQ(result.dTilesMissing, 1);
        EXPECT_EQ(result.dTilesFetched, whole.dTilesFetched - 1);
        TFloatPoint2D px;
        ASSERT_TRUE(result.image->GetWorldFileObject().RealToPixelEx(ct.FromLatLngToPoint(centreLL), px));
        const TPMImageObject::TColor c = ColorAt(*result.image, static_cast<int>(px.fX), static_cast<int>(px.fY));
        EXPECT_TRUE(c.Red == 255 && c.Green == 255 && c.Blue == 255) << "the missing tile's ground is white";
        const TPMImageObject::TColor before = ColorAt(*whole.image, static_cast<int>(px.fX), static_cast<int>(px.fY));
        EXPECT_FALSE(before.Red == 255 && before.Green == 255 && before.Blue == 255) << "the whole image shows ground there";
    }
}

// A second acquisition of the same zone reads every tile from the disk cache and asks the
// service nothing; requests to the service are paced by its interval.
TEST_F(TileImageAcquisition, SecondAcquisitionComesFromTheCacheAndRequestsArePaced)
{
    const TMissionPerimeter zone = Zone(-71.3150, 44.2620, -71.2850, 44.2800);
    service.dMinIntervalMs = 1000;
    std::vector<std::chrono::milliseconds> pauses;
    const TTileCache cache(TTileCache::FolderIn(working));
    const auto acquire = [&] {
        TTileImageAcquisition acquisition(service, downloader, progress, prompt, cache);
        acquisition.SetSleep([&](std::chrono::milliseconds d) { pauses.push_back(d); });
        return acquisition.Acquire(zone, ct, kSmall);
    };
    std::string sBody;
    ASSERT_TRUE(downloader.GetText(BaseUrl() + "/control/reset", sBody));
    const TTileImageResult first = acquire();
    ASSERT_TRUE(first.image) << first.sError;
    EXPECT_EQ(first.dTilesFromCache, 0);
    ASSERT_EQ(pauses.size(), static_cast<std::size_t>(first.dTilesFetched - 1)) << "a pause before every request but the first";
    for (const auto& d : pauses) {
        EXPECT_GT(d.count(), 500);
        EXPECT_LE(d.count(), 1000);
    }
    ASSERT_TRUE(downloader.GetText(BaseUrl() + "/control/requests?path=/tiles/", sBody));
    EXPECT_EQ(sBody, std::to_string(first.dTilesFetched) + "\n");

    pauses.clear();
    const TTileImageResult second = acquire();
    ASSERT_TRUE(second.image) << second.sError;
    EXPECT_EQ(second.dTilesFetched, 0);
    EXPECT_EQ(second.dTilesFromCache, first.dTilesFetched);
    EXPECT_TRUE(pauses.empty());
    ASSERT_TRUE(downloader.GetText(BaseUrl() + "/control/requests?path=/tiles/", sBody));
    EXPECT_EQ(sBody, std::to_string(first.dTilesFetched) + "\n") << "the service was not asked again";
    EXPECT_EQ(ReadPixels(*second.image), ReadPixels(*first.image));
}

} // namespace
} // namespace varnolt

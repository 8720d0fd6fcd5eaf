/*
 * Builds a north-up UTM orthoimage from an XYZ tile service. Acquire widens the zone's box,
 * converts it to a geographic extent, picks a zoom with ChooseZoom, and fetches each covering tile
 * through FetchTile. FetchTile reads from the disk cache first and otherwise downloads, keeping
 * FService.dMinIntervalMs between downloads. Tiles are pasted into one white RGB mosaic, which
 * WarpToUtm reprojects from EPSG:3857 to the transformation's EPSG code with GDAL in-memory
 * datasets. ToImage then turns the result into an image object, and the world file is set from the
 * target raster. The cache is trimmed on every exit taken after the tile loop starts.
 */
#include "acquisition/TTileImageAcquisition.h"

#include "acquisition/RoundHalfEven.h"
#include "acquisition/TGdalRaster.h"
#include "core/MessageIds.h"
#include "core/MessageTable.h"
#include "geometry/TMercatorProjection.h"
#include "geometry/TMissionPerimeter.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>
#include <gdalwarper.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <thread>
#include <vector>

namespace varnolt {

namespace {

constexpr int kTile = 256;
constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthRadius = 6378137.0; // the Web-Mercator sphere, metres
// The full circumference of the Web-Mercator sphere, about 40075 km. Mosaic pixel sizes and
// geotransform origins are fractions of it.
constexpr double kCircumference = 2.0 * kPi * kEarthRadius;
// The largest mosaic held in memory (pixels); a bigger one is refused with a reason.
constexpr double kMaxMosaicPixels = 160.0e6;
// How far the approximate transformer of the warp may stray from the exact one (pixels).
constexpr double kWarpMaxError = 0.02;

// The search resumes just past the inserted text, so a replacement that contains the pattern is
// not scanned again. For example, "{z}/{x}" with "{z}" replaced by "5" gives "5/{x}".
std::string Replace(std::string s, const std::string& from, const std::string& to)
{
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// An RGB picture in memory, rows top to bottom, 3 bytes a pixel.
struct TRgbPicture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;

    // Every byte starts at 0xFF, so any pixel no tile writes stays white.
    TRgbPicture(int dWidth, int dHeight)
        : w(dWidth), h(dHeight), px(static_cast<std::size_t>(dWidth) * static_cast<std::size_t>(dHeight) * 3, 0xFF)
    {
    }
    // Pixels are interleaved RGB in row-major order. For w = 512, pixel (2, 1) starts at byte
    // (1*512+2)*3 = 1542.
    std::uint8_t* At(int x, int y)
    {
        return &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3];
    }
};

// Copies a decoded tile onto the mosaic with its top-left corner at (x0, y0).
void PasteTile(const TPMImageObject& tile, TRgbPicture& mosaic, int x0, int y0)
{
    // At most one tile's 256 x 256 pixels are copied, so a larger decoded image cannot spill into
    // the neighbouring cell. Pixels whose colour cannot be read are skipped and stay white.
    const int w = std::min(tile.GetWidth(), kTile), h = std::min(tile.GetHeight(), kTile);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            TPMImageObject::TColor c;
            // The bitmap's rows count from the bottom.
            if (!tile.GetPixelColor(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(tile.GetHeight() - 1 - y), c))
                continue;
            std::uint8_t* p = mosaic.At(x0 + x, y0 + y);
            p[0] = c.Red;
            p[1] = c.Green;
            p[2] = c.Blue;
        }
    }
}

// The mosaic as an image object (24 bits), nullptr when it cannot be made.
std::unique_ptr<TPMImageObject> ToImage(TRgbPicture& picture)
{
    // The mosaic's top row is written to bitmap row h-1, because the image object counts rows from
    // the bottom, as PasteTile also assumes.
    auto image = std::make_unique<TPMImageObject>();
    if (!image->NewImage(picture.w, picture.h) || !image->ConvertTo24Bit()) return nullptr;
    for (int y = 0; y < picture.h; ++y) {
        for (int x = 0; x < picture.w; ++x) {
            const std::uint8_t* p = picture.At(x, y);
            image->SetPixelColor(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(picture.h - 1 - y),
                                 TPMImageObject::TColor{p[0], p[1], p[2], 255});
        }
    }
    return image;
}

// Owns one OGR spatial reference built from an EPSG code. h stays nullptr when the import fails,
// and callers test for that.
struct TSrs {
    OGRSpatialReferenceH h = nullptr;
    explicit TSrs(int epsg)
    {
        h = OSRNewSpatialReference(nullptr);
        if (OSRImportFromEPSG(h, epsg) != OGRERR_NONE) {
            OSRDestroySpatialReference(h);
            h = nullptr;
            return;
        }
        // Traditional GIS order puts easting or longitude first, matching the x-then-y
        // geotransforms below.
        OSRSetAxisMappingStrategy(h, OAMS_TRADITIONAL_GIS_ORDER);
    }
    ~TSrs()
    {
        if (h != nullptr) OSRDestroySpatialReference(h);
    }
    // Copying is deleted because two copies would both destroy the same handle.
    TSrs(const TSrs&) = delete;
    TSrs& operator=(const TSrs&) = delete;
    std::string Wkt() const
    {
        char* p = nullptr;
        if (h == nullptr || OSRExportToWkt(h, &p) != OGRERR_NONE) return "";
        std::string s = p;
        CPLFree(p);
        return s;
    }
};

// Closes its dataset on scope exit, so each early return in WarpToUtm frees both in-memory
// datasets.
struct TDataset {
    GDALDatasetH h = nullptr;
    ~TDataset()
    {
        if (h != nullptr) GDALClose(h);
    }
};

// Where the warped image lies: north-west corner and pixel size in UTM metres, size in pixels.
struct TUtmRaster {
    double fMinX = 0.0, fMaxY = 0.0, fPixel = 1.0;
    int w = 0, h = 0;
};

// GDAL continues while the callback returns TRUE. IProgressSink::Progress returns true when an
// abort was asked for, so the result is inverted.
int WarpProgress(double fComplete, const char*, void* arg)
{
    auto* progress = static_cast<IProgressSink*>(arg);
    return progress->Progress(static_cast<int>(fComplete * 100.0), "") ? FALSE : TRUE;
}

// Warps the Web-Mercator mosaic (north-west corner at world position worldNW, zoom z) into
// the UTM raster `dst` of the EPSG code. Empty picture with sError set when GDAL fails; empty
// with sError empty when the user aborted.
TRgbPicture WarpToUtm(TRgbPicture& mosaic, const TPoint2D& worldNW, int z, int epsg, const TUtmRaster& dst,
                      IProgressSink& progress, std::string& sError)
{
    EnsureGdalReady();
    TRgbPicture out(0, 0);
    const TSrs mercator(3857), utm(epsg);
    if (mercator.h == nullptr || utm.h == nullptr) {
        sError = "The coordinate systems EPSG:3857 and EPSG:" + std::to_string(epsg) + " are not known to PROJ";
        return out;
    }
    GDALDriverH mem = GDALGetDriverByName("MEM");
    TDataset src, dest;
    src.h = GDALCreate(mem, "", mosaic.w, mosaic.h, 3, GDT_Byte, nullptr);
    dest.h = GDALCreate(mem, "", dst.w, dst.h, 3, GDT_Byte, nullptr);
    if (src.h == nullptr || dest.h == nullptr) {
        sError = "Cannot hold an image of " + std::to_string(dst.w) + " x " + std::to_string(dst.h) + " pixels in memory";
        return out;
    }
    // Metres per mosaic pixel at the equator. At z = 0 this is about 156543 m, and each zoom level
    // halves it.
    const double m = kCircumference / (kTile * std::ldexp(1.0, z)); // metres a mosaic pixel (Mercator)
    // World units span kTile across the globe, so worldNW.fX = 128 maps to x = 0 m. The y origin
    // is C/2 at worldNW.fY = 0 and decreases southward, matching the negative pixel height.
    double gtSrc[6] = {worldNW.fX / kTile * kCircumference - kCircumference / 2, m,   0.0,
                       kCircumference / 2 - worldNW.fY / kTile * kCircumference, 0.0, -m};
    double gtDst[6] = {dst.fMinX, dst.fPixel, 0.0, dst.fMaxY, 0.0, -dst.fPixel};
    const std::string wktSrc = mercator.Wkt(), wktDst = utm.Wkt();
    GDALSetGeoTransform(src.h, gtSrc);
    GDALSetProjection(src.h, wktSrc.c_str());
    GDALSetGeoTransform(dest.h, gtDst);
    GDALSetProjection(dest.h, wktDst.c_str());
    int bands[3] = {1, 2, 3};
    // A pixel spacing of 3, a line spacing of 3*w and a band spacing of 1 read the interleaved RGB
    // buffer as three bands without copying it.
    if (GDALDatasetRasterIO(src.h, GF_Write, 0, 0, mosaic.w, mosaic.h, mosaic.px.data(), mosaic.w, mosaic.h, GDT_Byte, 3, bands,
                            3, 3 * mosaic.w, 1) != CE_None) {
        sError = CPLGetLastErrorMsg();
        return out;
    }
    for (int b = 1; b <= 3; ++b) GDALFillRaster(GDALGetRasterBand(dest.h, b), 255.0, 0.0); // no ground: white
    // Clearing the last error means a message read after a failed warp comes from this
    // reprojection, not from an earlier call.
    CPLErrorReset();
    // A memory limit of 0.0 leaves GDAL its default. kWarpMaxError lets the approximate
    // transformer be used within 0.02 pixel.
    const CPLErr err = GDALReprojectImage(src.h, wktSrc.c_str(), dest.h, wktDst.c_str(), GRA_Bilinear, 0.0, kWarpMaxError,
                                          WarpProgress, &progress, nullptr);
    if (err != CE_None) {
        if (!progress.Aborted()) sError = std::string("The image could not be warped: ") + CPLGetLastErrorMsg();
        return out;
    }
    // The output buffer is allocated only after the warp succeeded, so a failure returns a 0 x 0
    // picture that callers test by its width.
    out = TRgbPicture(dst.w, dst.h);
    if (GDALDatasetRasterIO(dest.h, GF_Read, 0, 0, dst.w, dst.h, out.px.data(), dst.w, dst.h, GDT_Byte, 3, bands, 3, 3 * dst.w,
                            1) != CE_None) {
        sError = CPLGetLastErrorMsg();
        return TRgbPicture(0, 0);
    }
    return out;
}

} // namespace

// By default FSleep really sleeps. SetSleep can replace it so the throttling is observable without
// waiting.
TTileImageAcquisition::TTileImageAcquisition(TTileService service, IDownloader& downloader, IProgressSink& progress,
                                             IUserPrompt& prompt, const TTileCache& cache)
    : FService(std::move(service)), FDownloader(downloader), FProgress(progress), FPrompt(prompt), FCache(cache),
      FSleep([](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); })
{
}

std::string TTileImageAcquisition::TileUrl(std::int32_t z, std::int32_t x, std::int32_t y) const
{
    std::string s = Replace(FService.sTemplate, "{z}", std::to_string(z));
    s = Replace(s, "{x}", std::to_string(x));
    return Replace(s, "{y}", std::to_string(y));
}

// Example: dx = 3 world units, imgMaxSize = 4096, dMaxZoom = 19. At z = 11, 3*2048 = 6144 is too
// large, while at z = 10, 3*1024 = 3072 fits, so the result is 10.
std::int32_t TTileImageAcquisition::ChooseZoom(const TPoint2D& SWPointLL, const TPoint2D& NEPointLL, std::int32_t imgMaxSize,
                                               std::int32_t dMaxZoom)
{
    const TMercatorProjection mercator;
    const TPoint2D sw = mercator.ConvertLatLngToPoint(SWPointLL);
    const TPoint2D ne = mercator.ConvertLatLngToPoint(NEPointLL);
    const double dx = std::abs(ne.fX - sw.fX), dy = std::abs(ne.fY - sw.fY);
    // A degenerate projection, such as a pole, yields non-finite spans, and zoom 0 is returned at
    // once.
    if (!std::isfinite(dx) || !std::isfinite(dy)) return 0;
    // The start is clamped to 30 so ldexp and the later 1 << z stay in range. Zoom 0 is never
    // tested and is the fallback.
    for (std::int32_t z = std::clamp(dMaxZoom, 0, 30); z > 0; --z) {
        const double c = std::ldexp(1.0, z);
        if (RoundHalfEven(dx * c) <= imgMaxSize && RoundHalfEven(dy * c) <= imgMaxSize) return z;
    }
    return 0;
}

std::string TTileImageAcquisition::FetchTile(const std::string& sUrl, bool& bFromCache)
{
    bFromCache = false;
    // A cache hit returns before the throttle, so cached tiles neither wait nor move FLastRequest.
    if (std::string sCached = FCache.Find(sUrl); !sCached.empty()) {
        bFromCache = true;
        return sCached;
    }
    // The service's usage rules: no faster than its interval.
    const auto interval = std::chrono::milliseconds(std::max(0, FService.dMinIntervalMs));
    // The first download of this object never waits.
    if (FRequested) {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - FLastRequest);
        if (elapsed < interval) FSleep(interval - elapsed);
    }
    FRequested = true;
    // The time is taken before the download, so the interval is measured from the start of one
    // request to the start of the next.
    FLastRequest = std::chrono::steady_clock::now();
    TDownloadResult result = TDownloadResult::Failed;
    try {
        result = FDownloader.DownloadToFile(sUrl, FCache.PartPath(sUrl), FProgress);
        FLastError = result == TDownloadResult::Ok ? "" : FDownloader.LastError();
    } catch (const std::exception& error) {
        FLastError = error.what();
    }
    if (result != TDownloadResult::Ok) {
        std::error_code ec;
        // A failed or partial download never stays under the part name.
        std::filesystem::remove(FCache.PartPath(sUrl), ec);
        return "";
    }
    // The tile becomes visible to Find only after Commit renames it.
    std::string sPath = FCache.Commit(sUrl);
    if (sPath.empty()) FLastError = "Cannot keep the tile in \"" + FCache.Folder() + "\"";
    return sPath;
}

TTileImageResult TTileImageAcquisition::Acquire(const TMissionPerimeter& zone, TCoordinateTransformation& ct,
                                                const TTileImageRequest& request)
{
    TTileImageResult result;
    result.sAttribution = FService.sAttribution;
    // A copy is used so the bounds can be computed without changing the caller's zone.
    TMissionPerimeter box;
    box.Assign(zone);
    box.CalcBounds();
    if (box.GetCount() < 3 || !box.IsBoundsValid()) {
        result.sError = "the zone has no valid bounds";
        return result;
    }
    // The folder is prepared before any fetch, so a folder problem ends the acquisition before the
    // network is used.
    if (std::string sError; !FCache.Prepare(sError)) {
        result.sError = sError;
        return result;
    }

    // The zone's box widened by the margin on every side (UTM metres).
    const TPoint2D bmin = box.GetBoundsMin(), bmax = box.GetBoundsMax();
    // A negative margin counts as none. With the default 5 %, a 1000 m wide box gains 50 m on each
    // side.
    const double fMargin = std::max(0.0, request.fMarginPercent) / 100.0;
    const double mx = (bmax.fX - bmin.fX) * fMargin, my = (bmax.fY - bmin.fY) * fMargin;
    const TPoint2D lo{bmin.fX - mx, bmin.fY - my}, hi{bmax.fX + mx, bmax.fY + my};

    // Its extent in degrees: the UTM grid is turned against the meridians, so the edges are
    // followed, not only the corners.
    TPoint2D swLL{1e9, 1e9}, neLL{-1e9, -1e9};
    // Each edge of the widened box is sampled at 17 points, so a bulge of the edge beyond its
    // corners in latitude or longitude is included.
    constexpr int kEdgeSteps = 16;
    for (int i = 0; i <= kEdgeSteps; ++i) {
        const double t = static_cast<double>(i) / kEdgeSteps;
        for (const TPoint2D& p : {TPoint2D{lo.fX + t * (hi.fX - lo.fX), lo.fY}, TPoint2D{lo.fX + t * (hi.fX - lo.fX), hi.fY},
                                  TPoint2D{lo.fX, lo.fY + t * (hi.fY - lo.fY)}, TPoint2D{hi.fX, lo.fY + t * (hi.fY - lo.fY)}}) {
            const TPoint2D ll = ct.FromPointToLatLng(p);
            swLL = {std::min(swLL.fX, ll.fX), std::min(swLL.fY, ll.fY)};
            neLL = {std::max(neLL.fX, ll.fX), std::max(neLL.fY, ll.fY)};
        }
    }
    const std::int32_t z = ChooseZoom(swLL, neLL, request.dImageSizeLimit, FService.dMaxZoom);
    result.dZoom = z;

    // The tiles covering it, with a pixel to spare for the bilinear kernel.
    const TMercatorProjection mercator;
    const double c = std::ldexp(1.0, z); // mosaic pixels per world unit
    // North-west takes the western longitude and the northern latitude. World y grows southward,
    // so ty0 comes from wNW and ty1 from wSE.
    const TPoint2D wNW = mercator.ConvertLatLngToPoint({swLL.fX, neLL.fY});
    const TPoint2D wSE = mercator.ConvertLatLngToPoint({neLL.fX, swLL.fY});
    const std::int64_t nTiles = std::int64_t{1} << z;
    // The spare pixel widens the range by one pixel on each side. At z = 10 and world x = 100.0
    // (pixel 102400, a tile boundary), the -1 gives tile 399 and the +1 gives tile 400, so both
    // neighbours are fetched. Results are clamped to the grid 0..2^z-1.
    const auto tileOf = [&](double world, int dSpare) {
        return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor((world * c + dSpare) / kTile)), 0, nTiles - 1);
    };
    const std::int64_t tx0 = tileOf(wNW.fX, -1), tx1 = tileOf(wSE.fX, 1);
    const std::int64_t ty0 = tileOf(wNW.fY, -1), ty1 = tileOf(wSE.fY, 1);
    const std::int64_t nCols = tx1 - tx0 + 1, nRows = ty1 - ty0 + 1;
    // The limit of 160e6 pixels allows about 2441 tiles. The test uses double arithmetic so the
    // product cannot overflow before the comparison.
    if (static_cast<double>(nCols) * static_cast<double>(nRows) * kTile * kTile > kMaxMosaicPixels) {
        result.sError = "The image would need " + std::to_string(nCols * nRows) + " tiles; lower \"Max image size\"";
        return result;
    }

    TRgbPicture mosaic(static_cast<int>(nCols * kTile), static_cast<int>(nRows * kTile));
    const std::int64_t total = nCols * nRows;
    std::int64_t n = 0;
    bool bAnyTile = false;
    FProgress.Start(MessageText(msg::kDownloadImage), "");
    // Answering No clears the pending abort, so the next Progress call does not report it again
    // and the loop goes on.
    const auto askToStop = [&]() {
        if (FPrompt.AskYesNo(msg::kAskAbortImages, MessageText(msg::kAskAbortImages)) == TAnswer::Yes) return true;
        FProgress.ResetAbort();
        return false;
    };
    for (std::int64_t ty = ty0; ty <= ty1; ++ty) {
        for (std::int64_t tx = tx0; tx <= tx1; ++tx) {
            ++n;
            const std::string sText = "Tile ( " + std::to_string(n) + " / " + std::to_string(total) + " )";
            // Stopping here leaves sError empty, which marks an abort by the user rather than a
            // failure.
            if (FProgress.Progress(static_cast<int>((n - 1) * 100 / total), sText) && askToStop()) {
                FProgress.Stop();
                FCache.Trim();
                return result;
            }
            const std::string sUrl = TileUrl(z, static_cast<std::int32_t>(tx), static_cast<std::int32_t>(ty));
            bool bFromCache = false;
            const std::string sFile = FetchTile(sUrl, bFromCache);
            TPMImageObject tile;
            if (!sFile.empty() && tile.LoadImage(sFile) != nullptr && tile.ConvertTo24Bit()) {
                // Tiles are counted only after they decode. A cached file that fails to load
                // counts as missing.
                ++(bFromCache ? result.dTilesFromCache : result.dTilesFetched);
                PasteTile(tile, mosaic, static_cast<int>((tx - tx0) * kTile), static_cast<int>((ty - ty0) * kTile));
                bAnyTile = true;
                continue;
            }
            // A file that does not decode is deleted, which also removes it from the cache, so a
            // later run asks the service again.
            if (!sFile.empty()) {
                // Not a picture: never kept.
                std::error_code ec;
                std::filesystem::remove(sFile, ec);
                if (FLastError.empty()) FLastError = "The tile service sent something that is not a picture (" + sUrl + ")";
            }
            ++result.dTilesMissing;
            // The question is asked after every missing tile, not only after an abort. Yes returns
            // the last fetch error as the reason.
            if (askToStop()) {
                result.sError = FLastError;
                FProgress.Stop();
                FCache.Trim();
                return result;
            }
        }
    }
    // The cache is trimmed once the loop ends, before the no-tile check, so the cap is applied
    // even when the acquisition fails.
    FCache.Trim();
    // With every tile missing, nothing is warped, and the last fetch error is reported.
    if (!bAnyTile) {
        FProgress.Stop();
        result.sError = FLastError.empty() ? "no tile arrived" : FLastError;
        return result;
    }

    // North-up UTM raster over the widened box, pixels the mosaic's ground size at the centre.
    const double latC = ct.FromPointToLatLng({(lo.fX + hi.fX) / 2, (lo.fY + hi.fY) / 2}).fY;
    TUtmRaster dst;
    // This is the mosaic's metre size scaled by cos(latitude) at the box centre. At latitude 60°
    // it is half the equatorial size.
    dst.fPixel = kCircumference / (kTile * c) * std::cos(latC * kPi / 180.0);
    // The raster is rounded up to whole pixels and is at least 1 x 1. For example, 1050 m at 0.5 m
    // per pixel gives 2100 pixels.
    dst.w = std::max(1, static_cast<int>(std::ceil((hi.fX - lo.fX) / dst.fPixel)));
    dst.h = std::max(1, static_cast<int>(std::ceil((hi.fY - lo.fY) / dst.fPixel)));
    dst.fMinX = lo.fX;
    dst.fMaxY = hi.fY;
    // The mosaic's top-left tile corner is converted back to world units, which WarpToUtm expects.
    const TPoint2D worldNW{static_cast<double>(tx0) * kTile / c, static_cast<double>(ty0) * kTile / c};
    TRgbPicture warped = WarpToUtm(mosaic, worldNW, z, ct.EpsgCode(), dst, FProgress, result.sError);
    FProgress.Stop();
    // Both a GDAL failure and an abort during the warp land here. Only the failure sets sError.
    if (warped.w == 0) return result;
    mosaic = TRgbPicture(0, 0); // the memory goes back before the image object is made

    // A failure to create the image object leaves result.image null, and a size message is
    // reported.
    result.image = ToImage(warped);
    if (!result.image) {
        result.sError = "Cannot hold an image of " + std::to_string(dst.w) + " x " + std::to_string(dst.h) + " pixels";
        return result;
    }
    // World files place the centre of the upper-left pixel.
    result.image->GetWorldFileObject().SetWParams(dst.fPixel, 0.0, 0.0, -dst.fPixel, dst.fMinX + dst.fPixel / 2,
                                                  dst.fMaxY - dst.fPixel / 2);
    return result;
}

} // namespace varnolt

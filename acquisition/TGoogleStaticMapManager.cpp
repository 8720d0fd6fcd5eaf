/*
 * Fetches static-map images from the map service and turns them into one picture, or a stitched
 * mosaic, with the geographic corners of what is delivered and world-file parameters for it.
 * LayoutImageGrid picks the zoom and the cell layout from the zone box in Mercator world units,
 * where y grows southward. DownloadImageGrid then fetches each cell through DownloadStaticImage,
 * which builds the request with BuildRequestUrl and writes it into the working folder. Each file
 * is loaded, cut to one cell without its strip, pasted onto a white canvas and deleted. FLastError
 * is shared state, reset and filled by each DownloadStaticImage call.
 */
#include "acquisition/TGoogleStaticMapManager.h"

#include "acquisition/RoundHalfEven.h"
#include "core/MessageIds.h"
#include "core/MessageTable.h"
#include "core/NumberFormat.h"
#include "core/PrivateFiles.h"
#include "geometry/TMercatorProjection.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

namespace varnolt {

namespace {

// Only 0 and 1 add a parameter; 2 or any other value leaves it out, so the service's default road
// map is used.
std::string MapTypeParameter(std::uint8_t mapType)
{
    switch (mapType) {
    case 0: return "&maptype=terrain";
    case 1: return "&maptype=satellite";
    default: return ""; // the service's road map
    }
}

// The error_code overload reports failure in ec instead of throwing, so a missing or locked file
// is ignored.
void RemoveFile(const std::string& sPath)
{
    std::error_code ec;
    std::filesystem::remove(sPath, ec);
}

// A 24-bit canvas of the given size, every pixel white; nullptr when it cannot be made.
std::unique_ptr<TPMImageObject> NewWhiteCanvas(std::int32_t dWidth, std::int32_t dHeight)
{
    auto canvas = std::make_unique<TPMImageObject>();
    if (!canvas->NewImage(dWidth, dHeight) || !canvas->ConvertTo24Bit()) return nullptr;
    // Three bytes a pixel at 24 bits; 0xFF in every byte of each row gives white.
    const std::size_t dRowBytes = static_cast<std::size_t>(dWidth) * 3;
    for (std::int32_t y = 0; y < dHeight; ++y) std::memset(canvas->GetScanLine(y), 0xFF, dRowBytes);
    return canvas;
}

} // namespace

TGoogleStaticMapManager::TGoogleStaticMapManager(const std::string& gKey, IDownloader& downloader, IProgressSink& progress,
                                                 IUserPrompt& prompt, const std::string& sWorkingFolder,
                                                 const std::string& sStaticMapBase)
    : sGoogleKey(gKey), FDownloader(downloader), FProgress(progress), FPrompt(prompt), FWorkingFolder(sWorkingFolder),
      FStaticMapBase(sStaticMapBase)
{
}

std::string TGoogleStaticMapManager::BuildRequestUrl(std::uint8_t mapType, const TPoint2D& ptCenterLL,
                                                     std::int32_t zoomLevel) const
{
    std::string sUrl = FStaticMapBase + kRequestPath;
    // The service wants latitude first, so fY (latitude) goes before fX (longitude).
    sUrl += "?center=" + FloatToText(ptCenterLL.fY) + "," + FloatToText(ptCenterLL.fX);
    sUrl += "&zoom=" + std::to_string(zoomLevel);
    // Scale 2 at 640 x 640 points delivers 1280 x 1280 pixels (kImageSize).
    sUrl += "&scale=2";
    sUrl += "&size=640x640";
    sUrl += MapTypeParameter(mapType);
    sUrl += "&style=element:labels|visibility:off";
    sUrl += "&style=feature:road|visibility:off";
    sUrl += "&format=png&key=" + sGoogleKey;
    return sUrl;
}

std::int32_t TGoogleStaticMapManager::CalcZoomLevel(const TPoint2D& /*ptCenterLL*/, const TPoint2D& SWPointLL,
                                                    const TPoint2D& NEPointLL, double dScale, std::int32_t imgWidth,
                                                    std::int32_t imgHeight)
{
    const TMercatorProjection mercator;
    const TPoint2D sw = mercator.ConvertLatLngToPoint(SWPointLL);
    const TPoint2D ne = mercator.ConvertLatLngToPoint(NEPointLL);
    // The ratio is the pixels per world unit the box needs, which equals 2^zoom; e.g. width 0.01
    // units, imgWidth 1280, scale 2 gives 64000, log2 about 15.97.
    const double zx = std::abs(std::log2(imgWidth / std::abs(ne.fX - sw.fX) / dScale));
    const double zy = std::abs(std::log2(imgHeight / std::abs(ne.fY - sw.fY) / dScale));
    // The tighter direction decides, so the box fits both ways.
    const double z = std::min(zx, zy);
    // A box without width or height gives an infinite (or undefined) level in that direction.
    if (!(z < kHighestZoom)) return kHighestZoom;
    // Truncation rounds down, e.g. 15.97 becomes 15, keeping the box inside the image.
    return static_cast<std::int32_t>(z);
}

bool TGoogleStaticMapManager::CalcStaticMapBounds(const TPoint2D& ptCenterLL, std::int32_t zoomLevel, double dScale,
                                                  std::int32_t imgWidth, std::int32_t imgHeight, TPoint2D& SWPointLL,
                                                  TPoint2D& NEPointLL)
{
    const TMercatorProjection mercator;
    const TPoint2D p = mercator.ConvertLatLngToPoint(ptCenterLL);
    // c = scale * 2^zoom pixels per world unit; at zoom 10 and scale 2, c = 2048, so a 1280-pixel
    // width spans 0.625 units and hx = 0.3125.
    const double c = std::ldexp(dScale, zoomLevel);
    const double hx = imgWidth * 0.5 / c;
    const double hy = imgHeight * 0.5 / c;
    // World y grows southward, so the south-west corner takes +hy and the north-east corner takes
    // -hy.
    SWPointLL = mercator.ConvertPointToLatLng({p.fX - hx, p.fY + hy});
    NEPointLL = mercator.ConvertPointToLatLng({p.fX + hx, p.fY - hy});
    return true;
}

TStaticMapGrid TGoogleStaticMapManager::LayoutImageGrid(const TPoint2D& SWPointLL, const TPoint2D& NEPointLL, double dScale,
                                                        std::int32_t imgMaxSize, std::int32_t imgWidth, std::int32_t imgHeight)
{
    const TMercatorProjection mercator;
    const TPoint2D sw = mercator.ConvertLatLngToPoint(SWPointLL);
    const TPoint2D ne = mercator.ConvertLatLngToPoint(NEPointLL);
    // A box that is not a number measures nothing (and is then fetched as one image).
    const double dx = std::isfinite(ne.fX - sw.fX) ? std::abs(ne.fX - sw.fX) : 0.0;
    const double dy = std::isfinite(ne.fY - sw.fY) ? std::abs(ne.fY - sw.fY) : 0.0;

    TStaticMapGrid grid;
    // The returned grid then has zero columns and rows, so DownloadImageGrid fetches nothing.
    if (imgWidth <= kStripHeight || imgHeight <= kStripHeight || !(dScale > 0.0)) return grid; // no cells
    // The smaller x and the smaller y (the northern edge, y growing southward) give the north-west
    // corner.
    grid.ptWorldNW = {std::min(sw.fX, ne.fX), std::min(sw.fY, ne.fY)};
    // No picture can be at most zero pixels wide: a size of zero or less goes straight to zoom 0.
    const std::int32_t dFirstZoom = imgMaxSize > 0 ? kHighestZoom : 0;
    // Every pass overwrites the grid, so a loop that never breaks leaves the zoom 0 values.
    for (std::int32_t z = dFirstZoom; z >= 0; --z) {
        const double c = std::ldexp(dScale, z);
        const double b = RoundHalfEven(dx * c);
        const double h = RoundHalfEven(dy * c);
        grid.dZoom = z;
        grid.fPixelsPerWorldUnit = c;
        // Capping at 2e9 keeps the conversion within int32 for huge boxes or zooms.
        grid.dZoneWidthPx = static_cast<std::int32_t>(std::min(b, 2e9));
        grid.dZoneHeightPx = static_cast<std::int32_t>(std::min(h, 2e9));
        if (b <= imgMaxSize && h <= imgMaxSize) break;
    }
    const double c = grid.fPixelsPerWorldUnit;
    const std::int32_t b = grid.dZoneWidthPx;
    const std::int32_t h = grid.dZoneHeightPx;

    // Rounding can fall short and is then raised by one; e.g. b = 3000, imgWidth 1280: 2.34 rounds
    // to 2, 2 * 1280 = 2560 < 3000, so 3 columns.
    grid.nCols = static_cast<std::int32_t>(RoundHalfEven(static_cast<double>(b) / imgWidth));
    if (static_cast<std::int64_t>(grid.nCols) * imgWidth < b) ++grid.nCols;
    // Rows overlap by the strip, so a row adds only imgHeight - 50 pixels of picture; add rows
    // until they cover the zone box.
    grid.nRows = static_cast<std::int32_t>(RoundHalfEven(static_cast<double>(h) / imgHeight));
    // E.g. h = 2500, imgHeight 1280: 1.95 rounds to 2 rows, but 2 * 1230 = 2460 < 2500, so the
    // loop below makes it 3.
    const std::int32_t dRowPicture = imgHeight - kStripHeight;
    while (static_cast<std::int64_t>(grid.nRows) * dRowPicture < h) ++grid.nRows;

    // A box that rounds to nothing (a zone on one line, or zoom 0 reached without a fit)
    // still gets one image.
    grid.nCols = std::max(grid.nCols, 1);
    grid.nRows = std::max(grid.nRows, 1);

    // Half an image in from the north-west corner, so the first image's top-left lies on the zone
    // box corner.
    grid.ptFirstCentre = {grid.ptWorldNW.fX + imgWidth * 0.5 / c, grid.ptWorldNW.fY + imgHeight * 0.5 / c};
    grid.fStepX = imgWidth / c;
    // Rows advance by the picture without the strip, so each row's image overlaps the strip of the
    // row above.
    grid.fStepY = dRowPicture / c;
    grid.dCanvasWidth = grid.nCols * imgWidth;
    // Full image heights; DownloadImageGrid trims the canvas to the strip-free height at the end.
    grid.dCanvasHeight = grid.nRows * imgHeight;
    return grid;
}

std::string TGoogleStaticMapManager::ImageProgressText(std::int32_t n, std::int32_t total)
{
    return "Image ( " + std::to_string(n) + " / " + std::to_string(total) + " )";
}

bool TGoogleStaticMapManager::EnsureWorkingFolder() { return MakePrivateFolder(FWorkingFolder, FLastError); }

bool TGoogleStaticMapManager::DownloadStaticImage(const std::string& sProgressInfoText, std::uint8_t mapType,
                                                  const TPoint2D& ptCenterLL, std::int32_t zoomLevel, std::int32_t imageID,
                                                  std::string& fileName)
{
    // Cleared first so every early return leaves an empty name and no stale reason.
    fileName.clear();
    FLastError.clear();
    if (!EnsureWorkingFolder()) return false;

    FProgress.Start(MessageText(msg::kDownloadImage), sProgressInfoText);
    // A true answer means the user asked to abort, so the request is never made.
    if (FProgress.Progress(0, "")) {
        FProgress.Stop();
        return false;
    }
    // Named before the request so the caller can delete whatever a failed download left.
    fileName = FWorkingFolder + "img_" + std::to_string(imageID) + ".png";
    // Deleting first keeps an older image from being taken for this download when the request
    // fails.
    RemoveFile(fileName);

    bool bOk = false;
    // A thrown error counts as a failed download; its message becomes the reason.
    try {
        bOk = FDownloader.DownloadToFile(BuildRequestUrl(mapType, ptCenterLL, zoomLevel), fileName, FProgress) ==
              TDownloadResult::Ok;
        if (!bOk) FLastError = FDownloader.LastError();
    } catch (const std::exception& error) {
        bOk = false;
        FLastError = error.what();
    }
    FProgress.Stop();
    return bOk;
}

std::unique_ptr<TPMImageObject> TGoogleStaticMapManager::DownloadSingleImage(std::uint8_t mapType, const TPoint2D& ptCenterLL,
                                                                             double dScale, std::int32_t zoomLevel,
                                                                             TPoint2D& SWPointLL, TPoint2D& NEPointLL,
                                                                             std::int32_t& imgWidth, std::int32_t& imgHeight)
{
    std::string sFile;
    // A single image always goes to img_1.png.
    if (!DownloadStaticImage("", mapType, ptCenterLL, zoomLevel, 1, sFile)) return nullptr;

    TPoint2D sw, ne;
    // Corners of the full image, strip included; only their north-west corner is used below.
    CalcStaticMapBounds(ptCenterLL, zoomLevel, dScale, imgWidth, imgHeight, sw, ne);

    auto image = std::make_unique<TPMImageObject>();
    // The load result is not checked here; a decoding failure shows as a null bitmap below.
    image->LoadImage(sFile);
    RemoveFile(sFile);

    const TMercatorProjection mercator;
    const TPoint2D wsw = mercator.ConvertLatLngToPoint(sw);
    const TPoint2D wne = mercator.ConvertLatLngToPoint(ne);
    const double c = std::ldexp(dScale, zoomLevel);

    // The strip is cut from the bottom, so the north-west corner stays where it was.
    imgHeight -= kStripHeight;
    if (image->GetFIBitmapPtr() != nullptr) {
        image->ResizeCanvas(imgWidth, imgHeight);
        image->SaveImage(sFile);
    }

    const TPoint2D nw{std::min(wsw.fX, wne.fX), std::min(wsw.fY, wne.fY)};
    SWPointLL = mercator.ConvertPointToLatLng(nw);
    // The far corner is the north-west corner plus the delivered size divided by c, so the corners
    // describe the cut picture.
    NEPointLL = mercator.ConvertPointToLatLng({nw.fX + imgWidth / c, nw.fY + imgHeight / c});
    return image;
}

std::unique_ptr<TPMImageObject> TGoogleStaticMapManager::DownloadImageGrid(std::uint8_t mapType, TPoint2D& SWPointLL,
                                                                           TPoint2D& NEPointLL, double dScale,
                                                                           std::int32_t imgMaxSize, std::int32_t& imgWidth,
                                                                           std::int32_t& imgHeight, std::int32_t& imgRead)
{
    imgRead = 0;
    const TStaticMapGrid grid = LayoutImageGrid(SWPointLL, NEPointLL, dScale, imgMaxSize, imgWidth, imgHeight);
    const TMercatorProjection mercator;

    std::unique_ptr<TPMImageObject> mosaic;
    std::int32_t n = 1;
    // Column by column, and row by row within each column, matching the numbering r * 100 + k.
    for (std::int32_t k = 1; k <= grid.nCols; ++k) {
        for (std::int32_t r = 1; r <= grid.nRows; ++r) {
            const TPoint2D centre = mercator.ConvertPointToLatLng(grid.CellCentre(r, k));
            const std::string sText = ImageProgressText(n, grid.Total());
            ++n;
            std::string sFile;
            if (DownloadStaticImage(sText, mapType, centre, grid.dZoom, ImageNumber(r, k), sFile)) {
                ++imgRead;
                TPMImageObject scratch;
                const bool bLoaded = scratch.LoadImage(sFile) != nullptr;
                RemoveFile(sFile);
                if (!bLoaded) continue; // not a picture: the cell stays white
                // The canvas is made only when the first picture loads, so a grid where none load
                // returns nullptr.
                if (!mosaic) {
                    mosaic = NewWhiteCanvas(grid.dCanvasWidth, grid.dCanvasHeight);
                    if (!mosaic) return nullptr;
                }
                // Exactly one cell's picture is placed, whatever size the service sent, and
                // without its strip: the next row would cover it, and a cell left white below
                // a failed request must not show the strip of the row above.
                scratch.ConvertTo24Bit();
                scratch.ResizeCanvas(imgWidth, imgHeight - kStripHeight);
                // E.g. row 2, column 3 with 1280-pixel images: x = 2560, y = 1230, directly below
                // row 1's cut picture.
                mosaic->PasteImage(scratch, (k - 1) * imgWidth, (r - 1) * (imgHeight - kStripHeight));
            } else {
                // A failed request may leave a partial file under its name.
                RemoveFile(sFile);
                if (FPrompt.AskYesNo(msg::kAskAbortImages, MessageText(msg::kAskAbortImages)) == TAnswer::Yes) return nullptr;
                // Clears the abort request so the next DownloadStaticImage's progress check does
                // not end at once.
                FProgress.ResetAbort();
            }
        }
    }
    if (!mosaic) return nullptr;

    const double c = grid.fPixelsPerWorldUnit;
    imgWidth = grid.nCols * imgWidth;
    // E.g. 3 rows of 1280: the 3840-pixel canvas is cut to 3 * 1230 = 3690, dropping the white
    // band left at the bottom.
    imgHeight = grid.nRows * (imgHeight - kStripHeight);
    mosaic->ResizeCanvas(imgWidth, imgHeight);
    SWPointLL = mercator.ConvertPointToLatLng(grid.ptWorldNW);
    NEPointLL = mercator.ConvertPointToLatLng({grid.ptWorldNW.fX + imgWidth / c, grid.ptWorldNW.fY + imgHeight / c});
    return mosaic;
}

void TGoogleStaticMapManager::AssignWorldFile(const TPoint2D& ptLT_UTM, const TPoint2D& ptRB_UTM, std::int32_t imgWidth,
                                              std::int32_t imgHeight, TPMImageObject* imagePtr)
{
    if (imagePtr == nullptr || imgWidth <= 0 || imgHeight <= 0) return;
    // Pixel size is the UTM span over the pixel count, e.g. 1000 m over 2000 pixels gives 0.5; the
    // y size is negative because rows run southward.
    imagePtr->GetWorldFileObject().SetWParams(std::abs(ptLT_UTM.fX - ptRB_UTM.fX) / imgWidth, 0.0, 0.0,
                                              -std::abs(ptLT_UTM.fY - ptRB_UTM.fY) / imgHeight, ptLT_UTM.fX, ptLT_UTM.fY);
}

bool TGoogleStaticMapManager::WriteWorldFile(const TPoint2D& ptLT_UTM, const TPoint2D& ptRB_UTM, std::int32_t imgWidth,
                                             std::int32_t imgHeight, const std::string& sImageFileName)
{
    if (imgWidth <= 0 || imgHeight <= 0) return false;
    TWorldFileObject world;
    world.SetWParams(std::abs(ptLT_UTM.fX - ptRB_UTM.fX) / imgWidth, 0.0, 0.0, -std::abs(ptLT_UTM.fY - ptRB_UTM.fY) / imgHeight,
                     ptLT_UTM.fX, ptLT_UTM.fY);
    // The result is whatever the world file object reports for the write.
    return world.WriteWorldFile(sImageFileName);
}

} // namespace varnolt

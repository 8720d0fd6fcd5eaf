#pragma once

#include "core/ports/IDownloader.h"
#include "core/ports/IProgressSink.h"
#include "core/ports/IUserPrompt.h"
#include "geometry/TPoint.h"
#include "imagery/TPMImageObject.h"

#include <cstdint>
#include <memory>
#include <string>

namespace varnolt {

/// How the images of a mosaic are laid out at one zoom level. Pixels are image pixels at
/// scale dScale; world units are those of TMercatorProjection.
struct TStaticMapGrid {
    std::int32_t dZoom = 0;
    double fPixelsPerWorldUnit = 0.0; ///< c = 2^zoom * scale
    std::int32_t dZoneWidthPx = 0;    ///< the zone box in pixels at that zoom (nearest integer)
    std::int32_t dZoneHeightPx = 0;
    std::int32_t nCols = 0;
    std::int32_t nRows = 0;
    TPoint2D ptWorldNW;             ///< north-west corner of the zone box (world)
    TPoint2D ptFirstCentre;         ///< centre of the image in row 1, column 1 (world)
    double fStepX = 0.0;            ///< world distance between the centres of two columns
    double fStepY = 0.0;            ///< world distance between two rows (they overlap by the strip)
    std::int32_t dCanvasWidth = 0;  ///< nCols * image width
    std::int32_t dCanvasHeight = 0; ///< nRows * image height (before the strips are cut)

    std::int32_t Total() const { return nCols * nRows; }
    /// Centre of the image in row r and column k (both from 1), world.
    TPoint2D CellCentre(std::int32_t r, std::int32_t k) const
    {
        return {ptFirstCentre.fX + (k - 1) * fStepX, ptFirstCentre.fY + (r - 1) * fStepY};
    }
};

/// Orthoimages of the survey zone from the map service's static-map images.
///
/// Every request asks for 640 x 640 points at scale 2, i.e. 1280 x 1280 pixels; the bottom 50
/// pixel rows of each image carry the service's attributions and are cut away (in a mosaic the
/// next row down covers them). Either one image centred on the zone, or a grid of images laid
/// out column by column and stitched into one mosaic.
///
/// Geographic points hold the longitude in fX and the latitude in fY, decimal degrees. Map
/// types: 0 terrain, 1 satellite, 2 road map (the service's default, no map-type parameter),
/// in the order of the survey's image type.
///
/// The manager lives for one acquisition. Downloads go to files "img_<number>.png" in the
/// working folder (a path ending in a separator), a private folder of the user's: created
/// with mode 0700 when missing, refused when it is a link or belongs to another user (see
/// MakePrivateFolder); each file is created anew, never written through a link.
class TGoogleStaticMapManager {
public:
    static constexpr const char* kDefaultStaticMapBase = "https://maps.googleapis.com";
    static constexpr const char* kRequestPath = "/maps/api/staticmap";
    static constexpr std::int32_t kImageSize = 1280; ///< pixels per side of a delivered image
    static constexpr std::int32_t kStripHeight = 50; ///< attribution strip at the bottom
    static constexpr std::int32_t kHighestZoom = 19;
    static constexpr double kScale = 2.0;

    /// sGoogleKey: the map service key sent with every request. sWorkingFolder: where the
    /// downloads go. sStaticMapBase: scheme and host of the static-map service, no trailing
    /// slash ("https://maps.googleapis.com"; tests give the local service's address).
    TGoogleStaticMapManager(const std::string& gKey, IDownloader& downloader, IProgressSink& progress, IUserPrompt& prompt,
                            const std::string& sWorkingFolder, const std::string& sStaticMapBase = kDefaultStaticMapBase);

    /// The request for one image: base, path, then center, zoom, scale, size, map type, the two
    /// styles and format with the key, in this order.
    std::string BuildRequestUrl(std::uint8_t mapType, const TPoint2D& ptCenterLL, std::int32_t zoomLevel) const;

    /// The highest zoom (at most 19) at which the box SWPointLL..NEPointLL still fits an image
    /// of imgWidth x imgHeight pixels at scale dScale. A box without width or height is not
    /// limited in that direction; a box without both gives 19.
    static std::int32_t CalcZoomLevel(const TPoint2D& ptCenterLL, const TPoint2D& SWPointLL, const TPoint2D& NEPointLL,
                                      double dScale, std::int32_t imgWidth, std::int32_t imgHeight);

    /// The geographic corners of an image centred on ptCenterLL: SWPointLL south-west,
    /// NEPointLL north-east. Always true.
    static bool CalcStaticMapBounds(const TPoint2D& ptCenterLL, std::int32_t zoomLevel, double dScale, std::int32_t imgWidth,
                                    std::int32_t imgHeight, TPoint2D& SWPointLL, TPoint2D& NEPointLL);

    /// The mosaic layout for the zone box with corners SWPointLL and NEPointLL: the highest zoom
    /// (19 down to 0) at which the box measures at most imgMaxSize pixels each way, the columns
    /// and rows that cover it, the centres, the steps and the canvas. The search stops at zoom 0
    /// even when the box does not fit there (imgMaxSize zero or negative, or a box too large).
    /// Rows overlap by the strip: there are enough of them for nRows * (imgHeight - 50) to
    /// reach the box's height. At least one column and one row; none (nothing to fetch) when
    /// an image is not taller and wider than the strip or dScale is not positive.
    static TStaticMapGrid LayoutImageGrid(const TPoint2D& SWPointLL, const TPoint2D& NEPointLL, double dScale,
                                          std::int32_t imgMaxSize, std::int32_t imgWidth, std::int32_t imgHeight);

    /// Number of image a mosaic cell (row r, column k, both from 1) is saved under.
    static std::int32_t ImageNumber(std::int32_t r, std::int32_t k) { return r * 100 + k; }
    /// "Image ( n / total )".
    static std::string ImageProgressText(std::int32_t n, std::int32_t total);

    /// Downloads one image into working folder + "img_" + imageID + ".png" (an older file of
    /// that name is deleted first) while the progress window shows "Download image" and
    /// sProgressInfoText. True only when the whole image arrived; fileName holds the file's
    /// name whenever the request was made ("" when the folder cannot be made or the user
    /// aborted before the request).
    bool DownloadStaticImage(const std::string& sProgressInfoText, std::uint8_t mapType, const TPoint2D& ptCenterLL,
                             std::int32_t zoomLevel, std::int32_t imageID, std::string& fileName);

    /// One image centred on ptCenterLL with its attribution strip cut: imgHeight becomes
    /// imgHeight - 50, the picture is saved back into the working folder as img_1.png, and
    /// SWPointLL / NEPointLL return the north-west / south-east corners of what is delivered.
    /// nullptr when the download failed (the corners are then untouched). A file that cannot
    /// be decoded gives an image object without pixels.
    std::unique_ptr<TPMImageObject> DownloadSingleImage(std::uint8_t mapType, const TPoint2D& ptCenterLL, double dScale,
                                                        std::int32_t zoomLevel, TPoint2D& SWPointLL, TPoint2D& NEPointLL,
                                                        std::int32_t& imgWidth, std::int32_t& imgHeight);

    /// The mosaic of the zone box SWPointLL..NEPointLL (see LayoutImageGrid). Images are fetched
    /// column by column, row by row within a column, numbered r * 100 + k; each is placed
    /// without its strip at ((k - 1) * imgWidth, (r - 1) * (imgHeight - 50)) on a white 24-bit
    /// canvas, so rows join seamlessly. A failed image asks message 2510: Yes
    /// ends with nullptr, No clears the abort request and leaves the cell white. On return with an image: imgWidth x imgHeight is
    /// its size, SWPointLL its north-west and NEPointLL its south-east corner; imgRead counts the images that arrived. nullptr
    /// (corners untouched) when no image arrived.
    std::unique_ptr<TPMImageObject> DownloadImageGrid(std::uint8_t mapType, TPoint2D& SWPointLL, TPoint2D& NEPointLL,
                                                      double dScale, std::int32_t imgMaxSize, std::int32_t& imgWidth,
                                                      std::int32_t& imgHeight, std::int32_t& imgRead);

    /// North-up world file from the UTM positions of the image's north-west (ptLT_UTM) and
    /// south-east (ptRB_UTM) corners: pixel sizes from the two corners, no rotation terms,
    /// origin at the north-west corner. Nothing happens without an image or a size.
    static void AssignWorldFile(const TPoint2D& ptLT_UTM, const TPoint2D& ptRB_UTM, std::int32_t imgWidth, std::int32_t imgHeight,
                                TPMImageObject* imagePtr);
    /// The same parameters written as the world file of an image file. False when nothing
    /// could be written.
    static bool WriteWorldFile(const TPoint2D& ptLT_UTM, const TPoint2D& ptRB_UTM, std::int32_t imgWidth, std::int32_t imgHeight,
                               const std::string& sImageFileName);

    const std::string& GetWorkingFolder() const { return FWorkingFolder; }
    /// Why the last DownloadStaticImage failed: the working folder's problem or the
    /// downloader's reason ("" when none was given).
    const std::string& GetLastError() const { return FLastError; }

private:
    bool EnsureWorkingFolder();

    std::string sGoogleKey;
    IDownloader& FDownloader;
    IProgressSink& FProgress;
    IUserPrompt& FPrompt;
    std::string FWorkingFolder;
    std::string FStaticMapBase;
    std::string FLastError;
};

} // namespace varnolt

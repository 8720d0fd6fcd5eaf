#pragma once

#include "acquisition/TTileCache.h"
#include "core/ports/IDownloader.h"
#include "core/ports/IProgressSink.h"
#include "core/ports/IUserPrompt.h"
#include "geometry/TCoordinateTransformation.h"
#include "geometry/TMissionPerimeter.h"
#include "geometry/TPoint.h"
#include "imagery/TPMImageObject.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace varnolt {

/// One XYZ tile service: 256 x 256 pixel tiles of the Web-Mercator grid, addressed by a
/// template holding "{z}", "{x}" and "{y}".
struct TTileService {
    std::string sTemplate;
    std::string sAttribution;          ///< the credit line its terms ask for (kept with the image)
    std::int32_t dMaxZoom = 19;        ///< the deepest level it serves
    std::int32_t dMinIntervalMs = 250; ///< at least this long between two requests to it
};

/// What a tile acquisition asks for.
struct TTileImageRequest {
    std::int32_t dImageSizeLimit = 4096; ///< "Max image size": the zone box's pixels a side at the zoom chosen
    double fMarginPercent = 5.0;         ///< added to each side of the zone box, in % of its width / height
};

/// What a tile acquisition brought.
struct TTileImageResult {
    std::unique_ptr<TPMImageObject> image; ///< nullptr when no image came
    std::string sAttribution;              ///< the service's credit line, with the image
    std::int32_t dZoom = 0;
    std::int32_t dTilesFetched = 0;   ///< asked of the service
    std::int32_t dTilesFromCache = 0; ///< read from the disk cache
    std::int32_t dTilesMissing = 0;   ///< failed and left white (the user chose to go on)
    std::string sError;               ///< why no image came ("" when the user stopped it)
};

/// The survey's orthoimage from an XYZ tile service, north-up in the survey's UTM zone.
///
/// The zone's UTM box is widened by the margin on every side; the zoom is the deepest at which
/// that box, in the Mercator plane, measures at most "Max image size" pixels each way (the rule
/// of the static-map mosaic, with tiles at scale 1), limited to the service's deepest level.
/// The tiles covering the box are fetched one by one (from the disk cache when there, else from
/// the service, no faster than its interval, with the program's User-Agent), laid into one
/// Web-Mercator mosaic in memory and warped into UTM by the raster library (bilinear), at a
/// pixel size equal to the mosaic's ground size at the zone's centre, over exactly the widened
/// box. Ground without a tile stays white. The image's world file is then exact and carries no
/// rotation terms.
///
/// A tile that does not arrive (or an abort pressed meanwhile) asks message 2510: Yes ends the
/// acquisition without an image, No goes on and leaves the tile white.
class TTileImageAcquisition {
public:
    TTileImageAcquisition(TTileService service, IDownloader& downloader, IProgressSink& progress, IUserPrompt& prompt,
                          const TTileCache& cache);

    /// The pause between requests (std::this_thread::sleep_for unless changed; tests count).
    void SetSleep(std::function<void(std::chrono::milliseconds)> sleep) { FSleep = std::move(sleep); }

    /// The address of tile (z, x, y).
    std::string TileUrl(std::int32_t z, std::int32_t x, std::int32_t y) const;

    /// The deepest zoom (dMaxZoom down to 0) at which the box with geographic corners SWPointLL
    /// and NEPointLL (longitude in fX) measures at most imgMaxSize pixels each way; 0 when none.
    static std::int32_t ChooseZoom(const TPoint2D& SWPointLL, const TPoint2D& NEPointLL, std::int32_t imgMaxSize,
                                   std::int32_t dMaxZoom);

    /// Acquires the image of the zone (UTM metres, three vertices or more) through ct.
    TTileImageResult Acquire(const TMissionPerimeter& zone, TCoordinateTransformation& ct, const TTileImageRequest& request);

private:
    /// The file of one tile (cached, or fetched into the cache); "" with FLastError when none.
    std::string FetchTile(const std::string& sUrl, bool& bFromCache);

    TTileService FService;
    IDownloader& FDownloader;
    IProgressSink& FProgress;
    IUserPrompt& FPrompt;
    const TTileCache& FCache;
    std::function<void(std::chrono::milliseconds)> FSleep;
    std::chrono::steady_clock::time_point FLastRequest{};
    bool FRequested = false;
    std::string FLastError;
};

} // namespace varnolt

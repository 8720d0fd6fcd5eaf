#pragma once

#include "acquisition/IPointSink.h"
#include "core/ports/IDownloader.h"
#include "core/ports/IProgressSink.h"
#include "core/ports/IUserPrompt.h"
#include "geometry/TCoordinateTransformation.h"
#include "geometry/TMissionPerimeter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace varnolt {

/// Raster terrain sources read through the raster library.
enum class TDemSource : std::uint8_t {
    Srtm1,        ///< 1″ tiles, gzip-compressed HGT: <base>/N44/N44W072.hgt.gz (EGM96 heights)
    Copernicus30, ///< 1″ Cloud-Optimized GeoTIFFs, read by ranges (EGM2008 heights, surface model)
    Copernicus90, ///< 3″ Cloud-Optimized GeoTIFFs, read by ranges
    File          ///< a raster file of the user's in any coordinate system
};

/// Outcome of a raster acquisition.
enum class TDemResult {
    Ok,           ///< every tile or file that exists was sampled
    BoundInvalid, ///< the zone has no valid bounds (or no transformation)
    NotCovered,   ///< no sample of the source lies in the zone (the file's extent misses it)
    Failed,       ///< a tile could not be fetched or read (see LastError)
    Refused,      ///< the user declined, stopped, or the model would not fit in memory
    TempDirError  ///< the working folder could not be made
};

/// What is known of the acquired model's data: for the report and the project file.
struct TDemQuality {
    std::string sDatum;                    ///< vertical datum of the heights
    std::int64_t dPoints = 0;              ///< points handed to the receiver
    std::int64_t dVoids = 0;               ///< samples inside the zone without a height (skipped)
    double fCoveredShare = 0.0;            ///< share of the zone's area the source has data for, 0..1
    std::vector<std::string> MissingTiles; ///< tiles the source does not have (404)
    std::int64_t dSeaPoints = 0;           ///< points of tiles the source leaves out as open sea (height 0)

    /// Share of the points that lie on open sea, 0..1.
    double SeaShare() const { return dPoints > 0 ? static_cast<double>(dSeaPoints) / static_cast<double>(dPoints) : 0.0; }

    /// Share of the zone's samples that were voids, 0..1.
    double VoidShare() const
    {
        const std::int64_t dAll = dPoints + dVoids;
        return dAll > 0 ? static_cast<double>(dVoids) / static_cast<double>(dAll) : 0.0;
    }
};

/// One request for terrain from a raster source.
struct TDemRequest {
    TDemSource eSource = TDemSource::Srtm1;
    std::string sBase;          ///< base address of a tiled source, or the path of the file
    int dStep = 1;              ///< every dStep-th sample of the grid in both directions (1 = all)
    std::string sWorkingFolder; ///< private folder for downloads (as the SRTM3 sampler's)
};

/// Sample spacing (in grid samples) of a points-density level: every sample, then every
/// 2nd, 3rd, 4th, 6th; 1 for an unknown level.
int RasterStepForDensity(int dLevel);

/// Vertical datum of a tiled source's heights ("" for a file: it tells its own).
std::string DemSourceDatum(TDemSource eSource);

/// The public, keyless bucket of a tiled source ("" for a file).
std::string DemSourceDefaultBase(TDemSource eSource);

/// Address of the 1° tile with south-west corner (lat, lon) in a tiled source under sBase.
std::string DemTileUrl(TDemSource eSource, const std::string& sBase, int lat, int lon);

/// Acquires terrain from a raster source into a point receiver: every valid grid sample (or
/// every dStep-th) whose position, converted to the survey's UTM with the document's
/// transformation, lies inside the zone; no heights are interpolated, the points are the
/// source's own samples. Sources in another coordinate system are placed through the raster
/// library's reprojection. Only the window of each tile or file that covers the zone is read
/// (by HTTP ranges for the Cloud-Optimized GeoTIFFs). The zone's outline reaches the receiver
/// as its border, with heights interpolated bilinearly in the grid.
///
/// Voids and nodata are skipped and counted. Tiles the source does not have are left out and
/// lower the covered share (Quality()), except for the Copernicus sources, which publish no
/// tile where there is only sea: there the zone's samples lie on the tile's grid at height 0
/// and count as open sea (a zone wholly at sea is a flat model at 0 m). Before a model of more than kAskPoints points it asks
/// (message 2212); beyond what the machine's memory holds it refuses with the figure.
class TDemAcquisition {
public:
    static constexpr std::int64_t kAskPoints = 5000000;
    /// Memory a model point costs from sampling to normals, bytes, for the refusal estimate.
    static constexpr std::int64_t kBytesPerPoint = 150;

    explicit TDemAcquisition(TCoordinateTransformation* const& pTransformation) : PCoorTrans(pTransformation) {}

    TDemResult Acquire(const TDemRequest& request, const TMissionPerimeter& zone, IPointSink* sink, IDownloader& downloader,
                       IProgressSink& progress, IUserPrompt& prompt);

    const TDemQuality& Quality() const { return FQuality; }
    /// Why the last Acquire did not end with Ok, in words for the user ("" when it did).
    const std::string& LastError() const { return FLastError; }
    /// Where a model of more points than this number is refused (default: from the
    /// machine's physical memory and kBytesPerPoint).
    void SetPointLimit(std::int64_t dLimit) { FPointLimit = dLimit; }

private:
    TCoordinateTransformation* const& PCoorTrans;
    TDemQuality FQuality;
    std::string FLastError;
    std::int64_t FPointLimit = -1;
};

} // namespace varnolt

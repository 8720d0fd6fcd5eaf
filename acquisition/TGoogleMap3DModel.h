#pragma once

#include "acquisition/IElevationMapHost.h"
#include "acquisition/IPointSink.h"
#include "core/ports/IProgressSink.h"
#include "core/ports/IUserPrompt.h"
#include "geometry/TCoordinateTransformation.h"
#include "geometry/TMissionPerimeter.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace varnolt {

/// Outcome of an elevation-service acquisition.
enum class TGMM_Result {
    TGMM_OK = 0,           ///< all blocks processed
    TGMM_BOUNDINVALID = 1, ///< the zone has no valid bounds, or its box has no width or height
    TGMM_ERROR = 2,        ///< not produced by this sampler
    TGMM_ABORT = 3         ///< the user declined the call count or pressed abort
};

/// The block grid of an acquisition, in UTM metres.
struct TElevationBlockGrid {
    std::int32_t dAcc = 1;     ///< spacing of the sampling lines, 1..30 m
    double fBlockWidth = 0.0;  ///< bw
    double fBlockHeight = 0.0; ///< bh
    std::int32_t nLines = 0;   ///< lines per block
    std::int64_t nx = 0;       ///< blocks west to east
    std::int64_t ny = 0;       ///< blocks south to north
    std::int64_t nCalls = 0;   ///< nx * ny, the calls announced
};

/// Terrain model from the map service's elevation service, asked through the map page.
///
/// The zone's bounding box is covered with blocks of its own aspect ratio, about 20 sampling
/// lines wide; for each block that touches the zone a zig-zag path of north-south lines, dAcc
/// metres apart, is laid on the map and the service returns 512 samples evenly spaced along it.
/// Every sample inside the zone polygon becomes a point (UTM easting, northing, height). The
/// samples are the service's own: nothing is interpolated.
///
/// The zone's outline reaches the receiver as the surface's border (IPointSink::SetZoneBoundary):
/// its vertices and points between them at most the sampling distance apart, each with the
/// height read from the samples the service returned, all of them, also those outside the
/// zone (linear in their Delaunay triangles; beyond them, the nearest sample's height). So the
/// border follows the service's own surface at the model's density without further calls.
///
/// Between blocks the sampler pauses (9 to 11 steps of the pause step, twice every 21st block)
/// to pace the service, letting events run meanwhile.
class TGoogleMap3DModel {
public:
    static constexpr std::chrono::milliseconds kDefaultPauseStep{400};

    /// PCoorTrans: the slot holding the document's transformation, read at each use.
    explicit TGoogleMap3DModel(TCoordinateTransformation* const& PCoorTrans);

    /// Length of one pause step (400 ms unless changed; tests shorten it).
    void SetPauseStep(std::chrono::milliseconds step) { FPauseStep = step; }
    std::chrono::milliseconds GetPauseStep() const { return FPauseStep; }
    /// The sleep used by the pauses (std::this_thread::sleep_for unless changed).
    void SetSleep(std::function<void(std::chrono::milliseconds)> sleep) { FSleep = std::move(sleep); }
    /// Seeds the pause lengths' random draw.
    void SeedRandom(std::uint32_t dSeed) { FRandom.seed(dSeed); }

    /// The block grid of a zone box W x H metres (both positive) at sampling distance
    /// dAccuracy (clamped to 1..30).
    static TElevationBlockGrid LayoutBlocks(double W, double H, std::int32_t dAccuracy);

    /// The expected time of the pauses of an acquisition of nCalls blocks at pause step `step`:
    /// 10 steps a block on average, twice every 21st block. Blocks that miss the zone do not
    /// pause, so an acquisition takes about this long or less, plus the service's answers.
    static std::chrono::milliseconds EstimatedPauseTime(std::int64_t nCalls, std::chrono::milliseconds step);
    /// A duration for a person: "25 s", "4 min 10 s", "1 h 05 min" (seconds rounded up).
    static std::string DurationText(std::chrono::milliseconds duration);

    /// "Tile ( c / N )".
    static std::string TileProgressText(std::int64_t c, std::int64_t nCalls);

    /// Acquires the zone `perimeter` (UTM metres, copied) into MeshObj (cleared by the caller;
    /// points added with dupTest false). Asks message 2610 with the number of calls and their
    /// estimated time (EstimatedPauseTime) first; any answer but Yes ends with TGMM_ABORT
    /// before anything is drawn. The progress window
    /// ("Google 3d model acquiring", "Tile ( c / N )") is looked at before each block; an abort
    /// ends with TGMM_ABORT, points already added staying. Invalid bounds, or a box without
    /// width or height, give TGMM_BOUNDINVALID without a question. The map's rectangle, path
    /// and stored samples are removed on every way out after the question.
    TGMM_Result DownloadData(std::int32_t dAccuracy, IElevationMapHost& gmapObj, const TMissionPerimeter& perimeter,
                             IPointSink* MeshObj, IProgressSink& progress, IUserPrompt& prompt);

private:
    void CleanUp();
    void Pause();
    bool BlockTouchesZone(double x0, double y0, double x1, double y1) const;
    /// Hands the zone's border to MeshObj, heights from the received samples (x, y, z in
    /// plane metres); nothing without samples.
    void AddZoneBoundary(double fSpacing, const std::vector<double>& x, const std::vector<double>& y,
                         const std::vector<double>& z, IPointSink* MeshObj) const;

    TMissionPerimeter PerimeterObj;
    IElevationMapHost* GoogleMapObject = nullptr;
    TCoordinateTransformation* const& PCoorTrans;
    std::chrono::milliseconds FPauseStep = kDefaultPauseStep;
    std::function<void(std::chrono::milliseconds)> FSleep;
    std::mt19937 FRandom{std::random_device{}()};
    int FPauseCounter = 0;
};

} // namespace varnolt

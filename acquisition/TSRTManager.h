#pragma once

#include "acquisition/IPointSink.h"
#include "acquisition/TSRTMTilesManager.h"
#include "core/ports/IDownloader.h"
#include "core/ports/IProgressSink.h"
#include "core/ports/IUserPrompt.h"
#include "geometry/TCoordinateTransformation.h"
#include "geometry/TMissionPerimeter.h"
#include "terrain/TMeshBuilder.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace varnolt {

/// Outcome of an SRTM3 acquisition.
enum class TSRTM_Result {
    SRTMR_OK = 0,             ///< every selected tile was downloaded and sampled
    SRTMR_BOUNDINVALID = 1,   ///< the zone has no valid bounds
    SRTMR_TEMPDIRERROR = 2,   ///< the working folder could not be made
    SRTMR_TILES_NOTFOUND = 3, ///< no catalogue tile meets the zone (or the zone meets too many)
    SRTMR_DOWNLOAD_FAILED = 4 ///< a tile failed to download, or the user stopped the acquisition
};

/// Acquires a terrain model from the SRTM3 archive: finds the tiles meeting the survey zone,
/// downloads each as a zip into the working folder, extracts its .hgt grid and adds every valid
/// sample inside the zone polygon as a point (UTM easting, northing, height). No resampling or
/// thinning: the points are the archive's own 3″ samples, those on an edge shared by two
/// selected tiles once per tile.
///
/// Tile file: 1201 × 1201 signed 16-bit big-endian heights in metres, 2884802 bytes, row 1 at
/// the north edge, column 1 at the west edge, 3″ (1/1200°) apart; a magnitude of 30000 or more
/// is a void and is dropped, heights below sea level are kept.
///
/// The tiles fetched are those meeting the geographic extent of the zone's bounding box, taken
/// from the box's whole outline: a UTM box is no box in degrees (away from the central meridian
/// its west side leans, its south side bows), so its two opposite corners alone can miss a tile
/// that holds part of the zone.
///
/// Samples that cannot lie inside the zone are not converted at all: each tile is sampled only
/// within a geographic window that safely encloses the zone's bounding box, which yields exactly
/// the points of a pass over the whole tile (the window is skipped, and the whole tile sampled,
/// whenever the zone's position cannot be mapped back to degrees reliably).
///
/// The zone's outline reaches the receiver as the surface's border (IPointSink::SetZoneBoundary):
/// its vertices and the points where its edges cross a row or a column of the 3″ grid, each
/// with the height interpolated bilinearly between the four samples around it (voids left out
/// of the weights). A border point all of whose neighbouring samples are voids takes its height
/// from the border points on either side, linearly along the outline; a border without any
/// height is not handed over.
class TSRTManager {
public:
    static constexpr int kTileSize = 1201;                        ///< samples per row and column
    static constexpr std::int64_t kTileBytes = 2LL * 1201 * 1201; ///< 2884802
    static constexpr int kVoidLimit = 30000;                      ///< |h| ≥ this is no height

    /// PCoorTrans: the slot holding the document's transformation, read at each use (the
    /// document may replace the object). sWorkingFolder: the private folder downloads go to,
    /// ending in a separator (see WorkingFolderIn); it is created (one level, mode 0700) when
    /// missing, and refused when it is a link or belongs to another user. Each acquisition
    /// works in a fresh folder of its own inside it (see TScratchFolder).
    /// sArchiveHost: archive address as TSRTMTilesManager takes it.
    TSRTManager(TCoordinateTransformation* const& PCoorTrans, const std::string& sWorkingFolder,
                const std::string& sArchiveHost = TSRTMTilesManager::kDefaultArchiveHost);

    void SetArchiveHost(const std::string& sArchiveHost) { FArchiveHost = sArchiveHost; }
    const std::string& GetWorkingFolder() const { return FWorkingFolder; }
    /// Why the last DownloadData ended with SRTMR_TEMPDIRERROR or a failed download: the
    /// working folder's problem, or "<tile>: <the downloader's reason>" for the last tile that
    /// failed ("HTTP 503", "Connection refused", "timed out ..."). "" when none was given.
    const std::string& GetLastError() const { return FLastError; }

    /// Acquires the zone `perimeter` (UTM metres, copied) into MeshObj, which the caller has
    /// cleared; points are added with dupTest false and the receiver is neither cleared nor
    /// built here.
    ///
    /// Asks message 2211 with the tile count before fetching more than one tile (any answer
    /// but Yes ends with SRTMR_DOWNLOAD_FAILED, nothing fetched). Each download shows the
    /// progress window ("Load SRTM3", "Loading - (<tile name>)"); an abort asks message 2511:
    /// Yes ends the acquisition, No goes on with the next tile (the interrupted one counts as
    /// failed). A tile that fails to download marks the result SRTMR_DOWNLOAD_FAILED while the
    /// tiles after it are still fetched and sampled. The working folder keeps no file of this
    /// call, whatever happens. GetLastError tells why a download failed or the working folder
    /// was refused.
    ///
    /// Throws TAcquisitionError when a downloaded archive cannot be read or lacks the tile, or
    /// the tile file is too short; that ends the acquisition (the progress window is already
    /// stopped and the tile's files deleted). A null transformation slot gives
    /// SRTMR_BOUNDINVALID.
    TSRTM_Result DownloadData(const TMissionPerimeter& perimeter, IPointSink* MeshObj, IDownloader& downloader,
                              IProgressSink& progress, IUserPrompt& prompt);

    /// DownloadData into the TIN builder held in the document's slot MeshObj, read at each
    /// point (an empty slot receives nothing, as with a null receiver above).
    TSRTM_Result DownloadData(const TMissionPerimeter& perimeter, TMeshBuilder* const& MeshObj, IDownloader& downloader,
                              IProgressSink& progress, IUserPrompt& prompt);

    /// Samples one tile file into MeshObj: every valid sample whose UTM position lies inside
    /// the zone held by the last DownloadData (or SetPerimeter). corner is the tile's north-west
    /// corner (fX = west longitude, fY = north latitude of its 3603″ box, degrees). False,
    /// doing nothing, without a receiver or transformation; true after sampling (the zone's
    /// border points on this tile get their heights too, see AddZoneBoundary). Throws
    /// TAcquisitionError when the file cannot be opened or is shorter than kTileBytes.
    bool LoadTilePoints(IPointSink* MeshObj, const TPoint2D& corner, const std::string& fileName);

    /// Replaces the zone LoadTilePoints tests against (a copy of `perimeter`, bounds computed)
    /// and starts its border afresh: its points are placed, their heights still unknown.
    void SetPerimeter(const TMissionPerimeter& perimeter);

    /// Hands the zone's border to MeshObj (IPointSink::SetZoneBoundary), with the heights the
    /// tiles sampled by LoadTilePoints since the last SetPerimeter gave it; the border points
    /// no tile covered take theirs from their neighbours along the outline. Nothing when no
    /// border point got a height. DownloadData does this itself when every tile arrived.
    void AddZoneBoundary(IPointSink* MeshObj);

    /// Whether LoadTilePoints may restrict itself to a window around the zone (on by default).
    /// Off, every sample of the tile is converted and tested; the points are the same.
    void SetUseWindow(bool bUse) { FUseWindow = bUse; }

    /// The border handed to the receiver by the last DownloadData (empty before).
    const std::vector<TPoint3D>& GetZoneBoundary() const { return FBoundary; }

private:
    struct TSampleRange {
        int dFirstRow = 1, dLastRow = kTileSize, dFirstColumn = 1, dLastColumn = kTileSize;
    };
    TSampleRange SampleRange(const TPoint2D& corner) const;
    void ReadTile(const std::string& fileName);
    void ComputeZoneWindow();
    /// Splits the zone's outline at the grid's rows and columns (FBoundary, heights unknown).
    void PrepareBoundary();
    /// Heights of the border points that lie on the tile in SRTM3Buffer (north-west corner as
    /// for LoadTilePoints) and still have none.
    void SampleBoundaryHeights(const TGeoPoint& corner);

    std::array<std::uint16_t, static_cast<std::size_t>(kTileSize) * kTileSize> SRTM3Buffer{};
    TMissionPerimeter PerimeterObj;
    TCoordinateTransformation* const& PCoorTrans;
    std::string FWorkingFolder;
    std::string FArchiveHost;
    std::string FLastError;
    bool FUseWindow = true;
    std::vector<TCoordinateTransformation::TParallel> FRowParallels; // by row, 1..1201
    std::vector<TPoint3D> FBoundary;                                 // the zone's border, heights NaN until sampled
    std::vector<TGeoPoint> FBoundaryGeo;                             // its points in degrees
    // Geographic extent of the zone's bounding box (degrees), when it could be computed; the
    // sampling window is drawn from it only when FWindowValid (the extent is trustworthy).
    bool FExtentValid = false;
    bool FWindowValid = false;
    double FExtentMinLat = 0.0, FExtentMaxLat = 0.0, FExtentMinLon = 0.0, FExtentMaxLon = 0.0;
};

} // namespace varnolt

#pragma once

#include "geometry/TPoint.h"

#include <array>
#include <cstdint>
#include <string>

namespace varnolt {

/// One tile chosen by a search: its catalogue index and its geographic box (fX = longitude,
/// fY = latitude, decimal degrees; south and west negative).
struct TSRTMTileEntry {
    std::int32_t TileIndex = 0;
    TPoint2D swLatLon;
    TPoint2D neLatLon;
};

/// Finds the SRTM3 tiles that meet a latitude/longitude box and tells each one's archive file
/// name, download address and bounds. One object serves one acquisition.
///
/// A tile named with south-west corner (lat, lon) covers lat .. lat + 3603″ and
/// lon .. lon + 3603″: one degree plus one 3″ sample, since its 1201 × 1201 samples include
/// both edge lines. Neighbouring tiles therefore overlap by one sample line.
///
/// Download addresses are built from an archive address that keeps the archive's layout
/// (".../srtm/version2_1/SRTM3/<Folder>/<name>"):
/// - a bare host ("dds.cr.usgs.gov", the default, or "host:port") gives the archive's own
///   schemes: plain HTTP for the Eurasia folder, HTTPS for the five others;
/// - an address with a scheme ("http://127.0.0.1:8080", "https://mirror.example/data") uses
///   that scheme for all six folders and may carry a path prefix of the mirror.
class TSRTMTilesManager {
public:
    /// A search may select at most this many tiles; a box meeting more (more than about
    /// 32° × 32°) is refused.
    static constexpr int kMaxTiles = 1024;
    /// Host of the public archive the folder addresses name by default. The USGS has since
    /// retired that server, so a working setup names a mirror with the same layout.
    static constexpr const char* kDefaultArchiveHost = "dds.cr.usgs.gov";
    /// Environment variable that, when set and not empty, overrides the archive setting.
    static constexpr const char* kArchiveHostVariable = "VARNOLT_SRTM_ARCHIVE";

    /// sArchiveHost: see the class comment; empty means the default host.
    explicit TSRTMTilesManager(const std::string& sArchiveHost = kDefaultArchiveHost);

    /// The archive address to use: the environment variable VARNOLT_SRTM_ARCHIVE when set and
    /// not empty, else the user's setting when not empty, else the default host.
    static std::string ResolveArchiveHost(const std::string& sSetting);

    /// Selects, in catalogue order, every tile whose box meets the box given in decimal degrees
    /// (minimum latitude, maximum latitude, minimum longitude, maximum longitude). Boxes that
    /// only touch count as meeting. True when at least one tile was selected. When more than
    /// kMaxTiles tiles meet the box the search is refused: false and an empty list.
    ///
    /// The box's longitudes may run on beyond ±180° (a zone across the 180th meridian gives
    /// 179.9 .. 180.1, or −180.1 .. −179.9): the tiles on the far side of that meridian are
    /// selected too, and their corners are given in the box's terms (N51W180 as 180 .. 181).
    bool FindTilesByBounds(double Bounds_SWLat, double Bounds_NELat, double Bounds_SWLon, double Bounds_NELon);

    /// Number of tiles selected by the last search (0 before any).
    int GetTilesToUseCount() const { return TilesToUseCount; }
    /// Catalogue index (1..14546) of selected tile idx (1..count); 0 for any other idx.
    int GetTileIndexRef(int idx) const;
    /// Archive file name of selected tile idx (1..count); "" for any other idx.
    std::string GetTilesToUseName(int idx) const;
    /// Folder address of the tile's block followed by its name; "" when the name is "".
    std::string GetTilesToUseDownloadURL(int idx) const;
    /// Corners of selected tile idx (1..count); false with the outputs untouched for any
    /// other idx.
    bool GetTilesToUseBounds(int idx, TPoint2D& swLatLon, TPoint2D& neLatLon) const;

    /// The address of the folder holding catalogue index dTileIndex, ending in "/".
    std::string GetFolderURL(int dTileIndex) const;

private:
    bool IsValidIdx(int idx) const { return idx >= 1 && idx <= TilesToUseCount; }

    std::int32_t TilesToUseCount = 0;
    std::array<TSRTMTileEntry, kMaxTiles> TilesToUseList{};
    std::string FArchiveHost;
};

} // namespace varnolt

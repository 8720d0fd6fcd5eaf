#include "acquisition/TSRTMTilesManager.h"

#include "acquisition/SRTM3TileCatalogue.h"

#include <cstdlib>
#include <string_view>

namespace varnolt {
namespace {

// A tile spans 3603 arc-seconds: one degree plus one 3″ sample line.
constexpr double kTileSpanDeg = 3603.0 / 3600.0;

constexpr std::string_view kArchivePath = "/srtm/version2_1/SRTM3/";

char UpperAscii(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

int Digits(std::string_view s) { return std::atoi(std::string(s).c_str()); }

// South-west corner of a catalogue name, fX = longitude, fY = latitude.
TPoint2D SouthWestCorner(std::string_view sName)
{
    const double lat = Digits(sName.substr(1, 2));
    const double lon = Digits(sName.substr(4, 3));
    return {UpperAscii(sName[3]) == 'W' ? -lon : lon, UpperAscii(sName[0]) == 'S' ? -lat : lat};
}

} // namespace

TSRTMTilesManager::TSRTMTilesManager(const std::string& sArchiveHost)
    : FArchiveHost(sArchiveHost.empty() ? std::string(kDefaultArchiveHost) : sArchiveHost)
{
    while (FArchiveHost.size() > 1 && FArchiveHost.back() == '/') FArchiveHost.pop_back();
}

std::string TSRTMTilesManager::ResolveArchiveHost(const std::string& sSetting)
{
    const char* value = std::getenv(kArchiveHostVariable);
    if (value != nullptr && *value != '\0') return value;
    if (!sSetting.empty()) return sSetting;
    return kDefaultArchiveHost;
}

bool TSRTMTilesManager::FindTilesByBounds(double Bounds_SWLat, double Bounds_NELat, double Bounds_SWLon, double Bounds_NELon)
{
    TilesToUseCount = 0;
    const auto meets = [&](const TPoint2D& sw, const TPoint2D& ne) {
        return !(ne.fY < Bounds_SWLat || sw.fY > Bounds_NELat || ne.fX < Bounds_SWLon || sw.fX > Bounds_NELon);
    };
    // A box reaching over the 180th meridian (longitudes beyond ±180, continuous across it)
    // also meets the tiles on its far side, one turn of the globe away.
    const bool bOverEast = Bounds_NELon + kTileSpanDeg > 180.0;
    const bool bOverWest = Bounds_SWLon - kTileSpanDeg < -180.0;
    for (int i = 1; i <= kSRTM3TileCount; ++i) {
        TPoint2D sw = SouthWestCorner(SRTM3TileName(i));
        TPoint2D ne{sw.fX + kTileSpanDeg, sw.fY + kTileSpanDeg};
        if (!meets(sw, ne)) {
            const double shift = (bOverEast && sw.fX < 0.0) ? 360.0 : (bOverWest && sw.fX > 0.0) ? -360.0 : 0.0;
            sw.fX += shift;
            ne.fX += shift;
            if (shift == 0.0 || !meets(sw, ne)) continue;
        }
        if (TilesToUseCount == kMaxTiles) {
            // More tiles than the list holds: refuse the whole search rather than sample a
            // part of the zone.
            TilesToUseCount = 0;
            return false;
        }
        TilesToUseList[static_cast<std::size_t>(TilesToUseCount++)] = TSRTMTileEntry{i, sw, ne};
    }
    return TilesToUseCount > 0;
}

int TSRTMTilesManager::GetTileIndexRef(int idx) const
{
    return IsValidIdx(idx) ? TilesToUseList[static_cast<std::size_t>(idx - 1)].TileIndex : 0;
}

std::string TSRTMTilesManager::GetTilesToUseName(int idx) const { return std::string(SRTM3TileName(GetTileIndexRef(idx))); }

std::string TSRTMTilesManager::GetTilesToUseDownloadURL(int idx) const
{
    const std::string sName = GetTilesToUseName(idx);
    if (sName.empty()) return {};
    return GetFolderURL(GetTileIndexRef(idx)) + sName;
}

bool TSRTMTilesManager::GetTilesToUseBounds(int idx, TPoint2D& swLatLon, TPoint2D& neLatLon) const
{
    if (!IsValidIdx(idx)) return false;
    const TSRTMTileEntry& entry = TilesToUseList[static_cast<std::size_t>(idx - 1)];
    swLatLon = entry.swLatLon;
    neLatLon = entry.neLatLon;
    return true;
}

std::string TSRTMTilesManager::GetFolderURL(int dTileIndex) const
{
    const TSRTM3Folder folder = SRTM3FolderOfIndex(dTileIndex);
    std::string sUrl;
    if (FArchiveHost.find("://") == std::string::npos) {
        // The archive's own transport: Eurasia over plain HTTP, the other folders over HTTPS.
        sUrl = (folder == TSRTM3Folder::SF_EURASIA ? "http://" : "https://") + FArchiveHost;
    } else {
        sUrl = FArchiveHost;
    }
    sUrl += kArchivePath;
    sUrl += SRTM3FolderName(folder);
    sUrl += '/';
    return sUrl;
}

} // namespace varnolt

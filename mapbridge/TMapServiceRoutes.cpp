#include "mapbridge/TMapServiceRoutes.h"

#include "mapbridge/ScriptText.h"

#include <vector>

namespace varnolt {

namespace {

std::vector<std::string_view> SplitPath(std::string_view s)
{
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    while (pos <= s.size()) {
        const std::size_t end = s.find('/', pos);
        const std::size_t stop = end == std::string_view::npos ? s.size() : end;
        parts.push_back(s.substr(pos, stop - pos));
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    return parts;
}

// Tile numbers: 1 to 9 decimal digits, nothing else.
bool IsTileNumber(std::string_view s)
{
    if (s.empty() || s.size() > 9) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string WithQuery(const std::string& sBase, std::string_view sQuery)
{
    if (sQuery.empty()) return sBase;
    return sBase + (sBase.find('?') == std::string::npos ? "?" : "&") + std::string(sQuery);
}

} // namespace

std::string TMapServiceRoutes::Resolve(std::string_view sPath, std::string_view sQuery) const
{
    while (!sPath.empty() && sPath.front() == '/') sPath.remove_prefix(1);
    if (sPath == "maps/api/geocode/json") return WithQuery(Endpoints.sGeocode, sQuery);
    if (sPath == "maps/api/elevation/json") return WithQuery(Endpoints.sElevation, sQuery);

    const std::vector<std::string_view> parts = SplitPath(sPath);
    if (parts.size() != 5 || parts[0] != "tiles") return {};
    std::string_view y = parts[4];
    if (y.size() > 4 && y.substr(y.size() - 4) == ".png") y.remove_suffix(4);
    if (!IsTileNumber(parts[2]) || !IsTileNumber(parts[3]) || !IsTileNumber(y)) return {};
    const std::string* pTemplate = nullptr;
    if (parts[1] == "terrain")
        pTemplate = &Endpoints.sTerrainTiles;
    else if (parts[1] == "satellite")
        pTemplate = &Endpoints.sSatelliteTiles;
    else if (parts[1] == "roadmap")
        pTemplate = &Endpoints.sRoadmapTiles;
    if (pTemplate == nullptr || pTemplate->empty()) return {};
    std::string s = ReplaceAll(*pTemplate, "{z}", parts[2]);
    s = ReplaceAll(s, "{x}", parts[3]);
    return ReplaceAll(s, "{y}", y);
}

} // namespace varnolt

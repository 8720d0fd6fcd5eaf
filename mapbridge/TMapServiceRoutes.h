#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace varnolt {

/// Where the map page's service requests are forwarded. Tile templates hold "{z}", "{x}" and
/// "{y}"; the geocoding and elevation addresses receive the page's query unchanged (address or
/// locations/path and samples, and the key).
struct TMapServiceEndpoints {
    std::string sTerrainTiles = "https://tile.opentopomap.org/{z}/{x}/{y}.png";
    std::string sSatelliteTiles = "https://tiles.maps.eox.at/wmts/1.0.0/s2cloudless-2020_3857/default/g/{z}/{y}/{x}.jpg";
    std::string sRoadmapTiles = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
    std::string sGeocode = "https://maps.googleapis.com/maps/api/geocode/json";
    std::string sElevation = "https://maps.googleapis.com/maps/api/elevation/json";
    /// Credit line the map shows for the tile services (plain text; empty: none shown).
    std::string sAttribution =
        "Terrain \xC2\xA9 OpenTopoMap (CC-BY-SA), map data \xC2\xA9 OpenStreetMap contributors; "
        "satellite: Sentinel-2 cloudless by EOX IT Services GmbH (contains modified Copernicus Sentinel data)";
};

/// The page's requests, relative to the page's own address:
///   "tiles/<terrain|satellite|roadmap>/<z>/<x>/<y>.png"
///   "maps/api/geocode/json"   with the page's query
///   "maps/api/elevation/json" with the page's query
/// and asks its host for "attribution", the credit line (TMapServiceEndpoints::sAttribution).
class TMapServiceRoutes {
public:
    explicit TMapServiceRoutes(TMapServiceEndpoints endpoints) : Endpoints(std::move(endpoints)) {}

    /// The outside address for a page request: sPath without the leading "/", sQuery without
    /// "?". Empty when the request is none of the above (it is then refused); tile numbers
    /// must be plain decimal numbers.
    std::string Resolve(std::string_view sPath, std::string_view sQuery) const;

    const TMapServiceEndpoints& GetEndpoints() const { return Endpoints; }

private:
    TMapServiceEndpoints Endpoints;
};

} // namespace varnolt

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace varnolt {

/// Which format a web service speaks: the open ones need no key, the keyed ones the map
/// service key the page sends.
enum class TServiceFormat : std::uint8_t { Open, Keyed };

/// Where the map page's service requests are forwarded. Tile templates hold "{z}", "{x}" and
/// "{y}"; the geocoding and elevation addresses receive the page's query unchanged (address or
/// locations/path and samples, and the key).
struct TMapServiceEndpoints {
    std::string sTerrainTiles = "https://tile.opentopomap.org/{z}/{x}/{y}.png";
    std::string sSatelliteTiles = "https://tiles.maps.eox.at/wmts/1.0.0/s2cloudless-2020_3857/default/g/{z}/{y}/{x}.jpg";
    std::string sRoadmapTiles = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
    std::string sGeocode = "https://maps.googleapis.com/maps/api/geocode/json";
    std::string sElevation = "https://maps.googleapis.com/maps/api/elevation/json";
    /// The geocoder in use: the open search format (sOpenGeocoder, "/search?q=...&format=jsonv2")
    /// or the keyed one (sGeocode). The window's forwarding passes answers through
    /// TMapServiceRoutes::TranslateAnswer only once it chooses the open format.
    TServiceFormat eGeocoder = TServiceFormat::Keyed;
    std::string sOpenGeocoder = "https://nominatim.openstreetmap.org";
    /// The elevations in use: the open API (sOpenElevation, "/v1/<sElevationDataset>?locations=")
    /// or the keyed one (sElevation). With the open API the sampler asks along its paths itself
    /// (TOpenElevationHost): the page's path requests are then refused.
    TServiceFormat eElevation = TServiceFormat::Keyed;
    std::string sOpenElevation = "https://api.opentopodata.org";
    std::string sElevationDataset = "srtm90m";
    /// Credit line the map shows for the tile services (plain text; empty: none shown).
    std::string sAttribution =
        "Terrain \xC2\xA9 OpenTopoMap (CC-BY-SA), map data \xC2\xA9 OpenStreetMap contributors; "
        "satellite: Sentinel-2 cloudless by EOX IT Services GmbH (contains modified Copernicus Sentinel data)";
};

/// The page's requests, relative to the page's own address:
///   "tiles/<terrain|satellite|roadmap>/<z>/<x>/<y>.png"
///   "maps/api/geocode/json"   with the page's query (the open geocoder gets the address as
///                             its search text and answers in a format of its own: see
///                             TranslateAnswer)
///   "maps/api/elevation/json" with the page's query (the open API takes "locations" only; it
///                             answers in the page's format)
/// and asks its host for "attribution", the credit line (TMapServiceEndpoints::sAttribution).
class TMapServiceRoutes {
public:
    explicit TMapServiceRoutes(TMapServiceEndpoints endpoints) : Endpoints(std::move(endpoints)) {}

    /// The outside address for a page request: sPath without the leading "/", sQuery without
    /// "?". Empty when the request is none of the above (it is then refused); tile numbers
    /// must be plain decimal numbers.
    std::string Resolve(std::string_view sPath, std::string_view sQuery) const;

    /// The answer of the service a page request went to, in the format the page reads: the
    /// open geocoder's list becomes {"results":[{formatted_address, geometry.location}...],
    /// "status":"OK"|"ZERO_RESULTS"}; other answers pass unchanged.
    std::string TranslateAnswer(std::string_view sPath, std::string sBody) const;

    /// The open geocoder's search answer (a JSON array of places with "lat", "lon" and
    /// "display_name") in the page's geocoding format. Places without readable coordinates are
    /// left out; an unreadable answer gives "ZERO_RESULTS".
    static std::string GeocodeAnswerFromSearch(std::string_view sSearchAnswer);

    const TMapServiceEndpoints& GetEndpoints() const { return Endpoints; }

private:
    TMapServiceEndpoints Endpoints;
};

} // namespace varnolt

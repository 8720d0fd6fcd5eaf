/*
 * Maps the map page's relative requests onto outside service addresses, and turns the open
 * geocoder's answers back into the page's format. Resolve strips leading slashes and then checks
 * the geocoding and elevation paths. It passes the page's query to the keyed services, or rebuilds
 * a query for the open ones from a single parameter. Anything else must be a five-part tile path,
 * whose template gets {z}, {x} and {y} filled in. TranslateAnswer is the return leg: it rewrites
 * only geocoding answers, and only while the geocoder is open, through GeocodeAnswerFromSearch.
 * Both read the endpoints fixed at construction and share no other state.
 */
#include "mapbridge/TMapServiceRoutes.h"

#include "core/JsonScan.h"
#include "core/NumberFormat.h"
#include "mapbridge/ScriptText.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include <vector>

namespace varnolt {

namespace {

// Splits at every '/' and keeps empty pieces: "a//b/" gives "a", "", "b", "", and an empty input
// gives one empty piece. The tile check's count of exactly five pieces therefore rejects doubled
// or trailing slashes.
std::vector<std::string_view> SplitPath(std::string_view s)
{
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    // After a trailing slash, pos equals s.size(), and the <= lets that last empty piece be added.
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

// The raw (still encoded) value of a query parameter; nothing when absent.
std::optional<std::string_view> QueryParam(std::string_view sQuery, std::string_view sName)
{
    while (!sQuery.empty()) {
        const std::size_t amp = sQuery.find('&');
        const std::string_view part = sQuery.substr(0, amp);
        // The name must be followed at once by '=', so "address" does not match "addresses=x", and
        // a bare "address" with no '=' is skipped. "address=" matches with an empty value. The
        // first match wins, and its value stays percent-encoded.
        if (part.size() > sName.size() && part.substr(0, sName.size()) == sName && part[sName.size()] == '=') {
            return part.substr(sName.size() + 1);
        }
        if (amp == std::string_view::npos) break;
        sQuery.remove_prefix(amp + 1);
    }
    return std::nullopt;
}

// A text as a JSON string, quotes included.
std::string JsonString(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

constexpr std::string_view kGeocodePath = "maps/api/geocode/json";
constexpr std::string_view kElevationPath = "maps/api/elevation/json";

std::string WithQuery(const std::string& sBase, std::string_view sQuery)
{
    if (sQuery.empty()) return sBase;
    // Joins with '&' when the base already carries a query, else with '?'. For example, base
    // "h/json" and query "address=x" give "h/json?address=x".
    return sBase + (sBase.find('?') == std::string::npos ? "?" : "&") + std::string(sQuery);
}

} // namespace

std::string TMapServiceRoutes::Resolve(std::string_view sPath, std::string_view sQuery) const
{
    while (!sPath.empty() && sPath.front() == '/') sPath.remove_prefix(1);
    // The keyed geocoder gets the page's whole query, key included. The open one gets only the
    // address as its search text, and without an address the request is refused with an empty
    // string.
    if (sPath == kGeocodePath) {
        if (Endpoints.eGeocoder == TServiceFormat::Keyed) return WithQuery(Endpoints.sGeocode, sQuery);
        const std::optional<std::string_view> address = QueryParam(sQuery, "address");
        if (!address) return {};
        // The address is inserted still percent-encoded, exactly as the page sent it.
        return Endpoints.sOpenGeocoder + "/search?q=" + std::string(*address) + "&format=jsonv2&limit=5";
    }
    if (sPath == kElevationPath) {
        if (Endpoints.eElevation == TServiceFormat::Keyed) return WithQuery(Endpoints.sElevation, sQuery);
        // The open API knows places, not paths (the sampler asks it along paths itself).
        const std::optional<std::string_view> locations = QueryParam(sQuery, "locations");
        if (!locations) return {};
        // For example, locations "1,2" with dataset "srtm90m" gives
        // <sOpenElevation>/v1/srtm90m?locations=1,2. A query without locations, such as a path
        // request, was refused above.
        return Endpoints.sOpenElevation + "/v1/" + Endpoints.sElevationDataset + "?locations=" + std::string(*locations);
    }

    const std::vector<std::string_view> parts = SplitPath(sPath);
    // Tile requests are exactly tiles/<kind>/<z>/<x>/<y>; "tiles/roadmap/5/17/11.png" splits into
    // five pieces.
    if (parts.size() != 5 || parts[0] != "tiles") return {};
    std::string_view y = parts[4];
    // The ".png" suffix is optional and dropped. A last piece of just ".png" is left whole and
    // then fails the digit check.
    if (y.size() > 4 && y.substr(y.size() - 4) == ".png") y.remove_suffix(4);
    if (!IsTileNumber(parts[2]) || !IsTileNumber(parts[3]) || !IsTileNumber(y)) return {};
    const std::string* pTemplate = nullptr;
    if (parts[1] == "terrain")
        pTemplate = &Endpoints.sTerrainTiles;
    else if (parts[1] == "satellite")
        pTemplate = &Endpoints.sSatelliteTiles;
    else if (parts[1] == "roadmap")
        pTemplate = &Endpoints.sRoadmapTiles;
    // An unknown kind or a template configured empty refuses the request.
    if (pTemplate == nullptr || pTemplate->empty()) return {};
    // Placeholders are substituted by name, so a template may order them as it likes, such as
    // "{z}/{y}/{x}".
    std::string s = ReplaceAll(*pTemplate, "{z}", parts[2]);
    s = ReplaceAll(s, "{x}", parts[3]);
    return ReplaceAll(s, "{y}", y);
}

std::string TMapServiceRoutes::TranslateAnswer(std::string_view sPath, std::string sBody) const
{
    while (!sPath.empty() && sPath.front() == '/') sPath.remove_prefix(1);
    // Slashes are stripped as in Resolve so both match the same path. Elevation answers and keyed
    // geocoder answers are returned untouched.
    if (sPath == kGeocodePath && Endpoints.eGeocoder == TServiceFormat::Open) return GeocodeAnswerFromSearch(sBody);
    return sBody;
}

std::string TMapServiceRoutes::GeocodeAnswerFromSearch(std::string_view sSearchAnswer)
{
    const std::vector<TJsonValue> lats = JsonMemberValues(sSearchAnswer, "lat");
    const std::vector<TJsonValue> lons = JsonMemberValues(sSearchAnswer, "lon");
    const std::vector<TJsonValue> names = JsonMemberValues(sSearchAnswer, "display_name");
    std::string sResults;
    // The three lists line up only when every place has all three.
    if (lats.size() == lons.size() && lats.size() == names.size()) {
        for (std::size_t i = 0; i < lats.size(); ++i) {
            const std::optional<double> lat = lats[i].Number(), lon = lons[i].Number();
            // Places whose coordinates are not numbers, or lie beyond ±90 latitude or ±180
            // longitude, are skipped. A lat of 91.0 drops that place while the rest are kept.
            if (!lat || !lon || std::abs(*lat) > 90 || std::abs(*lon) > 180) continue;
            if (!sResults.empty()) sResults += ",";
            sResults += "{\"formatted_address\":" + JsonString(names[i].sText) +
                        ",\"geometry\":{\"location\":{\"lat\":" + FloatToText(*lat) + ",\"lng\":" + FloatToText(*lon) + "}}}";
        }
    }
    // When the lists differ in length or every place was skipped, the page gets an empty list with
    // ZERO_RESULTS rather than an error.
    if (sResults.empty()) return "{\"results\":[],\"status\":\"ZERO_RESULTS\"}";
    return "{\"results\":[" + sResults + "],\"status\":\"OK\"}";
}

} // namespace varnolt

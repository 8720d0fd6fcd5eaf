/*
 * Answers the map-service endpoints, one TKind per instance, drawing on a shared height grid and
 * the builders of MapServiceAnswers. Prefix gives the path root a request is routed by. Handle
 * first applies refusal (a "refuse" data fault, or a missing key on the keyed kinds), then
 * dispatches by kind. A request whose path does not match leaves the reply as the caller preset
 * it. OpenElevation also keeps pacing state under a mutex, shared by every request this instance
 * serves.
 */
#include "localservice/TMapServiceHandler.h"

#include "localservice/MapServiceAnswers.h"

#include <cstdlib>
#include <regex>

namespace varnolt::localservice {

namespace {

// Fills a 200 JSON reply; keyed JSON denials use it too, so they carry status 200 with the denial
// inside the body.
void Json(TServiceReply& reply, std::string sBody)
{
    reply.dStatus = 200;
    reply.sContentType = "application/json";
    reply.sBody = std::move(sBody);
}

} // namespace

TMapServiceHandler::TMapServiceHandler(TKind kind, std::shared_ptr<const THeightGrid> grid) : FKind(kind), FGrid(std::move(grid))
{
}

std::string TMapServiceHandler::Prefix() const
{
    switch (FKind) {
    case TKind::Tiles: return "/tiles/";
    case TKind::Geocode: return "/maps/api/geocode/";
    case TKind::Elevation: return "/maps/api/elevation/";
    case TKind::GeoInfo: return "/v3/ip-city/";
    case TKind::OpenSearch: return "/search";
    case TKind::OpenElevation: return "/v1/";
    }
    return "/";
}

void TMapServiceHandler::Handle(const httplib::Request& request, const TDataFault& fault, TServiceReply& reply)
{
    const bool bOpen = FKind == TKind::OpenSearch || FKind == TKind::OpenElevation;
    const bool bJson = FKind == TKind::Geocode || FKind == TKind::Elevation || bOpen;
    // Tiles and the open services take no key, so only Geocode, Elevation and GeoInfo are keyed.
    // GeoInfo without a key answers 403 "refused"; Geocode without one answers 200 with
    // RequestDeniedAnswer.
    const bool bKeyed = FKind != TKind::Tiles && !bOpen;
    const bool bRefused = fault.sKind == "refuse" || (bKeyed && request.get_param_value("key").empty());
    if (bRefused) {
        if (bOpen) {
            reply.dStatus = 403;
            reply.sContentType = "application/json";
            reply.sBody = "{\"error\":\"Access refused.\",\"status\":\"INVALID_REQUEST\"}";
        } else if (bJson) {
            Json(reply, RequestDeniedAnswer());
        } else {
            reply.dStatus = 403;
            reply.sBody = "refused\n";
        }
        return;
    }
    switch (FKind) {
    case TKind::Tiles: Tile(request, reply); return;
    case TKind::Geocode:
        // Only the exact JSON path is answered; other paths under the prefix keep the preset
        // reply.
        if (request.path != "/maps/api/geocode/json") return;
        Json(reply, GeocodeAnswer(request.get_param_value("address")));
        return;
    case TKind::Elevation:
        if (request.path != "/maps/api/elevation/json") return;
        if (request.has_param("locations")) {
            Json(reply, ElevationLocationsAnswer(*FGrid, request.get_param_value("locations")));
        } else {
            const std::string samples = request.get_param_value("samples");
            // An empty samples value, or one longer than six characters, becomes 0, so atoi never
            // sees a number beyond int: "12" gives 12 and "1234567" gives 0.
            const int dSamples = samples.empty() || samples.size() > 6 ? 0 : std::atoi(samples.c_str());
            Json(reply, ElevationPathAnswer(*FGrid, request.get_param_value("path"), dSamples));
        }
        return;
    case TKind::GeoInfo:
        // Answers for any path under its prefix and sets no content type.
        reply.dStatus = 200;
        reply.sBody = GeoInfoAnswer();
        return;
    case TKind::OpenSearch: {
        if (request.path != "/search") return;
        const std::string sFormat = request.get_param_value("format");
        // Format is checked before the query, so a search without format answers 400 whatever q
        // holds.
        if (sFormat != "json" && sFormat != "jsonv2") {
            reply.dStatus = 400;
            reply.sBody = "format must be json or jsonv2\n";
            return;
        }
        Json(reply, OpenSearchAnswer(request.get_param_value("q")));
        return;
    }
    case TKind::OpenElevation: OpenElevation(request, reply); return;
    }
}

void TMapServiceHandler::OpenElevation(const httplib::Request& request, TServiceReply& reply)
{
    // Dataset names are 1 to 40 letters, digits, underscores or dashes; "/v1/" alone does not
    // match and keeps the preset reply.
    static const std::regex pattern(R"(/v1/([A-Za-z0-9_-]{1,40}))");
    std::smatch m;
    if (!std::regex_match(request.path, m, pattern)) return;
    {
        // At most one request a second; a faster one is told how long to wait.
        const std::lock_guard<std::mutex> guard(FPaceLock);
        const auto now = std::chrono::steady_clock::now();
        // The first request is always served, and only a served request moves FLastServed, so a
        // run of 429s does not push back the next allowed time.
        if (FServedAny && now - FLastServed < kOpenElevationInterval) {
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(kOpenElevationInterval - (now - FLastServed));
            reply.dStatus = 429;
            reply.sContentType = "application/json";
            reply.sBody = "{\"error\":\"Too many requests.\",\"status\":\"OVER_QUERY_LIMIT\"}";
            // Whole seconds rounded up: a request 300 ms after the last served one waits 700 ms
            // and gets "1", never "0".
            reply.headers.emplace_back("Retry-After", std::to_string((wait.count() + 999) / 1000));
            return;
        }
        FServedAny = true;
        FLastServed = now;
    }
    reply.sContentType = "application/json";
    reply.dStatus = OpenElevationAnswer(*FGrid, m[1], request.get_param_value("locations"), reply.sBody);
}

void TMapServiceHandler::Tile(const httplib::Request& request, TServiceReply& reply) const
{
    // Zoom has at most two digits, and x and y at most nine, so std::stoi cannot overflow.
    static const std::regex pattern(R"(/tiles/(terrain|satellite|roadmap)/(\d{1,2})/(\d{1,9})/(\d{1,9})\.png)");
    std::smatch m;
    if (!std::regex_match(request.path, m, pattern)) return;
    std::string png = RenderTilePng(*FGrid, m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]));
    if (png.empty()) return;
    reply.dStatus = 200;
    reply.sContentType = "image/png";
    reply.sBody = std::move(png);
}

} // namespace varnolt::localservice

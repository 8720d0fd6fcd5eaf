#include "localservice/TMapServiceHandler.h"

#include "localservice/MapServiceAnswers.h"

#include <cstdlib>
#include <regex>

namespace varnolt::localservice {

namespace {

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
    }
    return "/";
}

void TMapServiceHandler::Handle(const httplib::Request& request, const TDataFault& fault, TServiceReply& reply)
{
    const bool bJson = FKind == TKind::Geocode || FKind == TKind::Elevation;
    const bool bRefused = fault.sKind == "refuse" || (FKind != TKind::Tiles && request.get_param_value("key").empty());
    if (bRefused) {
        if (bJson) {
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
        if (request.path != "/maps/api/geocode/json") return;
        Json(reply, GeocodeAnswer(request.get_param_value("address")));
        return;
    case TKind::Elevation:
        if (request.path != "/maps/api/elevation/json") return;
        if (request.has_param("locations")) {
            Json(reply, ElevationLocationsAnswer(*FGrid, request.get_param_value("locations")));
        } else {
            const std::string samples = request.get_param_value("samples");
            const int dSamples = samples.empty() || samples.size() > 6 ? 0 : std::atoi(samples.c_str());
            Json(reply, ElevationPathAnswer(*FGrid, request.get_param_value("path"), dSamples));
        }
        return;
    case TKind::GeoInfo:
        reply.dStatus = 200;
        reply.sBody = GeoInfoAnswer();
        return;
    }
}

void TMapServiceHandler::Tile(const httplib::Request& request, TServiceReply& reply) const
{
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

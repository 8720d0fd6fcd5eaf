#pragma once

#include "localservice/IServiceHandler.h"
#include "localservice/THeightGrid.h"

#include <memory>
#include <string>

namespace varnolt::localservice {

/// The map services, one handler each, answered from one SRTM tile (MapServiceAnswers):
///
/// - Tiles:     GET /tiles/<terrain|satellite|roadmap>/<z>/<x>/<y>.png
/// - Geocode:   GET /maps/api/geocode/json?address=TEXT&key=KEY
/// - Elevation: GET /maps/api/elevation/json?locations=LAT,LNG|...&key=KEY
///              GET /maps/api/elevation/json?path=LAT,LNG|...&samples=N&key=KEY
/// - GeoInfo:   GET /v3/ip-city/?key=KEY
///
/// A request without a key is refused as the usual services do (REQUEST_DENIED). Data fault
/// "refuse" refuses every request (REQUEST_DENIED for the JSON services, 403 otherwise);
/// delays and failures come from the server's transport faults ("delay=MS@/maps/api/elevation",
/// "fail=500@/tiles/").
class TMapServiceHandler final : public IServiceHandler {
public:
    enum class TKind { Tiles, Geocode, Elevation, GeoInfo };

    /// grid: the heights the answers are drawn from (may be empty: blank tiles, no elevations).
    TMapServiceHandler(TKind kind, std::shared_ptr<const THeightGrid> grid);

    std::string Prefix() const override;
    void Handle(const httplib::Request& request, const TDataFault& fault, TServiceReply& reply) override;

private:
    void Tile(const httplib::Request& request, TServiceReply& reply) const;

    TKind FKind;
    std::shared_ptr<const THeightGrid> FGrid;
};

} // namespace varnolt::localservice

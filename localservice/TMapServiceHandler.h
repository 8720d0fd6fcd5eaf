#pragma once

#include "localservice/IServiceHandler.h"
#include "localservice/THeightGrid.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

namespace varnolt::localservice {

/// The map services, one handler each, answered from one SRTM tile (MapServiceAnswers):
///
/// - Tiles:     GET /tiles/<terrain|satellite|roadmap>/<z>/<x>/<y>.png
/// - Geocode:   GET /maps/api/geocode/json?address=TEXT&key=KEY
/// - Elevation: GET /maps/api/elevation/json?locations=LAT,LNG|...&key=KEY
///              GET /maps/api/elevation/json?path=LAT,LNG|...&samples=N&key=KEY
/// - GeoInfo:   GET /v3/ip-city/?key=KEY
/// - OpenSearch:    GET /search?q=TEXT&format=jsonv2 (the open geocoder; no key)
/// - OpenElevation: GET /v1/<dataset>?locations=LAT,LNG|... (the open elevation API; no key;
///                  at most 100 locations; more than one request a second answers 429 with
///                  Retry-After)
///
/// A request without a key is refused as the usual services do (REQUEST_DENIED). Data fault
/// "refuse" refuses every request (REQUEST_DENIED for the JSON services, 403 otherwise);
/// delays and failures come from the server's transport faults ("delay=MS@/maps/api/elevation",
/// "fail=500@/tiles/").
class TMapServiceHandler final : public IServiceHandler {
public:
    enum class TKind { Tiles, Geocode, Elevation, GeoInfo, OpenSearch, OpenElevation };
    /// The open elevation API's pace: requests closer together than this are refused.
    static constexpr std::chrono::milliseconds kOpenElevationInterval{1000};

    /// grid: the heights the answers are drawn from (may be empty: blank tiles, no elevations).
    TMapServiceHandler(TKind kind, std::shared_ptr<const THeightGrid> grid);

    std::string Prefix() const override;
    void Handle(const httplib::Request& request, const TDataFault& fault, TServiceReply& reply) override;

private:
    void Tile(const httplib::Request& request, TServiceReply& reply) const;

    void OpenElevation(const httplib::Request& request, TServiceReply& reply);

    TKind FKind;
    std::shared_ptr<const THeightGrid> FGrid;
    std::mutex FPaceLock;
    std::chrono::steady_clock::time_point FLastServed{};
    bool FServedAny = false;
};

} // namespace varnolt::localservice

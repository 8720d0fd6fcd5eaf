#pragma once

#include "localservice/IServiceHandler.h"
#include "localservice/TStaticMapRenderer.h"

#include <memory>
#include <string>

namespace varnolt::localservice {

/// The map service's static-map endpoint: GET /maps/api/staticmap with center=LAT,LON,
/// zoom=0..21, scale=1|2, size=WxH (1..640 each) and a non-empty key answers a PNG of
/// (W * scale) x (H * scale) pixels drawn by TStaticMapRenderer from the height grid. The
/// other keys the program sends (maptype, style, format) are accepted and change nothing. A
/// missing or malformed value answers 400, a missing key 403. The prefix is the endpoint
/// itself, so the handler can sit beside the other /maps/api/ services in any order.
class TStaticMapHandler final : public IServiceHandler {
public:
    /// grid: the heights drawn (may be empty: pictures without terrain).
    explicit TStaticMapHandler(std::shared_ptr<const THeightGrid> grid);

    std::string Prefix() const override { return "/maps/api/staticmap"; }
    void Handle(const httplib::Request& request, const TDataFault& fault, TServiceReply& reply) override;

    /// Parses the request's query; false with a reason in sError when a value is missing or bad.
    static bool ParseRequest(const httplib::Request& request, TStaticMapRequest& out, std::string& sError);

private:
    TStaticMapRenderer FRenderer;
};

} // namespace varnolt::localservice

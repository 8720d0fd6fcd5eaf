/*
 * Answers the static-map endpoint. Handle checks the exact path and the key, then ParseRequest
 * validates the query into a TStaticMapRequest. The renderer draws RGB bytes, and EncodePng turns
 * them into the reply body.
 */
#include "localservice/TStaticMapHandler.h"

#include "localservice/MapServiceAnswers.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <regex>

namespace varnolt::localservice {
TStaticMapHandler::TStaticMapHandler(std::shared_ptr<const THeightGrid> grid) : FRenderer(std::move(grid)) {}

bool TStaticMapHandler::ParseRequest(const httplib::Request& request, TStaticMapRequest& out, std::string& sError)
{
    static const std::regex kCenter(R"(\s*([-+]?[0-9.]+)\s*,\s*([-+]?[0-9.]+)\s*)");
    static const std::regex kSize(R"(([0-9]{1,3})x([0-9]{1,3}))");
    std::smatch m;
    const std::string sCenter = request.get_param_value("center");
    // The regex only shapes the text, and ParseNumberText decides whether it is a number. Latitude
    // must stay within 85 degrees and longitude within 180.
    if (!std::regex_match(sCenter, m, kCenter) || !ParseNumberText(m[1], out.fLat) || !ParseNumberText(m[2], out.fLon) ||
        std::abs(out.fLat) > 85.0 || std::abs(out.fLon) > 180.0) {
        sError = "bad center";
        return false;
    }
    double fZoom = 0, fScale = 0;
    // Zoom must be a whole number from 0 to 21, so "14.5" and "22" fail.
    if (!ParseNumberText(request.get_param_value("zoom"), fZoom) || fZoom != std::floor(fZoom) || fZoom < 0 || fZoom > 21) {
        sError = "bad zoom";
        return false;
    }
    // An absent scale counts as 1; only 1 or 2 pass.
    const std::string sScale = request.has_param("scale") ? request.get_param_value("scale") : "1";
    if (!ParseNumberText(sScale, fScale) || (fScale != 1 && fScale != 2)) {
        sError = "bad scale";
        return false;
    }
    const std::string sSize = request.get_param_value("size");
    if (!std::regex_match(sSize, m, kSize)) {
        sError = "bad size";
        return false;
    }
    out.dZoom = static_cast<int>(fZoom);
    out.dScale = static_cast<int>(fScale);
    out.dWidth = std::atoi(m[1].str().c_str());
    out.dHeight = std::atoi(m[2].str().c_str());
    // The regex allows up to 999 per side; this check narrows it, so "641x100" and "0x10" answer
    // "bad size".
    if (out.dWidth < 1 || out.dWidth > 640 || out.dHeight < 1 || out.dHeight > 640) {
        sError = "bad size";
        return false;
    }
    return true;
}

void TStaticMapHandler::Handle(const httplib::Request& request, const TDataFault& /*fault*/, TServiceReply& reply)
{
    if (request.path != "/maps/api/staticmap") return; // 404 as preset
    // The key is checked before the query, so a keyless request answers 403 even when its values
    // are bad.
    if (request.get_param_value("key").empty()) {
        reply = {403, "text/plain", "key missing\n", {}, {}};
        return;
    }
    TStaticMapRequest parsed;
    std::string sError;
    if (!ParseRequest(request, parsed, sError)) {
        reply = {400, "text/plain", sError + "\n", {}, {}};
        return;
    }
    // These are the same products the renderer sizes its buffer by; size=640x400 with scale=2
    // gives 1280 x 800 pixels.
    const int W = parsed.dWidth * parsed.dScale;
    const int H = parsed.dHeight * parsed.dScale;
    std::string sPng = EncodePng(FRenderer.Render(parsed), W, H);
    if (sPng.empty()) {
        reply = {500, "text/plain", "encoding failed\n", {}, {}};
        return;
    }
    reply = {200, "image/png", std::move(sPng), {}, {}};
}

} // namespace varnolt::localservice

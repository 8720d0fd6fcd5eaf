/*
 * Turns zone text typed by the user, either lines of a file or command arguments, into geographic
 * vertices. Both readers parse each vertex through ParseLatLon, stop at the first malformed one
 * and then pass the result through Finish, so the vertex-count rule is applied the same way to
 * both.
 */
#include "tools/survey-cli/ZoneInput.h"

#include "core/NumberFormat.h"

namespace varnolt {
namespace {

// A zone polygon holds at most this many vertices.
constexpr std::size_t kMaxVertices = 511;

TZoneInput Finish(TZoneInput in)
{
    // An earlier parse error is left untouched. Otherwise a count error is added, so 2 or 512
    // vertices fail while 3 and 511 pass.
    if (!in.sError.empty()) return in;
    if (in.vertices.size() < 3) {
        in.sError = "a zone needs at least 3 vertices, got " + std::to_string(in.vertices.size());
    } else if (in.vertices.size() > kMaxVertices) {
        in.sError = "a zone holds at most 511 vertices, got " + std::to_string(in.vertices.size());
    }
    return in;
}

} // namespace

bool ParseLatLon(std::string_view sText, TPoint2D& ptLonLat, std::string& sWhy)
{
    // A comma separates the two numbers first. Without one, the first blank after any leading
    // blanks does: "44.27 -71.30" splits at index 5, and a text of only blanks has no separator.
    auto sep = sText.find(',');
    if (sep == std::string_view::npos) {
        const auto start = sText.find_first_not_of(" \t");
        sep = start == std::string_view::npos ? start : sText.find_first_of(" \t", start);
    }
    if (sep == std::string_view::npos) {
        sWhy = "expected \"latitude, longitude\"";
        return false;
    }
    double lat = 0, lon = 0;
    if (!TryParseDouble(sText.substr(0, sep), lat) || !TryParseDouble(sText.substr(sep + 1), lon)) {
        sWhy = "expected \"latitude, longitude\" in decimal degrees with a decimal point";
        return false;
    }
    if (lat < -90 || lat > 90) {
        sWhy = "latitude outside -90..90";
        return false;
    }
    if (lon < -180 || lon > 180) {
        sWhy = "longitude outside -180..180";
        return false;
    }
    // The point is stored as longitude then latitude, the reverse of the typed order.
    ptLonLat = {lon, lat};
    return true;
}

TZoneInput ReadZoneText(std::string_view sText)
{
    TZoneInput in;
    int lineNo = 0;
    while (!sText.empty()) {
        // Every line is counted, blank and comment ones included, so the error names the line as
        // it stands in the file.
        ++lineNo;
        const auto eol = sText.find('\n');
        std::string_view line = sText.substr(0, eol);
        sText = eol == std::string_view::npos ? std::string_view{} : sText.substr(eol + 1);
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        // Only a '\r' still at the end after any comment is cut is dropped, which handles files
        // with CRLF line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        TPoint2D pt;
        std::string sWhy;
        if (!ParseLatLon(line, pt, sWhy)) {
            in.sError = "line " + std::to_string(lineNo) + ": " + sWhy + ", got \"" + std::string(line) + "\"";
            return in;
        }
        in.vertices.push_back(pt);
    }
    return Finish(std::move(in));
}

TZoneInput ReadZoneArguments(const std::vector<std::string>& args)
{
    TZoneInput in;
    for (std::size_t i = 0; i < args.size(); ++i) {
        TPoint2D pt;
        std::string sWhy;
        if (!ParseLatLon(args[i], pt, sWhy)) {
            in.sError = "vertex " + std::to_string(i + 1) + ": " + sWhy + ", got \"" + args[i] + "\"";
            return in;
        }
        in.vertices.push_back(pt);
    }
    return Finish(std::move(in));
}

} // namespace varnolt

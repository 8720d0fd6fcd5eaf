#include "document/ParseLanLon.h"

#include "core/NumberFormat.h"

#include <string>

namespace varnolt {
namespace {

// Walks from pos to the next comma (pos stays on it) or to the end, collecting digits and
// points and skipping blanks; any other character empties the number and stops the walk.
std::string ReadNumberText(std::string_view s, std::size_t& pos)
{
    std::string sNumber;
    for (; pos < s.size(); ++pos) {
        const char c = s[pos];
        if (c == ',') break;
        if ((c >= '0' && c <= '9') || c == '.') {
            sNumber.push_back(c);
        } else if (c != ' ') {
            sNumber.clear();
            break;
        }
    }
    return sNumber;
}

double ToNumber(const std::string& sNumber)
{
    double f = 0.0;
    return TryParseDouble(sNumber, f) ? f : 0.0;
}

} // namespace

bool ParseLanLon(std::string_view sTxt, double& fLat, double& fLon)
{
    fLat = fLon = 0.0;
    std::size_t pos = 0;
    const std::string sFirst = ReadNumberText(sTxt, pos);
    if (sFirst.empty() || pos >= sTxt.size() || sTxt[pos] != ',' || pos + 1 >= sTxt.size()) return false;
    fLat = ToNumber(sFirst);
    ++pos;
    fLon = ToNumber(ReadNumberText(sTxt, pos));
    return true;
}

} // namespace varnolt

#include "mapbridge/ScriptText.h"

#include <cstdio>

namespace varnolt {

std::string ScriptStringBody(std::string_view sText, char quote)
{
    std::string s;
    s.reserve(sText.size() + 8);
    for (const char c : sText) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\' || c == quote) {
            s.push_back('\\');
            s.push_back(c);
        } else if (c == '\n') {
            s += "\\n";
        } else if (c == '\r') {
            s += "\\r";
        } else if (c == '\t') {
            s += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            s += buf;
        } else {
            s.push_back(c);
        }
    }
    return s;
}

std::string ReplaceAll(std::string_view sText, std::string_view sFrom, std::string_view sTo)
{
    if (sFrom.empty()) return std::string(sText);
    std::string s;
    s.reserve(sText.size());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = sText.find(sFrom, pos);
        if (hit == std::string_view::npos) break;
        s.append(sText.substr(pos, hit - pos));
        s.append(sTo);
        pos = hit + sFrom.size();
    }
    s.append(sText.substr(pos));
    return s;
}

} // namespace varnolt

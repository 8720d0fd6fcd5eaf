/*
 * Finds member values in a JSON text with a flat left-to-right scan rather than a full parse.
 * JsonMemberValues walks the text and decodes each string with ReadString, so quotes and brackets
 * inside strings are never taken for structure. A string followed by a colon counts as a member
 * name. TJsonValue::Number then turns a found value into a double.
 */
#include "core/JsonScan.h"

#include <cerrno>
#include <cstdlib>

namespace varnolt {

namespace {

// Reads the string starting at the quote at s[at]; answers the position after the closing
// quote (npos when it never closes) and its content in sOut.
std::size_t ReadString(std::string_view s, std::size_t at, std::string& sOut)
{
    // sOut is cleared first, so after a failed read it holds only what was decoded before the
    // failure; both callers stop at npos.
    sOut.clear();
    for (std::size_t i = at + 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') return i + 1;
        if (c != '\\') {
            sOut.push_back(c);
            continue;
        }
        // A backslash as the last character leaves the string unclosed, so the loop ends and npos
        // is answered.
        if (++i >= s.size()) break;
        switch (s[i]) {
        case 'n': sOut.push_back('\n'); break;
        case 't': sOut.push_back('\t'); break;
        case 'r': sOut.push_back('\r'); break;
        case 'b': sOut.push_back('\b'); break;
        case 'f': sOut.push_back('\f'); break;
        case 'u': {
            // The four hex digits must be followed by at least one more character, or the string
            // could never close, so npos is answered at once.
            if (i + 4 >= s.size()) return std::string_view::npos;
            const unsigned long code = std::strtoul(std::string(s.substr(i + 1, 4)).c_str(), nullptr, 16);
            i += 4;
            // UTF-8 of a code point of the basic plane (surrogate pairs are kept as two).
            if (code < 0x80) {
                sOut.push_back(static_cast<char>(code));
            } else if (code < 0x800) {
                sOut.push_back(static_cast<char>(0xC0 | (code >> 6)));
                sOut.push_back(static_cast<char>(0x80 | (code & 0x3F)));
            } else {
                sOut.push_back(static_cast<char>(0xE0 | (code >> 12)));
                sOut.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
                sOut.push_back(static_cast<char>(0x80 | (code & 0x3F)));
            }
            break;
        }
        // Any other escaped character, such as a quote, a slash or a backslash, is kept as it
        // stands.
        default: sOut.push_back(s[i]); break;
        }
    }
    return std::string_view::npos;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

std::optional<double> TJsonValue::Number() const
{
    // Empty text, null and the two boolean literals have no number, whether or not they came as
    // strings.
    if (sText.empty() || IsNull() || sText == "true" || sText == "false") return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(sText.c_str(), &end);
    // The whole text must be consumed and in range: "12abc" stops early and "1e999" sets ERANGE,
    // and both give nothing; errno was reset above so ERANGE comes from this call.
    if (end != sText.c_str() + sText.size() || errno == ERANGE) return std::nullopt;
    return v;
}

std::vector<TJsonValue> JsonMemberValues(std::string_view sJson, std::string_view sKey)
{
    std::vector<TJsonValue> values;
    std::string sString;
    std::size_t i = 0;
    // The loop moves from string to string; each read puts i past the closing quote, so a quote
    // inside a string never starts another read.
    while (i < sJson.size()) {
        if (sJson[i] != '"') {
            ++i;
            continue;
        }
        const std::size_t after = ReadString(sJson, i, sString);
        if (after == std::string_view::npos) break;
        i = after;
        std::size_t j = after;
        while (j < sJson.size() && IsBlank(sJson[j])) ++j;
        // A string followed by ':' is a member name.
        if (j >= sJson.size() || sJson[j] != ':' || sString != sKey) continue;
        // In {"lat": 45.5} the name "lat" is followed by ':' and its value is read below; a value
        // string equal to sKey is followed by ',' or '}' and is passed over.
        ++j;
        while (j < sJson.size() && IsBlank(sJson[j])) ++j;
        if (j >= sJson.size()) break;
        TJsonValue value;
        if (sJson[j] == '"') {
            const std::size_t end = ReadString(sJson, j, value.sText);
            if (end == std::string_view::npos) break;
            value.bString = true;
            values.push_back(std::move(value));
            i = end;
        } else if (sJson[j] != '{' && sJson[j] != '[') {
            std::size_t end = j;
            // A number or literal ends at a comma, a closing bracket or a blank, so "45.5}" gives
            // "45.5".
            while (end < sJson.size() && sJson[end] != ',' && sJson[end] != '}' && sJson[end] != ']' && !IsBlank(sJson[end]))
                ++end;
            value.sText = std::string(sJson.substr(j, end - j));
            values.push_back(std::move(value));
            i = end;
        } else {
            // An object or array stores nothing, and the scan resumes at its bracket, so members
            // nested inside it are still found.
            i = j;
        }
    }
    return values;
}

} // namespace varnolt

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnolt {

/// The value of one member found by JsonMemberValues: a string's content (escapes resolved;
/// bString true) or the literal text of a number, true, false or null.
struct TJsonValue {
    std::string sText;
    bool bString = false;

    bool IsNull() const { return !bString && sText == "null"; }
    /// The value as a number: a number literal, or a string holding one in full (some services
    /// send coordinates as texts). Nothing for null, other texts, objects and arrays.
    std::optional<double> Number() const;
};

/// The values of every member named sKey in a JSON text, in document order, at any depth. A
/// member whose value is an object or array is skipped. Meant for the few fields the program
/// reads from web services' answers; it checks no more of the text's syntax than it walks.
std::vector<TJsonValue> JsonMemberValues(std::string_view sJson, std::string_view sKey);

} // namespace varnolt

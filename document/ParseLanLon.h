#pragma once

#include <string_view>

namespace varnolt {

/// Reads "latitude,longitude" as typed in the address line: two numbers of digits and "."
/// (blanks anywhere are skipped) around one comma. Both outputs are set to 0 first.
///
/// False unless the first number is non-empty and a comma follows it with at least one more
/// character; a sign or any other character empties the number ("-45.5,9.2" is refused, so a
/// place name never reads as a position). A second number that is empty or does not convert
/// ("4.5.6") reads as 0 and the result is still true.
bool ParseLanLon(std::string_view sTxt, double& fLat, double& fLon);

} // namespace varnolt

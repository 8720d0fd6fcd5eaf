#pragma once

#include <string_view>

namespace varnolt {

/// Reads a position typed in the address line: latitude first, then longitude, in degrees.
///
/// Each coordinate is either signed decimal degrees ("44.27", "-71.30", "+18.4") or carries a
/// hemisphere letter before or after it ("44.27N", "N44.27", "71.30 W"; latitude N or S,
/// longitude E or W, either case), never a sign and a letter together. Both coordinates have a
/// letter or neither has. The degrees may be followed by a degree mark and then minutes and
/// seconds ("44°16'12\"N", "71°18'W", "44° 16.2'"); minutes and seconds lie below 60 and only the
/// last part given may have decimals. The two coordinates are separated by a comma or by blanks.
/// Blanks are allowed around every part; digits use "." for decimals and no exponent.
///
/// True only when the whole text reads that way and the latitude lies within -90..90 and the
/// longitude within -180..180; a number too long to be held in full (over- or underflow) is
/// refused. fLat and fLon (degrees) are set to 0 first and hold the position only on true, so a
/// place name, "91, 200" or "45.5, 9.2x" never reads as a position.
bool ParseLanLon(std::string_view sTxt, double& fLat, double& fLon);

} // namespace varnolt

#pragma once

#include "geometry/TPoint.h"

#include <string>
#include <string_view>
#include <vector>

namespace varnolt {

/// A zone as the user types it: geographic vertices in drawing order, each written as
/// "latitude, longitude" (or "latitude longitude") in decimal degrees with a decimal point.
/// Points hold the longitude in fX and the latitude in fY, as everywhere in the program.
struct TZoneInput {
    std::vector<TPoint2D> vertices;
    std::string sError; ///< empty when the text was read
};

/// Reads one vertex per line; blank lines and text after "#" are ignored. Stops at the first
/// malformed line with an error naming it.
TZoneInput ReadZoneText(std::string_view sText);

/// Reads one vertex per argument ("44.27,-71.30").
TZoneInput ReadZoneArguments(const std::vector<std::string>& args);

/// One vertex from "lat, lon" or "lat lon"; false with a reason when it is not two numbers or
/// lies outside ±90° latitude / ±180° longitude.
bool ParseLatLon(std::string_view sText, TPoint2D& ptLonLat, std::string& sWhy);

} // namespace varnolt

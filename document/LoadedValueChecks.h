#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varnolt {

class TMissionObject;

/// Bounds of what a project file may plausibly hold. Plane coordinates are UTM metres; a
/// zone may reach well into its neighbours, but not to the other side of the Earth.
namespace plausible {
inline constexpr double kMinEasting = -5.0e6;
inline constexpr double kMaxEasting = 6.0e6;
inline constexpr double kMinNorthing = -1.0e7;
inline constexpr double kMaxNorthing = 2.0e7;
/// Heights of the ground, metres: below the deepest trench, above the highest summit.
inline constexpr double kMinHeight = -12000.0;
inline constexpr double kMaxHeight = 9000.0;
/// Any other length or height a survey keeps (waypoint heights, distances), metres.
inline constexpr double kMaxLength = 1.0e8;
/// Largest side of an acquired image, pixels.
inline constexpr std::int32_t kMaxImageSide = 1 << 16;
} // namespace plausible

/// Why the header values of a project file cannot be used; empty when they can. The two flags
/// are the stored bytes, which must be 0 or 1.
std::string CheckProjectHeader(std::uint8_t dUTMAuto, std::int32_t dZone, std::uint8_t dSouth);

/// Why a survey just read from a file cannot be used, naming the value and where it is; empty
/// when every value the program relies on is plausible: finite coordinates inside the bounds
/// above, model and contour heights of the ground, finite normals and texture coordinates,
/// parameter choices inside their lists, a usable georeference of the picture.
///
/// Values that are kept but deserve the user's attention (contour parameters that cannot be
/// used to draw contours again) add a line to remarks.
std::string CheckLoadedSurvey(const TMissionObject& survey, std::vector<std::string>& remarks);

} // namespace varnolt

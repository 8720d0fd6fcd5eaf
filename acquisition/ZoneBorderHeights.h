#pragma once

#include "geometry/TPoint.h"

#include <vector>

namespace varnolt {

/// Gives the border points without a height (NaN) one, linearly along the outline between
/// the nearest points on either side that have one. False, leaving the border as it is, when
/// it has fewer than 3 points or none has a height.
bool FillBorderHeights(std::vector<TPoint3D>& border);

} // namespace varnolt

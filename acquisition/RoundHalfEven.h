#pragma once

#include <cmath>

namespace varnolt {

/// The nearest whole number, halves to the even neighbour (1.5 and 2.5 both give 2), whatever
/// rounding mode the process runs in.
inline double RoundHalfEven(double x)
{
    const double fFloor = std::floor(x);
    const double fDiff = x - fFloor;
    if (fDiff < 0.5) return fFloor;
    if (fDiff > 0.5) return fFloor + 1.0;
    return std::fmod(fFloor, 2.0) == 0.0 ? fFloor : fFloor + 1.0;
}

} // namespace varnolt

#pragma once

#include "geometry/TCoordinateTransformation.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace varnolt::testing {

/// Hands every sample of the 3" tile N44W072 (1201 x 1201, big-endian heights) to visit as
/// (easting, northing, height) in UTM; false when the file is not such a tile.
template <typename TVisit>
bool ForEachTileSample(const std::string& sPath, TVisit visit)
{
    std::ifstream in(sPath, std::ios::binary);
    const std::vector<unsigned char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr int kSide = 1201;
    if (raw.size() != static_cast<std::size_t>(kSide) * kSide * 2) return false;
    TCoordinateTransformation utm;
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            const std::size_t at = (static_cast<std::size_t>(r) * kSide + static_cast<std::size_t>(c)) * 2;
            const auto h = static_cast<std::int16_t>((raw[at] << 8) | raw[at + 1]);
            const TPoint2D p = utm.FromLatLngToPoint({-72.0 + c / 1200.0, 45.0 - r / 1200.0});
            visit(p.fX, p.fY, static_cast<double>(h));
        }
    }
    return true;
}

} // namespace varnolt::testing

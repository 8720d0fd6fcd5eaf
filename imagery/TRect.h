#pragma once

#include <cstdint>

namespace varnolt {

/// An integer pixel position: X is the column, Y the row.
struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

/// An integer pixel rectangle; Right and Bottom lie one past the last column and row.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
};

} // namespace varnolt

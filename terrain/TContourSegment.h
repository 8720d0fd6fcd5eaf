#pragma once

#include "geometry/TPoint.h"

#include <cstdint>

namespace varnolt {

/// One contour segment cut from one triangle at one level, with the mesh identities of its
/// ends (see TMessyEdge). A plain record: the contour builder keeps a level's segments in a
/// vector and chains them from there.
struct TContourSegment {
    TPoint3D ptA;
    TPoint3D ptB;
    std::int64_t dIdA = 0;
    std::int64_t dIdB = 0;
};

} // namespace varnolt

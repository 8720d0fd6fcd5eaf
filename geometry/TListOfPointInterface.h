#pragma once

#include "geometry/TPoint.h"

namespace varnolt {

/// Read-only view of a list of points: a count and the point at a 0-based index.
class TListOfPointInterface {
public:
    virtual ~TListOfPointInterface() = default;
    virtual int IGetPointCount() const = 0;
    /// The point at idx; an all-zero point for an index outside 0..count−1.
    virtual TPoint3D IGetPointAt(int idx) const = 0;
};

} // namespace varnolt

#pragma once

#include "geometry/TPoint.h"

#include <cstddef>
#include <cstdint>

namespace varnolt {

/// One vertex of the terrain model: position in plane metres with its elevation, the unit
/// vertex normal and the texture coordinates. Stored raw in project files (72 bytes).
struct TMeshVertex {
    double x = 0.0, y = 0.0, z = 0.0;
    double nx = 0.0, ny = 0.0, nz = 0.0;
    double tx = 0.0, ty = 0.0, tz = 0.0;

    /// The position as a point (fZ = z, T false).
    TPoint3D GetPoint3D() const
    {
        TPoint3D pt;
        pt.fZ = z;
        pt.fX = x;
        pt.fY = y;
        return pt;
    }
    /// Sets the position from a point and zeroes the normal and the texture coordinates.
    void SetPoint3D(const TPoint3D& ptX)
    {
        *this = TMeshVertex{};
        x = ptX.fX;
        y = ptX.fY;
        z = ptX.fZ;
    }
};

/// One triangle as stored in project files: 1-based vertex indices, clockwise seen from above.
/// PreCalc, xc, yc and r are a circumcircle cache kept for the record layout (40 bytes); the
/// model writes them as 0 and ignores them on reading.
struct STriangle {
    std::int32_t vv0 = 0, vv1 = 0, vv2 = 0;
    std::int32_t PreCalc = 0;
    double xc = 0.0, yc = 0.0, r = 0.0;
};

/// The vertices of one triangle as the model keeps it in memory: 1-based indices, clockwise.
/// (The circumcircle cache of STriangle has no meaning in a built model, so only the file
/// carries it.)
struct STriangleIndex {
    std::int32_t vv0 = 0, vv1 = 0, vv2 = 0;
};

/// One unique mesh edge, 1-based vertex indices with dIdx1 < dIdx2 (8 bytes).
struct SEdgeIndex {
    std::int32_t dIdx1 = 0, dIdx2 = 0;
};

static_assert(sizeof(TMeshVertex) == 72, "TMeshVertex is stored as a 72-byte record");
static_assert(sizeof(STriangle) == 40, "STriangle is stored as a 40-byte record");
static_assert(offsetof(STriangle, xc) == 16);
static_assert(sizeof(STriangleIndex) == 12);
static_assert(sizeof(SEdgeIndex) == 8, "SEdgeIndex is stored as an 8-byte record");

} // namespace varnolt

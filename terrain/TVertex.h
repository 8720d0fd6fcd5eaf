#pragma once

#include "core/CListLink.h"
#include "geometry/TPoint.h"

#include <cstdint>

namespace varnolt {

class TBlockReader;
class TBlockWriter;

/// One point of a contour polyline: plane position in metres with its elevation, the identity
/// of where it lies on the mesh (see TMessyEdge; 0 when unknown) and its image pixel position
/// (filled by the survey view). A new vertex is all zero.
class TVertex : public CListLinkObject {
public:
    void SetCoords(const TPoint3D& ptC) { ptCoords = ptC; }
    void SetCoordsXYZ(double x, double y, double z)
    {
        ptCoords.fX = x;
        ptCoords.fY = y;
        ptCoords.fZ = z;
    }
    void GetCoords(TPoint3D& ptC) const { ptC = ptCoords; }

    /// Bytes of a vertex record in a project file: version, x, y, z.
    static constexpr std::int64_t kFileRecordSize = 4 + 3 * 8;
    /// The vertex record of a project file: version 1, then x, y, z (metres). The edge
    /// identity and the pixel position are not stored.
    void SaveToFile(TBlockWriter& f) const;
    /// Reads a vertex record; the edge identity and the pixel position become 0. False for a
    /// version other than 1.
    bool LoadFromFile(TBlockReader& f);

    TPoint3D ptCoords;
    std::int64_t dEdgeId = 0;
    TFloatPoint2D ptPixelCoords;
};

} // namespace varnolt

/*
 * Writes and reads a vertex's position as version tag 1 followed by three raw doubles; only the
 * position survives a round trip.
 */
#include "terrain/TVertex.h"

#include "terrain/TerrainStreamIO.h"

namespace varnolt {

bool TVertex::SaveToFile(std::ostream& out) const
{
    terrainio::WriteInt32(out, 1);
    terrainio::WriteDouble(out, ptCoords.fX);
    terrainio::WriteDouble(out, ptCoords.fY);
    terrainio::WriteDouble(out, ptCoords.fZ);
    return static_cast<bool>(out);
}

bool TVertex::LoadFromFile(std::istream& in)
{
    std::int32_t version = 0;
    double x = 0.0, y = 0.0, z = 0.0;
    // The short-circuit stops at the first failed read and leaves the vertex unchanged.
    if (!terrainio::ReadInt32(in, version) || version != 1 || !terrainio::ReadDouble(in, x) || !terrainio::ReadDouble(in, y) ||
        !terrainio::ReadDouble(in, z)) {
        return false;
    }
    ptCoords = TPoint3D{};
    SetCoordsXYZ(x, y, z);
    dEdgeId = 0;
    ptPixelCoords = TFloatPoint2D{};
    return true;
}

} // namespace varnolt

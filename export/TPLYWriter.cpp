/*
 * Writes a triangle mesh as a PLY file into a buffered output: an ASCII header declaring the
 * vertex and face counts and their properties, then one record per vertex and one per face, either
 * as text or as little-endian binary. Each position is optionally passed through the coordinate
 * transform and then shifted by the origin. Normals are negated and each face's winding is swapped
 * relative to the mesh. The header counts come from the same two mesh queries that bound the
 * loops, so the declared counts match the records written.
 */
#include "export/TPLYWriter.h"

#include "export/TBufferedOutput.h"
#include "export/TOutputCrs.h"
#include "terrain/TMeshBuilder.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace varnolt {

// The binary body copies doubles and 32-bit integers byte for byte, so only a little-endian host
// matches the header's binary_little_endian line; any other host stops the build here.
static_assert(std::endian::native == std::endian::little,
              "binary PLY records are copied in host byte order, which must be little-endian");

void TPLYWriter::Write(TBufferedOutput& out, const TMeshBuilder& mesh, const TPoint3D& ptOrigin, bool bBinary,
                       const TCrsTransform* crs)
{
    const std::int32_t dPoints = mesh.GetPointCount();
    const std::int32_t dTriangles = mesh.GetTriangleCount();

    out.Write("ply\n");
    out.Write(bBinary ? "format binary_little_endian 1.0\n" : "format ascii 1.0\n");
    out.Write("comment author: Varnolt\ncomment object: TIN\nelement vertex ");
    out.WriteInt(dPoints);
    out.Write("\nproperty double x\nproperty double y\nproperty double z\n"
              "property double nx\nproperty double ny\nproperty double nz\nelement face ");
    out.WriteInt(dTriangles);
    out.Write("\nproperty list uchar int vertex_index\nend_header\n");

    // The file faces up: the model's triangles run clockwise seen from above with downward
    // normals, so normals are written reversed and faces as first, third, second point.
    TMeshVertex v;
    // Mesh points are numbered 1 to the count; a point the mesh fails to return is written as a
    // default vertex, so the record count still matches the header.
    for (std::int32_t i = 1; i <= dPoints; ++i) {
        if (!mesh.GetPoint(i, v)) v = TMeshVertex{};
        const TPoint3D pt = crs != nullptr ? crs->Apply(v.GetPoint3D()) : v.GetPoint3D();
        const double x = pt.fX - ptOrigin.fX;
        const double y = pt.fY - ptOrigin.fY;
        const double z = pt.fZ - ptOrigin.fZ;
        if (bBinary) {
            // One 48-byte record per write: six doubles in host order, which is little-endian.
            const double record[6] = {x, y, z, -v.nx, -v.ny, -v.nz};
            char bytes[sizeof record];
            std::memcpy(bytes, record, sizeof record);
            out.Write(std::string_view(bytes, sizeof bytes));
        } else {
            out.WriteFixed(x, 7);
            out.Put(' ');
            out.WriteFixed(y, 7);
            out.Put(' ');
            out.WriteFixed(z, 3);
            out.Put(' ');
            out.WriteFixed(-v.nx, 7);
            out.Put(' ');
            out.WriteFixed(-v.ny, 7);
            out.Put(' ');
            out.WriteFixed(-v.nz, 3);
            out.Put('\n');
        }
    }
    for (std::int32_t i = 1; i <= dTriangles; ++i) {
        std::int32_t d1 = 0, d2 = 0, d3 = 0;
        // Passing d3 and d2 in swapped slots gives the first, third and second points; subtracting
        // 1 makes the numbers 0-based, e.g. mesh triangle (5, 8, 9) is written as 4 8 7.
        mesh.GetTriangleIndex(i, d1, d3, d2);
        if (bBinary) {
            // The count byte 3 and three 32-bit indices: a 13-byte record.
            const std::int32_t indices[3] = {d1 - 1, d2 - 1, d3 - 1};
            char bytes[1 + sizeof indices];
            bytes[0] = 3;
            std::memcpy(bytes + 1, indices, sizeof indices);
            out.Write(std::string_view(bytes, sizeof bytes));
        } else {
            out.Write("3 ");
            out.WriteInt(d1 - 1);
            out.Put(' ');
            out.WriteInt(d2 - 1);
            out.Put(' ');
            out.WriteInt(d3 - 1);
            out.Put('\n');
        }
    }
}

} // namespace varnolt

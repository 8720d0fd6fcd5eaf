#include "export/TPLYWriter.h"

#include "export/TBufferedOutput.h"
#include "terrain/TMeshBuilder.h"

#include <cstdint>

namespace varnolt {

void TPLYWriter::Write(TBufferedOutput& out, const TMeshBuilder& mesh, const TPoint3D& ptOrigin, bool bBinary)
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

    TMeshVertex v;
    for (std::int32_t i = 1; i <= dPoints; ++i) {
        if (!mesh.GetPoint(i, v)) v = TMeshVertex{};
        const double x = v.x - ptOrigin.fX;
        const double y = v.y - ptOrigin.fY;
        const double z = v.z - ptOrigin.fZ;
        if (bBinary) {
            out.WriteDoubleLE(x);
            out.WriteDoubleLE(y);
            out.WriteDoubleLE(z);
            out.WriteDoubleLE(v.nx);
            out.WriteDoubleLE(v.ny);
            out.WriteDoubleLE(v.nz);
        } else {
            out.WriteFixed(x, 7);
            out.Put(' ');
            out.WriteFixed(y, 7);
            out.Put(' ');
            out.WriteFixed(z, 3);
            out.Put(' ');
            out.WriteFixed(v.nx, 7);
            out.Put(' ');
            out.WriteFixed(v.ny, 7);
            out.Put(' ');
            out.WriteFixed(v.nz, 3);
            out.Put('\n');
        }
    }
    for (std::int32_t i = 1; i <= dTriangles; ++i) {
        std::int32_t d1 = 0, d2 = 0, d3 = 0;
        mesh.GetTriangleIndex(i, d1, d2, d3);
        if (bBinary) {
            out.Put('\x03');
            out.WriteInt32LE(d1 - 1);
            out.WriteInt32LE(d2 - 1);
            out.WriteInt32LE(d3 - 1);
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

/*
 * Writes every point of a terrain mesh as one CR LF-ended "number,x,y,z" line on a buffered
 * output. Each number, separator and fixed-decimal value goes straight into the output buffer, so
 * no line is built as a string. The coordinate form is chosen once per call: degrees from the
 * transformation, the coordinates of another output system, or plane coordinates in display units.
 */
#include "export/TCSVWriter.h"

#include "core/UnitSystem.h"
#include "export/TBufferedOutput.h"
#include "export/TOutputCrs.h"
#include "geometry/TCoordinateTransformation.h"
#include "terrain/TMeshBuilder.h"

#include <cstdint>

namespace varnolt {

void TCSVWriter::Write(TBufferedOutput& out, const TMeshBuilder& mesh, const TPoint3D& ptOrigin,
                       const TCoordinateTransformation* ctrans, const TCrsTransform* crs)
{
    const std::int32_t dPoints = mesh.GetPointCount();
    TMeshVertex v;
    // Points are numbered from 1 to the count inclusive. A point the mesh cannot give is written
    // as a zero vertex, so the numbers never leave a gap.
    for (std::int32_t i = 1; i <= dPoints; ++i) {
        if (!mesh.GetPoint(i, v)) v = TMeshVertex{};
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        // ctrans takes precedence over crs when both are given. In this form only z is shifted by
        // the origin and converted; x and y stay in degrees.
        if (ctrans != nullptr) {
            const TPoint2D lonLat = ctrans->FromPointToLatLng({v.x, v.y});
            x = lonLat.fX;
            y = lonLat.fY;
            z = ToDisplayUnits(v.z - ptOrigin.fZ, UK_METRE);
        } else if (crs != nullptr) {
            const TPoint3D pt = crs->Apply(v.GetPoint3D());
            x = pt.fX - ptOrigin.fX;
            y = pt.fY - ptOrigin.fY;
            z = pt.fZ - ptOrigin.fZ;
        } else {
            x = ToDisplayUnits(v.x - ptOrigin.fX, UK_METRE);
            y = ToDisplayUnits(v.y - ptOrigin.fY, UK_METRE);
            z = ToDisplayUnits(v.z - ptOrigin.fZ, UK_METRE);
        }
        out.WriteInt(i);
        out.Put(',');
        out.WriteFixed(x, 7);
        out.Put(',');
        out.WriteFixed(y, 7);
        out.Put(',');
        out.WriteFixed(z, 3);
        out.Write("\r\n");
    }
}

} // namespace varnolt

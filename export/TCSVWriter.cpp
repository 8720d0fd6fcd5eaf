#include "export/TCSVWriter.h"

#include "core/UnitSystem.h"
#include "export/TBufferedOutput.h"
#include "geometry/TCoordinateTransformation.h"
#include "terrain/TMeshBuilder.h"

#include <cstdint>

namespace varnolt {

void TCSVWriter::Write(TBufferedOutput& out, const TMeshBuilder& mesh, const TPoint3D& ptOrigin,
                       const TCoordinateTransformation* ctrans)
{
    const std::int32_t dPoints = mesh.GetPointCount();
    TMeshVertex v;
    for (std::int32_t i = 1; i <= dPoints; ++i) {
        if (!mesh.GetPoint(i, v)) v = TMeshVertex{};
        double x = 0.0;
        double y = 0.0;
        if (ctrans != nullptr) {
            const TPoint2D lonLat = ctrans->FromPointToLatLng({v.x, v.y});
            x = lonLat.fX;
            y = lonLat.fY;
        } else {
            x = ToDisplayUnits(v.x - ptOrigin.fX, UK_METRE);
            y = ToDisplayUnits(v.y - ptOrigin.fY, UK_METRE);
        }
        const double z = ToDisplayUnits(v.z - ptOrigin.fZ, UK_METRE);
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

#pragma once

#include "geometry/TPoint.h"

namespace varnolt {

class TBufferedOutput;
class TCrsTransform;
class TMeshBuilder;

/// The terrain model as a PLY file: a header of LF-ended ASCII lines, then per vertex the
/// position minus the origin and the normal, then per triangle its three vertex numbers
/// counted from 0. The file faces up: triangles counter-clockwise seen from above (the model's
/// first, third and second point) and normals reversed from the model's downward ones.
///
/// ASCII body: "x y z nx ny nz" with seven decimals for x, y, nx, ny and three for z and nz.
/// Binary body (little-endian): per vertex six doubles (48 bytes), per triangle the byte 3
/// and three 32-bit integers (13 bytes). No unit conversion ever applies.
///
/// crs: another output coordinate system; positions are transformed before the origin (given
/// in that system) is subtracted. Normals keep the survey plane's axes, which differ from a
/// nearby system's by its meridian convergence (a degree or two).
class TPLYWriter {
public:
    static void Write(TBufferedOutput& out, const TMeshBuilder& mesh, const TPoint3D& ptOrigin, bool bBinary,
                      const TCrsTransform* crs = nullptr);
};

} // namespace varnolt

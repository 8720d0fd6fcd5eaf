#pragma once

#include "geometry/TPoint.h"

namespace varnolt {

class TBufferedOutput;
class TCoordinateTransformation;
class TCrsTransform;
class TMeshBuilder;

/// The terrain model's points as CR LF-ended lines "number,x,y,z" (numbers from 1), x and y
/// with seven decimals, z with three.
///
/// Map form: x, y, z minus the origin. Geographic form (ctrans given): the longitude and the
/// latitude of the point in degrees, then the absolute elevation. In the imperial unit system
/// the lengths (x, y and every z) are written in feet; degrees never change.
///
/// Map form in another output coordinate system (crs): the positions and heights in that
/// system's units (see TCrsTransform) minus the origin given in them, with no further unit
/// conversion.
class TCSVWriter {
public:
    /// ctrans: nullptr for the map form, the document's transformation for the geographic one.
    static void Write(TBufferedOutput& out, const TMeshBuilder& mesh, const TPoint3D& ptOrigin,
                      const TCoordinateTransformation* ctrans, const TCrsTransform* crs = nullptr);
};

} // namespace varnolt

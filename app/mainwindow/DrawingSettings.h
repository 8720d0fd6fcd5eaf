#pragma once

#include "export/TContourLabels.h"

namespace varnolt {

class TRegEditManager;

/// What the drawing export adds to its contours, as the user's settings give it: the keys
/// "DxfLabels" and "Dxf2DContours" ("1" turns them on) and "DxfLabelHeight" and
/// "DxfLabelSpacing" (ground units; absent, 0 or not a positive number: automatic).
TDXFContourOptions ReadDrawingOptions(const TRegEditManager& settings);
void WriteDrawingOptions(TRegEditManager& settings, const TDXFContourOptions& options);

} // namespace varnolt

#pragma once

#include "geometry/TPoint.h"
#include "pipeline/TSurveyPipeline.h"
#include "terrain/TCutFill.h"
#include "terrain/TProfile.h"
#include "terrain/TTriangleSlopes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace varnolt {

class TMissionObject;

/// Adds a profile line (plane metres, at least two points) to the survey under sName (the
/// next free "Profile <n>" when empty). BadInput for fewer than two points, points that are
/// not finite, or a survey that holds as many lines as it can.
TStepResult AddProfileLine(TMissionObject& survey, const std::vector<TPoint2D>& points, const std::string& sName = {});

/// The exact profile of the survey's model along its profile line i (0-based) and its
/// figures. BadInput without a triangulated model or without line i; NoData when the whole
/// line lies outside the model.
TStepResult SampleProfile(const TMissionObject& survey, std::size_t i, std::vector<TProfilePoint>& samples,
                          TProfileSummary& summary);

/// The file kinds a profile is written as.
enum class TProfileFile : std::uint8_t {
    Csv,      ///< chainage, easting, northing, height
    SheetDxf, ///< drawn at true scale with a grid and labels
    Dxf3D     ///< 3D polyline in plane metres
};
/// Writes the survey's profile line i as sFile. The errors of SampleProfile; Write when the
/// file cannot be written (nothing is left then).
TStepResult ExportProfile(const TMissionObject& survey, std::size_t i, TProfileFile kind, const std::string& sFile);

/// What the earthworks are measured against.
struct TCutFillRequest {
    TReferencePlane::TKind eKind = TReferencePlane::TKind::Horizontal;
    double fHeight = 0.0;    ///< Horizontal: the plane's height, metres
    TPoint3D points[3] = {}; ///< ThroughPoints: plane metres and heights
};

/// Cut and fill of the survey's model against the requested plane; the result goes to the
/// survey's analysis (and so to the report). BadInput without a triangulated model, with a
/// height that is not finite, or with three points that make no plane.
TStepResult ComputeEarthworks(TMissionObject& survey, const TCutFillRequest& request);

/// Slope classes and aspect sectors of the survey's model, into the survey's analysis.
/// BadInput without a triangulated model.
TStepResult ComputeSlopes(TMissionObject& survey, const TSlopeClasses& classes);

} // namespace varnolt

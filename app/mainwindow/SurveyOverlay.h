#pragma once

#include "geometry/TPoint.h"

#include <cstddef>
#include <string>
#include <vector>

namespace varnolt {

class TCoordinateTransformation;
class TMeshBuilder;
class TPolylineManager;

/// The closed rings of edges that belong to one triangle only: the outline of the model (plan
/// coordinates, each ring without its closing repeat).
std::vector<std::vector<TPoint2D>> TinOutline(const TMeshBuilder& mesh);

/// The line with the points dropped that lie within fTolerance of the simplified line
/// (first and last point kept).
std::vector<TPoint2D> SimplifyLine(const std::vector<TPoint2D>& line, double fTolerance);

/// The model's outline and the contour lines as the map page draws them: a JSON object
/// { "outline": [ring, ...], "contours": [{"major": bool, "points": [...]}, ...] } whose points
/// are [latitude, longitude]. Lines are simplified, with a tolerance that grows until all of
/// them hold at most dMaxPoints points together, so the page gets a bounded amount of data
/// however large the survey is. "" when there is nothing to show.
std::string SurveyOverlayJson(const TMeshBuilder* mesh, const TPolylineManager* contours,
                              const TCoordinateTransformation& transform, std::size_t dMaxPoints);

} // namespace varnolt

#pragma once

#include "terrain/TCutFill.h"
#include "terrain/TTriangleSlopes.h"

namespace varnolt {

/// The latest earthworks and slope figures of a survey's model, as the report shows them.
/// Computed on request from the model; not kept in the project file.
struct TSurveyAnalysis {
    bool bHasCutFill = false;
    TReferencePlane plane;
    TCutFillResult cutFill;

    bool bHasSlope = false;
    TSlopeClasses classes;
    TSlopeSummary slope;

    void Clear() { *this = TSurveyAnalysis{}; }
};

} // namespace varnolt

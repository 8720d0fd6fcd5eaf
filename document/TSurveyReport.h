#pragma once

#include "geometry/TCoordinateTransformation.h"
#include "geometry/TMissionPerimeter.h"
#include "terrain/TProfile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace varnolt {

struct TSurveyAnalysis;

/// One line of the survey report with the style it is shown in.
struct TReportLine {
    std::string sText;
    bool bBold = false;
    bool bItalic = false;
    bool bRed = false;

    bool operator==(const TReportLine&) const = default;
};

/// What the report says about the selected survey. The document gathers it from the survey's
/// members and the map host; the report itself reads nothing else.
struct TReportFacts {
    const TMissionPerimeter* pZone = nullptr;              ///< the zone in UTM metres
    const TCoordinateTransformation* pTransform = nullptr; ///< to show the centre in degrees
    std::int32_t dPointCount = 0;                          ///< points of the terrain model
    bool bHasElevationLimits = false;                      ///< the model reported its height range
    double fZMin = 0.0;
    double fZMax = 0.0;
    std::string sVerticalDatum;     ///< of the heights; "" when the source does not say (no quality lines)
    std::int32_t dVoidCount = 0;    ///< samples in the zone without a height
    double fVoidShare = 0.0;        ///< their share, 0..1
    double fCoveredShare = 1.0;     ///< share of the zone the source has data for, 0..1
    double fSeaShare = 0.0;         ///< share of the model's points on open sea at 0 m, 0..1
    std::int32_t dContourCount = 0; ///< contour polylines
    bool bHasImage = false;
    std::int32_t dImageWidth = 0; ///< pixels
    std::int32_t dImageHeight = 0;
    std::string sImageAttribution;   ///< the image source's credit line ("" when none)
    double fZoneAreaM2 = 0.0;        ///< area computed by the map page, square metres
    std::int32_t dGeocoderCount = 0; ///< requests made to the map services
    std::int32_t dElevationCount = 0;
    std::int32_t dStaticMapCount = 0;
    /// Earthworks and slopes last computed (nothing shown for the parts not computed).
    const TSurveyAnalysis* pAnalysis = nullptr;
    /// The figures of each profile line, by name.
    std::vector<std::pair<std::string, TProfileSummary>> profiles;
};

/// Zone extents above this many metres are shown in red: a single static map image covers
/// about this much.
inline constexpr double kReportExtentWarning = 640.0;

/// Builds the report text: extent, heights, the data's vertical datum, voids and coverage (when
/// known), counts, area, perimeter, image size, profiles, earthworks with their reference plane,
/// slope classes and aspects (when computed) and service requests, in the user's unit system,
/// labels from the message table. With bCheckBounds an extent over 640 m is red and bold; a zone
/// the data does not wholly cover is always red and bold.
std::vector<TReportLine> BuildSurveyReport(const TReportFacts& facts, bool bCheckBounds);

} // namespace varnolt

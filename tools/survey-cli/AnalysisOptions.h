#pragma once

#include "geometry/TPoint.h"
#include "pipeline/TAnalysisSteps.h"

#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace varnolt {

class TMainDocument;
class TMissionObject;

/// The analyses the whole-job command runs on the model once it is built.
struct TAnalysisOptions {
    std::vector<std::vector<TPoint2D>> profiles; ///< geographic points (longitude in fX)
    std::string sProfilePrefix;                  ///< files PREFIX<n>.csv, -sheet.dxf, -3d.dxf; empty: none
    std::optional<TCutFillRequest> cutFill;      ///< points of a three-point plane still geographic
    bool bSlope = false;
    TSlopeClasses classes;
};

/// A malformed analysis option.
struct TAnalysisUsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Whether `a` is one of the analysis options:
///   --profile "LAT,LON;LAT,LON;..."   a profile line (repeatable)
///   --profile-files PREFIX             write each profile as PREFIX<n>.csv, PREFIX<n>-sheet.dxf
///                                      and PREFIX<n>-3d.dxf
///   --cutfill HEIGHT|best-fit|"LAT,LON,Z;LAT,LON,Z;LAT,LON,Z"
///   --slope                            slope classes and aspects
///   --slope-classes B1,B2,...          class bounds in percent (default 5,10,15,25,45)
bool IsAnalysisOption(const std::string& a);
/// Whether analysis option `a` takes a value.
bool AnalysisOptionTakesValue(const std::string& a);
/// Takes analysis option `a` with its value (empty for --slope); throws TAnalysisUsageError
/// on a malformed value.
void TakeAnalysisOption(const std::string& a, const std::string& sValue, TAnalysisOptions& o);

/// The help lines of the analysis options.
std::string AnalysisUsage();

/// Runs the requested analyses on the survey's model, printing the figures to out and naming
/// the files written; answers a TJobExit code (0 when everything ran).
int RunAnalyses(TMainDocument& doc, TMissionObject& survey, const TAnalysisOptions& o, std::ostream& out, std::ostream& err);

} // namespace varnolt

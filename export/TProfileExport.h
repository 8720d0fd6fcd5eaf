#pragma once

#include "terrain/TProfile.h"

#include <string>
#include <vector>

namespace varnolt {

/// Writers of a sampled terrain profile. Every writer builds the whole file in memory and
/// writes it only when complete; a failure throws TExportError and leaves no file behind.
/// Stretches of the line outside the model (TProfilePoint::bAfterGap) stay apart in every
/// format.
class TProfileExport {
public:
    /// "chainage,E,N,Z" then one line per sample, metres with three decimals, CR LF line
    /// ends; an empty line where the profile leaves the model.
    static std::string CsvText(const std::vector<TProfilePoint>& samples);
    static void WriteCsv(const std::string& sPath, const std::vector<TProfilePoint>& samples);

    /// The profile drawn at true scale: chainage along x, height along y (metres, 1:1), one
    /// polyline per covered stretch, a grid of lines at round chainages and heights with their
    /// values as text, and the title above. Layer "0".
    static std::string SheetDxfText(const std::vector<TProfilePoint>& samples, const std::string& sTitle);
    static void WriteSheetDxf(const std::string& sPath, const std::vector<TProfilePoint>& samples, const std::string& sTitle);

    /// The profile as 3D polylines in plane metres (easting, northing, height), one per covered
    /// stretch.
    static std::string PolylineDxfText(const std::vector<TProfilePoint>& samples);
    static void WritePolylineDxf(const std::string& sPath, const std::vector<TProfilePoint>& samples);

    /// A round grid spacing (1, 2 or 5 times a power of ten) giving at most about `lines`
    /// intervals over `span`; 1 for a span that is not positive.
    static double GridStep(double span, int lines);
};

} // namespace varnolt

#pragma once

#include "tools/survey-cli/ZoneSummary.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace varnolt {

/// How survey-cli acquires a terrain model.
struct TModelOptions {
    /// SRTM3 archive address (see TSRTMTilesManager); empty: VARNOLT_SRTM_ARCHIVE when set,
    /// else the project's local service, started for the run.
    std::string sArchive;
    /// Answer Yes to the program's questions (more than one tile, abort) instead of reading
    /// the answer from standard input.
    bool bAssumeYes = false;
    /// When not empty: the survey with its model is saved to this project file and loaded back.
    std::string sProjectFile;
    /// Contour lines of the model every fContourStep metres, every dHighlightEvery-th a master
    /// line (checked with CheckContourParameters before the contour work).
    bool bContours = false;
    double fContourStep = 0.0;
    std::int32_t dHighlightEvery = 0;
};

/// "Acquire 3D model" from SRTM3 for a summarised zone: downloads the tiles, samples them into
/// a TIN builder, triangulates, and prints the model's figures (points, triangles, edges,
/// height range) to out, and with bContours the count of its contour lines. Progress texts and
/// questions go to out as well. Answers the process exit code: 0 for a built model, 1 when
/// the acquisition failed, 2 when the contour step makes too many levels for the model.
int AcquireAndPrintModel(std::ostream& out, TZoneSummary& zone, const TModelOptions& options);

} // namespace varnolt

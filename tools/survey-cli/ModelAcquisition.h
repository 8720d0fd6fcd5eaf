#pragma once

#include "tools/survey-cli/ZoneSummary.h"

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
};

/// "Acquire 3D model" from SRTM3 for a summarised zone: downloads the tiles, samples them into
/// a TIN builder, triangulates, and prints the model's figures (points, triangles, edges,
/// height range) to out. Progress texts and questions go to out as well. Answers the process
/// exit code: 0 for a built model, 1 when the acquisition failed.
int AcquireAndPrintModel(std::ostream& out, TZoneSummary& zone, const TModelOptions& options);

} // namespace varnolt

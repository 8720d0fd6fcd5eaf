#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace varnolt {

/// Exit codes of the whole-job command, one per kind of failure a script must tell apart.
enum TJobExit : int {
    kJobOk = 0,
    kJobDeclined = 1,    ///< a question was answered No, or the job stopped on the user's word
    kJobBadInput = 2,    ///< unusable arguments, zone or zone file
    kJobNetwork = 3,     ///< a service could not be reached or answered with an error
    kJobWriteFailed = 4, ///< an export or the project file could not be written
    kJobNoData = 5       ///< the source has nothing for this zone (open sea, no picture)
};

/// The help text of the whole-job command.
std::string JobUsage();

/// Runs the whole job from the command's arguments (those after "run"): zone, terrain model,
/// contour lines, image, exports and project file, each step through the survey pipeline.
/// What was made goes to out, progress and questions to err (bTerminal: err is a terminal,
/// so progress is a bar). Answers a TJobExit.
int RunSurveyJob(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool bTerminal);

} // namespace varnolt

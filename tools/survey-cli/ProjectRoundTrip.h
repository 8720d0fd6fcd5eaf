#pragma once

#include "tools/survey-cli/ZoneSummary.h"

#include <iosfwd>
#include <string>

namespace varnolt {

class TMeshBuilder;

/// Puts the zone (and, when given, its terrain model) into a new survey document, saves it as
/// a project file, loads the file into a second document and compares what came back. Writes
/// a short account to `out`. False, with the reason in the account, when saving or loading
/// fails or anything differs.
bool SaveAndReloadProject(const TZoneSummary& zone, const TMeshBuilder* pMesh, const std::string& sPath, std::ostream& out);

} // namespace varnolt

#pragma once

#include <string>

namespace varnolt {

/// The folder downloads are written to: sTempFolder, a separator appended unless it already
/// ends in "/" or "\", then "Varnolt" and a separator. The result always ends in a separator,
/// so a file name can be appended directly.
std::string WorkingFolderIn(const std::string& sTempFolder);

/// WorkingFolderIn applied to the user's temporary folder (std::filesystem::temp_directory_path).
/// For the application's composition root only: the core takes the working folder as an
/// argument and never looks it up itself.
std::string DefaultWorkingFolder();

} // namespace varnolt

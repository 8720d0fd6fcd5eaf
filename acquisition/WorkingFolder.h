#pragma once

#include <string>

namespace varnolt {

/// The folder downloads are written to: sTempFolder, a separator appended unless it already
/// ends in "/" or "\", then "Varnolt-<user id>" and a separator. The result always ends in a
/// separator, so a file name can be appended directly. Each user of the machine has a folder
/// of their own, which the acquisitions make private (mode 0700) and refuse when another user
/// owns it (see MakePrivateFolder).
std::string WorkingFolderIn(const std::string& sTempFolder);

/// WorkingFolderIn applied to the user's temporary folder (std::filesystem::temp_directory_path).
/// For the application's composition root only: the core takes the working folder as an
/// argument and never looks it up itself.
std::string DefaultWorkingFolder();

} // namespace varnolt

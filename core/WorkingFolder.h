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
/// The acquisitions take the working folder as an argument (the application passes this one);
/// the exporters use it for the few files a library insists on writing itself.
std::string DefaultWorkingFolder();

} // namespace varnolt

/*
 * Builds a per-user folder name from a temporary folder and the effective user id, creating
 * nothing on disk.
 */
#include "core/WorkingFolder.h"

#include <unistd.h>

#include <filesystem>

namespace varnolt {

std::string WorkingFolderIn(const std::string& sTempFolder)
{
    std::string sFolder = sTempFolder;
    if (sFolder.empty() || (sFolder.back() != '/' && sFolder.back() != '\\')) {
        sFolder += static_cast<char>(std::filesystem::path::preferred_separator);
    }
    sFolder += "Varnolt-" + std::to_string(geteuid());
    sFolder += static_cast<char>(std::filesystem::path::preferred_separator);
    return sFolder;
}

std::string DefaultWorkingFolder()
{
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    // When no temporary folder can be found, the current folder "." is used instead.
    return WorkingFolderIn(ec ? std::string(".") : temp.string());
}

} // namespace varnolt

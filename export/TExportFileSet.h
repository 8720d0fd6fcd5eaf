#pragma once

#include <string>
#include <utility>
#include <vector>

namespace varnolt {

/// The files of one export, held in memory until all of them are known, then written
/// together: a scene with its material file and its texture folder, an image with its world
/// file. Either every file appears or none does.
class TExportFileSet {
public:
    /// Adds a file; a second file with the same path replaces the first.
    void Add(const std::string& sPath, std::string bytes);
    /// A folder the files need; it is created when missing (an existing one is fine). The
    /// folder above it must exist.
    void AddFolder(const std::string& sPath);
    /// The files added so far, in the order they were first added.
    const std::vector<std::pair<std::string, std::string>>& Files() const { return FFiles; }

    /// Writes every file (see TBufferedOutput: temporary names, renamed once complete). Throws
    /// TExportError naming the file and the system's reason when any of them cannot be
    /// written; the files and folders this call created are removed again then.
    void Commit() const;

private:
    std::vector<std::pair<std::string, std::string>> FFiles;
    std::vector<std::string> FFolders;
};

} // namespace varnolt

#pragma once

#include <assimp/IOSystem.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace varnolt {

/// The asset library's file system for exports: every file an exporter opens for writing
/// stays in memory under the name the exporter gave it, so that nothing reaches the disk
/// before the whole scene was rendered, and the disk's errors are met by the program's own
/// checked output (TExportFileSet) instead of the library's writers. Folders an exporter
/// creates are only recorded. A file opened for reading comes from memory when an exporter
/// wrote it before, else from the disk.
class TMemoryIOSystem : public Assimp::IOSystem {
public:
    bool Exists(const char* pFile) const override;
    char getOsSeparator() const override { return '/'; }
    Assimp::IOStream* Open(const char* pFile, const char* pMode = "rb") override;
    void Close(Assimp::IOStream* pFile) override;
    bool CreateDirectory(const std::string& sPath) override;
    bool DeleteFile(const std::string& sFile) override;

    /// The written files in the order they were first opened, with their content.
    std::vector<std::pair<std::string, std::string>> TakeFiles();
    const std::vector<std::string>& Folders() const { return FFolders; }

private:
    std::shared_ptr<std::string> Find(const std::string& sName) const;

    std::vector<std::pair<std::string, std::shared_ptr<std::string>>> FFiles;
    std::vector<std::string> FFolders;
};

} // namespace varnolt

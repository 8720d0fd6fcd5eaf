/*
 * Keeps the files of one export in memory and writes them together. Add replaces the bytes of a
 * repeated path, and AddFolder ignores a repeat. Commit first creates the folders, then writes and
 * completes every file through its own TBufferedOutput before it commits any of them. On a
 * TExportError it deletes the files already committed and the folders this call created, then
 * throws the error on.
 */
#include "export/TExportFileSet.h"

#include "export/TBufferedOutput.h"
#include "export/TExportError.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace varnolt {

namespace fs = std::filesystem;

void TExportFileSet::Add(const std::string& sPath, std::string bytes)
{
    // The match is by exact string, so two spellings of the same path count as two files.
    const auto it = std::find_if(FFiles.begin(), FFiles.end(), [&](const auto& f) { return f.first == sPath; });
    if (it != FFiles.end()) {
        it->second = std::move(bytes);
    } else {
        FFiles.emplace_back(sPath, std::move(bytes));
    }
}

void TExportFileSet::AddFolder(const std::string& sPath)
{
    if (std::find(FFolders.begin(), FFolders.end(), sPath) == FFolders.end()) FFolders.push_back(sPath);
}

void TExportFileSet::Commit() const
{
    // Folders created here, deepest last, so that a failure can take them back.
    std::vector<fs::path> created;
    const auto removeCreated = [&created] {
        std::error_code ec;
        // Reverse order removes a folder created inside another before its parent. The error_code
        // overload means a folder that is not empty just stays, and nothing is thrown here.
        for (auto it = created.rbegin(); it != created.rend(); ++it) fs::remove(*it, ec); // only if empty
    };
    for (const std::string& sFolder : FFolders) {
        // Only the folder itself: a missing folder above it is the user's mistake, not ours
        // to create.
        std::error_code ec;
        // create_directory returns false for a path that already exists. That is accepted only
        // when the path is a directory; any other entry is reported as not_a_directory.
        if (fs::create_directory(sFolder, ec)) {
            created.emplace_back(sFolder);
        } else if (ec || !fs::is_directory(sFolder, ec)) {
            if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
            removeCreated();
            throw TExportError("Cannot create the folder \"" + sFolder + "\": " + ec.message());
        }
    }

    std::vector<std::unique_ptr<TBufferedOutput>> outputs;
    std::size_t dCommitted = 0;
    try {
        for (const auto& [sPath, bytes] : FFiles) {
            outputs.push_back(std::make_unique<TBufferedOutput>());
            TBufferedOutput& out = *outputs.back();
            out.OpenFile(sPath);
            out.Write(bytes);
            out.Complete();
        }
        // Every file is complete before the first commit, so a write failure leaves no renamed
        // file. dCommitted tells the catch block which final paths to delete.
        for (; dCommitted < outputs.size(); ++dCommitted) outputs[dCommitted]->Commit();
    } catch (const TExportError&) {
        outputs.clear(); // removes what was not committed
        std::error_code ec;
        for (std::size_t i = 0; i < dCommitted; ++i) fs::remove(FFiles[i].first, ec);
        removeCreated();
        throw;
    }
}

} // namespace varnolt

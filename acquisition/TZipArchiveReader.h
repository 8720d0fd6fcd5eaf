#pragma once

#include <cstdint>
#include <string>

struct zip;

namespace varnolt {

/// Reads single entries out of a zip archive (libzip). Every failure throws
/// TAcquisitionError; the archive is closed by Close or by the destructor.
class TZipArchiveReader {
public:
    TZipArchiveReader() = default;
    TZipArchiveReader(const TZipArchiveReader&) = delete;
    TZipArchiveReader& operator=(const TZipArchiveReader&) = delete;
    ~TZipArchiveReader();

    /// Opens sZipPath for reading (closing an archive opened before). Throws when the file
    /// does not exist or is not a readable zip archive.
    void Open(const std::string& sZipPath);

    /// Writes the entry named sEntryName to sFolder + sEntryName and returns that path. The
    /// file is created anew (see CreateFreshFile): a link under that name is replaced, never
    /// written through.
    ///
    /// sEntryName must be a plain file name (no folder part, not "." or ".."); the written
    /// file's name is always sEntryName itself, never a path taken from the archive. The entry
    /// is looked up by exact name first, then ignoring case, and for a name of the form
    /// "N55W059hgt" also as "N55W059.hgt". Throws when no entry matches, when the entry is
    /// larger than dMaxBytes (by its header or by what it actually inflates to), when the data
    /// is damaged (CRC) or the file cannot be written; the partial output is then removed.
    std::string ExtractEntry(const std::string& sEntryName, const std::string& sFolder, std::int64_t dMaxBytes);

    /// Closes the archive; nothing happens when none is open.
    void Close();

private:
    std::int64_t LocateEntry(const std::string& sEntryName) const;

    zip* FArchive = nullptr;
    std::string FPath;
};

} // namespace varnolt

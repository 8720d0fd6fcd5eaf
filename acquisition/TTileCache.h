#pragma once

#include <cstdint>
#include <string>

namespace varnolt {

/// A disk cache of fetched map tiles, so that a zone fetched again, or a neighbouring one, asks
/// the tile service only for what it has not yet sent.
///
/// The cache is one private folder (MakePrivateFolder; by default "tiles/" inside the working
/// folder) holding one file per tile address, named by a hash of the address. A lookup marks
/// the file as used; Trim removes the least recently used files until the folder holds at most
/// the size cap. Files are written under a temporary name and renamed once whole, so a
/// transfer that breaks off never leaves a tile that later reads as cached.
class TTileCache {
public:
    static constexpr std::int64_t kDefaultCapBytes = std::int64_t{200} * 1024 * 1024;

    /// sFolder: the cache folder (a trailing separator is allowed); dCapBytes: the most the
    /// files may hold together (0 or less: nothing is kept once an acquisition ends).
    TTileCache(std::string sFolder, std::int64_t dCapBytes = kDefaultCapBytes);

    /// The cache folder of a working folder (one ending in a separator).
    static std::string FolderIn(const std::string& sWorkingFolder) { return sWorkingFolder + "tiles/"; }

    /// Makes the folder (its parent too) private; false with sError set when it cannot.
    bool Prepare(std::string& sError) const;

    /// The cached file of sUrl, marked as just used; "" when the tile is not cached.
    std::string Find(const std::string& sUrl) const;
    /// Where a download of sUrl goes before Commit (a name of its own in the folder).
    std::string PartPath(const std::string& sUrl) const;
    /// Moves a finished download from PartPath into the cache; the cached file's name, or ""
    /// when the move failed (the part file is then removed).
    std::string Commit(const std::string& sUrl) const;

    /// Removes the least recently used tiles until the rest hold at most the cap.
    void Trim() const;
    /// Removes every cached tile (and left-over part files). False with sError when a file
    /// stayed.
    bool Clear(std::string& sError) const;
    /// Bytes the cached tiles hold now.
    std::int64_t SizeBytes() const;

    const std::string& Folder() const { return FFolder; }
    std::int64_t CapBytes() const { return FCapBytes; }

private:
    std::string FileName(const std::string& sUrl) const;

    std::string FFolder;
    std::int64_t FCapBytes;
};

} // namespace varnolt

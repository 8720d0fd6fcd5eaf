/*
 * Keeps downloaded tiles in a private cache folder, one file per address, named by a hash of the
 * address plus its length. PartPath gives the path for a file still being written, and Commit
 * renames that file into place. Find returns a cached file and stamps its modification time as its
 * last use. Trim reads those times to delete the least recently used .tile files until their total
 * fits the cap. Clear removes finished and partial files, while SizeBytes counts finished ones
 * only.
 */
#include "acquisition/TTileCache.h"

#include "core/PrivateFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace varnolt {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTileSuffix = ".tile";
constexpr const char* kPartSuffix = ".part";

// 64-bit FNV-1a of the address, as 16 hexadecimal digits.
std::string AddressHash(const std::string& s)
{
    std::uint64_t h = 1469598103934665603ULL;
    for (const char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    // 16 hex digits plus the terminating null.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

bool EndsWith(const std::string& s, const char* suffix)
{
    const std::string t(suffix);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

} // namespace

TTileCache::TTileCache(std::string sFolder, std::int64_t dCapBytes) : FFolder(std::move(sFolder)), FCapBytes(dCapBytes)
{
    // With the separator appended, FileName can concatenate directly, so "cache" becomes "cache/".
    if (!FFolder.empty() && FFolder.back() != '/') FFolder += '/';
}

bool TTileCache::Prepare(std::string& sError) const
{
    // Because FFolder ends in '/', "a/b/" gives "a/b" here and "a" below. The parent is made
    // before the cache folder, and the first failure stops with sError set.
    const fs::path folder = fs::path(FFolder).parent_path(); // without the trailing separator
    return MakePrivateFolder(folder.parent_path().string(), sError) && MakePrivateFolder(FFolder, sError);
}

std::string TTileCache::FileName(const std::string& sUrl) const
{
    // The address's length joins the hash: two addresses would have to agree in both.
    return FFolder + AddressHash(sUrl) + "-" + std::to_string(sUrl.size()) + kTileSuffix;
}

std::string TTileCache::Find(const std::string& sUrl) const
{
    const std::string sPath = FileName(sUrl);
    std::error_code ec;
    // symlink_status means a link is not followed and counts as a miss. An empty file or any error
    // is also a miss.
    if (!fs::is_regular_file(fs::symlink_status(sPath, ec)) || fs::file_size(sPath, ec) == 0 || ec) return "";
    // Trim sorts by this time, so recently hit tiles are the last to be deleted; a failure to
    // stamp is ignored.
    fs::last_write_time(sPath, fs::file_time_type::clock::now(), ec); // used just now
    return sPath;
}

std::string TTileCache::PartPath(const std::string& sUrl) const { return FileName(sUrl) + kPartSuffix; }

std::string TTileCache::Commit(const std::string& sUrl) const
{
    const std::string sPart = PartPath(sUrl);
    const std::string sPath = FileName(sUrl);
    std::error_code ec;
    fs::rename(sPart, sPath, ec);
    // A failed rename discards the partial file, and "" tells the caller nothing was cached.
    if (ec) {
        fs::remove(sPart, ec);
        return "";
    }
    return sPath;
}

void TTileCache::Trim() const
{
    struct TEntry {
        fs::path path;
        fs::file_time_type used;
        std::uintmax_t size;
    };
    std::vector<TEntry> entries;
    std::int64_t dTotal = 0;
    std::error_code ec;
    for (fs::directory_iterator it(FFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string sName = it->path().filename().string();
        // Only finished .tile files count toward the cap; .part files are never trimmed.
        if (!EndsWith(sName, kTileSuffix) || !it->is_regular_file(ec)) continue;
        std::error_code ecEntry;
        TEntry e{it->path(), fs::last_write_time(it->path(), ecEntry), fs::file_size(it->path(), ecEntry)};
        if (ecEntry) continue;
        dTotal += static_cast<std::int64_t>(e.size);
        entries.push_back(std::move(e));
    }
    if (dTotal <= FCapBytes) return;
    // Oldest use first. Example: cap 10 MB with three 4 MB files totals 12 MB, so removing the
    // oldest leaves 8 MB and the loop stops.
    std::sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) { return a.used < b.used; });
    for (const TEntry& e : entries) {
        if (dTotal <= FCapBytes) break;
        std::error_code ecRemove;
        // Only a successful removal lowers the total, so if removals fail the loop can end above
        // the cap.
        if (fs::remove(e.path, ecRemove)) dTotal -= static_cast<std::int64_t>(e.size);
    }
}

bool TTileCache::Clear(std::string& sError) const
{
    sError.clear();
    std::error_code ec;
    if (!fs::exists(FFolder, ec)) return true;
    std::vector<fs::path> victims;
    for (fs::directory_iterator it(FFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string sName = it->path().filename().string();
        if (EndsWith(sName, kTileSuffix) || EndsWith(sName, kPartSuffix)) victims.push_back(it->path());
    }
    // A listing error stops before anything is removed.
    if (ec) {
        sError = "Cannot read the tile cache \"" + FFolder + "\": " + ec.message();
        return false;
    }
    for (const fs::path& p : victims) {
        std::error_code ecRemove;
        fs::remove(p, ecRemove);
        // Removal goes on past failures, but only the first error is reported.
        if (ecRemove && sError.empty()) sError = "Cannot remove \"" + p.string() + "\": " + ecRemove.message();
    }
    return sError.empty();
}

std::int64_t TTileCache::SizeBytes() const
{
    std::int64_t dTotal = 0;
    std::error_code ec;
    for (fs::directory_iterator it(FFolder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!EndsWith(it->path().filename().string(), kTileSuffix)) continue;
        std::error_code ecSize;
        const std::uintmax_t size = fs::file_size(it->path(), ecSize);
        // Sizes that cannot be read are left out of the total.
        if (!ecSize) dTotal += static_cast<std::int64_t>(size);
    }
    return dTotal;
}

} // namespace varnolt

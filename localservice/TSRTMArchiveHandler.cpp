/*
 * Serves SRTM3 tile archives built on request. Handle matches the path and checks the folder name,
 * then reads the tile file and wraps it with BuildZip into a one-entry zip. Whole-tile archives
 * are cached by entry name, and FLock guards the cache across concurrent requests. The "noentry"
 * and "shorttile" variants are built fresh each time and never stored.
 */
#include "localservice/TSRTMArchiveHandler.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

namespace varnolt::localservice {
namespace {

constexpr std::array<const char*, 6> kFolders = {"Eurasia", "Africa", "Australia", "Islands", "North_America", "South_America"};

// Reads the whole file as bytes; false when it cannot be opened, leaving sData unchanged.
bool ReadFile(const std::string& sPath, std::string& sData)
{
    std::ifstream in(sPath, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    sData = buffer.str();
    return true;
}

std::string Upper(std::string s)
{
    for (char& ch : s) {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    return s;
}

} // namespace

TSRTMArchiveHandler::TSRTMArchiveHandler(std::string sTileFolder) : FTileFolder(std::move(sTileFolder)) {}

std::string TSRTMArchiveHandler::BuildZip(const std::string& sEntryName, const std::string& sData)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* archiveSource = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (archiveSource == nullptr) return {};
    zip_t* archive = zip_open_from_source(archiveSource, ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        zip_source_free(archiveSource);
        zip_error_fini(&error);
        return {};
    }
    // Keeps the buffer source alive past zip_close, which would otherwise free it with the
    // archive; the final zip_source_free drops this extra reference.
    zip_source_keep(archiveSource); // read back after the archive is closed
    zip_source_t* entry = zip_source_buffer(archive, sData.data(), sData.size(), 0);
    bool bOk = entry != nullptr && zip_file_add(archive, sEntryName.c_str(), entry, ZIP_FL_ENC_UTF_8) >= 0;
    // A source that was not added to the archive is still the caller's to free.
    if (!bOk && entry != nullptr) zip_source_free(entry);
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        bOk = false;
    }

    std::string sZip;
    // Reads the finished archive back: the size comes from seeking to the end, then every byte is
    // read. A short read, or a size of zero, leaves the empty string that means failure.
    if (bOk && zip_source_open(archiveSource) == 0) {
        zip_source_seek(archiveSource, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(archiveSource);
        zip_source_seek(archiveSource, 0, SEEK_SET);
        if (size > 0) {
            sZip.resize(static_cast<std::size_t>(size));
            if (zip_source_read(archiveSource, sZip.data(), static_cast<zip_uint64_t>(size)) != size) sZip.clear();
        }
        zip_source_close(archiveSource);
    }
    zip_source_free(archiveSource);
    zip_error_fini(&error);
    return sZip;
}

void TSRTMArchiveHandler::Handle(const httplib::Request& request, const TDataFault& fault, TServiceReply& reply)
{
    // The dot before "hgt" is optional and letters may be either case: "n44w072.hgt.zip" gives
    // entry "n44w072.hgt" and file "N44W072.hgt".
    static const std::regex kPath(R"(/srtm/version2_1/SRTM3/([A-Za-z_]+)/(([NSns][0-9]{2}[EWew][0-9]{3})\.?hgt)\.zip)");
    std::smatch match;
    if (!std::regex_match(request.path, match, kPath)) return;
    const std::string sFolder = match[1];
    // A folder outside the six, or an unreadable tile file, leaves the reply as preset.
    if (std::find(kFolders.begin(), kFolders.end(), sFolder) == kFolders.end()) return;
    const std::string sEntryName = match[2];
    const std::string sTileFile = Upper(match[3]) + ".hgt";

    std::string sZip;
    // The cache is read only when no fault applies, so faulted requests are never answered from
    // cached bytes.
    if (fault.sKind.empty()) {
        const std::lock_guard<std::mutex> guard(FLock);
        if (const auto it = FZipCache.find(sEntryName); it != FZipCache.end()) sZip = it->second;
    }
    if (sZip.empty()) {
        std::string sTile;
        if (!ReadFile(FTileFolder + "/" + sTileFile, sTile)) return;
        if (fault.sKind == "noentry") {
            sZip = BuildZip("readme.txt", "This archive holds no elevation data.\n");
        } else if (fault.sKind == "shorttile") {
            // A negative dValue keeps half the tile. A count above the tile's size keeps all of
            // it: 5000 of a 2000-byte tile keeps 2000.
            const std::size_t dKeep = fault.dValue >= 0 ? static_cast<std::size_t>(fault.dValue) : sTile.size() / 2;
            sZip = BuildZip(sEntryName, sTile.substr(0, std::min(dKeep, sTile.size())));
        } else {
            sZip = BuildZip(sEntryName, sTile);
            const std::lock_guard<std::mutex> guard(FLock);
            FZipCache[sEntryName] = sZip;
        }
    }
    if (sZip.empty()) {
        reply.dStatus = 500;
        reply.sBody = "cannot build the archive\n";
        return;
    }
    reply.dStatus = 200;
    reply.sContentType = "application/zip";
    reply.sBody = std::move(sZip);
}

} // namespace varnolt::localservice

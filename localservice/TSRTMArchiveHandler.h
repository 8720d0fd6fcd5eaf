#pragma once

#include "localservice/IServiceHandler.h"

#include <map>
#include <mutex>
#include <string>

namespace varnolt::localservice {

/// The SRTM3 elevation archive: GET /srtm/version2_1/SRTM3/<Folder>/<name>.hgt.zip answers a zip
/// holding the tile <name>.hgt (entry named like the file minus ".zip", as the archive does),
/// built from the file of that tile in the data folder ("N44W072.hgt", upper-case letters).
/// Folder is one of the archive's six; a tile the folder does not hold answers 404.
///
/// Data faults: "noentry" serves an archive holding only a text file; "shorttile=BYTES" serves
/// the tile cut to BYTES bytes (half the tile when no number is given).
class TSRTMArchiveHandler final : public IServiceHandler {
public:
    /// sTileFolder holds the .hgt files served.
    explicit TSRTMArchiveHandler(std::string sTileFolder);

    std::string Prefix() const override { return "/srtm/"; }
    void Handle(const httplib::Request& request, const TDataFault& fault, TServiceReply& reply) override;

    /// A zip archive, in memory, holding one entry. Empty on failure.
    static std::string BuildZip(const std::string& sEntryName, const std::string& sData);

private:
    std::string FTileFolder;
    std::mutex FLock;
    std::map<std::string, std::string> FZipCache; // entry name -> zip bytes
};

} // namespace varnolt::localservice

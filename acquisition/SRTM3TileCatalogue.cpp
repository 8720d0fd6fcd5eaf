/*
 * Maps a 1-based catalogue index to its SRTM3 tile file name, its archive folder and that folder's
 * path name. The names come from a generated include placed into a fixed-size array. Compile-time
 * checks pin the count, the first and last names, and the names on each side of every folder
 * boundary, so a regenerated list that shifts a block fails the build instead of sending tiles to
 * the wrong folder.
 */
#include "acquisition/SRTM3TileCatalogue.h"

#include <array>

namespace varnolt {
namespace {

// Generated at build time from acquisition/data/srtm3-tiles.txt (see its README).
constexpr std::array<std::string_view, kSRTM3TileCount> kTileNames = {
#include "SRTM3TileNames.inc"
};
static_assert(kTileNames.size() == 14546);
static_assert(kTileNames.front() == "N00E072.hgt.zip" && kTileNames.back() == "S56W072.hgt.zip");
// Folder boundaries: the folder of a tile is found by its index, so the blocks must not move.
static_assert(kTileNames[kSRTM3LastEurasia - 1] == "S13E096.hgt.zip" && kTileNames[kSRTM3LastEurasia] == "N00E006.hgt.zip");
static_assert(kTileNames[kSRTM3LastAfrica - 1] == "S35E025.hgt.zip" && kTileNames[kSRTM3LastAfrica] == "S11E119.hgt.zip");
static_assert(kTileNames[kSRTM3LastAustralia - 1] == "S44E148.hgt.zip" && kTileNames[kSRTM3LastAustralia] == "N16W170.hgt.zip");
static_assert(kTileNames[kSRTM3LastIslands - 1] == "S56W035.hgt.zip" && kTileNames[kSRTM3LastIslands] == "N10W110.hgt.zip");
static_assert(kTileNames[kSRTM3LastNorthAmerica - 1] == "N60W174hgt.zip" &&
              kTileNames[kSRTM3LastNorthAmerica] == "N00W050.hgt.zip");

} // namespace

std::string_view SRTM3TileName(int dIndex)
{
    // Index 0, negative indices and indices above 14546 give an empty view; index 1 reads element
    // 0 and 14546 reads the last element.
    if (dIndex < 1 || dIndex > kSRTM3TileCount) return {};
    return kTileNames[static_cast<std::size_t>(dIndex - 1)];
}

TSRTM3Folder SRTM3FolderOfIndex(int dIndex)
{
    // The upper bounds are tested in folder order, so index 5877 fails this test and lands in
    // Africa, while index 0 or below counts as Eurasia.
    if (dIndex <= kSRTM3LastEurasia) return TSRTM3Folder::SF_EURASIA;
    if (dIndex <= kSRTM3LastAfrica) return TSRTM3Folder::SF_AFRICA;
    if (dIndex <= kSRTM3LastAustralia) return TSRTM3Folder::SF_AUSTRALIA;
    if (dIndex <= kSRTM3LastIslands) return TSRTM3Folder::SF_ISLANDS;
    if (dIndex <= kSRTM3LastNorthAmerica) return TSRTM3Folder::SF_NORTH_AMERICA;
    return TSRTM3Folder::SF_SOUTH_AMERICA;
}

std::string_view SRTM3FolderName(TSRTM3Folder folder)
{
    switch (folder) {
    case TSRTM3Folder::SF_EURASIA: return "Eurasia";
    case TSRTM3Folder::SF_AFRICA: return "Africa";
    case TSRTM3Folder::SF_AUSTRALIA: return "Australia";
    case TSRTM3Folder::SF_ISLANDS: return "Islands";
    case TSRTM3Folder::SF_NORTH_AMERICA: return "North_America";
    case TSRTM3Folder::SF_SOUTH_AMERICA: return "South_America";
    }
    return {};
}

} // namespace varnolt

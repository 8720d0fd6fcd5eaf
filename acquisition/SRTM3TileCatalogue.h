#pragma once

#include <string_view>

namespace varnolt {

/// The compiled-in list of the 14546 tile files of the public SRTM3 archive (version 2.1),
/// addressed by a 1-based catalogue index. The names are grouped by archive folder in the order
/// of TSRTM3Folder and stand in ascending character order within a folder, so the folder of a
/// name follows from its index alone.
///
/// A name is "N45E006.hgt.zip": hemisphere letter and two-digit latitude of the south-west
/// corner, hemisphere letter and three-digit longitude, ".hgt.zip". The North_America names of
/// latitudes N55 to N60 (indices 12236 to 12739) lack the dot before "hgt", and three names
/// carry a lower-case hemisphere letter: the archive spells them so, and the same string is the
/// file name requested from it.
inline constexpr int kSRTM3TileCount = 14546;

/// The archive folders, in catalogue order.
enum class TSRTM3Folder { SF_EURASIA, SF_AFRICA, SF_AUSTRALIA, SF_ISLANDS, SF_NORTH_AMERICA, SF_SOUTH_AMERICA };

/// Last catalogue index of each folder (the first folder starts at 1).
inline constexpr int kSRTM3LastEurasia = 5876;
inline constexpr int kSRTM3LastAfrica = 9126;
inline constexpr int kSRTM3LastAustralia = 10186;
inline constexpr int kSRTM3LastIslands = 10327;
inline constexpr int kSRTM3LastNorthAmerica = 12739;

/// The name at a catalogue index (1..14546); "" for any other index.
std::string_view SRTM3TileName(int dIndex);

/// The folder of a catalogue index: up to 5876 Eurasia, then Africa, Australia, Islands,
/// North_America, and South_America above 12739 (also for indices outside the catalogue).
TSRTM3Folder SRTM3FolderOfIndex(int dIndex);

/// The folder's name in the archive's paths ("Eurasia", "North_America", ...).
std::string_view SRTM3FolderName(TSRTM3Folder folder);

} // namespace varnolt

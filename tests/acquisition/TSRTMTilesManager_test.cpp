/*
 * Checks the SRTM3 catalogue and the tile manager built on it. The catalogue maps a 1-based index
 * to an archive file name and a continental folder. TSRTMTilesManager::FindTilesByBounds turns a
 * latitude/longitude box into a 1-based list of catalogue entries, which the GetTilesToUse*
 * accessors then read. Each call replaces the earlier list. Indices outside that list give empty
 * or false results. The archive host comes from the environment first, then from the setting, then
 * from the default.
 */
#include "acquisition/TSRTMTilesManager.h"

#include "acquisition/SRTM3TileCatalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace varnolt {
namespace {

// Side of a tile in degrees: one degree plus 3″. The bounds tests expect ne = sw + kSpan, so each
// tile overlaps its north and east neighbours by 3″.
constexpr double kSpan = 3603.0 / 3600.0;

// Block boundaries and irregular names as the archive's own listing has them.
TEST(SRTM3TileCatalogue, KeepsTheArchiveBlocksAndItsIrregularNames)
{
    struct TCase {
        int dIndex;
        const char* sName;
        const char* sFolder;
    };
    // Most pairs are the last index of one folder and the first of the next, for example 5876 and
    // 5877 at the Eurasia/Africa boundary. 7484 and 12397 carry lower-case letters, and 12236,
    // 12397 and 12739 lack the dot before "hgt".
    const TCase cases[] = {
        {1, "N00E072.hgt.zip", "Eurasia"},           {5876, "S13E096.hgt.zip", "Eurasia"},
        {5877, "N00E006.hgt.zip", "Africa"},         {7484, "N24e012.hgt.zip", "Africa"},
        {9126, "S35E025.hgt.zip", "Africa"},         {9127, "S11E119.hgt.zip", "Australia"},
        {10186, "S44E148.hgt.zip", "Australia"},     {10187, "N16W170.hgt.zip", "Islands"},
        {10327, "S56W035.hgt.zip", "Islands"},       {10328, "N10W110.hgt.zip", "North_America"},
        {12236, "N55W059hgt.zip", "North_America"},  {12397, "N56w107hgt.zip", "North_America"},
        {12739, "N60W174hgt.zip", "North_America"},  {12740, "N00W050.hgt.zip", "South_America"},
        {14546, "S56W072.hgt.zip", "South_America"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(SRTM3TileName(c.dIndex), c.sName) << c.dIndex;
        EXPECT_EQ(SRTM3FolderName(SRTM3FolderOfIndex(c.dIndex)), c.sFolder) << c.dIndex;
    }
    // Index 0 and the index one past the last case are out of range and give an empty name.
    EXPECT_EQ(SRTM3TileName(0), "");
    EXPECT_EQ(SRTM3TileName(14547), "");
}

TEST(SRTM3TileCatalogue, NamesAreDistinctTilesSortedWithinTheirFolders)
{
    std::set<std::string> corners;
    int dShortNames = 0;
    for (int i = 1; i <= kSRTM3TileCount; ++i) {
        const std::string sName(SRTM3TileName(i));
        // A name is 15 characters, or 14 when ".hgt" has lost its dot.
        ASSERT_TRUE(sName.size() == 15 || sName.size() == 14) << sName;
        if (sName.size() == 14) {
            ++dShortNames;
            EXPECT_TRUE(i >= 12236 && i <= 12739) << i;
        }
        // The first seven characters name the corner, as in N44W072. They are upper-cased so that
        // a lower-case spelling cannot pass as a different tile; a set as large as the catalogue
        // then proves that no two indices name one tile.
        std::string sCorner = sName.substr(0, 7);
        for (char& ch : sCorner) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        corners.insert(sCorner);
        // Order is checked only inside a folder, because it restarts at each boundary: Eurasia
        // ends with S13E096 and Africa opens with N00E006. The comparison is byte-wise, so case
        // counts.
        if (i > 1 && SRTM3FolderOfIndex(i) == SRTM3FolderOfIndex(i - 1)) {
            EXPECT_LT(std::string(SRTM3TileName(i - 1)), sName) << i;
        }
    }
    // 12739 − 12236 + 1 = 504, so every index in that range has a short name and none outside it
    // does.
    EXPECT_EQ(dShortNames, 504);
    EXPECT_EQ(corners.size(), static_cast<std::size_t>(kSRTM3TileCount));
}

TEST(TSRTMTilesManager, ABoxInsideOneTileSelectsItAloneUnlessNearItsSouthOrWestEdge)
{
    struct TCase {
        const char* sWhat;
        double swLat, neLat, swLon, neLon;
        std::vector<std::string> names;
    };
    // 3″ in degrees.
    const double k3 = 1.0 / 1200.0;
    // 44° + 2″ lies inside the 3″ that N43W072 reaches past 44°, so that tile is selected too; 44°
    // + 4″ lies beyond it. In the same way, −72° + 2″ lies inside the overlap of N44W073, which
    // reaches 3″ past −72°.
    const TCase cases[] = {
        {"middle of the tile", 44.2, 44.3, -71.4, -71.2, {"N44W072.hgt.zip"}},
        {"2″ from the south edge", 44.0 + 2.0 / 3600.0, 44.1, -71.4, -71.2, {"N43W072.hgt.zip", "N44W072.hgt.zip"}},
        {"4″ from the south edge", 44.0 + 4.0 / 3600.0, 44.1, -71.4, -71.2, {"N44W072.hgt.zip"}},
        {"2″ from the west edge", 44.2, 44.3, -72.0 + 2.0 / 3600.0, -71.9, {"N44W072.hgt.zip", "N44W073.hgt.zip"}},
        {"touching the north edge's overlap", 44.9, 45.0 + k3, -71.4, -71.2, {"N44W072.hgt.zip", "N45W072.hgt.zip"}},
        {"across a degree line",
         44.9,
         45.1,
         -72.1,
         -71.9,
         {"N44W072.hgt.zip", "N44W073.hgt.zip", "N45W072.hgt.zip", "N45W073.hgt.zip"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.sWhat);
        // A fresh manager for each case keeps one case's list out of the next.
        TSRTMTilesManager tiles;
        EXPECT_TRUE(tiles.FindTilesByBounds(c.swLat, c.neLat, c.swLon, c.neLon));
        std::vector<std::string> names;
        for (int i = 1; i <= tiles.GetTilesToUseCount(); ++i) names.push_back(tiles.GetTilesToUseName(i));
        EXPECT_EQ(names, c.names);
    }
}

TEST(TSRTMTilesManager, GivesCornersOfSouthernAndWesternTilesAndReadsLowerCaseNames)
{
    TSRTMTilesManager tiles;
    // South and west corners are the floor of the box, −33.5 → −34 and −58.5 → −59, while the name
    // carries the absolute values S34 and W059.
    ASSERT_TRUE(tiles.FindTilesByBounds(-33.5, -33.4, -58.5, -58.4));
    ASSERT_EQ(tiles.GetTilesToUseCount(), 1);
    EXPECT_EQ(tiles.GetTilesToUseName(1), "S34W059.hgt.zip");
    TPoint2D sw, ne;
    ASSERT_TRUE(tiles.GetTilesToUseBounds(1, sw, ne));
    EXPECT_DOUBLE_EQ(sw.fX, -59.0);
    EXPECT_DOUBLE_EQ(sw.fY, -34.0);
    EXPECT_DOUBLE_EQ(ne.fX, -59.0 + kSpan);
    EXPECT_DOUBLE_EQ(ne.fY, -34.0 + kSpan);

    // The lower-case "e" in this catalogue name still yields the tile's corner of 12° E, 24° N.
    ASSERT_TRUE(tiles.FindTilesByBounds(24.5, 24.6, 12.5, 12.6)); // "N24e012.hgt.zip"
    ASSERT_EQ(tiles.GetTilesToUseCount(), 1);
    EXPECT_EQ(tiles.GetTileIndexRef(1), 7484);
    ASSERT_TRUE(tiles.GetTilesToUseBounds(1, sw, ne));
    EXPECT_DOUBLE_EQ(sw.fX, 12.0);
    EXPECT_DOUBLE_EQ(sw.fY, 24.0);
}

// Zones across the equator or the 180th meridian: the tiles on both sides, and across 180° the
// far side's corners in the box's own longitudes (a box of 179.95 .. 180.15 is continuous).
TEST(TSRTMTilesManager, ABoxAcrossTheEquatorOrThe180thMeridianMeetsTheTilesOnBothSides)
{
    struct TTile {
        std::string sName;
        double swLon, swLat;
    };
    struct TCase {
        const char* sWhat;
        double swLat, neLat, swLon, neLon;
        std::vector<TTile> tiles;
    };
    // Across 180° the far tile's corner is shifted by 360° into the box's own longitudes: seen
    // from the west, W180 starts at +180; seen from the east, E179 starts at −181. 179.98 stops
    // short of E179's east edge at 180° + 3″, so only that tile is met.
    const TCase cases[] = {
        {"equator", -0.1, 0.1, 32.4, 32.6, {{"N00E032.hgt.zip", 32, 0}, {"S01E032.hgt.zip", 32, -1}}},
        {"180° from the west", -16.9, -16.7, 179.95, 180.15, {{"S17E179.hgt.zip", 179, -17}, {"S17W180.hgt.zip", 180, -17}}},
        {"180° from the east", -16.9, -16.7, -180.05, -179.85, {{"S17E179.hgt.zip", -181, -17}, {"S17W180.hgt.zip", -180, -17}}},
        {"short of 180°", -16.9, -16.7, 179.5, 179.98, {{"S17E179.hgt.zip", 179, -17}}},
        {"only beyond 180°", 51.5, 51.6, 180.2, 180.4, {{"N51W180.hgt.zip", 180, 51}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.sWhat);
        TSRTMTilesManager tiles;
        ASSERT_TRUE(tiles.FindTilesByBounds(c.swLat, c.neLat, c.swLon, c.neLon));
        ASSERT_EQ(tiles.GetTilesToUseCount(), static_cast<int>(c.tiles.size()));
        for (int i = 1; i <= tiles.GetTilesToUseCount(); ++i) {
            const TTile& t = c.tiles[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(tiles.GetTilesToUseName(i), t.sName);
            TPoint2D sw, ne;
            ASSERT_TRUE(tiles.GetTilesToUseBounds(i, sw, ne));
            EXPECT_DOUBLE_EQ(sw.fX, t.swLon) << t.sName;
            EXPECT_DOUBLE_EQ(sw.fY, t.swLat) << t.sName;
            EXPECT_DOUBLE_EQ(ne.fX, t.swLon + kSpan) << t.sName;
        }
    }
}

TEST(TSRTMTilesManager, ABoxOverTheSeaOrBeyondTheArchiveSelectsNothing)
{
    TSRTMTilesManager tiles;
    // This call succeeds first, so the failing call below must be seen to clear its list.
    ASSERT_TRUE(tiles.FindTilesByBounds(44.2, 44.3, -71.4, -71.2));
    EXPECT_FALSE(tiles.FindTilesByBounds(40.1, 40.2, -40.2, -40.1)); // mid-Atlantic
    EXPECT_EQ(tiles.GetTilesToUseCount(), 0);                        // the earlier result is gone
    EXPECT_FALSE(tiles.FindTilesByBounds(70.1, 70.2, 20.1, 20.2));   // north of 61° N
}

TEST(TSRTMTilesManager, RefusesABoxMeetingMoreTilesThanTheListHolds)
{
    TSRTMTilesManager tiles;
    // Central Asia is land all over: 40° × 40° meets far more than 1024 tiles.
    EXPECT_FALSE(tiles.FindTilesByBounds(10.0, 50.0, 60.0, 100.0));
    // A refused box leaves no partial list behind, and index 1 then names nothing.
    EXPECT_EQ(tiles.GetTilesToUseCount(), 0);
    EXPECT_EQ(tiles.GetTilesToUseName(1), "");
    // 20° × 20° still fits.
    EXPECT_TRUE(tiles.FindTilesByBounds(30.5, 49.5, 70.5, 89.5));
    EXPECT_GT(tiles.GetTilesToUseCount(), 300);
    EXPECT_LE(tiles.GetTilesToUseCount(), TSRTMTilesManager::kMaxTiles);
}

TEST(TSRTMTilesManager, OutOfRangeIndicesGiveNeutralResults)
{
    TSRTMTilesManager tiles;
    ASSERT_TRUE(tiles.FindTilesByBounds(44.2, 44.3, -71.4, -71.2));
    // In this list, 2 is one past the single selected tile and 1025 is past the list's capacity.
    // The preset outputs check that a failed GetTilesToUseBounds leaves sw and ne untouched.
    for (const int idx : {0, -1, 2, 1025}) {
        EXPECT_EQ(tiles.GetTileIndexRef(idx), 0);
        EXPECT_EQ(tiles.GetTilesToUseName(idx), "");
        EXPECT_EQ(tiles.GetTilesToUseDownloadURL(idx), "");
        TPoint2D sw{7, 8}, ne{9, 10};
        EXPECT_FALSE(tiles.GetTilesToUseBounds(idx, sw, ne));
        EXPECT_EQ(sw.fX, 7);
        EXPECT_EQ(ne.fY, 10);
    }
}

TEST(TSRTMTilesManager, BuildsTheFolderAddressFromTheTileIndex)
{
    struct TCase {
        const char* sHost;
        int dIndex;
        const char* sFolderUrl;
    };
    const TCase cases[] = {
        {"dds.cr.usgs.gov", 5876, "http://dds.cr.usgs.gov/srtm/version2_1/SRTM3/Eurasia/"},
        {"dds.cr.usgs.gov", 9126, "https://dds.cr.usgs.gov/srtm/version2_1/SRTM3/Africa/"},
        {"dds.cr.usgs.gov", 9127, "https://dds.cr.usgs.gov/srtm/version2_1/SRTM3/Australia/"},
        {"dds.cr.usgs.gov", 10187, "https://dds.cr.usgs.gov/srtm/version2_1/SRTM3/Islands/"},
        {"dds.cr.usgs.gov", 12739, "https://dds.cr.usgs.gov/srtm/version2_1/SRTM3/North_America/"},
        {"dds.cr.usgs.gov", 12740, "https://dds.cr.usgs.gov/srtm/version2_1/SRTM3/South_America/"},
        {"", 1, "http://dds.cr.usgs.gov/srtm/version2_1/SRTM3/Eurasia/"},
        {"mirror.example:8443", 5877, "https://mirror.example:8443/srtm/version2_1/SRTM3/Africa/"},
        {"http://127.0.0.1:41234", 9127, "http://127.0.0.1:41234/srtm/version2_1/SRTM3/Australia/"},
        {"http://127.0.0.1:41234/", 1, "http://127.0.0.1:41234/srtm/version2_1/SRTM3/Eurasia/"},
        {"https://mirror.example/data", 1, "https://mirror.example/data/srtm/version2_1/SRTM3/Eurasia/"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TSRTMTilesManager(c.sHost).GetFolderURL(c.dIndex), c.sFolderUrl) << c.sHost << " " << c.dIndex;
    }

    TSRTMTilesManager tiles;
    // 60.2° N, 173.9° W falls in N60W174, index 12739. Its short name makes the download address
    // end in "hgt.zip" with no dot before it.
    ASSERT_TRUE(tiles.FindTilesByBounds(60.2, 60.3, -173.9, -173.8));
    ASSERT_EQ(tiles.GetTilesToUseCount(), 1);
    EXPECT_EQ(tiles.GetTileIndexRef(1), 12739);
    EXPECT_EQ(tiles.GetTilesToUseDownloadURL(1), "https://dds.cr.usgs.gov/srtm/version2_1/SRTM3/North_America/N60W174hgt.zip");
}

TEST(TSRTMTilesManager, TheEnvironmentOverridesTheSettingWhichOverridesTheDefault)
{
    // The variable is cleared first so the outer environment cannot leak into the default case.
    unsetenv(TSRTMTilesManager::kArchiveHostVariable);
    EXPECT_EQ(TSRTMTilesManager::ResolveArchiveHost(""), "dds.cr.usgs.gov");
    EXPECT_EQ(TSRTMTilesManager::ResolveArchiveHost("mirror.example"), "mirror.example");
    // An empty variable counts as unset, and the setting still wins.
    setenv(TSRTMTilesManager::kArchiveHostVariable, "", 1);
    EXPECT_EQ(TSRTMTilesManager::ResolveArchiveHost("mirror.example"), "mirror.example");
    setenv(TSRTMTilesManager::kArchiveHostVariable, "http://127.0.0.1:5000", 1);
    EXPECT_EQ(TSRTMTilesManager::ResolveArchiveHost("mirror.example"), "http://127.0.0.1:5000");
    // Cleared again so that later tests see the default host.
    unsetenv(TSRTMTilesManager::kArchiveHostVariable);
}

} // namespace
} // namespace varnolt

// The disk cache of map tiles: what is stored is found again, the size cap drops the least
// recently used tiles, clearing empties it, and a broken download never reads as cached.

#include "acquisition/TTileCache.h"
#include "tests/imagery/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using varnolt::testing::ReadWholeFile;
using varnolt::testing::WriteWholeFile;

// Stores sBytes as the tile of sUrl the way a download does: into the part file, then Commit.
std::string Store(const TTileCache& cache, const std::string& sUrl, const std::string& sBytes)
{
    WriteWholeFile(cache.PartPath(sUrl), sBytes);
    return cache.Commit(sUrl);
}

// Makes a cached tile look last used dAgeS seconds ago.
void Age(const std::string& sPath, int dAgeS)
{
    fs::last_write_time(sPath, fs::file_time_type::clock::now() - std::chrono::seconds(dAgeS));
}

TEST(TTileCache, StoredTilesAreFoundUnderTheirOwnAddressOnly)
{
    const fs::path root = varnolt::testing::FreshScratchFolder();
    const TTileCache cache(TTileCache::FolderIn(root.string() + "/Varnolt/"));
    std::string sError;
    ASSERT_TRUE(cache.Prepare(sError)) << sError;
    EXPECT_EQ(fs::status(cache.Folder()).permissions() & fs::perms::all, fs::perms::owner_all);

    const std::string a = "http://127.0.0.1:1/tiles/terrain/15/9837/11850.png";
    const std::string b = "http://127.0.0.1:1/tiles/terrain/15/9837/11851.png";
    EXPECT_EQ(cache.Find(a), "");
    const std::string sPath = Store(cache, a, "tile a");
    ASSERT_NE(sPath, "");
    EXPECT_EQ(cache.Find(a), sPath);
    EXPECT_EQ(ReadWholeFile(cache.Find(a)), "tile a");
    EXPECT_EQ(cache.Find(b), "") << "a neighbouring tile is not the same tile";

    // A download that broke off leaves only its part file, which is never found.
    WriteWholeFile(cache.PartPath(b), "half");
    EXPECT_EQ(cache.Find(b), "");
    EXPECT_EQ(cache.SizeBytes(), 6);
}

TEST(TTileCache, CapDropsTheLeastRecentlyUsedAndClearEmptiesIt)
{
    const fs::path root = varnolt::testing::FreshScratchFolder();
    const TTileCache cache(TTileCache::FolderIn(root.string() + "/Varnolt/"), 25);
    std::string sError;
    ASSERT_TRUE(cache.Prepare(sError)) << sError;
    const std::string ten(10, 'x');
    const std::string first = Store(cache, "u1", ten), second = Store(cache, "u2", ten), third = Store(cache, "u3", ten);
    Age(first, 300);
    Age(second, 200);
    Age(third, 100);
    ASSERT_NE(cache.Find("u1"), ""); // used again: now the most recent
    cache.Trim();
    EXPECT_NE(cache.Find("u1"), "");
    EXPECT_EQ(cache.Find("u2"), "") << "the least recently used goes first";
    EXPECT_NE(cache.Find("u3"), "");
    EXPECT_EQ(cache.SizeBytes(), 20);

    WriteWholeFile(cache.PartPath("u4"), "left over");
    WriteWholeFile(fs::path(cache.Folder()) / "notes.txt", "not ours");
    ASSERT_TRUE(cache.Clear(sError)) << sError;
    EXPECT_EQ(cache.SizeBytes(), 0);
    EXPECT_EQ(cache.Find("u1"), "");
    EXPECT_FALSE(fs::exists(cache.PartPath("u4")));
    EXPECT_TRUE(fs::exists(fs::path(cache.Folder()) / "notes.txt")) << "only the cache's own files are removed";
}

} // namespace
} // namespace varnolt

/*
 * Checks TZipArchiveReader against archives built on the fly with libzip in a fresh scratch
 * folder. Each test opens an archive and extracts one entry into the output folder. The tests
 * check that only the named entry is written, under the name asked for, and that a link already at
 * that name is replaced without writing through it. They also check that dotted or differently
 * cased names are matched, and that missing, oversized or path-like names and broken or absent
 * archives throw TAcquisitionError without leaving output.
 */
#include "acquisition/TZipArchiveReader.h"

#include "acquisition/TAcquisitionError.h"
#include "tests/acquisition/AcquisitionTestSupport.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::Env;

void MakeZip(const std::string& sPath, const std::vector<std::pair<std::string, std::string>>& entries)
{
    int dError = 0;
    // Entries are only read when zip_close runs. zip_source_buffer does not copy, and the last
    // argument of 0 leaves ownership with the caller, so every sData must stay alive until then.
    // It does, because the entries outlive this function.
    zip_t* archive = zip_open(sPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &dError);
    ASSERT_NE(archive, nullptr);
    for (const auto& [sName, sData] : entries) {
        zip_source_t* source = zip_source_buffer(archive, sData.data(), sData.size(), 0);
        ASSERT_GE(zip_file_add(archive, sName.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

class TZipArchiveReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(Env("VARNOLT_TEST_SCRATCH")) / "zip";
        fs::remove_all(folder);
        fs::create_directories(folder / "out");
        // The trailing '/' lets ExtractEntry's result be compared with out + name.
        out = (folder / "out").string() + "/";
        zipPath = (folder / "N45E006.hgt.zip").string();
    }
    std::vector<std::string> OutputFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder / "out")) names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path folder;
    std::string out;
    std::string zipPath;
};

TEST_F(TZipArchiveReaderTest, ExtractsOnlyTheNamedEntryUnderItsPlainName)
{
    const std::string sTile(5000, '\x7f');
    // The decoy has the same plain name under a subfolder. Only the top-level entry may be
    // extracted, and only one output file may appear.
    MakeZip(zipPath, {{"readme.txt", "other"}, {"N45E006.hgt", sTile}, {"sub/N45E006.hgt", "decoy"}});
    TZipArchiveReader zip;
    zip.Open(zipPath);
    // The limit equals the entry's size and is accepted; the refusal case below uses one byte
    // less.
    EXPECT_EQ(zip.ExtractEntry("N45E006.hgt", out, 5000), out + "N45E006.hgt");
    zip.Close();
    const auto bytes = testing::ReadBytes(out + "N45E006.hgt");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), sTile);
    EXPECT_EQ(OutputFiles(), std::vector<std::string>{"N45E006.hgt"});
}

// A link planted under the tile's name, pointing at a file of the user's: the extraction
// replaces the link and the file keeps its content.
TEST_F(TZipArchiveReaderTest, ALinkPlantedUnderTheTileNameIsNotWrittenThrough)
{
    MakeZip(zipPath, {{"N45E006.hgt", "tile"}});
    const fs::path victim = folder / "victim.txt";
    testing::WriteFile(victim.string(), std::vector<std::uint8_t>{'m', 'i', 'n', 'e'});
    // The symlink sits where the tile will be written and points at a file outside the output
    // folder.
    fs::create_symlink(victim, out + "N45E006.hgt");
    TZipArchiveReader zip;
    zip.Open(zipPath);
    EXPECT_EQ(zip.ExtractEntry("N45E006.hgt", out, 100), out + "N45E006.hgt");
    EXPECT_FALSE(fs::is_symlink(out + "N45E006.hgt"));
    const auto tile = testing::ReadBytes(out + "N45E006.hgt");
    EXPECT_EQ(std::string(tile.begin(), tile.end()), "tile");
    const auto mine = testing::ReadBytes(victim.string());
    EXPECT_EQ(std::string(mine.begin(), mine.end()), "mine");
}

TEST_F(TZipArchiveReaderTest, FindsTheTileUnderADottedOrDifferentlyCasedName)
{
    MakeZip(zipPath, {{"N55W059.hgt", "dotted"}, {"n56w107hgt", "lower"}});
    TZipArchiveReader zip;
    zip.Open(zipPath);
    // Asking for "N55W059hgt" finds the entry "N55W059.hgt", and the file is written under the
    // name asked for.
    EXPECT_EQ(zip.ExtractEntry("N55W059hgt", out, 100), out + "N55W059hgt");
    EXPECT_EQ(zip.ExtractEntry("N56W107hgt", out, 100), out + "N56W107hgt");
    const auto bytes = testing::ReadBytes(out + "N55W059hgt");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "dotted");
}

TEST_F(TZipArchiveReaderTest, RefusesWhatCannotBeTheTileAndLeavesNoOutput)
{
    MakeZip(zipPath, {{"N45E006.hgt", std::string(6000, 'a')}, {"other.hgt", "x"}});
    struct TCase {
        const char* sWhat;
        std::string sEntry;
        std::int64_t dMax;
    };
    const TCase cases[] = {
        {"no such entry", "N46E006.hgt", 10000},
        {"larger than a tile", "N45E006.hgt", 5999},
        {"a path for a name", "../N45E006.hgt", 10000},
        {"a folder for a name", "sub/N45E006.hgt", 10000},
        {"dot-dot", "..", 10000},
        {"empty name", "", 10000},
    };
    TZipArchiveReader zip;
    zip.Open(zipPath);
    for (const TCase& c : cases) {
        EXPECT_THROW(zip.ExtractEntry(c.sEntry, out, c.dMax), TAcquisitionError) << c.sWhat;
    }
    EXPECT_TRUE(OutputFiles().empty());
    // The "../" case must not have written beside the output folder either.
    EXPECT_FALSE(fs::exists(folder / "N45E006.hgt"));
}

TEST_F(TZipArchiveReaderTest, ANonArchiveOrMissingFileCannotBeOpened)
{
    TZipArchiveReader zip;
    EXPECT_THROW(zip.Open((folder / "missing.zip").string()), TAcquisitionError);
    testing::WriteFile(zipPath, std::vector<std::uint8_t>(3000, 0x41));
    EXPECT_THROW(zip.Open(zipPath), TAcquisitionError);

    // An archive cut short in the middle of its data.
    MakeZip(zipPath, {{"N45E006.hgt", std::string(100000, 'q') + std::string(100000, 'z')}});
    auto bytes = testing::ReadBytes(zipPath);
    // Halving the file cuts it in the middle of the entry's data.
    bytes.resize(bytes.size() / 2);
    testing::WriteFile(zipPath, bytes);
    // The failure may come from either Open or ExtractEntry; both count.
    EXPECT_THROW(
        {
            zip.Open(zipPath);
            zip.ExtractEntry("N45E006.hgt", out, 1000000);
        },
        TAcquisitionError);
    EXPECT_TRUE(OutputFiles().empty());
    // After the failed open, nothing is open, so extraction still throws.
    EXPECT_THROW(zip.ExtractEntry("N45E006.hgt", out, 1000000), TAcquisitionError); // nothing open
}

} // namespace
} // namespace varnolt

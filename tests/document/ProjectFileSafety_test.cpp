/*
 * Tests that a failed save leaves the project already on disk as it was. The failures covered are
 * a disk that fills up, a read-only file system, a missing folder and a read-only target file.
 * Each must return false, give a reason through GetLastFileError and keep SomethingChanged true.
 * The disk-based cases must also leave the old bytes and no extra file beside them. The small-disk
 * fixture mounts a 256 KiB tmpfs, saves a baseline project there, and each test compares against
 * those bytes; without root the fixture skips. A read-only project is replaced only when
 * SaveProject's third argument is true, and the new file keeps the old permissions.
 */
#include "document/TMainDocument.h"

#include "tests/imagery/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace varnolt {
namespace {

namespace fs = std::filesystem;

// Sorted, so the listing compares equal whatever order the directory returns; the tests use it to
// show no temporary or partial file remains beside the project.
std::vector<std::string> FolderListing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A document whose file is far larger than the small file system below.
void AddManyTerrainPoints(TMainDocument& doc, int dPoints)
{
    TMeshBuilder& mesh = **doc.GetMeshBuilderObjSel();
    // The easting grows with i so no two points coincide; the northing and height cycle through 97
    // and 13 values.
    for (int i = 0; i < dPoints; ++i) mesh.AddPoint(300000.0 + i, 4900000.0 + (i % 97), 100.0 + (i % 13), false);
    // Marks the document as changed, so a later true SomethingChanged shows the failed save kept
    // the flag rather than never having had it set.
    doc.HasChanged();
}

/// A 256 KiB tmpfs mounted on a folder of the test's own, holding a saved project. Mounting
/// needs root; without it the tests skip and say why.
class ProjectFileOnSmallDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        FMount = testing::FreshScratchFolder() / "disk";
        fs::create_directories(FMount);
        // The path is quoted so blanks in the scratch folder don't split it; stderr is dropped so
        // a failing mount shows only the skip message.
        const std::string cmd = "mount -t tmpfs -o size=256k varnolt-test '" + FMount.string() + "' 2>/dev/null";
        // geteuid is tested first, so the mount command is never run without root.
        if (geteuid() != 0 || std::system(cmd.c_str()) != 0) {
            GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount(8)); the full-disk case is not exercised";
        }
        // Set only after a successful mount, so TearDown unmounts only what SetUp mounted, and a
        // skipped test leaves it false.
        FMounted = true;
        FFile = FMount / "survey.cvf";
        TMainDocument old(nullptr);
        old.GetMissionSel()->SetName("the user's earlier work");
        TNullProgress progress;
        // This save is the baseline that each test on this disk must leave byte for byte.
        ASSERT_TRUE(old.SaveProject(FFile.string(), progress)) << old.GetLastFileError();
        FOldBytes = testing::ReadWholeFile(FFile);
        ASSERT_FALSE(FOldBytes.empty());
    }
    void TearDown() override
    {
        if (FMounted) {
            EXPECT_EQ(std::system(("umount '" + FMount.string() + "'").c_str()), 0);
        }
    }

    void ExpectOldFileUntouched()
    {
        EXPECT_EQ(testing::ReadWholeFile(FFile), FOldBytes);
        // A listing holding only the project shows the failed save removed whatever it wrote
        // beside it.
        EXPECT_EQ(FolderListing(FMount), std::vector<std::string>{"survey.cvf"}) << "no partial file is left behind";
    }

    fs::path FMount;
    fs::path FFile;
    std::string FOldBytes;
    bool FMounted = false;
};

TEST_F(ProjectFileOnSmallDisk, ASaveThatRunsOutOfSpaceLeavesTheOldFileAndTheChangedFlag)
{
    TMainDocument doc(nullptr);
    // 20,000 vertices at 72 bytes each make about 1.44 MB, several times the 256 KiB disk, so the
    // write runs out of space partway.
    AddManyTerrainPoints(doc, 20000); // 1.4 MB of vertices
    TNullProgress progress;
    EXPECT_FALSE(doc.SaveProject(FFile.string(), progress));
    EXPECT_FALSE(doc.GetLastFileError().empty());
    EXPECT_TRUE(doc.SomethingChanged()) << "unsaved work must still count as unsaved";
    ExpectOldFileUntouched();

    // Once there is room again the same document saves.
    TMainDocument small(nullptr);
    // A default document is small enough to fit, so success here shows the path can still be
    // written after the failed save.
    EXPECT_TRUE(small.SaveProject(FFile.string(), progress)) << small.GetLastFileError();
}

TEST_F(ProjectFileOnSmallDisk, ASaveOntoAReadOnlyFileSystemLeavesTheOldFile)
{
    // Remounted read-only after SetUp's save, so the old file exists but cannot be replaced.
    ASSERT_EQ(std::system(("mount -o remount,ro '" + FMount.string() + "'").c_str()), 0);
    TMainDocument doc(nullptr);
    doc.HasChanged();
    TNullProgress progress;
    EXPECT_FALSE(doc.SaveProject(FFile.string(), progress));
    // The reason must name the file the user chose.
    EXPECT_NE(doc.GetLastFileError().find("survey.cvf"), std::string::npos) << doc.GetLastFileError();
    EXPECT_TRUE(doc.SomethingChanged());
    ExpectOldFileUntouched();
}

TEST(ProjectFileSafety, ASaveIntoAMissingFolderFailsWithItsReason)
{
    const fs::path target = testing::FreshScratchFolder() / "no such folder" / "survey.cvf";
    TMainDocument doc(nullptr);
    TNullProgress progress;
    EXPECT_FALSE(doc.SaveProject(target.string(), progress));
    EXPECT_NE(doc.GetLastFileError().find("no such folder"), std::string::npos) << doc.GetLastFileError();
    // The save must not create the missing folder on its way to failing.
    EXPECT_FALSE(fs::exists(target.parent_path()));
}

TEST(ProjectFileSafety, AReadOnlyProjectIsReplacedOnlyWhenTheUserAgreed)
{
    const fs::path target = testing::FreshScratchFolder() / "survey.cvf";
    TNullProgress progress;
    TMainDocument old(nullptr);
    ASSERT_TRUE(old.SaveProject(target.string(), progress)) << old.GetLastFileError();
    const std::string sOldBytes = testing::ReadWholeFile(target);
    // No write bit for anyone, so a plain save must refuse.
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read;
    fs::permissions(target, readOnly);

    TMainDocument doc(nullptr);
    doc.GetMissionSel()->SetName("newer work");
    doc.HasChanged();
    EXPECT_FALSE(doc.SaveProject(target.string(), progress));
    // The refusal is flagged as a read-only one, which lets a caller ask the user and retry with
    // the override.
    EXPECT_TRUE(doc.LastSaveRefusedReadOnly());
    EXPECT_NE(doc.GetLastFileError().find("read-only"), std::string::npos) << doc.GetLastFileError();
    EXPECT_TRUE(doc.SomethingChanged());
    EXPECT_EQ(testing::ReadWholeFile(target), sOldBytes);

    // A true third argument allows the read-only file to be replaced.
    ASSERT_TRUE(doc.SaveProject(target.string(), progress, true)) << doc.GetLastFileError();
    EXPECT_FALSE(doc.LastSaveRefusedReadOnly());
    EXPECT_NE(testing::ReadWholeFile(target), sOldBytes);
    // The replacement keeps the read-only permissions the old file had.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask, readOnly);
    // No temporary file is left beside the replaced project.
    EXPECT_EQ(FolderListing(target.parent_path()), std::vector<std::string>{"survey.cvf"});
}

} // namespace
} // namespace varnolt

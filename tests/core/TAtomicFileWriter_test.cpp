/*
 * Checks TAtomicFileWriter, which writes into a partial file next to the target and replaces the
 * target only on Commit. Destroying the writer without a commit, or a failed commit, leaves the
 * old file and no partial behind. Saves keep the target's mode and follow symbolic links to the
 * final file, but break hard links. A read-only target is refused unless the caller allows it.
 * Opening a save also removes earlier partial files of the same target that no running save holds
 * locked. Each test runs in its own emptied scratch folder, and Leftovers checks that nothing
 * besides the target remains.
 */
#include "core/TAtomicFileWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace varnolt {
namespace {

namespace fs = std::filesystem;

// Falls back to the system temp folder when the scratch variable is not set, and empties the
// test's folder first.
fs::path Scratch(const std::string& sName)
{
    const char* root = std::getenv("VARNOLT_TEST_SCRATCH");
    fs::path dir = fs::path(root ? root : fs::temp_directory_path().string()) / sName;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

// Files in a folder other than the target itself.
int Leftovers(const fs::path& dir, const fs::path& target)
{
    int n = 0;
    // Counts every entry of the folder except the target, so any partial file left over shows up
    // as a nonzero count.
    for (const auto& e : fs::directory_iterator(dir)) n += e.path() != target ? 1 : 0;
    return n;
}

TEST(TAtomicFileWriter, CommitReplacesTheTargetAndLeavesNothingElse)
{
    const fs::path dir = Scratch("commit");
    const fs::path target = dir / "site.cvf";
    WriteAll(target, "old project");
    {
        TAtomicFileWriter w(target.string());
        ASSERT_TRUE(w.IsOpen()) << w.Error();
        w.Stream() << "new project";
        // The target keeps its old content while the writer is open, since writing goes to a
        // separate file.
        EXPECT_EQ(ReadAll(target), "old project"); // untouched until the commit
        ASSERT_TRUE(w.Commit()) << w.Error();
    }
    EXPECT_EQ(ReadAll(target), "new project");
    EXPECT_EQ(Leftovers(dir, target), 0);
}

TEST(TAtomicFileWriter, WithoutCommitTheOldFileStays)
{
    const fs::path dir = Scratch("abandon");
    const fs::path target = dir / "site.cvf";
    WriteAll(target, "old project");
    {
        TAtomicFileWriter w(target.string());
        ASSERT_TRUE(w.IsOpen());
        w.Stream() << "half a proj";
        // an exception or an error while writing leaves the writer without a commit
    }
    EXPECT_EQ(ReadAll(target), "old project");
    EXPECT_EQ(Leftovers(dir, target), 0);
}

// Only the permission bits are compared, so file type bits do not enter the result.
fs::perms Mode(const fs::path& p) { return fs::status(p).permissions() & fs::perms::mask; }

// Opens, writes and commits in one step. It returns false if the writer could not open, otherwise
// the result of Commit.
bool Save(const fs::path& target, const std::string& sContent, bool bReplaceReadOnly = false)
{
    TAtomicFileWriter w(target.string(), bReplaceReadOnly);
    if (!w.IsOpen()) return false;
    w.Stream() << sContent;
    return w.Commit();
}

TEST(TAtomicFileWriter, KeepsTheModeAndWritesThroughSymbolicLinks)
{
    const fs::path dir = Scratch("respect");
    fs::create_directories(dir / "real");
    fs::create_directories(dir / "links");
    const fs::path priv = dir / "real" / "private.cvf";
    WriteAll(priv, "old");
    // Mode 0600, which must survive the replacement.
    fs::permissions(priv, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(Save(priv, "new"));
    EXPECT_EQ(ReadAll(priv), "new");
    EXPECT_EQ(Mode(priv), fs::perms::owner_read | fs::perms::owner_write);

    // site.cvf -> ../links/hop.cvf -> ../real/private.cvf: the file at the end is replaced.
    const fs::path link = dir / "site.cvf";
    // The links are relative and chained through a second folder, so each link must be resolved
    // against its own folder, not the working folder.
    fs::create_symlink("../real/private.cvf", dir / "links" / "hop.cvf");
    fs::create_symlink("links/hop.cvf", link);
    ASSERT_TRUE(Save(link, "through the link"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(dir / "links" / "hop.cvf"));
    EXPECT_EQ(ReadAll(priv), "through the link");
    EXPECT_EQ(Mode(priv), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Leftovers(dir / "real", priv), 0);
    EXPECT_EQ(Leftovers(dir / "links", dir / "links" / "hop.cvf"), 0);

    // A link to a file not made yet creates that file and keeps the link.
    const fs::path dangling = dir / "new.cvf";
    // Dangling link: the target file does not exist yet, so the save must create it at the link's
    // end.
    fs::create_symlink("real/later.cvf", dangling);
    ASSERT_TRUE(Save(dangling, "first save"));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(ReadAll(dir / "real" / "later.cvf"), "first save");

    // Hard links are broken by design: the other name keeps the old content.
    const fs::path twin = dir / "real" / "twin.cvf";
    // The second name shares the old inode, and the replacement is a new file, so the twin keeps
    // the old content.
    fs::create_hard_link(priv, twin);
    ASSERT_TRUE(Save(priv, "after the link"));
    EXPECT_EQ(ReadAll(twin), "through the link");
}

TEST(TAtomicFileWriter, ReadOnlyFileIsReplacedOnlyWhenTheCallerSaysSo)
{
    const fs::path dir = Scratch("readonly");
    const fs::path target = dir / "site.cvf";
    WriteAll(target, "old project");
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // Mode 0444 for everyone.
    fs::permissions(target, readOnly);
    {
        // The default refuses a read-only target at construction, and a commit afterwards also
        // fails.
        TAtomicFileWriter w(target.string());
        EXPECT_FALSE(w.IsOpen());
        EXPECT_TRUE(w.RefusedReadOnly());
        EXPECT_NE(w.Error().find("read-only"), std::string::npos) << w.Error();
        EXPECT_FALSE(w.Commit());
    }
    EXPECT_EQ(ReadAll(target), "old project");
    EXPECT_EQ(Leftovers(dir, target), 0);

    // Passing true replaces the read-only file and still gives the new file mode 0444.
    ASSERT_TRUE(Save(target, "new project", true));
    EXPECT_EQ(ReadAll(target), "new project");
    EXPECT_EQ(Mode(target), readOnly);
}

TEST(TAtomicFileWriter, NextSaveRemovesPartialsOfKilledSavesOfTheSameTargetOnly)
{
    const fs::path dir = Scratch("stale");
    const fs::path target = dir / "site.cvf";
    WriteAll(target, "old project");
    // An hour back in time marks a partial as old. The cases show that age does not matter; only
    // the lock and the name do.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    struct TCase {
        const char* name;
        bool bOld;
        bool bLocked; // held by a save that is still running
        bool bRemoved;
    };
    const TCase cases[] = {
        {"site.cvf.partial-a1B2c3", true, false, true},   // left by a save killed long ago
        {"site.cvf.partial-Qq1Ww2", false, false, true},  // ... or a moment ago
        {"site.cvf.partial-Zz9yY8", false, true, false},  // a save still running beside this one
        {"other.cvf.partial-a1B2c3", true, false, false}, // another target's
        {"site.cvf.partial-notmine", true, false, false}, // not a name the writer makes
    };
    std::vector<int> locks;
    for (const auto& c : cases) {
        WriteAll(dir / c.name, std::string(1000, 'x'));
        if (c.bOld) fs::last_write_time(dir / c.name, old);
        if (c.bLocked) {
            // flock on a separate open file stands in for a save still running. The lock is held
            // until the descriptor is closed at the end of the test.
            const int fd = ::open((dir / c.name).c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
            locks.push_back(fd);
        }
    }
    ASSERT_TRUE(Save(target, "new project"));
    EXPECT_EQ(ReadAll(target), "new project");
    // Only well-formed partial names of this target that nobody holds locked are removed.
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.bRemoved) << c.name;
    for (const int fd : locks) ::close(fd);
}

TEST(TAtomicFileWriter, MissingFolderFailsToOpen)
{
    // Two missing folder levels mean the partial file cannot be created, so the writer is not
    // open.
    TAtomicFileWriter w((Scratch("missing") / "no" / "such" / "site.cvf").string());
    EXPECT_FALSE(w.IsOpen());
    EXPECT_NE(w.Error().find("cannot create"), std::string::npos) << w.Error();
    EXPECT_FALSE(w.Commit());
}

TEST(TAtomicFileWriter, FullDiskKeepsThePreviousFile)
{
    const fs::path dir = Scratch("full");
    // A 64 KiB tmpfs needs root; without it the full-disk case is skipped rather than failed.
    if (::geteuid() != 0 || ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small file system here (needs root): full-disk case not run";
    }
    const fs::path target = dir / "site.cvf";
    WriteAll(target, "old project");
    bool bCommitted = true;
    {
        TAtomicFileWriter w(target.string());
        ASSERT_TRUE(w.IsOpen()) << w.Error();
        const std::string block(4096, 'x');
        // 64 blocks of 4096 bytes are 256 KiB, four times the file system. The loop stops early
        // once the stream goes bad.
        for (int i = 0; i < 64 && w.Stream(); ++i) w.Stream() << block; // 256 KiB into 64 KiB
        bCommitted = w.Commit();
        // The error must name the full disk even when the failure shows only at commit.
        EXPECT_NE(w.Error().find("disk full"), std::string::npos) << w.Error();
    }
    EXPECT_FALSE(bCommitted);
    EXPECT_EQ(ReadAll(target), "old project");
    EXPECT_EQ(Leftovers(dir, target), 0);
    ::umount(dir.c_str());
}

} // namespace
} // namespace varnolt

/*
 * Checks the private file helpers on a real POSIX file system. MakePrivateFolder creates or
 * tightens a folder to mode 0700 and refuses links, plain files, deep missing paths and folders
 * owned by another user. CreateFreshFile always makes a new 0600 file under the name instead of
 * writing through whatever was there. TScratchFolder makes a unique private subfolder and deletes
 * it with its contents on destruction without following links inside it. Each test works in its
 * own emptied folder under the scratch root, and modes are checked with lstat so links are never
 * followed.
 */
#include "core/PrivateFiles.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;

// User and group id the root-only test hands a folder to, so that it belongs to someone other than
// the test process.
constexpr uid_t kNobody = 65534;

// Deletes and recreates the test's folder under the scratch root, so leftovers of an earlier run
// cannot affect the result.
fs::path Scratch(const std::string& sName)
{
    const fs::path dir = fs::path(testing::Env("VARNOLT_TEST_SCRATCH")) / "private-files" / sName;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// lstat reports a link's own mode rather than its target's, and the mask keeps the permission bits
// plus setuid, setgid and sticky.
mode_t ModeOf(const fs::path& p)
{
    struct stat st {};
    EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Deleter that lets TFile close the stream when it leaves scope, including on an early return from
// a failed ASSERT.
struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using TFile = std::unique_ptr<std::FILE, TFileCloser>;

TEST(PrivateFolder, IsMadePrivateWhenMissingOrTooOpenAndRefusedWhenItIsNoRealFolder)
{
    const fs::path dir = Scratch("folder");
    std::string sError;

    // A trailing slash on the path is accepted, and a newly made folder gets mode 0700.
    ASSERT_TRUE(MakePrivateFolder((dir / "new").string() + "/", sError)) << sError;
    EXPECT_EQ(ModeOf(dir / "new"), 0700U);

    fs::create_directory(dir / "open");
    // perms::all is 0777, so the existing folder has to be tightened rather than left as it is.
    fs::permissions(dir / "open", fs::perms::all);
    ASSERT_TRUE(MakePrivateFolder((dir / "open").string(), sError)) << sError;
    EXPECT_EQ(ModeOf(dir / "open"), 0700U);

    // A link in the folder's place, pointing at a folder someone else could read: refused and
    // the target left as it was.
    fs::create_directory(dir / "target");
    fs::permissions(dir / "target", fs::perms::all);
    fs::create_directory_symlink(dir / "target", dir / "link");
    EXPECT_FALSE(MakePrivateFolder((dir / "link").string() + "/", sError));
    EXPECT_NE(sError.find("not a folder"), std::string::npos) << sError;
    EXPECT_EQ(ModeOf(dir / "target"), 0777U);

    std::ofstream(dir / "file") << "x";
    EXPECT_FALSE(MakePrivateFolder((dir / "file").string(), sError));
    // Two missing levels: the helper does not create parent folders, so this fails with "cannot
    // create".
    EXPECT_FALSE(MakePrivateFolder((dir / "missing" / "two" / "levels").string(), sError));
    EXPECT_NE(sError.find("cannot create"), std::string::npos) << sError;
}

TEST(PrivateFolder, AFolderOfAnotherUserIsRefused)
{
    if (geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
    const fs::path dir = Scratch("other-user");
    // The second argument copies the attributes of the existing test folder onto the new one.
    fs::create_directory(dir / "theirs", dir);
    ASSERT_EQ(chown((dir / "theirs").c_str(), kNobody, kNobody), 0);
    fs::permissions(dir / "theirs", fs::perms::all);
    std::string sError;
    EXPECT_FALSE(MakePrivateFolder((dir / "theirs").string(), sError));
    EXPECT_NE(sError.find("another user"), std::string::npos) << sError;
    EXPECT_EQ(ModeOf(dir / "theirs"), 0777U); // not ours to change
    // A scratch folder asked for inside the foreign folder is not ready and leaves nothing behind
    // there.
    const TScratchFolder scratch((dir / "theirs").string());
    EXPECT_FALSE(scratch.IsReady());
    EXPECT_TRUE(fs::is_empty(dir / "theirs"));
}

// A link planted under the name of a file about to be written must not redirect the write.
TEST(FreshFile, ReplacesWhatHadTheNameAndNeverWritesThroughALink)
{
    const fs::path dir = Scratch("fresh");
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, dir / "planted.zip");
    std::ofstream(dir / "older.zip") << "an older file";

    // Three cases: the name is a link to another file, an existing regular file, and no file yet.
    for (const char* sName : {"planted.zip", "older.zip", "new.zip"}) {
        SCOPED_TRACE(sName);
        std::string sError;
        TFile file(CreateFreshFile((dir / sName).string(), sError));
        ASSERT_TRUE(file) << sError;
        ASSERT_EQ(std::fputs("fresh", file.get()), 1);
        // Closing flushes the stdio buffer before the file is read back.
        file.reset();
        EXPECT_FALSE(fs::is_symlink(dir / sName));
        EXPECT_EQ(ReadAll(dir / sName), "fresh");
        EXPECT_EQ(ModeOf(dir / sName), 0600U);
    }
    EXPECT_EQ(ReadAll(victim), "precious");

    std::string sError;
    EXPECT_FALSE(TFile(CreateFreshFile((dir / "no-folder" / "x.zip").string(), sError)));
    EXPECT_NE(sError.find("cannot create"), std::string::npos) << sError;
    fs::create_directory(dir / "a-folder");
    // A folder under the target name is refused and stays a folder.
    EXPECT_FALSE(TFile(CreateFreshFile((dir / "a-folder").string(), sError)));
    EXPECT_TRUE(fs::is_directory(dir / "a-folder"));
}

TEST(ScratchFolder, IsUniquePrivateAndGoesWithEverythingInItButNotBeyondItsLinks)
{
    const fs::path dir = Scratch("scratch");
    const fs::path outside = dir / "outside";
    fs::create_directory(outside);
    std::ofstream(outside / "keep.txt") << "keep";
    std::string sFirst;
    {
        // Two scratch folders under the same parent, one given with a trailing slash and one
        // without, must still get distinct paths.
        const TScratchFolder first((dir / "work").string() + "/");
        const TScratchFolder second((dir / "work").string());
        ASSERT_TRUE(first.IsReady()) << first.Error();
        ASSERT_TRUE(second.IsReady()) << second.Error();
        sFirst = first.Path();
        EXPECT_NE(first.Path(), second.Path());
        EXPECT_EQ(first.Path().back(), '/');
        // The returned path ends in a slash and sits one level below the parent, so its
        // grandparent is the work folder.
        EXPECT_EQ(fs::path(first.Path()).parent_path().parent_path(), dir / "work");
        EXPECT_EQ(ModeOf(dir / "work"), 0700U);
        EXPECT_EQ(ModeOf(fs::path(first.Path()).parent_path()), 0700U);
        std::ofstream(first.Path() + "N44W072.hgt") << "tile";
        // The link points out of the scratch folder. Destruction must remove the link itself and
        // leave the outside file untouched.
        fs::create_directory_symlink(outside, first.Path() + "escape");
    }
    EXPECT_FALSE(fs::exists(sFirst));
    EXPECT_TRUE(fs::is_empty(dir / "work"));
    EXPECT_EQ(ReadAll(outside / "keep.txt"), "keep");

    std::ofstream(dir / "not-a-folder") << "x";
    // A plain file in place of the parent folder leaves the scratch folder not ready, with an
    // empty path and an error text.
    const TScratchFolder failed((dir / "not-a-folder").string());
    EXPECT_FALSE(failed.IsReady());
    EXPECT_EQ(failed.Path(), "");
    EXPECT_FALSE(failed.Error().empty());
}

} // namespace
} // namespace varnolt

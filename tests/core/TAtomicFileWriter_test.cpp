#include "core/TAtomicFileWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/mount.h>
#include <unistd.h>

namespace varnolt {
namespace {

namespace fs = std::filesystem;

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
        EXPECT_EQ(ReadAll(target), "old project");  // untouched until the commit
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

TEST(TAtomicFileWriter, MissingFolderFailsToOpen)
{
    TAtomicFileWriter w((Scratch("missing") / "no" / "such" / "site.cvf").string());
    EXPECT_FALSE(w.IsOpen());
    EXPECT_NE(w.Error().find("cannot create"), std::string::npos) << w.Error();
    EXPECT_FALSE(w.Commit());
}

TEST(TAtomicFileWriter, FullDiskKeepsThePreviousFile)
{
    const fs::path dir = Scratch("full");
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
        for (int i = 0; i < 64 && w.Stream(); ++i) w.Stream() << block;  // 256 KiB into 64 KiB
        bCommitted = w.Commit();
        EXPECT_NE(w.Error().find("disk full"), std::string::npos) << w.Error();
    }
    EXPECT_FALSE(bCommitted);
    EXPECT_EQ(ReadAll(target), "old project");
    EXPECT_EQ(Leftovers(dir, target), 0);
    ::umount(dir.c_str());
}

} // namespace
} // namespace varnolt

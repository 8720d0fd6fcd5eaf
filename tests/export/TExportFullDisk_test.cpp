// Every export format on a disk that fills up or a file that may not grow: the export reports
// the failure with the system's reason and leaves no file behind, and a file of the same name
// written before keeps its content.
#include "export/TExportError.h"
#include "export/TExportFileSet.h"
#include "export/TMeshExport.h"

#include "ExportTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::BuildRealSurvey;
using testing::FreshScratchFolder;
using testing::ReadWholeFile;
using testing::TTestSurvey;

struct TChildResult {
    int dCode = -1; // the child's exit code; -1 when it died (an abort, a signal)
    std::string sMessage;
};

// Runs body in a child process whose files may not grow beyond dLimit bytes: a write past
// the limit fails with EFBIG ("File too large") instead of ending the process. body answers
// its exit code and a message for the parent.
TChildResult RunWithFileSizeLimit(rlim_t dLimit, const std::function<int(std::string&)>& body)
{
    int fds[2];
    if (::pipe(fds) != 0) return {-1, "no pipe"};
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{dLimit, dLimit};
        std::string sMessage = "cannot limit the file size";
        int dCode = 3;
        if (::setrlimit(RLIMIT_FSIZE, &limit) == 0) dCode = body(sMessage);
        [[maybe_unused]] const auto n = ::write(fds[1], sMessage.data(), sMessage.size());
        ::_exit(dCode);
    }
    ::close(fds[1]);
    TChildResult result;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) result.sMessage.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.dCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// 0 when the export threw TExportError, 1 when it claimed success or had nothing to write,
// 2 for any other exception.
int ExportExpectingFailure(TMeshExport& exporter, std::int32_t idx, const std::string& sFile, std::string& sMessage)
{
    try {
        sMessage = exporter.SaveAs(true, idx, sFile) ? "reported as written" : "reported nothing to write";
        return 1;
    } catch (const TExportError& e) {
        sMessage = e.what();
        return 0;
    } catch (const std::exception& e) {
        sMessage = e.what();
        return 2;
    }
}

// The largest file below a folder.
std::uintmax_t LargestFile(const fs::path& root)
{
    std::uintmax_t dLargest = 0;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file()) dLargest = std::max(dLargest, e.file_size());
    }
    return dLargest;
}

using TFullDiskTest = testing::TSurveyExportTest;

TEST_F(TFullDiskTest, EveryFormatReportsAFileThatCannotGrowAndKeepsThePreviousFile)
{
    int dFormats = 0;
    for (std::int32_t idx = 1; idx <= exporter.GetFormatCount(); ++idx) {
        const std::string sId = exporter.GetFormatIDByFilterIndex(idx);
        SCOPED_TRACE(sId);
        const std::string sName = "site" + exporter.GetExtensionByFilterIndex(idx);
        // A normal export tells how large its largest file grows.
        const fs::path ok = folder / "ok" / sId;
        fs::create_directories(ok);
        ASSERT_TRUE(exporter.SaveAs(true, idx, (ok / sName).string()));
        const std::uintmax_t dLargest = LargestFile(ok);
        ASSERT_GT(dLargest, 1U);

        // The same export where that file cannot be written whole, over an earlier export.
        const fs::path full = folder / "full" / sId;
        fs::create_directories(full);
        testing::WriteWholeFile(full / sName, "an earlier export");
        const TChildResult r = RunWithFileSizeLimit(dLargest - 1, [&](std::string& sMessage) {
            return ExportExpectingFailure(exporter, idx, (full / sName).string(), sMessage);
        });
        EXPECT_EQ(r.dCode, 0) << r.sMessage;
        // The library's 3MF writer packs its archive itself and tells no reason; the cut is
        // found by reading the archive back.
        EXPECT_NE(r.sMessage.find(sId == "3mf" ? "cut short" : "File too large"), std::string::npos) << r.sMessage;
        EXPECT_EQ(testing::FolderEntries(full), std::vector<std::string>{sName});
        EXPECT_EQ(ReadWholeFile(full / sName), "an earlier export");
        ++dFormats;
    }
    EXPECT_GE(dFormats, 30);
}

TEST_F(TFullDiskTest, AFullFileSystemIsReportedAsSuchForSceneImageAndDrawing)
{
    const fs::path disk = folder / "disk";
    fs::create_directories(disk);
    if (::geteuid() != 0 || ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small file system here (needs root): the file-size limit case covers the rest";
    }
    const std::int32_t dObj = IndexOf("obj");
    // A larger image of noise, so that its PNG does not fit either.
    ASSERT_TRUE(survey.image->ResizeCanvas(300, 300));
    std::uint32_t seed = 12345;
    for (std::uint32_t y = 0; y < 300; ++y) {
        for (std::uint32_t x = 0; x < 300; ++x) {
            seed = seed * 1664525U + 1013904223U;
            survey.image->SetPixelColor(x, y,
                                        {static_cast<std::uint8_t>(seed >> 24), static_cast<std::uint8_t>(seed >> 16),
                                         static_cast<std::uint8_t>(seed >> 8), 255});
        }
    }
    for (const auto& [idx, szName] : {std::pair{dObj, "site.obj"}, std::pair{3, "site.png"}, std::pair{4, "site.tif"},
                                      std::pair{1, "site.dxf"}, std::pair{8, "site.ply"}}) {
        SCOPED_TRACE(szName);
        try {
            exporter.SaveAs(true, idx, (disk / szName).string());
            ADD_FAILURE() << "a full disk was reported as written";
        } catch (const TExportError& e) {
            EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(fs::is_empty(disk)) << testing::FolderEntries(disk).front();
    }
    ::umount(disk.c_str());
}

TEST(TExportFileSet, TakesBackTheFilesAndTheFolderItWroteBeforeAFailure)
{
    const fs::path folder = FreshScratchFolder();
    TExportFileSet files;
    files.AddFolder((folder / "textures").string());
    files.Add((folder / "small.txt").string(), "fits");
    files.Add((folder / "textures" / "small.png").string(), "fits too");
    files.Add((folder / "large.bin").string(), std::string(8192, 'x'));
    const TChildResult r = RunWithFileSizeLimit(4096, [&](std::string& sMessage) {
        try {
            files.Commit();
            sMessage = "reported as written";
            return 1;
        } catch (const TExportError& e) {
            sMessage = e.what();
            return 0;
        }
    });
    EXPECT_EQ(r.dCode, 0) << r.sMessage;
    EXPECT_NE(r.sMessage.find("large.bin"), std::string::npos) << r.sMessage;
    EXPECT_TRUE(fs::is_empty(folder));

    // Without the limit every file appears, in a folder that may already exist.
    fs::create_directories(folder / "textures");
    files.Commit();
    EXPECT_EQ(testing::FolderEntries(folder), (std::vector<std::string>{"large.bin", "small.txt", "textures"}));
    EXPECT_EQ(ReadWholeFile(folder / "textures" / "small.png"), "fits too");
}

} // namespace
} // namespace varnolt

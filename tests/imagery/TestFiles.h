/*
 * Small file helpers for the tests: a per-test scratch folder and binary whole-file reads and
 * writes. FreshScratchFolder names the folder after the running suite and test and empties it, so
 * it must run inside a test; a second call in the same test empties it again.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace varnolt::testing {

/// A fresh, empty folder below the test's scratch folder, named after the running test.
inline std::filesystem::path FreshScratchFolder()
{
    const char* szRoot = std::getenv("VARNOLT_TEST_SCRATCH");
    // VARNOLT_TEST_SCRATCH, when set, replaces the system temporary folder as the root.
    const std::filesystem::path root = szRoot != nullptr ? szRoot : std::filesystem::temp_directory_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder = root / (std::string(info->test_suite_name()) + "." + info->name());
    // Removing first means leftovers from an earlier run cannot change a test's result.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteWholeFile(const std::filesystem::path& path, const std::string& sBytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Binary mode keeps CR LF and NUL bytes exactly as given.
    out.write(sBytes.data(), static_cast<std::streamsize>(sBytes.size()));
}

} // namespace varnolt::testing

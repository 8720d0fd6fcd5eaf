#pragma once

// Where the tests find their fixtures and scratch space, and whole-file reads.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace varnolt::testing {

/// The value of an environment variable ("" when unset): VARNOLT_TEST_DATA points at
/// tests/fixtures, VARNOLT_TEST_SCRATCH at the test's own scratch folder.
inline std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

/// The whole file as bytes in a string ("" when it cannot be read).
inline std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace varnolt::testing

#pragma once

#include <string>

namespace varnolt {

/// The product version the program was built with ("1.2.3"), or "" for a build that carries
/// none.
std::string GetProductVersion();

/// The last-modified date of the running program's file in the user's short date format, or
/// "" when the file cannot be found. Needs the application object.
std::string GetReleaseDate();

/// The same for any file: its last-modified date in the user's short date format, or "" when
/// the file does not exist.
std::string GetFileDate(const std::string& sFileName);

} // namespace varnolt

#pragma once

#include <stdexcept>
#include <string>

namespace varnolt {

/// An export file could not be created or written completely (missing folder, no permission,
/// disk full). The message names the file and the reason; what was written so far stays on
/// disk and the export reports no success.
class TExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace varnolt

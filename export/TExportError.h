#pragma once

#include <stdexcept>
#include <string>

namespace varnolt {

/// An export could not be written (missing folder, no permission, disk full, a format that
/// cannot hold the data, the asset library refusing the scene). The message names the file
/// and the reason; nothing of the failed export is left on disk.
class TExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace varnolt

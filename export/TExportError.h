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

/// The user stopped an export while it was being written; as with any export error, nothing
/// of it is left on disk.
class TExportAborted : public TExportError {
public:
    using TExportError::TExportError;
};

} // namespace varnolt

#pragma once

#include <stdexcept>
#include <string>

namespace varnolt {

/// A downloaded file that cannot be used: an archive that cannot be read or lacks the expected
/// entry, a tile file of the wrong size. It ends the acquisition and reaches the application's
/// error display; the files involved are already deleted when it is thrown.
class TAcquisitionError : public std::runtime_error {
public:
    explicit TAcquisitionError(const std::string& sWhat) : std::runtime_error(sWhat) {}
};

} // namespace varnolt

#pragma once

#include <string>

namespace varnolt {

/// An HTTP GET whose answer is read as text.
class IHttpGetText {
public:
    virtual ~IHttpGetText() = default;

    /// Sends a GET to sUrl. True with the whole answer body in sOut on a successful status;
    /// false, leaving sOut untouched, on a connection failure or an error status.
    virtual bool GetText(const std::string& sUrl, std::string& sOut) = 0;
};

} // namespace varnolt

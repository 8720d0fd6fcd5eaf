#pragma once

#include <string>

namespace varnolt {

/// Shows a web address in the user's default web browser. Nothing is reported when that fails.
class IWebPageOpener {
public:
    virtual ~IWebPageOpener() = default;
    virtual void OpenUrl(const std::string& sAddress) = 0;
};

/// Opens sAddress with every double quote written as "%22", so that the address cannot break
/// out of the quoting of the system's open request.
inline void OpenWebPage(IWebPageOpener& opener, const std::string& sAddress)
{
    std::string sSafe;
    sSafe.reserve(sAddress.size());
    for (const char c : sAddress) {
        if (c == '"')
            sSafe += "%22";
        else
            sSafe += c;
    }
    opener.OpenUrl(sSafe);
}

} // namespace varnolt

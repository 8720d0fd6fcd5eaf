#pragma once

#include <httplib.h>

#include <string>
#include <utility>
#include <vector>

namespace varnolt::localservice {

/// What a handler answers; the server sends it, possibly spoilt by a transport fault.
struct TServiceReply {
    int dStatus = 404;
    std::string sContentType = "text/plain";
    std::string sBody = "not found\n";
    /// When not empty, the body is this file's content instead of sBody, read part by part
    /// as sent, and HTTP range requests are answered with the parts asked for.
    std::string sFilePath;
    /// Further response headers (name, value), such as Retry-After.
    std::vector<std::pair<std::string, std::string>> headers;
};

/// A fault that changes the data a handler serves rather than the transport (for instance an
/// archive without the expected entry). sKind is "" when none applies to the request.
struct TDataFault {
    std::string sKind;
    long dValue = -1; ///< the fault's number, -1 when it was given none
};

/// One outside service imitated by the local service. Each handler answers every GET whose
/// path starts with its prefix.
class IServiceHandler {
public:
    virtual ~IServiceHandler() = default;
    /// The path prefix served, starting and ending with "/" ("/srtm/").
    virtual std::string Prefix() const = 0;
    /// Fills reply for request (a GET under Prefix()), applying fault when it is one of the
    /// handler's own data faults.
    virtual void Handle(const httplib::Request& request, const TDataFault& fault, TServiceReply& reply) = 0;
};

} // namespace varnolt::localservice

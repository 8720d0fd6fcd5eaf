/*
 * Turns a request path under the prefix into a file inside the folder and passes that file's path
 * to the server to stream. Refused or absent paths leave the reply as the caller built it.
 */
#include "localservice/TDemFileHandler.h"

#include <filesystem>
#include <system_error>

namespace varnolt::localservice {

void TDemFileHandler::Handle(const httplib::Request& request, const TDataFault& fault, TServiceReply& reply)
{
    static_cast<void>(fault);
    const std::string sRelative = request.path.substr(Prefix().size());
    if (sRelative.empty() || sRelative.find("..") != std::string::npos || sRelative.find('\\') != std::string::npos) {
        return;
    }
    const std::string sPath = FFolder + "/" + sRelative;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(sPath, ec)) return;
    // 206 only marks a ranged request; the server itself cuts the file to the ranges asked for.
    reply.dStatus = request.ranges.empty() ? 200 : 206;
    reply.sContentType = "application/octet-stream";
    reply.sBody.clear();
    reply.sFilePath = sPath;
}

} // namespace varnolt::localservice

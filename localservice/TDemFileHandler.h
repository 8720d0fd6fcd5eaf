#pragma once

#include "localservice/IServiceHandler.h"

#include <string>

namespace varnolt::localservice {

/// Raster DEM tiles as their public buckets lay them out, served as plain files from a folder:
/// GET /dem/<path> answers the file <folder>/<path>, by ranges when the request asks for them
/// (206 with the parts), 404 for a file the folder lacks. Paths with ".." or a backslash are
/// refused (404).
class TDemFileHandler final : public IServiceHandler {
public:
    explicit TDemFileHandler(std::string sFolder) : FFolder(std::move(sFolder)) {}

    std::string Prefix() const override { return "/dem/"; }
    void Handle(const httplib::Request& request, const TDataFault& fault, TServiceReply& reply) override;

private:
    std::string FFolder;
};

} // namespace varnolt::localservice

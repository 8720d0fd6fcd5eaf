#pragma once

#include "app/ports/IWebPageOpener.h"

namespace varnolt {

/// Opens addresses in the user's default web browser (or, for file addresses, the program the
/// desktop associates with the file). A text without a scheme is read the way a browser's
/// address bar reads it. Failures are not reported.
class TQtWebPageOpener final : public IWebPageOpener {
public:
    void OpenUrl(const std::string& sAddress) override;
};

} // namespace varnolt

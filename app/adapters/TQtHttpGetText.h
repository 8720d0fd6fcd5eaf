#pragma once

#include "core/ports/IHttpGetText.h"

#include <QNetworkAccessManager>

namespace varnolt {

/// An HTTP GET with Qt's network access, waiting for the answer while other events run.
class TQtHttpGetText final : public IHttpGetText {
public:
    /// timeoutMs: how long the whole transfer may take.
    explicit TQtHttpGetText(int timeoutMs = 20000) : FTimeoutMs(timeoutMs) {}

    bool GetText(const std::string& sUrl, std::string& sOut) override;

private:
    QNetworkAccessManager FNetwork;
    int FTimeoutMs;
};

} // namespace varnolt

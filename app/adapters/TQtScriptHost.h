#pragma once

#include "core/ports/IScriptHost.h"
#include "mapbridge/TMapServiceRoutes.h"

#include <QObject>

#include <functional>
#include <string>

class QWebEngineProfile;
class QVariant;

namespace varnolt {

class TQtMapPage;
class TQtMapSchemeHandler;

/// The map page in Qt WebEngine. The page is served from memory under its own address, in a
/// private (off-the-record) browser profile, and its service requests are forwarded to the
/// endpoints given at construction. Show it by giving Page() to a QWebEngineView.
///
/// Execute and ReadField run the page's script and wait for its answer while letting other
/// events run. TQtMapSchemeHandler::RegisterScheme must have run before the application object
/// was created.
class TQtScriptHost final : public QObject, public IScriptHost {
    Q_OBJECT
public:
    explicit TQtScriptHost(TMapServiceRoutes routes, QObject* parent = nullptr);
    ~TQtScriptHost() override;

    TQtMapPage* Page() const { return FPage; }
    /// The handler that serves the page and forwards its service requests.
    TQtMapSchemeHandler* Handler() const { return FHandler; }
    /// Where the page's service requests go from now on.
    void SetRoutes(TMapServiceRoutes routes);
    /// Longest time a script may take before Execute or ReadField gives up (milliseconds).
    void SetScriptTimeout(int ms) { FScriptTimeoutMs = ms; }

    void LoadHtml(const std::string& sHtml) override;
    bool IsPageReady() const override { return FReady; }
    /// Throws std::runtime_error with the page's message when the script fails.
    void Execute(const std::string& sScript) override;
    std::string ReadField(const std::string& sId) override;
    void PumpEvents() override;

    /// Whether the page answers a trivial script within waitMs. A page that is still busy
    /// with an earlier probe is not asked again: the call then answers false at once, so a
    /// caller that polls never waits on a page that is stuck.
    bool IsResponsive(int waitMs);

    /// Called once each loaded page finished loading (the document-complete notification).
    std::function<void()> OnPageReady;

private:
    QVariant RunScript(const std::string& sScript);

    QWebEngineProfile* FProfile = nullptr;
    TQtMapSchemeHandler* FHandler = nullptr;
    TQtMapPage* FPage = nullptr;
    bool FReady = false;
    bool FProbePending = false;
    int FScriptTimeoutMs = 30000;
};

} // namespace varnolt

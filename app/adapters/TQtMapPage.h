#pragma once

#include <QWebEnginePage>

#include <functional>
#include <string>

namespace varnolt {

/// The browser page that shows the map. Script alerts go to OnAlert when it is set (tests
/// record them there) and to the browser's own message box otherwise.
class TQtMapPage final : public QWebEnginePage {
    Q_OBJECT
public:
    explicit TQtMapPage(QWebEngineProfile* profile, QObject* parent = nullptr);

    std::function<void(const std::string&)> OnAlert;
    std::function<void(const std::string&)> OnConsoleMessage;

protected:
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceID) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

} // namespace varnolt

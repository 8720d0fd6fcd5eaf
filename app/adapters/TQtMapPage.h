#pragma once

#include <QWebEnginePage>

#include <functional>
#include <string>

namespace varnolt {

/// The browser page that shows the map. Script alerts do not open a box here: they are handed
/// to a callback (the application shows them; tests record them).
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

#include "app/adapters/TQtMapPage.h"

#include "app/adapters/TQtMapSchemeHandler.h"

namespace varnolt {

TQtMapPage::TQtMapPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

void TQtMapPage::javaScriptAlert(const QUrl& securityOrigin, const QString& msg)
{
    if (OnAlert)
        OnAlert(msg.toStdString());
    else
        QWebEnginePage::javaScriptAlert(securityOrigin, msg);
}

void TQtMapPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int lineNumber,
                                          const QString& sourceID)
{
    if (OnConsoleMessage)
        OnConsoleMessage(sourceID.toStdString() + ":" + std::to_string(lineNumber) + ": " + message.toStdString());
}

// The page stays where it was loaded: no link or script may navigate the map's frame away.
bool TQtMapPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    return !isMainFrame || url.scheme() == TQtMapSchemeHandler::kScheme;
}

} // namespace varnolt

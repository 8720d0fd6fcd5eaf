#pragma once

#include "mapbridge/TMapServiceRoutes.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QWebEngineUrlSchemeHandler>

#include <functional>
#include <string>

namespace varnolt {

/// Serves the map page and its service requests under one address of its own
/// ("varnolt-map://page/"): the page itself from memory, and tiles, geocoding and elevations by
/// forwarding each request to the configured outside service. The page and its requests thus
/// share one origin, and the browser's cross-origin rules stay as they are.
class TQtMapSchemeHandler final : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    static constexpr const char* kScheme = "varnolt-map";
    /// The page's own address.
    static constexpr const char* kPageUrl = "varnolt-map://page/";

    /// Makes the scheme known to the browser engine. Must run once, before the application
    /// object is created.
    static void RegisterScheme();

    TQtMapSchemeHandler(TMapServiceRoutes routes, QObject* parent = nullptr);

    /// The HTML answered for the page's address.
    void SetPageHtml(QByteArray html) { FPageHtml = std::move(html); }
    /// Where requests are forwarded from now on.
    void SetRoutes(TMapServiceRoutes routes) { FRoutes = std::move(routes); }
    /// How long a forwarded request may take before it fails (milliseconds).
    void SetTransferTimeout(int ms) { FTransferTimeoutMs = ms; }
    /// The User-Agent every forwarded request carries (the open services ask for one that
    /// names the program).
    void SetUserAgent(QByteArray sAgent) { FUserAgent = std::move(sAgent); }
    /// Least time between two requests to the open geocoder; later searches wait their turn.
    static constexpr int kOpenGeocoderIntervalMs = 1000;

    void requestStarted(QWebEngineUrlRequestJob* job) override;

    /// A forwarded request that did not bring an answer: which service, the server asked, and
    /// why (an HTTP status, or no connection at all).
    struct TServiceFailure {
        enum class TService { Tiles, Geocoder, Elevation };
        TService Service = TService::Tiles;
        std::string sServer;        ///< host and port of the server asked
        int dHttpStatus = 0;        ///< the status it answered; 0 when none came
        bool bNoConnection = false; ///< the server could not be reached (no network, no such host)
        std::string sError;         ///< the transfer's own words when no status came
    };
    /// Told of every failed forwarded request, on the user-interface thread.
    std::function<void(const TServiceFailure&)> OnServiceFailure;

private:
    void ReportFailure(TServiceFailure::TService service, const QNetworkReply& reply, int dStatus);
    void Forward(QWebEngineUrlRequestJob* job, const QString& path, const std::string& target);

    TMapServiceRoutes FRoutes;
    QByteArray FPageHtml;
    QNetworkAccessManager FNetwork;
    int FTransferTimeoutMs = 30000;
    QByteArray FUserAgent = "Varnolt (desktop terrain survey program)";
    qint64 FNextGeocodeMs = 0; // steady-clock time before which no open search may start
};

} // namespace varnolt

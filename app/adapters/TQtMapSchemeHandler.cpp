/*
 * Answers the map page's requests under its own scheme. Only GET requests to host "page" are
 * served: the root path returns the page HTML held in memory, "/attribution" returns the
 * configured credit text, and any other path is resolved by the routes into an outside URL and
 * forwarded through the handler's own network access manager. Searches to the open geocoder are
 * spaced out through one shared next-allowed time, and later ones are delayed with a timer. When
 * the answer comes, Forward either reports a failure through OnServiceFailure and fails the job,
 * or translates the answer into the page's format and replies with it.
 */
#include "app/adapters/TQtMapSchemeHandler.h"

#include <QBuffer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QTimer>
#include <QWebEngineUrlScheme>

#include <algorithm>
#include <chrono>

namespace varnolt {

void TQtMapSchemeHandler::RegisterScheme()
{
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

TQtMapSchemeHandler::TQtMapSchemeHandler(TMapServiceRoutes routes, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), FRoutes(std::move(routes))
{
}

void TQtMapSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QUrl url = job->requestUrl();
    // Any other method or host, such as a POST or a request to another host under this scheme, is
    // refused at once.
    if (job->requestMethod() != "GET" || url.host() != "page") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QString path = url.path(QUrl::FullyEncoded);
    if (path.isEmpty() || path == "/") {
        auto* body = new QBuffer(job);
        body->setData(FPageHtml);
        job->reply("text/html;charset=utf-8", body);
        return;
    }
    if (path == "/attribution") {
        auto* body = new QBuffer(job);
        body->setData(QByteArray::fromStdString(FRoutes.GetEndpoints().sAttribution));
        job->reply("text/plain;charset=utf-8", body);
        return;
    }
    // An empty target means the routes know no service for this path, and it is answered as not
    // found.
    const std::string target = FRoutes.Resolve(path.toStdString(), url.query(QUrl::FullyEncoded).toStdString());
    if (target.empty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }

    // The open geocoder takes one search a second at most: a later one waits its turn.
    if (path.contains("/geocode/") && FRoutes.GetEndpoints().eGeocoder == TServiceFormat::Open) {
        const qint64 now =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
        // The next-allowed time reserves one slot per search. With next at 1000 and now at 400,
        // wait is 600 and next becomes 2000. A search at 2500 then waits 0 and moves next to 3500.
        const qint64 wait = std::max<qint64>(0, FNextGeocodeMs - now);
        FNextGeocodeMs = now + wait + kOpenGeocoderIntervalMs;
        if (wait > 0) {
            // The guarded pointer lets the delayed call skip a job that the page dropped while it
            // waited.
            QPointer<QWebEngineUrlRequestJob> guardedJob(job);
            QTimer::singleShot(static_cast<int>(wait), this, [this, guardedJob, path, target] {
                if (!guardedJob.isNull()) Forward(guardedJob.data(), path, target);
            });
            return;
        }
    }
    Forward(job, path, target);
}

void TQtMapSchemeHandler::Forward(QWebEngineUrlRequestJob* job, const QString& path, const std::string& target)
{
    QNetworkRequest request(QUrl(QString::fromStdString(target), QUrl::StrictMode));
    request.setTransferTimeout(FTransferTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, FUserAgent);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = FNetwork.get(request);
    // The service is chosen from the path only to label failure reports; any path that is neither
    // a geocode nor an elevation request counts as tiles.
    TServiceFailure::TService service = TServiceFailure::TService::Tiles;
    if (path.contains("/geocode/"))
        service = TServiceFailure::TService::Geocoder;
    else if (path.contains("/elevation/"))
        service = TServiceFailure::TService::Elevation;
    // The page may go away (or be reloaded) before the answer arrives.
    QPointer<QWebEngineUrlRequestJob> guardedJob(job);
    connect(reply, &QNetworkReply::finished, this, [this, reply, guardedJob, service, path]() {
        // deleteLater keeps the reply usable until this handler returns.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
            ReportFailure(service, *reply, status);
            if (!guardedJob.isNull()) guardedJob->fail(QWebEngineUrlRequestJob::RequestFailed);
            return;
        }
        // A job that went away after a good answer is dropped without a reply, and no failure is
        // reported.
        if (guardedJob.isNull()) return;
        QByteArray contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        if (contentType.isEmpty()) contentType = "application/octet-stream";
        // Answers in another format than the page's are translated into it.
        const QByteArray received = reply->readAll();
        const std::string sPage = FRoutes.TranslateAnswer(path.toStdString(), received.toStdString());
        auto* body = new QBuffer(guardedJob.data());
        body->setData(QByteArray::fromStdString(sPage));
        // When the translation changed the body, the server's content type no longer describes it,
        // so JSON is declared instead.
        if (sPage != received.toStdString()) contentType = "application/json;charset=utf-8";
        guardedJob->reply(contentType, body);
    });
}

void TQtMapSchemeHandler::ReportFailure(TServiceFailure::TService service, const QNetworkReply& reply, int dStatus)
{
    if (!OnServiceFailure) return;
    TServiceFailure failure;
    failure.Service = service;
    const QUrl url = reply.url();
    // QUrl::port gives -1 when the URL names no port, so ":port" is added only for an explicit
    // one, for example "host:8080".
    failure.sServer = url.host().toStdString() + (url.port() > 0 ? ":" + std::to_string(url.port()) : "");
    failure.dHttpStatus = dStatus;
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    // bNoConnection is set only for these network-level errors, and only when no HTTP status came
    // back.
    case QNetworkReply::UnknownNetworkError: failure.bNoConnection = dStatus == 0; break;
    default: break;
    }
    // The transfer's error text is kept only when there is no HTTP status to report instead.
    if (dStatus == 0) failure.sError = reply.errorString().toStdString();
    OnServiceFailure(failure);
}

} // namespace varnolt

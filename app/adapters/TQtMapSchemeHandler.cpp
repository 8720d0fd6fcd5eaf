#include "app/adapters/TQtMapSchemeHandler.h"

#include <QBuffer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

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
    const std::string target =
        FRoutes.Resolve(path.toStdString(), url.query(QUrl::FullyEncoded).toStdString());
    if (target.empty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }

    QNetworkRequest request(QUrl(QString::fromStdString(target), QUrl::StrictMode));
    request.setTransferTimeout(FTransferTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = FNetwork.get(request);
    // The page may go away (or be reloaded) before the answer arrives.
    QPointer<QWebEngineUrlRequestJob> guardedJob(job);
    connect(reply, &QNetworkReply::finished, this, [reply, guardedJob]() {
        reply->deleteLater();
        if (guardedJob.isNull()) return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
            guardedJob->fail(QWebEngineUrlRequestJob::RequestFailed);
            return;
        }
        QByteArray contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        if (contentType.isEmpty()) contentType = "application/octet-stream";
        auto* body = new QBuffer(guardedJob.data());
        body->setData(reply->readAll());
        guardedJob->reply(contentType, body);
    });
}

} // namespace varnolt

/*
 * Fetches a URL's body synchronously by running a local event loop until the reply finishes. Only
 * a transfer with no error and a 2xx status fills sOut; otherwise sOut stays as it was and false
 * is returned.
 */
#include "app/adapters/TQtHttpGetText.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace varnolt {

bool TQtHttpGetText::GetText(const std::string& sUrl, std::string& sOut)
{
    const QUrl url(QString::fromStdString(sUrl), QUrl::StrictMode);
    if (!url.isValid()) return false;
    QNetworkRequest request(url);
    request.setTransferTimeout(FTimeoutMs);
    QNetworkReply* reply = FNetwork.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool bOk = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    if (bOk) sOut = reply->readAll().toStdString();
    reply->deleteLater();
    return bOk;
}

} // namespace varnolt

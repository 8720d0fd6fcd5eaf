/*
 * Reads the text as a browser's address bar would, drops invalid addresses and hands the rest to
 * the desktop.
 */
#include "app/shell/TQtWebPageOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace varnolt {

void TQtWebPageOpener::OpenUrl(const std::string& sAddress)
{
    const QUrl url = QUrl::fromUserInput(QString::fromStdString(sAddress));
    if (!url.isValid()) return;
    (void)QDesktopServices::openUrl(url);
}

} // namespace varnolt

/*
 * Reports the build's product version from a compile-time definition, and file dates read from the
 * file system.
 */
#include "app/shell/VersionInfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

namespace varnolt {

std::string GetProductVersion()
{
#ifdef VARNOLT_PRODUCT_VERSION
    return VARNOLT_PRODUCT_VERSION;
#else
    return {};
#endif
}

std::string GetReleaseDate() { return GetFileDate(QCoreApplication::applicationFilePath().toStdString()); }

std::string GetFileDate(const std::string& sFileName)
{
    const QFileInfo info(QString::fromStdString(sFileName));
    if (sFileName.empty() || !info.exists()) return {};
    // Takes the file's last-modified date in the system locale's short format; the time of day is
    // dropped.
    return QLocale::system().toString(info.lastModified().date(), QLocale::ShortFormat).toStdString();
}

} // namespace varnolt

#include "app/mainwindow/DownloadSettings.h"

#include "app/mainwindow/TRegEditManager.h"
#include "core/NumberFormat.h"

#include <string>

namespace varnolt {
namespace {

void ReadPositive(const TRegEditManager& settings, const char* key, long& value)
{
    std::string sText;
    settings.RegReadString(key, sText);
    const std::int32_t d = ParseInt(sText);
    if (d > 0) value = d;
}

} // namespace

TDownloadOptions ReadDownloadOptions(const TRegEditManager& settings)
{
    TDownloadOptions options;
    ReadPositive(settings, "DownloadDeadlineS", options.dDeadlineS);
    ReadPositive(settings, "DownloadMinBytesPerSecond", options.dMinBytesPerSecond);
    ReadPositive(settings, "DownloadSlowPeriodS", options.dStallTimeoutS);
    return options;
}

} // namespace varnolt

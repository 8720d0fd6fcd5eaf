/*
 * Reads and writes the download, elevation-pause and image settings kept as text under fixed keys
 * in a TRegEditManager. Each reader starts from the defaults of its result type and replaces a
 * value only when the stored text parses and passes that value's range check, so an absent or
 * malformed key never changes a default.
 */
#include "app/mainwindow/DownloadSettings.h"

#include "acquisition/TGoogleMap3DModel.h"
#include "app/mainwindow/TRegEditManager.h"
#include "core/NumberFormat.h"

#include <string>

namespace varnolt {
namespace {

void ReadPositive(const TRegEditManager& settings, const char* key, long& value)
{
    std::string sText;
    // Only a value above zero replaces the caller's default; zero or a negative number leaves it
    // unchanged.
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

std::chrono::milliseconds ReadElevationPauseStep(const TRegEditManager& settings, bool bOneServer)
{
    constexpr double kLongestStepMs = 60000.0;
    std::string sText;
    settings.RegReadString("ElevationPauseStepMs", sText);
    double fMs = -1.0;
    // The cast round trip accepts only whole numbers: "250" gives 250 ms, while "12.5" or "70000"
    // falls through to the default below.
    if (TryParseDouble(sText, fMs) && fMs >= 0.0 && fMs <= kLongestStepMs && fMs == static_cast<double>(static_cast<long>(fMs))) {
        return std::chrono::milliseconds(static_cast<long>(fMs));
    }
    // With every service on one server no pause is applied by default.
    return bOneServer ? std::chrono::milliseconds(0) : TGoogleMap3DModel::kDefaultPauseStep;
}

TImageSettings ReadImageSettings(const TRegEditManager& settings)
{
    TImageSettings image;
    std::string sText;
    double f = 0.0;
    settings.RegReadString("ImageMarginPercent", sText);
    // The margin may be fractional, e.g. "7.5" is kept as 7.5 %.
    if (TryParseDouble(sText, f) && f >= 0.0 && f <= TImageSettings::kMaxMarginPercent) image.fMarginPercent = f;
    settings.RegReadString("TileCacheMB", sText);
    // The cache cap must be whole: "300" is kept, "300.5" leaves the default of 200 MB.
    if (TryParseDouble(sText, f) && f >= 0.0 && f <= static_cast<double>(TImageSettings::kMaxCacheMB) &&
        f == static_cast<double>(static_cast<std::int64_t>(f))) {
        image.dCacheCapMB = static_cast<std::int64_t>(f);
    }
    return image;
}

void WriteImageSettings(TRegEditManager& settings, const TImageSettings& image)
{
    // The margin is stored with one decimal place.
    settings.RegWriteString("ImageMarginPercent", FormatFixed(image.fMarginPercent, 1));
    settings.RegWriteString("TileCacheMB", std::to_string(image.dCacheCapMB));
}

} // namespace varnolt

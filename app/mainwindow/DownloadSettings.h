#pragma once

#include "net/TCurlDownloader.h"

#include <chrono>
#include <cstdint>

namespace varnolt {

class TRegEditManager;

/// The limits of every download as the user's settings give them, whole numbers of the keys
/// "DownloadDeadlineS" (longest time one transfer may take, seconds), "DownloadMinBytesPerSecond"
/// (the slowest rate tolerated) and "DownloadSlowPeriodS" (how long a transfer may stay below
/// that rate, seconds). A key that is absent, not a whole number or not positive keeps the
/// default of TDownloadOptions.
TDownloadOptions ReadDownloadOptions(const TRegEditManager& settings);

/// The pause step of the elevation-service sampler (see TGoogleMap3DModel): the whole number of
/// milliseconds of the key "ElevationPauseStepMs" (0 to 60000; 0 means no pause) when it holds
/// one; otherwise none when every service is at one server (the local service, bOneServer),
/// else the step that keeps the public service's documented rate.
std::chrono::milliseconds ReadElevationPauseStep(const TRegEditManager& settings, bool bOneServer);

/// How images are made from the map tiles: the margin added to each side of the zone's box, in
/// % of its width and height ("ImageMarginPercent", 0 to 50), and the most the disk cache of
/// tiles may hold, in MB ("TileCacheMB", 0 to 100000; 0 keeps nothing). A value that is absent
/// or out of range keeps the default.
struct TImageSettings {
    static constexpr double kMaxMarginPercent = 50.0;
    static constexpr std::int64_t kMaxCacheMB = 100000;
    double fMarginPercent = 5.0;
    std::int64_t dCacheCapMB = 200;

    std::int64_t CacheCapBytes() const { return dCacheCapMB * 1024 * 1024; }
};
TImageSettings ReadImageSettings(const TRegEditManager& settings);
void WriteImageSettings(TRegEditManager& settings, const TImageSettings& image);

} // namespace varnolt

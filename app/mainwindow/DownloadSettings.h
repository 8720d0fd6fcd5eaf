#pragma once

#include "net/TCurlDownloader.h"

#include <chrono>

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

} // namespace varnolt

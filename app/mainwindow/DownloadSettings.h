#pragma once

#include "net/TCurlDownloader.h"

namespace varnolt {

class TRegEditManager;

/// The limits of every download as the user's settings give them, whole numbers of the keys
/// "DownloadDeadlineS" (longest time one transfer may take, seconds), "DownloadMinBytesPerSecond"
/// (the slowest rate tolerated) and "DownloadSlowPeriodS" (how long a transfer may stay below
/// that rate, seconds). A key that is absent, not a whole number or not positive keeps the
/// default of TDownloadOptions.
TDownloadOptions ReadDownloadOptions(const TRegEditManager& settings);

} // namespace varnolt

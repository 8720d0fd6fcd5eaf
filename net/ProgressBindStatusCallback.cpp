/*
 * Converts a transfer's byte counts into a whole percentage, forwards it to the progress sink, and
 * returns the sink's abort answer unchanged.
 */
#include "net/ProgressBindStatusCallback.h"

#include <cmath>

namespace varnolt {

int ProgressBindStatusCallback::Percentage(std::uint64_t dProgress, std::uint64_t dProgressMax)
{
    if (dProgress == 0 || dProgressMax == 0) return 0;
    const double fPercent = std::trunc(static_cast<double>(dProgress) / static_cast<double>(dProgressMax) * 100.0);
    // For example, 3000 of 2000 bytes gives 150, held at 100.
    return fPercent >= 100.0 ? 100 : static_cast<int>(fPercent);
}

bool ProgressBindStatusCallback::OnProgress(std::uint64_t dProgress, std::uint64_t dProgressMax)
{
    return FProgress.Progress(Percentage(dProgress, dProgressMax), "");
}

} // namespace varnolt

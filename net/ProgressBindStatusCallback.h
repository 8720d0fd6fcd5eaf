#pragma once

#include "core/ports/IProgressSink.h"

#include <cstdint>

namespace varnolt {

/// Connects one running download to the progress window: each progress report of the transfer
/// moves the bar to the downloaded percentage, keeping the window's text, and answers whether
/// the user asked to abort, in which case the download stops and reports the abort.
class ProgressBindStatusCallback {
public:
    explicit ProgressBindStatusCallback(IProgressSink& progress) : FProgress(progress) {}

    /// Trunc(dProgress / dProgressMax × 100), computed in floating point, when both are
    /// non-zero (the size is known once the server has announced it); 0 otherwise. Kept within
    /// 0..100 for a server that sends more than it announced.
    static int Percentage(std::uint64_t dProgress, std::uint64_t dProgressMax);

    /// Reports dProgress of dProgressMax bytes (either may be 0 while unknown). True means the
    /// user asked to abort: the transfer must stop.
    bool OnProgress(std::uint64_t dProgress, std::uint64_t dProgressMax);

private:
    IProgressSink& FProgress;
};

} // namespace varnolt

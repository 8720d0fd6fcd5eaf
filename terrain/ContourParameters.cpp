/*
 * Checks a contour step and master-line interval against a height range, then turns a failed check
 * into a message in the user's language. CheckContourParameters records one fault and the level
 * count in a TContourParamCheck. ContourParamMessage reads that result and formats the step and
 * the count into the message only for the too-many-levels fault.
 */
#include "terrain/ContourParameters.h"

#include "core/MessageTable.h"
#include "core/NumberFormat.h"

#include <cmath>
#include <cstdio>

namespace varnolt {

TContourParamCheck CheckContourParameters(double fStep, std::int32_t dHighlightEvery, double zMin, double zMax)
{
    TContourParamCheck check;
    if (!std::isfinite(fStep) || !(fStep > 0.0)) {
        check.fault = TContourParamFault::StepNotPositive;
        return check;
    }
    // Whole multiples of the step within the range; the quotients overflow to infinity for a
    // step far below the range, which counts as too many as well.
    const double lo = std::isfinite(zMin) ? zMin : 0.0;
    // Non-finite bounds fall back to 0 or to lo, and a reversed range collapses onto lo, so the
    // count is 0 rather than negative.
    const double hi = std::isfinite(zMax) ? std::fmax(zMax, lo) : lo;
    // Example: step 10 over 95..1003 gives floor(100.3) − floor(9.5) = 100 − 9 = 91 levels.
    check.fLevels = std::floor(hi / fStep) - std::floor(lo / fStep);
    // Both quotients overflowing gives inf − inf = NaN, which is turned into an unbounded count.
    if (std::isnan(check.fLevels)) check.fLevels = HUGE_VAL;
    // The highlight fault is chosen over too many levels when both hold.
    if (dHighlightEvery < 1) {
        check.fault = TContourParamFault::HighlightBelowOne;
    } else if (check.fLevels > kMaxContourLevels) {
        check.fault = TContourParamFault::TooManyLevels;
    }
    return check;
}

std::string ContourParamMessage(const TContourParamCheck& check, double fStep)
{
    switch (check.fault) {
    case TContourParamFault::None: return {};
    case TContourParamFault::StepNotPositive: return MessageText(kMsgContourStepNotPositive);
    case TContourParamFault::HighlightBelowOne: return MessageText(kMsgContourHighlightBelowOne);
    case TContourParamFault::TooManyLevels: break;
    }
    // An infinite count, or one of 1e15 or more, gets a fixed wording instead of a figure.
    const std::string sLevels = std::isfinite(check.fLevels) && check.fLevels < 1e15
                                    ? FormatFixed(check.fLevels, 0)
                                    : std::string("more than 1,000,000,000,000,000");
    char szStep[64];
    std::snprintf(szStep, sizeof szStep, "%.6g m", fStep);
    // The inner call puts the step into the message and the outer call puts in the count.
    return FormatMessageText(FormatMessageText(MessageText(kMsgContourTooManyLevels), szStep), sLevels);
}

} // namespace varnolt

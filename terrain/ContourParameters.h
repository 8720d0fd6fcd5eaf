#pragma once

#include <cstdint>
#include <string>

namespace varnolt {

/// More contour levels than this over a model's height range are refused: beyond it the lines
/// no longer help anyone read the ground, and the work and memory grow without bound.
inline constexpr double kMaxContourLevels = 10000.0;

/// What is wrong with a contour step and master-line interval, checked before any work.
enum class TContourParamFault { None, StepNotPositive, HighlightBelowOne, TooManyLevels };

struct TContourParamCheck {
    TContourParamFault fault = TContourParamFault::None;
    /// The levels the step makes over the height range (may be infinite); set for every
    /// positive step.
    double fLevels = 0.0;
    explicit operator bool() const { return fault == TContourParamFault::None; }
};

/// Checks a contour step (metres) and "highlight every" (master line every so many levels)
/// against a model whose heights span zMin..zMax metres: the step must be a finite number
/// above 0, the interval at least 1, and the levels over the range at most kMaxContourLevels.
TContourParamCheck CheckContourParameters(double fStep, std::int32_t dHighlightEvery, double zMin, double zMax);

/// The message for a failed check, in the user's language, naming the figure when the step
/// makes too many levels. Empty for a check that passed.
std::string ContourParamMessage(const TContourParamCheck& check, double fStep);

/// Message numbers of the three faults, for windows that show them by number.
inline constexpr int kMsgContourStepNotPositive = 2522;
inline constexpr int kMsgContourHighlightBelowOne = 2523;
inline constexpr int kMsgContourTooManyLevels = 2524;

} // namespace varnolt

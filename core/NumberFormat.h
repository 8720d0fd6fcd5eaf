#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace varnolt {

/// Numbers as text, with the decimal point "." and no grouping whatever the process locale.
/// Lengths, areas and speeds are converted to the user's unit system first (core/UnitSystem.h).

/// x with exactly `decimals` decimals (0 to 20), at least one digit before the point, rounded
/// half away from zero on the value's shortest decimal form (so 2.675 gives "2.68"), a minus
/// sign only when the rounded value is not zero, no exponent. Non-finite values give "NAN",
/// "INF" or "-INF".
std::string FormatFixed(double x, int decimals);

/// ToDisplayUnits(x, kind) with the patterns "0.0", "0.000", "0.0000000" (called F7) and
/// "0.00000000000" (F11).
std::string FormatValue1(double x, std::uint8_t kind);
std::string FormatValue3(double x, std::uint8_t kind);
std::string FormatValue7(double x, std::uint8_t kind);
std::string FormatValue11(double x, std::uint8_t kind);

/// ToDisplayUnits(x, kind) with "0.000", a blank and the unit label ("12.346 m"); kind 0
/// ends with the blank.
std::string FormatValueWithUnit(double x, std::uint8_t kind);

/// A typed value in the display unit of `kind`, back in metric units. Blanks around the
/// number are ignored and "," counts as the decimal point; an empty text, a text that is not
/// a number, or a number out of range (too large, or too small to be held in full, such as
/// "1e-400") gives 0.
double ParseValue(std::string_view sText, std::uint8_t kind);

/// Strict reading of a number with the decimal point "." (blanks around it allowed, a leading
/// "+" allowed, exponent allowed). False, leaving fOut untouched, when the whole text is not one
/// finite number, or the number underflows ("1e-400", "1e-310": too small to be held in full).
bool TryParseDouble(std::string_view sText, double& fOut);

/// Keeps only the digits, "." and "," (as ".") of a text and converts what is left; 0 when
/// that is not a number. No unit conversion.
double ParseDigits(std::string_view sText);

/// x in the general format: at most 15 significant digits, trailing zeros dropped, decimal
/// point ".", exponent form only for magnitudes below 1e-4 or from 1e15 on. This is the form
/// the map page's script calls and the web requests receive.
std::string FloatToText(double x);

/// A whole number (32-bit) with optional sign and surrounding blanks; 0 for an empty text, a
/// text that is not a whole number, or a value outside the 32-bit range.
std::int32_t ParseInt(std::string_view sText);

/// A share 0..1 as a percentage with one decimal ("99.5 %"), rounded down so that a share
/// short of the whole never reads 100 %.
std::string FormatPercent(double fShare);

} // namespace varnolt

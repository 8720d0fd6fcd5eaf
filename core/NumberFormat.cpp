#include "core/NumberFormat.h"

#include "core/UnitSystem.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace varnolt {
namespace {

std::string_view Trim(std::string_view s)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Parses a whole text as a finite number; a leading "+" is accepted. A number out of range is
// refused, whether too large or too small to be held in full (an underflow: "1e-400", which
// would read as 0, or "1e-310", which would lose digits).
bool ParseWholeDouble(std::string_view s, double& fOut)
{
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '-' || s.front() == '+')) return false;
    }
    if (s.empty()) return false;
    double f = 0.0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), f, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(f)) return false;
    if (std::fpclassify(f) == FP_SUBNORMAL) return false;
    fOut = f;
    return true;
}

} // namespace

std::string FormatFixed(double x, int decimals)
{
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    if (decimals < 0) decimals = 0;
    if (decimals > 20) decimals = 20;

    // The shortest decimal form that reads back as x: sign, digits d1 d2 ... dk and an
    // exponent, meaning 0.d1d2...dk × 10^(exp10 + 1). Rounding this form (and not the binary
    // value) gives what a person expects from the digits they typed.
    char sci[40];
    const auto res = std::to_chars(sci, sci + sizeof sci, x, std::chars_format::scientific);
    const std::string_view s(sci, static_cast<std::size_t>(res.ptr - sci));
    const bool bNegative = s.front() == '-';
    const auto ePos = s.find('e');
    std::string digits;
    for (char c : s.substr(bNegative ? 1 : 0, ePos - (bNegative ? 1 : 0))) {
        if (c != '.') digits.push_back(c);
    }
    int exp10 = 0;
    std::from_chars(s.data() + ePos + 1 + (s[ePos + 1] == '+' ? 1 : 0), s.data() + s.size(), exp10);

    // Number of leading digits that stay: the integer digits plus the decimals.
    const long keep = static_cast<long>(exp10) + 1 + decimals;
    int intDigits = exp10 + 1; // may be <= 0 for values below 1
    if (keep < 0) {
        digits.clear();
    } else if (keep < static_cast<long>(digits.size())) {
        const bool bRoundUp = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (bRoundUp) {
            long i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[static_cast<std::size_t>(i)] == '9') {
                    digits[static_cast<std::size_t>(i)] = '0';
                } else {
                    ++digits[static_cast<std::size_t>(i)];
                    break;
                }
            }
            if (i < 0) { // carry out of the first digit: 99.96 -> 100.0
                digits.insert(digits.begin(), '1');
                ++intDigits;
            }
        }
    }
    // Lay the kept digits out around the decimal point.
    std::string sInt;
    std::string sFrac;
    for (long pos = 0; pos < intDigits; ++pos) {
        sInt.push_back(pos < static_cast<long>(digits.size()) ? digits[static_cast<std::size_t>(pos)] : '0');
    }
    for (long pos = intDigits; pos < intDigits + decimals; ++pos) {
        sFrac.push_back(pos >= 0 && pos < static_cast<long>(digits.size()) ? digits[static_cast<std::size_t>(pos)] : '0');
    }
    const auto firstNonZero = sInt.find_first_not_of('0');
    sInt = firstNonZero == std::string::npos ? "0" : sInt.substr(firstNonZero);

    const bool bZero = sInt == "0" && sFrac.find_first_not_of('0') == std::string::npos;
    std::string sOut;
    if (bNegative && !bZero) sOut.push_back('-');
    sOut += sInt;
    if (decimals > 0) {
        sOut.push_back('.');
        sOut += sFrac;
    }
    return sOut;
}

std::string FormatValue1(double x, std::uint8_t kind) { return FormatFixed(ToDisplayUnits(x, kind), 1); }
std::string FormatValue3(double x, std::uint8_t kind) { return FormatFixed(ToDisplayUnits(x, kind), 3); }
std::string FormatValue7(double x, std::uint8_t kind) { return FormatFixed(ToDisplayUnits(x, kind), 7); }
std::string FormatValue11(double x, std::uint8_t kind) { return FormatFixed(ToDisplayUnits(x, kind), 11); }

std::string FormatValueWithUnit(double x, std::uint8_t kind) { return FormatValue3(x, kind) + " " + UnitLabel(kind); }

double ParseValue(std::string_view sText, std::uint8_t kind)
{
    std::string s(Trim(sText));
    if (s.empty()) return 0.0;
    for (char& c : s) {
        if (c == ',') c = '.';
    }
    double f = 0.0;
    if (!ParseWholeDouble(s, f)) return 0.0;
    return FromDisplayUnits(f, kind);
}

bool TryParseDouble(std::string_view sText, double& fOut) { return ParseWholeDouble(Trim(sText), fOut); }

double ParseDigits(std::string_view sText)
{
    std::string s;
    for (char c : sText) {
        if (c >= '0' && c <= '9')
            s.push_back(c);
        else if (c == '.' || c == ',')
            s.push_back('.');
    }
    double f = 0.0;
    return ParseWholeDouble(s, f) ? f : 0.0;
}

std::string FloatToText(double x)
{
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
    std::string s(buf, res.ptr);
    if (s == "-0") s = "0";
    return s;
}

std::int32_t ParseInt(std::string_view sText)
{
    std::string_view s = Trim(sText);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return 0;
    }
    if (s.empty()) return 0;
    std::int32_t d = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), d);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return 0;
    return d;
}

std::string FormatPercent(double fShare) { return FormatFixed(std::floor(fShare * 1000.0) / 10.0, 1) + " %"; }

} // namespace varnolt

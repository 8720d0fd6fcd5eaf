/*
 * Checks number formatting and parsing under a German locale, so any dependence on the process
 * locale shows up as a comma in output or a misread input. Fixed formatting rounds half away from
 * zero from the decimal digits, and the unit functions convert between metres and imperial units
 * depending on the global unit system. The parsers return 0 instead of throwing on bad input, and
 * TryParseDouble leaves its target unchanged on failure. The fixture saves and restores the C and
 * C++ locales and resets the unit system on both sides of each test, because all three are
 * process-wide.
 */
#include "core/NumberFormat.h"
#include "core/UnitSystem.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

namespace varnolt {
namespace {

// Every test here runs under a locale whose decimal separator is a comma, so that any use of
// the process locale in formatting or parsing shows up as a wrong result.
class NumberFormatTest : public ::testing::Test {
protected:
    // setlocale with a null name only queries, so the name is copied into a string before the
    // locale is changed.
    void SetUp() override
    {
        sOldLocale = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
            << "the de_DE.UTF-8 locale is missing; scripts/setup.sh generates it";
        // The C++ global locale is switched as well, since stream-based formatting reads it rather
        // than the C locale.
        oldCppLocale = std::locale::global(std::locale("de_DE.UTF-8"));
        ASSERT_EQ(*std::localeconv()->decimal_point, ',');
        // The unit system is global and the imperial tests change it, so it is reset here and
        // again in TearDown.
        SetUnitSystem(US_METRIC);
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, sOldLocale.c_str());
        std::locale::global(oldCppLocale);
        SetUnitSystem(US_METRIC);
    }

private:
    std::string sOldLocale;
    std::locale oldCppLocale;
};

TEST_F(NumberFormatTest, FixedPatternsRoundHalfAwayFromZeroWithADecimalPoint)
{
    struct Row {
        double x;
        int decimals;
        const char* sExpected;
    };
    // Each row is a value, a number of decimals and the exact text expected. Ties are decided on
    // the decimal digits of the stored double, which is why 0.125 gives 0.13 but 2.675 gives 2.68
    // only because of its digits.
    const Row rows[] = {
        {0.5, 7, "0.5000000"},
        {12.3456, 3, "12.346"},
        {-12.3456, 1, "-12.3"},
        {2.675, 2, "2.68"}, // binary value lies just below the tie: digits decide
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        {99.96, 1, "100.0"}, // carry into a new leading digit
        {0.0004, 3, "0.000"},
        {-0.0004, 3, "0.000"}, // no "-0.000"
        {0.0005, 3, "0.001"},
        {0.00049, 1, "0.0"},
        {1e-300, 11, "0.00000000000"},
        {123456789012.5, 0, "123456789013"},
        {4923456.1234567, 7, "4923456.1234567"},
        {1e21, 1, "1000000000000000000000.0"},
        {5.0, 0, "5"},
        {0.0, 1, "0.0"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(FormatFixed(r.x, r.decimals), r.sExpected) << r.x << " with " << r.decimals;
    }
    // The number in each name is the count of decimals: 3.25 with one decimal is a tie and rounds
    // away from zero to 3.3.
    EXPECT_EQ(FormatValue1(3.25, 0), "3.3");
    EXPECT_EQ(FormatValue3(3.25, 0), "3.250");
    EXPECT_EQ(FormatValue7(0.5, 0), "0.5000000");
    EXPECT_EQ(FormatValue11(-1.5, 0), "-1.50000000000");
}

TEST_F(NumberFormatTest, ValuesWithUnitFollowTheUnitSystem)
{
    EXPECT_EQ(FormatValueWithUnit(12.3456, UK_METRE), "12.346 m");
    EXPECT_EQ(FormatValueWithUnit(7, UK_NONE), "7.000 ");
    SetUnitSystem(US_IMPERIAL);
    // Imperial display of 100 m is 100 × 3.28084 = 328.084 feet, printed with three decimals and
    // the unit label.
    EXPECT_EQ(FormatValueWithUnit(100, UK_METRE), "328.084 ft");
    EXPECT_EQ(FormatValueWithUnit(2, UK_HECTARE), "4.942 acre");
    EXPECT_EQ(FormatValueWithUnit(1, UK_KILOMETRE), "0.621 mi");
    EXPECT_EQ(FormatValueWithUnit(10, UK_SPEED), "32.808 ft/s");
    EXPECT_EQ(FormatValueWithUnit(25.4, UK_MILLIMETRE), "1.000 in");
    EXPECT_EQ(FormatValueWithUnit(2.54, UK_CENTIMETRE), "1.000 in");
    // Parsing goes the other way: "10" read as feet becomes 10 × 0.3048 = 3.048 metres.
    EXPECT_DOUBLE_EQ(ParseValue("10", UK_METRE), 3.048);
}

TEST_F(NumberFormatTest, UnitConversionsAndLabelsCoverEveryKind)
{
    SetUnitSystem(US_IMPERIAL);
    // Unit kinds 0 to 6 must each convert out and back to the same value within 1e-9.
    for (std::uint8_t kind = 0; kind <= 6; ++kind) {
        EXPECT_NEAR(FromDisplayUnits(ToDisplayUnits(123.25, kind), kind), 123.25, 1e-9) << int(kind);
    }
    // Unknown unit kinds (7, 9 or 200) convert to 0 and have an empty label in either unit system.
    EXPECT_EQ(ToDisplayUnits(5, 7), 0.0);
    EXPECT_EQ(FromDisplayUnits(5, 200), 0.0);
    EXPECT_EQ(UnitLabel(7), "");
    EXPECT_EQ(UnitLabel(UK_NONE), "");
    SetUnitSystem(US_METRIC);
    EXPECT_EQ(ToDisplayUnits(5, UK_METRE), 5.0);
    EXPECT_EQ(UnitLabel(UK_HECTARE), "ha");
    EXPECT_EQ(ToDisplayUnits(5, 9), 0.0);
    // An unknown unit system gives no labels at all, even for a known kind.
    SetUnitSystem(3); // not a unit system
    EXPECT_EQ(UnitLabel(UK_METRE), "");
}

TEST_F(NumberFormatTest, ParsingIsTolerantAndNeverThrows)
{
    struct Row {
        const char* sText;
        double fExpected;
    };
    // A comma and a point are both accepted as the decimal mark. Trailing text, two points, a
    // doubled sign, NaN, infinity and overflow all give 0.
    const Row rows[] = {
        {"1,5", 1.5},   {"1.5", 1.5},   {"  -2.25 ", -2.25}, {"+3", 3.0},  {"1e3", 1000.0}, {"", 0.0},    {"abc", 0.0},
        {"1.2.3", 0.0}, {"12abc", 0.0}, {"nan", 0.0},        {"inf", 0.0}, {"1e999", 0.0},  {"+-1", 0.0}, {"-", 0.0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ParseValue(r.sText, UK_NONE), r.fExpected) << '"' << r.sText << '"';
    }
    // Underflow is refused like any other number out of range, not read as zero or a
    // number with fewer digits; an exact zero in any spelling is a number.
    for (const char* sText : {"1e-400", "-1e-400", "2e-324", "1e-310", "4.9e-324", "0.000001e-303"}) {
        // The target starts at 7.0 so that a failed parse is seen to leave it untouched.
        double f = 7.0;
        EXPECT_FALSE(TryParseDouble(sText, f)) << sText;
        EXPECT_EQ(f, 7.0) << sText;
    }
    // The smallest normal double, 2.2250738585072014e-308, is still accepted; the rejected inputs
    // above all lie below it.
    for (const char* sText : {"0e-400", "0.0", "-0", "2.2250738585072014e-308"}) {
        double f = 7.0;
        EXPECT_TRUE(TryParseDouble(sText, f)) << sText;
    }
    EXPECT_EQ(ParseDigits("approx. 1.234,5 m"), 0.0); // two points after folding: not a number
    EXPECT_EQ(ParseDigits("lat: 45,25 N"), 45.25);
    EXPECT_EQ(ParseDigits("-12"), 12.0); // the sign is not a digit
    EXPECT_EQ(ParseDigits("none"), 0.0);
}

TEST_F(NumberFormatTest, IntegersParseWholeOrNotAtAll)
{
    EXPECT_EQ(ParseInt("42"), 42);
    EXPECT_EQ(ParseInt(" -7 "), -7);
    EXPECT_EQ(ParseInt("+15"), 15);
    EXPECT_EQ(ParseInt(""), 0);
    EXPECT_EQ(ParseInt("4.5"), 0);
    EXPECT_EQ(ParseInt("x1"), 0);
    EXPECT_EQ(ParseInt("2147483647"), 2147483647);
    // 2147483648 is one past the largest 32-bit int, so it is refused as a whole and yields 0.
    EXPECT_EQ(ParseInt("2147483648"), 0);
}

TEST_F(NumberFormatTest, GeneralFormKeepsFifteenDigitsAndAPoint)
{
    struct Row {
        double x;
        const char* sExpected;
    };
    // Up to fifteen significant digits are kept: -71.12345678901231 loses its sixteenth digit.
    // Negative zero prints as "0", and very small or very large values switch to exponent form.
    const Row rows[] = {
        {45.5, "45.5"},  {-71.12345678901231, "-71.1234567890123"}, {9.0, "9"},      {0.0, "0"}, {-0.0, "0"}, {0.001, "0.001"},
        {1e-7, "1e-07"}, {123456789012345.0, "123456789012345"},    {1e20, "1e+20"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(FloatToText(r.x), r.sExpected);
    }
    // What FloatToText writes reads back through ParseValue.
    EXPECT_DOUBLE_EQ(ParseValue(FloatToText(44.27123), UK_NONE), 44.27123);
}

} // namespace
} // namespace varnolt

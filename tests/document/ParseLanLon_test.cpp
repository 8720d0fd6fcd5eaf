/*
 * Tests ParseLanLon with two tables of texts. The first table holds accepted spellings, each with
 * the latitude and longitude it must yield. They cover comma or blank separators, explicit signs,
 * the typographic minus, hemisphere letters before or after the number, and degree-minute-second
 * forms written with several Unicode marks. The second table holds texts that must be refused:
 * out-of-range values, overflow and underflow, exponents, not-a-number, stray characters,
 * misplaced letters, malformed minutes and seconds, and place names. Both loops start the outputs
 * at 7, so each check also shows what a parse writes on success and on failure.
 */
#include "document/ParseLanLon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace varnolt {
namespace {

// One arc-second in degrees, so 12 * kSec is twelve seconds; for example 44°16'12" is 44 + 16/60 +
// 12/3600 = 44 + 0.26667 + 0.00333 = 44.27.
constexpr double kSec = 1.0 / 3600.0;

TEST(ParseLanLon, ReadsLatitudeThenLongitudeAsSurveyorsTypeThem)
{
    struct Row {
        std::string sText;
        double fLat, fLon;
    };
    // Each row pairs a text with its expected position; the degree-minute-second rows compute
    // their expectation from the parts, so a wrong divisor shows as a mismatch.
    const Row rows[] = {
        {"45.5, 9.2", 45.5, 9.2},
        {" 45.5 , 9.25 ", 45.5, 9.25},
        {"44.27, -71.30", 44.27, -71.30},
        {"44.27,-71.30", 44.27, -71.30},
        {"44.27 -71.30", 44.27, -71.30},
        {"\t-33.9 18.4", -33.9, 18.4},
        {"-33.9, +18.4", -33.9, 18.4},
        {"44 71", 44.0, 71.0},
        {".5, 7.", 0.5, 7.0},
        {"-0, -0.0", 0.0, 0.0},
        {"\xE2\x88\x92"
         "33.9, 18.4",
         -33.9, 18.4}, // typographic minus
        // Hemisphere letters, after or before, either case, with or without blanks.
        {"44.27N 71.30W", 44.27, -71.30},
        {"44.27 N, 71.30 W", 44.27, -71.30},
        {"N44.27 W71.30", 44.27, -71.30},
        {"N 44.27, W 71.30", 44.27, -71.30},
        {"s33.9 e18.4", -33.9, 18.4},
        {"33.9S18.4E", -33.9, 18.4},
        {"S33.9E18.4", -33.9, 18.4},
        // Degrees, minutes, seconds; the last part given may have decimals.
        {"44\xC2\xB0"
         "16'12\"N 71\xC2\xB0"
         "18'W",
         44.0 + 16.0 / 60 + 12 * kSec, -(71.0 + 18.0 / 60)},
        {"44\xC2\xB0 16' 12\" N, 71\xC2\xB0 18' 0.5\" W", 44.0 + 16.0 / 60 + 12 * kSec, -(71.0 + 18.0 / 60 + 0.5 * kSec)},
        {"-33\xC2\xB0 54.5', 18\xC2\xB0 24'", -(33.0 + 54.5 / 60), 18.4},
        {"44.27\xC2\xB0, -71.3\xC2\xB0", 44.27, -71.3},
        {"44\xC2\xB0 71\xC2\xB0", 44.0, 71.0},
        {"44\xC2\xB0"
         "16\xE2\x80\xB2"
         "12\xE2\x80\xB3"
         "N 71\xC2\xBA"
         "18\xE2\x80\x99"
         "30''W",
         44.0 + 16.0 / 60 + 12 * kSec, -(71.0 + 18.0 / 60 + 30 * kSec)},
        // The limits themselves are positions.
        {"90, 180", 90.0, 180.0},
        {"-90, -180", -90.0, -180.0},
        {"90S 180W", -90.0, -180.0},
        {"89\xC2\xB0"
         "59'59.9\"N 0E",
         89.0 + 59.0 / 60 + 59.9 * kSec, 0.0},
    };
    for (const Row& r : rows) {
        double lat = 7, lon = 7;
        // The text is printed in quotes so leading or trailing blanks in a failing row stay
        // visible.
        EXPECT_TRUE(ParseLanLon(r.sText, lat, lon)) << '"' << r.sText << '"';
        // A tolerance of 1e-12 absorbs the rounding of the minute and second divisions but nothing
        // a misread digit would cause.
        EXPECT_NEAR(lat, r.fLat, 1e-12) << r.sText;
        EXPECT_NEAR(lon, r.fLon, 1e-12) << r.sText;
        // The "-0" rows must yield positive zero; EXPECT_NEAR treats -0.0 as equal to 0.0, so only
        // signbit can catch a negative zero.
        EXPECT_FALSE(std::signbit(lat) && lat == 0.0) << r.sText;
    }
}

TEST(ParseLanLon, RefusesAnythingThatIsNotExactlyAPosition)
{
    // A 400-digit integer is far above the largest double, about 1.8e308, so these rows test
    // overflow rather than the ±90 and ±180 limits.
    const std::string sLongDigits(400, '1');
    // The rows are grouped by the reason for refusal; the range group includes a minute of 60 and
    // a second of 60, each just over its limit.
    const std::string rows[] = {
        // Out of range, or a part out of range.
        "91, 200",
        "90.000001, 0",
        "0, 180.0001",
        "-90.5, 10",
        "0, -181",
        "91N 10E",
        "0N 181W",
        "89\xC2\xB0 60'N 0E",
        "10\xC2\xB0 10' 60\"N 0E",
        // Over- and underflow, exponents, not-a-number.
        "1e-400, 5",
        "0." + std::string(400, '0') + "1, 5",
        sLongDigits + ", 5",
        "5, " + sLongDigits,
        "4.4e1, 7",
        "nan, 5",
        "inf, 5",
        "5, -inf",
        // Trailing or leading junk, incomplete texts.
        "45.5, 9.2x",
        "45.5,x",
        "45.5,4.5.6",
        "45.5, 9.2, 3",
        "x45.5, 9.2",
        "45.5",
        "45.5,",
        ",9.2",
        "",
        "   ",
        "-",
        "45.5 - 9.2",
        "--45.5, 9.2",
        "45..5, 9.2",
        "., 9.2",
        // Letters that do not make a well-formed position.
        "44.27N -71.30W",
        "-44.27N 71.30W",
        "N44.27N 71.30W",
        "44.27N, -71.30",
        "44.27, 71.30W",
        "44.27E 71.30N",
        "44.27X 71.30Y",
        "44.27 North, 71.30 West",
        "44.27NN 71.30W",
        // Badly formed minutes and seconds.
        "44.5\xC2\xB0 16'N 71W",
        "44\xC2\xB0 16.5' 12\"N 71W",
        "44\xC2\xB0 16 N 71W",
        "44' 16\xC2\xB0N 71W",
        "44\xC2\xB0 16''N 71W",
        // Place names and addresses.
        "Mount Washington, NH",
        "Gorham",
        "10 Downing Street",
        "5 S Main St",
        "Route 16, 03581",
    };
    for (const std::string& s : rows) {
        double lat = 7, lon = 7;
        // On failure the message shows what a wrongly accepted text was read as.
        EXPECT_FALSE(ParseLanLon(s, lat, lon)) << '"' << s << "\" read as " << lat << ", " << lon;
        // A refusal must also set both outputs to 0, whatever part of the text was parsed before
        // the error.
        EXPECT_EQ(lat, 0.0) << s;
        EXPECT_EQ(lon, 0.0) << s;
    }
}

} // namespace
} // namespace varnolt

#include "document/ParseLanLon.h"

#include <gtest/gtest.h>

namespace varnolt {
namespace {

TEST(ParseLanLon, ReadsTwoNumbersAroundAComma)
{
    struct Row {
        const char* sText;
        bool bOk;
        double fLat, fLon;
    };
    const Row rows[] = {
        {"45.5, 9.2", true, 45.5, 9.2},
        {" 45.5 , 9.25 ", true, 45.5, 9.25},
        {"45.5,x", true, 45.5, 0.0},      // a second number that stops at once reads as 0
        {"45.5,4.5.6", true, 45.5, 0.0},  // ... and so does one that does not convert
        {"45.5", false, 0, 0},
        {"45.5,", false, 0, 0},
        {"-45.5,9.2", false, 0, 0},       // signs are not part of a number here
        {"abc", false, 0, 0},
        {"", false, 0, 0},
        {"Mount Washington, NH", false, 0, 0},
    };
    for (const Row& r : rows) {
        double lat = 7, lon = 7;
        EXPECT_EQ(ParseLanLon(r.sText, lat, lon), r.bOk) << '"' << r.sText << '"';
        EXPECT_EQ(lat, r.fLat) << r.sText;
        EXPECT_EQ(lon, r.fLon) << r.sText;
    }
}

} // namespace
} // namespace varnolt

/*
 * Checks the zone readers and the zone summary. ReadZoneText parses lines of "latitude, longitude"
 * into points with longitude in fX and reports the first bad line by number. ReadZoneArguments
 * does the same for separate arguments, numbered as vertices. SummariseZone projects the whole
 * zone in the UTM zone of its first vertex and gives its perimeter and geographic centre, which
 * PrintZoneSummary writes out as text.
 */
#include "tools/survey-cli/ZoneInput.h"
#include "tools/survey-cli/ZoneSummary.h"

#include <gtest/gtest.h>

#include <sstream>

namespace varnolt {
namespace {

TEST(ZoneInput, ReadsVerticesAndNamesTheFirstBadLine)
{
    // Covers # comments, whole or trailing, blank lines, CRLF endings, and a comma or spaces as
    // the separator. Only three lines hold vertices.
    const TZoneInput ok = ReadZoneText("# comment\n44.28, -71.315\r\n\n44.28 -71.285  # east\n44.262,-71.285\n");
    ASSERT_EQ(ok.sError, "");
    ASSERT_EQ(ok.vertices.size(), 3U);
    EXPECT_EQ(ok.vertices[1].fX, -71.285); // longitude in fX
    EXPECT_EQ(ok.vertices[1].fY, 44.28);

    struct Row {
        const char* sText;
        const char* sError;
    };
    // Only the first error is reported. A decimal comma ("44,3") and "nan" are both rejected as
    // not decimal degrees. The vertex count is checked after every line has passed.
    const Row rows[] = {
        {"44.28, -71.3\nfoo\n1,2\n", "line 2: expected \"latitude, longitude\", got \"foo\""},
        {"44.28, -71.3\n44,3 -71\n1,2\n",
         "line 2: expected \"latitude, longitude\" in decimal degrees with a decimal point, got \"44,3 -71\""},
        {"95, 10\n1,2\n3,4\n", "line 1: latitude outside -90..90, got \"95, 10\""},
        {"45, 181\n1,2\n3,4\n", "line 1: longitude outside -180..180, got \"45, 181\""},
        {"45, 9\n46, 9\n", "a zone needs at least 3 vertices, got 2"},
        {"", "a zone needs at least 3 vertices, got 0"},
        {"45, nan\n1,2\n3,4\n",
         "line 1: expected \"latitude, longitude\" in decimal degrees with a decimal point, got \"45, nan\""},
    };
    for (const Row& r : rows) EXPECT_EQ(ReadZoneText(r.sText).sError, r.sError) << r.sText;

    std::string many;
    // 512 vertices, one more than the 511 a zone may hold.
    for (int i = 0; i < 512; ++i) many += "45, 9\n";
    EXPECT_EQ(ReadZoneText(many).sError, "a zone holds at most 511 vertices, got 512");
    EXPECT_EQ(ReadZoneArguments({"1,2", "3,4", "x"}).sError, "vertex 3: expected \"latitude, longitude\", got \"x\"");
}

TEST(ZoneSummary, FirstVertexFixesTheZoneAndTheFiguresFollow)
{
    // A zone straddling the border of UTM zones 31 and 32, first vertex in 31.
    const TZoneSummary s = SummariseZone({{5.99, 45.0}, {6.01, 45.0}, {6.01, 45.01}, {5.99, 45.01}});
    EXPECT_EQ(s.transform.dFusoUTM, 31);
    EXPECT_FALSE(s.transform.bSouthHemisphere);
    // Every vertex is projected in zone 31, so 6.01° lies east of 5.99° rather than jumping to
    // zone 32's own easting.
    EXPECT_GT(s.zone.GetPointAt(1).fX, s.zone.GetPointAt(0).fX); // no jump at the zone border
    // About 1.58 km x 1.11 km: perimeter near 5.4 km.
    EXPECT_NEAR(s.fPerimeter, 2 * (1575 + 1112), 40);
    // The centre is the corners' mean: (5.99 + 6.01) / 2 = 6.0 and (45.0 + 45.01) / 2 = 45.005.
    EXPECT_NEAR(s.centreGeographic.fX, 6.0, 1e-6);
    EXPECT_NEAR(s.centreGeographic.fY, 45.005, 1e-6);

    std::ostringstream out;
    PrintZoneSummary(out, s);
    // Zone 31's central meridian is 6 × 31 − 183 = 3°.
    EXPECT_NE(out.str().find("UTM zone 31 north (central meridian 3 deg)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Vertices: 4"), std::string::npos);
}

} // namespace
} // namespace varnolt

/*
 * Checks the text and styling of the report that BuildSurveyReport assembles from a TReportFacts:
 * bounding box, geographic figures, survey counts, image size and API call counts, each as a
 * TReportLine with bold, italic and red flags. Tests build a zone with Rectangle or from
 * geographic points, fill only the facts they need, and compare lines by index or from an anchor
 * line found by its text. The unit system is process-wide state, so each test sets it first.
 */
#include "document/TSurveyReport.h"

#include "core/UnitSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace varnolt {

// Lets GoogleTest print a TReportLine in a failed comparison as its quoted text followed by the
// flags that are set.
void PrintTo(const TReportLine& l, std::ostream* os)
{
    *os << '"' << l.sText << '"' << (l.bBold ? " bold" : "") << (l.bItalic ? " italic" : "") << (l.bRed ? " red" : "");
}

namespace {

// Drops the styling so that a whole report can be compared with a list of expected strings.
std::vector<std::string> Texts(const std::vector<TReportLine>& lines)
{
    std::vector<std::string> out;
    for (const TReportLine& l : lines) out.push_back(l.sText);
    return out;
}

// A rectangle of w × h metres around a UTM point in zone 32 north.
TMissionPerimeter Rectangle(double e, double n, double w, double h)
{
    // The corners run anticlockwise from the south-west corner (e, n), so the width is the east
    // extent and the height the north extent.
    TMissionPerimeter z;
    z.AddPoint({e, n});
    z.AddPoint({e + w, n});
    z.AddPoint({e + w, n + h});
    z.AddPoint({e, n + h});
    return z;
}

TEST(TSurveyReport, ListsEveryFigureWithItsStyle)
{
    SetUnitSystem(US_METRIC);
    TCoordinateTransformation ct; // the expected centre comes from PROJ's invproj
    // Turning off the automatic zone and fixing zone 32 makes the report name UTM 32N and
    // EPSG:32632, as the expected lines require.
    ct.bUTMAuto = false;
    ct.dFusoUTM = 32;
    const TMissionPerimeter zone = Rectangle(514000, 4996000, 512.345, 498);
    TReportFacts f;
    f.pZone = &zone;
    f.pTransform = &ct;
    f.dPointCount = 1234;
    f.bHasElevationLimits = true;
    f.fZMin = 120;
    f.fZMax = 250.5;
    f.dContourCount = 15;
    f.bHasImage = true;
    f.dImageWidth = 2048;
    f.dImageHeight = 1536;
    f.fZoneAreaM2 = 251230;
    f.dElevationCount = 12;
    f.dStaticMapCount = 4;
    const std::vector<TReportLine> lines = BuildSurveyReport(f, true);
    // Worked figures: 251230 m² shows as 25.123 ha, the perimeter is 2 × (512.345 + 498) =
    // 2020.690 m and the delta is 250.5 − 120 = 130.500 m. The geocoder count is never set and
    // reads 0, and the latitude and longitude lines must end in a space.
    const std::vector<std::string> expected = {"Bounding Box",
                                               "Width : 512.345 m",
                                               "Height : 498.000 m",
                                               "UTM 32N, WGS 84 (EPSG:32632)",
                                               "",
                                               "Geographic information",
                                               "Center coordinates",
                                               "   Latitude : 45.120 ",
                                               "   Longitude : 9.181 ",
                                               "Elevation min : 120.000 m",
                                               "Elevation max : 250.500 m",
                                               "Delta elevation : 130.500 m",
                                               "",
                                               "Survey Information",
                                               "3D points acquired: 1234",
                                               "Contour lines processed: 15",
                                               "Planar Area: 25.123 ha",
                                               "Perimeter: 2020.690 m",
                                               "",
                                               "Image",
                                               "Width : 2048 Pixel",
                                               "Height : 1536 Pixel",
                                               "",
                                               "Google API",
                                               "Geocoder: 0",
                                               "Elevation: 12",
                                               "StaticMap: 4"};
    EXPECT_EQ(Texts(lines), expected);
    // Section headings and the centre-coordinates heading are bold; the value lines under them are
    // not.
    EXPECT_TRUE(lines[0].bBold);
    EXPECT_FALSE(lines[1].bBold);
    EXPECT_FALSE(lines[1].bRed);
    EXPECT_TRUE(lines[6].bBold);
    EXPECT_FALSE(lines[7].bBold);
}

TEST(TSurveyReport, OversizeExtentIsRedAndMissingDataIsSaid)
{
    SetUnitSystem(US_METRIC);
    const TMissionPerimeter zone = Rectangle(500000, 5000000, 700, 300);
    TReportFacts f;
    f.pZone = &zone;
    const std::vector<TReportLine> lines = BuildSurveyReport(f, true);
    // With the check on, the 700 m width comes out bold and red while the 300 m height stays
    // plain; the fields run text, bold, italic, red.
    EXPECT_EQ(lines[1], (TReportLine{"Width : 700.000 m", true, false, true}));
    EXPECT_EQ(lines[2], (TReportLine{"Height : 300.000 m", false, false, false}));
    // No model: the heading stands alone and the count reads 0.
    EXPECT_EQ(lines[4].sText, "Geographic information");
    // With no transformation, no figures follow the geographic heading, so every later index sits
    // lower than in the full report.
    EXPECT_EQ(lines[5].sText, "");
    EXPECT_EQ(lines[7].sText, "3D points acquired: 0");
    // An italic placeholder stands where an acquired figure would be.
    EXPECT_EQ(lines[13], (TReportLine{"*not yet acquired*", false, true, false}));
    // Without the check nothing is red.
    EXPECT_FALSE(BuildSurveyReport(f, false)[1].bRed);

    // A perimeter with no points has no extent, so the width line becomes an italic placeholder.
    const TMissionPerimeter empty;
    f.pZone = &empty;
    const std::vector<TReportLine> none = BuildSurveyReport(f, true);
    EXPECT_EQ(none[1], (TReportLine{"*not defined*", false, true, false}));
}

// A model from a raster source tells its heights' datum, the voids it skipped and how much of
// the zone its data covers; partial coverage is a warning (red, bold) even without the check.
TEST(TSurveyReport, ARasterModelShowsDatumVoidsAndCoverage)
{
    SetUnitSystem(US_METRIC);
    TCoordinateTransformation ct;
    ct.bUTMAuto = false;
    ct.dFusoUTM = 19;
    const TMissionPerimeter zone = Rectangle(318000, 4902000, 400, 400);
    TReportFacts f;
    f.pZone = &zone;
    f.pTransform = &ct;
    f.dPointCount = 500;
    f.bHasElevationLimits = true;
    // Setting the datum makes the report print a datum line; each case finds it by its exact text
    // and checks the two lines after it instead of fixed indices.
    f.sVerticalDatum = "EGM96 geoid";
    struct TCase {
        std::int32_t dVoids;
        double fVoidShare, fCovered, fSea;
        const char *sVoids, *sCovered;
        bool bWarn;
    };
    // Shares print as percentages with the second decimal cut off, not rounded: 0.0689 shows as
    // 6.8 % and 0.99999 as 99.9 %, which then warns as partial coverage. A nonzero sea share is
    // appended as given, even 100.0 % beside 50.0 % coverage.
    const TCase cases[] = {
        {0, 0.0, 1.0, 0.0, "Voids skipped : 0 (0.0 %)", "Zone covered by the data : 100.0 %", false},
        {37, 0.0689, 0.99999, 0.0, "Voids skipped : 37 (6.8 %)", "Zone covered by the data : 99.9 %", true},
        // Open sea (no tiles, the model at 0 m) is covered: its share goes with the coverage.
        {0, 0.0, 1.0, 0.354, "Voids skipped : 0 (0.0 %)", "Zone covered by the data : 100.0 % (of which 35.4 % open sea, at 0 m)",
         false},
        {5, 0.001, 0.5, 1.0, "Voids skipped : 5 (0.1 %)", "Zone covered by the data : 50.0 % (of which 100.0 % open sea, at 0 m)",
         true},
    };
    for (const TCase& c : cases) {
        f.dVoidCount = c.dVoids;
        f.fVoidShare = c.fVoidShare;
        f.fCoveredShare = c.fCovered;
        f.fSeaShare = c.fSea;
        // The check is off, so any red or bold here comes from the coverage warning alone.
        const std::vector<TReportLine> lines = BuildSurveyReport(f, false);
        const auto datum = std::find_if(lines.begin(), lines.end(),
                                        [](const TReportLine& l) { return l.sText == "Vertical datum : EGM96 geoid"; });
        ASSERT_NE(datum, lines.end());
        // Makes sure the two lines after the datum exist before they are indexed.
        ASSERT_LT(datum + 2, lines.end());
        EXPECT_EQ(datum[1], (TReportLine{c.sVoids, false, false, false}));
        EXPECT_EQ(datum[2], (TReportLine{c.sCovered, c.bWarn, false, c.bWarn}));
    }
}

TEST(TSurveyReport, ImperialUnitsConvertLengthsAndAreaButNotDegrees)
{
    SetUnitSystem(US_IMPERIAL);
    TCoordinateTransformation ct;
    ct.bUTMAuto = false;
    ct.dFusoUTM = 32;
    const TMissionPerimeter zone = Rectangle(500000, 4983000, 100, 100);
    TReportFacts f;
    f.pZone = &zone;
    f.pTransform = &ct;
    f.dPointCount = 10;
    f.bHasElevationLimits = true;
    f.fZMin = 100;
    f.fZMax = 100;
    f.fZoneAreaM2 = 20000;
    const std::vector<std::string> t = Texts(BuildSurveyReport(f, true));
    // Metric is restored right after building, before any expectation, so later tests never run in
    // imperial units.
    SetUnitSystem(US_METRIC);
    // At 0.3048 m per foot, 100 m is 328.084 ft, and 20000 m² is 4.942 acre; the latitude stays in
    // degrees.
    EXPECT_EQ(t[1], "Width : 328.084 ft");
    EXPECT_EQ(t[7], "   Latitude : 45.001 "); // PROJ: 45.000897
    EXPECT_EQ(t[9], "Elevation min : 328.084 ft");
    EXPECT_EQ(t[11], "Delta elevation : 0.000 ft");
    EXPECT_EQ(t[16], "Planar Area: 4.942 acre");
}

// A zone across the 180th meridian, its vertices as the map gives them (179.95° and −179.85°):
// the extent and perimeter are those of the zone itself, the centre's longitude is shown in
// the usual range. Reference figures: cs2cs +proj=utm +zone=60 +south on the four vertices.
TEST(TSurveyReport, AZoneAcrossThe180thMeridianMeasuresItself)
{
    SetUnitSystem(US_METRIC);
    TCoordinateTransformation ct;
    TMissionPerimeter zone;
    for (const TPoint2D& g :
         {TPoint2D{179.95, -16.9}, TPoint2D{-179.85, -16.9}, TPoint2D{-179.85, -16.7}, TPoint2D{179.95, -16.7}}) {
        // After these conversions the transformation's zone must be 60, the zone that the
        // reference figures use, so both sides of the meridian are measured in one zone.
        zone.AddPoint(ct.FromLatLngToPoint(g));
    }
    ASSERT_EQ(ct.dFusoUTM, 60);
    TReportFacts f;
    f.pZone = &zone;
    f.pTransform = &ct;
    f.dPointCount = 10;
    f.bHasElevationLimits = true;
    const std::vector<std::string> t = Texts(BuildSurveyReport(f, true));
    // Parses the number after the first colon, so projected figures are compared within a
    // tolerance rather than as exact text.
    const auto figure = [](const std::string& sLine) { return std::stod(sLine.substr(sLine.find(':') + 1)); };
    ASSERT_EQ(t[1].rfind("Width : ", 0), 0U);
    EXPECT_NEAR(figure(t[1]), 21677.557, 0.01);
    EXPECT_NEAR(figure(t[2]), 22479.498, 0.01);
    // The negative latitudes make this a southern zone, named 60S with its EPSG code.
    EXPECT_EQ(t[3], "UTM 60S, WGS 84 (EPSG:32760)");
    EXPECT_EQ(t[7], "   Latitude : -16.800 ");
    EXPECT_EQ(t[8], "   Longitude : -179.950 "); // 180.05° east of Greenwich
    ASSERT_EQ(t[17].rfind("Perimeter: ", 0), 0U);
    EXPECT_NEAR(figure(t[17]), 86984.958, 0.02);
}

} // namespace
} // namespace varnolt

// Deliverables for civil-design and CAD programs: elevation labels along contours, the labelled
// drawing with 2D contours (read back by ezdxf), and the LandXML TIN surface (read back by
// Python's own XML parser).
#include "export/TBufferedOutput.h"
#include "export/TContourLabels.h"
#include "export/TExportError.h"
#include "export/TLandXMLWriter.h"
#include "export/TMeshExport.h"

#include "core/NumberFormat.h"

#include "ExportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace varnolt {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// Label placement
// ---------------------------------------------------------------------------------------------

TEST(TContourLabels, TurnsEveryDirectionSoThatTheTextReadsLeftToRight)
{
    // Each pair is an input direction and the expected readable angle in (-90, 90]. For example,
    // 135 becomes -45, -90 becomes 90, 91 becomes -89, and 720 becomes 0.
    const std::pair<double, double> cases[] = {{0, 0},    {45, 45},       {90, 90},   {-90, 90},  {180, 0},
                                               {-180, 0}, {135, -45},     {-135, 45}, {270, 90},  {91, -89},
                                               {359, -1}, {-89.5, -89.5}, {720, 0},   {-450, 90}, {89.9, 89.9}};
    for (const auto& [fIn, fOut] : cases) EXPECT_NEAR(TContourLabels::ReadableAngle(fIn), fOut, 1e-9) << fIn;
}

TEST(TContourLabels, WritesElevationsWithAtMostTwoDecimals)
{
    // Elevations are rounded to two decimals with trailing zeros dropped. So 99.999 gives "100",
    // 1234.567 gives "1234.57", and both 0.004 and -0.001 give plain "0", with no minus sign.
    const std::pair<double, const char*> cases[] = {{850, "850"},  {852.5, "852.5"},      {-3.25, "-3.25"}, {0.004, "0"},
                                                    {-0.001, "0"}, {1234.567, "1234.57"}, {99.999, "100"},  {1e4, "10000"}};
    for (const auto& [fIn, szOut] : cases) EXPECT_EQ(TContourLabels::ElevationText(fIn), szOut) << fIn;
}

TEST(TContourLabels, ScalesTheTextToTheSurveyInRoundSizes)
{
    // Text height depends on the survey diagonal and comes in a few round sizes: 1250 and 1400
    // both give 2.5, while 100 and 0 both give the smallest size, 0.5. The spacing is always 100
    // times the height.
    const std::pair<double, double> cases[] = {{1250, 2.5}, {1400, 2.5}, {4000, 5}, {30000, 50}, {700, 1}, {100, 0.5}, {0, 0.5}};
    for (const auto& [fDiagonal, fHeight] : cases) {
        const TContourLabelStyle style = TContourLabels::StyleFor(fDiagonal);
        EXPECT_DOUBLE_EQ(style.fHeight, fHeight) << fDiagonal;
        EXPECT_DOUBLE_EQ(style.fSpacing, 100 * fHeight) << fDiagonal;
    }
}

// The distance from a point to a polyline.
double DistanceToLine(const TPoint2D& pt, const std::vector<TPoint2D>& line)
{
    // 1e300 stands for "no segment", so a line with fewer than two points is reported as
    // infinitely far away.
    double best = 1e300;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const TPoint2D a = line[i - 1], b = line[i];
        const double dx = b.fX - a.fX, dy = b.fY - a.fY, len2 = dx * dx + dy * dy;
        // t is the projection of pt onto segment ab, clamped to the segment, and a zero-length
        // segment uses its start point. For pt (5, 3) against (0, 0)–(10, 0), t is 0.5 and the
        // distance is 3.
        const double t = len2 > 0 ? std::clamp(((pt.fX - a.fX) * dx + (pt.fY - a.fY) * dy) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(pt.fX - a.fX - t * dx, pt.fY - a.fY - t * dy));
    }
    return best;
}

TEST(TContourLabels, SpreadsLabelsAlongStraightLinesInTheirDirection)
{
    const TContourLabelStyle style{2.5, 250.0};
    struct TCase {
        const char* szName;
        std::vector<TPoint2D> line;
        std::size_t dLabels;
        double fAngle;
    };
    // The directions reach their angles through ReadableAngle: westwards (180) reads as 0,
    // southwards (-90) as 90, and north-west (135) as -45. The north-west line is about 424 m
    // long, giving one label.
    const TCase cases[] = {
        {"eastwards, 1000 m", {{0, 0}, {400, 0}, {1000, 0}}, 4, 0.0},
        {"westwards reads the same way", {{1000, 0}, {0, 0}}, 4, 0.0},
        {"southwards", {{0, 600}, {0, 0}}, 2, 90.0},
        {"north-west", {{300, 0}, {0, 300}}, 1, -45.0},
        {"shorter than the spacing still gets one", {{0, 0}, {60, 0}}, 1, 0.0},
        {"too short to hold its label gets none", {{0, 0}, {15, 0}}, 0, 0.0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.szName);
        const auto labels = TContourLabels::Place(c.line, 850.0, style);
        ASSERT_EQ(labels.size(), c.dLabels);
        for (const TContourLabel& l : labels) {
            EXPECT_EQ(l.sText, "850");
            EXPECT_NEAR(l.fAngleDeg, c.fAngle, 1e-9);
            // Each label's anchor must lie on the polyline itself, within 1e-9.
            EXPECT_LT(DistanceToLine(l.ptAt, c.line), 1e-9);
        }
        // About one spacing apart: neighbours between half and twice the spacing.
        for (std::size_t i = 1; i < labels.size(); ++i) {
            // The distance is measured between the anchors of consecutive labels.
            const double d = std::hypot(labels[i].ptAt.fX - labels[i - 1].ptAt.fX, labels[i].ptAt.fY - labels[i - 1].ptAt.fY);
            EXPECT_GT(d, 0.5 * style.fSpacing);
            EXPECT_LT(d, 2.0 * style.fSpacing);
        }
    }
}

TEST(TContourLabels, MovesALabelOffABendToTheStraightPartNearby)
{
    // 200 m of line whose middle, where the label would sit, is a tight zigzag; straight
    // stretches begin 20 m either side of it.
    std::vector<TPoint2D> line = {{0, 0}, {80, 0}};
    // This adds x = 85, 90, …, 120 with y alternating 4 and 0, so the zigzag ends on the axis at x
    // = 120 and the straight part resumes up to x = 200.
    for (int i = 1; i <= 8; ++i) line.push_back({80.0 + 5.0 * i, i % 2 == 1 ? 4.0 : 0.0});
    line.push_back({200, 0});
    const TContourLabelStyle style{2.0, 200.0};
    const auto labels = TContourLabels::Place(line, 1210.0, style);
    ASSERT_EQ(labels.size(), 1U);
    const TContourLabel& l = labels.front();
    // The label text is "1210", four characters at height 2, so half the label's length bounds how
    // close its centre may come to the bend.
    const double half = TContourLabels::LabelLength(4, 2.0) / 2.0;
    // The whole label, not just its centre, must lie on a straight part: it must end by x = 80 or
    // start from x = 120.
    EXPECT_TRUE(l.ptAt.fX + half <= 80.0 || l.ptAt.fX - half >= 120.0) << "the label's centre at x = " << l.ptAt.fX;
    EXPECT_NEAR(l.ptAt.fY, 0.0, 1e-9);
    EXPECT_NEAR(l.fAngleDeg, 0.0, 1e-9);
    EXPECT_GT(std::fabs(l.ptAt.fX - 100.0), 20.0);
    // 50 is a quarter of the 200 m spacing, measured from the middle at x = 100.
    EXPECT_LT(std::fabs(l.ptAt.fX - 100.0), 50.0 + 1e-9) << "a quarter of the spacing at most";
}

// ---------------------------------------------------------------------------------------------
// LandXML
// ---------------------------------------------------------------------------------------------

using TFacts = testing::TReport;

// Runs the external LandXML reader on the file and returns the facts it reports. A non-zero exit
// status fails the test and shows the reader's output.
TFacts ReadLandXML(const fs::path& file)
{
    int dStatus = 0;
    std::string sOut;
    TFacts facts = testing::RunReader(VARNOLT_READ_LANDXML_SCRIPT, file, dStatus, sOut);
    EXPECT_EQ(dStatus, 0) << sOut;
    return facts;
}

// Returns the words of the first fact with key sKey, optionally the first one whose first word is
// sFirst. A missing fact is recorded as a failure and yields an empty list, which some callers
// check for.
std::vector<std::string> Fact(const TFacts& facts, const std::string& sKey, const std::string& sFirst = {})
{
    for (auto [it, end] = facts.equal_range(sKey); it != end; ++it) {
        if (sFirst.empty() || (!it->second.empty() && it->second.front() == sFirst)) return it->second;
    }
    ADD_FAILURE() << "no " << sKey << " " << sFirst;
    return {};
}

// US survey feet: metres times 3937/1200 in every coordinate.
class TFeet final : public IPlaneCoordinates {
public:
    // Elevations are scaled too, like the plane coordinates; for example, 30 m becomes 98.425 ft.
    void Transform(std::span<TPoint3D> points) const override
    {
        for (TPoint3D& pt : points) {
            pt.fX *= 3937.0 / 1200.0;
            pt.fY *= 3937.0 / 1200.0;
            pt.fZ *= 3937.0 / 1200.0;
        }
    }
};

TEST(TLandXMLWriter, EscapesMarkupInNames)
{
    // The five markup characters become named entities, and tab and newline become numeric
    // references. The control byte 0x01 is dropped, while bytes above 0x7F pass through unchanged.
    const std::pair<const char*, const char*> cases[] = {{"Site A", "Site A"},
                                                         {"A&B <1> \"x\" 'y'", "A&amp;B &lt;1&gt; &quot;x&quot; &apos;y&apos;"},
                                                         {"a\tb\nc\x01", "a&#9;b&#10;c"},
                                                         {"caf\xC3\xA9", "caf\xC3\xA9"}};
    for (const auto& [szIn, szOut] : cases) EXPECT_EQ(TLandXMLWriter::Escape(szIn), szOut) << szIn;
}

TEST(TLandXMLWriter, WritesATinInTheGivenUnitAndCoordinateSystem)
{
    TMeshBuilder mesh;
    testing::BuildMesh(
        mesh,
        {{500000, 4900000, 100}, {500030, 4900000, 110}, {500000, 4900030, 120}, {500030, 4900030, 130}, {500015, 4900015, 140}});
    // The five points must form at least one triangle, or the face checks below would be vacuous.
    ASSERT_GT(mesh.GetTriangleCount(), 0);
    struct TCase {
        const char* szName;
        const IPlaneCoordinates* transform;
        TLandXMLUnit eUnit;
        double fScale;
        const char* szElement;
        const char* szLinear;
    };
    const TFeet feet;
    // Metres use no transform and a scale of 1. Feet go through TFeet, and every coordinate read
    // back is expected to equal metres times 3937/1200.
    const TCase cases[] = {{"metres", nullptr, TLandXMLUnit::Metre, 1.0, "Metric", "meter"},
                           {"US survey feet", &feet, TLandXMLUnit::USSurveyFoot, 3937.0 / 1200.0, "Imperial", "USSurveyFoot"}};
    const fs::path folder = testing::FreshScratchFolder();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.szName);
        TLandXMLHeader header;
        // The ampersand checks escaping end to end: the reader must report the name as the three
        // words "Ground", "&" and "rock".
        header.sSurfaceName = "Ground & rock";
        header.sCrsName = "Test CRS";
        header.dEpsg = 2249;
        header.sVerticalDatum = "NAVD88";
        header.eUnit = c.eUnit;
        header.sDate = "2026-12-13";
        header.sTime = "10:30:00";
        const fs::path file = folder / (std::string(c.szLinear) + ".xml");
        TBufferedOutput out;
        out.OpenFile(file.string());
        TLandXMLWriter::Write(out, mesh, nullptr, header, c.transform);
        out.Close();

        const TFacts f = ReadLandXML(file);
        EXPECT_EQ(Fact(f, "root"), (std::vector<std::string>{"http://www.landxml.org/schema/LandXML-1.2", "LandXML"}));
        EXPECT_EQ(Fact(f, "attr", "version"), (std::vector<std::string>{"version", "1.2"}));
        EXPECT_EQ(Fact(f, "attr", "date"), (std::vector<std::string>{"date", "2026-12-13"}));
        EXPECT_EQ(Fact(f, "attr", "time"), (std::vector<std::string>{"time", "10:30:00"}));
        // The expected unit names are the element, then the linear, area and volume units, and
        // each depends on the unit chosen.
        EXPECT_EQ(Fact(f, "units"), (std::vector<std::string>{c.szElement, c.szLinear,
                                                              c.eUnit == TLandXMLUnit::Metre ? "squareMeter" : "squareFoot",
                                                              c.eUnit == TLandXMLUnit::Metre ? "cubicMeter" : "cubicFeet"}));
        EXPECT_EQ(Fact(f, "crs", "epsgCode"), (std::vector<std::string>{"epsgCode", "2249"}));
        EXPECT_EQ(Fact(f, "crs", "verticalDatum"), (std::vector<std::string>{"verticalDatum", "NAVD88"}));
        EXPECT_EQ(Fact(f, "surface"), (std::vector<std::string>{"Ground", "&", "rock", "TIN"}));
        EXPECT_EQ(Fact(f, "points"), (std::vector<std::string>{"5", "5"}));
        EXPECT_EQ(Fact(f, "faces"), (std::vector<std::string>{std::to_string(mesh.GetTriangleCount()), "0", "0"}));
        EXPECT_EQ(Fact(f, "structure"), std::vector<std::string>{"ok"});
        // Every point as northing, easting, elevation, in the file's unit.
        for (auto [it, end] = f.equal_range("p"); it != end; ++it) {
            const TMeshVertex& v = mesh.VertexAt(std::stoi(it->second[0]));
            EXPECT_NEAR(std::stod(it->second[1]), v.y * c.fScale, 1e-3);
            EXPECT_NEAR(std::stod(it->second[2]), v.x * c.fScale, 1e-3);
            EXPECT_NEAR(std::stod(it->second[3]), v.z * c.fScale, 1e-3);
        }
    }
}

// A transform that refuses: the error surfaces and no file is left.
class TRefuse final : public IPlaneCoordinates {
public:
    // Every call throws, so Write fails at the first coordinate it transforms.
    void Transform(std::span<TPoint3D>) const override { throw TExportError("outside the coordinate system's area"); }
};

// Close is never reached, and the output is destroyed while its file is still unfinished. The
// absent file matches the rule that a target appears only on Close.
TEST(TLandXMLWriter, ACoordinateThatCannotBeTransformedIsAnErrorAndLeavesNoFile)
{
    TMeshBuilder mesh;
    testing::BuildMesh(mesh, {{0, 0, 1}, {10, 0, 2}, {0, 10, 3}, {10, 10, 4}});
    const fs::path file = testing::FreshScratchFolder() / "refused.xml";
    const TRefuse refuse;
    EXPECT_THROW(
        {
            TBufferedOutput out;
            out.OpenFile(file.string());
            TLandXMLWriter::Write(out, mesh, nullptr, TLandXMLHeader{}, &refuse);
            out.Close();
        },
        TExportError);
    EXPECT_FALSE(fs::exists(file));
}

// IndexOfType scans filter indices from 1 to GetFormatCount and returns 0 when no format has the
// type, which is why callers assert an index greater than 0.
class TDeliverablesTest : public testing::TSurveyExportTest {
protected:
    std::int32_t IndexOfType(ExportFormatType type) const
    {
        for (std::int32_t i = 1; i <= exporter.GetFormatCount(); ++i) {
            if (exporter.GetFormatTypeByFilterIndex(i) == type) return i;
        }
        return 0;
    }
};

TEST_F(TDeliverablesTest, TheLandXMLOfARealSurveyHoldsItsWholeTinAndContours)
{
    const std::int32_t index = IndexOfType(EFT_LANDXML);
    ASSERT_GT(index, 0);
    EXPECT_EQ(exporter.GetExtensionByFilterIndex(index), ".xml");
    const fs::path file = folder / "site.xml";
    // The expected value further down has an underscore where this text has a space.
    exporter.SetVerticalDatum("EGM96 geoid"); // the SRTM tile's
    ASSERT_TRUE(exporter.SaveAs(true, index, file.string())) << "local coordinates do not apply to LandXML";
    const TFacts f = ReadLandXML(file);

    EXPECT_EQ(Fact(f, "units"), (std::vector<std::string>{"Metric", "meter", "squareMeter", "cubicMeter"}));
    const std::int32_t dEpsg = survey.ctrans.EpsgCode();
    EXPECT_EQ(Fact(f, "crs", "epsgCode"), (std::vector<std::string>{"epsgCode", std::to_string(dEpsg)}));
    EXPECT_EQ(Fact(f, "crs", "name"),
              (std::vector<std::string>{"name", "WGS_84_/_UTM_zone_" + std::to_string(survey.ctrans.dFusoUTM) + "N"}));
    EXPECT_EQ(Fact(f, "crs", "verticalDatum"), (std::vector<std::string>{"verticalDatum", "EGM96_geoid"}));
    EXPECT_EQ(Fact(f, "application"), std::vector<std::string>{"Varnolt"});
    EXPECT_EQ(Fact(f, "structure"), std::vector<std::string>{"ok"});

    const std::int32_t n = survey.mesh.GetPointCount();
    EXPECT_EQ(Fact(f, "points"), (std::vector<std::string>{std::to_string(n), std::to_string(n)}));
    EXPECT_EQ(Fact(f, "faces"), (std::vector<std::string>{std::to_string(survey.mesh.GetTriangleCount()), "0", "0"}));
    for (auto [it, end] = f.equal_range("p"); it != end; ++it) {
        const TMeshVertex& v = survey.mesh.VertexAt(std::stoi(it->second[0]));
        // These are absolute coordinates, compared with no local origin removed, unlike the
        // drawing test below.
        EXPECT_NEAR(std::stod(it->second[1]), v.y, 5e-4) << "absolute northing";
        EXPECT_NEAR(std::stod(it->second[2]), v.x, 5e-4) << "absolute easting";
        EXPECT_NEAR(std::stod(it->second[3]), v.z, 5e-4);
    }
    // Each face is compared vertex by vertex with the mesh triangle of the same index, so vertex
    // order matters too.
    for (auto [it, end] = f.equal_range("f"); it != end; ++it) {
        const STriangleIndex& t = survey.mesh.TriangleAt(std::stoi(it->second[0]));
        EXPECT_EQ(it->second[1], std::to_string(t.vv0));
        EXPECT_EQ(it->second[2], std::to_string(t.vv1));
        EXPECT_EQ(it->second[3], std::to_string(t.vv2));
    }

    // The contours: one element per polyline, every level present.
    long dPolylines = 0;
    // The set keeps each distinct level once, in ascending order. Both sides are formatted to
    // three decimals before comparing, so text representation does not matter.
    std::set<double> levels;
    for (TPolyline* pl = survey.contours.GetFirstPolyline(); pl != nullptr; pl = survey.contours.GetNextPolyline(pl)) {
        ++dPolylines;
        levels.insert(pl->GetFirstVertex()->ptCoords.fZ);
    }
    ASSERT_GT(dPolylines, 0);
    EXPECT_EQ(Fact(f, "contours"), std::vector<std::string>{std::to_string(dPolylines)});
    std::vector<std::string> expectedLevels;
    for (const double z : levels) expectedLevels.push_back(FormatFixed(z, 3));
    std::vector<std::string> readLevels;
    for (const std::string& s : Fact(f, "levels")) readLevels.push_back(FormatFixed(std::stod(s), 3));
    EXPECT_EQ(readLevels, expectedLevels);
    // Only the first contour is checked in detail: its vertex count and the northing and easting
    // of its first vertex.
    const TPoint3D& first = survey.contours.GetFirstPolyline()->GetFirstVertex()->ptCoords;
    const auto contour = Fact(f, "contour");
    ASSERT_EQ(contour.size(), 4U);
    EXPECT_EQ(std::stol(contour[1]), survey.contours.GetFirstPolyline()->GetVertexCount());
    EXPECT_NEAR(std::stod(contour[2]), first.fY, 5e-4);
    EXPECT_NEAR(std::stod(contour[3]), first.fX, 5e-4);
}

// ---------------------------------------------------------------------------------------------
// The labelled drawing
// ---------------------------------------------------------------------------------------------

TEST_F(TDeliverablesTest, TheLabelledDrawingCarriesReadableLabelsOnMasterContoursAnd2DContours)
{
    const std::int32_t index = IndexOfType(EFT_DXF_LABELLED);
    ASSERT_GT(index, 0);
    EXPECT_EQ(exporter.GetExtensionByFilterIndex(index), ".dxf");
    // Labels every 100 m, 4 m high: the small survey gets several per master contour.
    exporter.SetDXFContourOptions({false, false, 4.0, 100.0});
    const fs::path file = folder / "labelled.dxf";
    ASSERT_TRUE(exporter.SaveAs(true, index, file.string()));
    int dStatus = 0;
    std::string sOut;
    const TFacts r = testing::RunReader(VARNOLT_READ_DXF_SCRIPT, file, dStatus, sOut);
    ASSERT_EQ(dStatus, 0) << sOut;
    // The audit must report two zero counts.
    EXPECT_EQ(Fact(r, "audit"), (std::vector<std::string>{"0", "0"})) << sOut.substr(0, 2000);
    // Fact returns an empty list for a missing layer, so the check fails only when a layer is
    // undeclared.
    for (const char* szLayer : {"QUOTE_CURVE_LIVELLO", "CURVE_LIVELLO_SECONDARIE_2D", "CURVE_LIVELLO_DIRETTRICI_2D"}) {
        EXPECT_FALSE(Fact(r, "layer", szLayer).empty()) << szLayer << " is not declared";
    }
    const auto seed = Fact(r, "handseed"), maxHandle = Fact(r, "maxhandle");
    ASSERT_FALSE(seed.empty() || maxHandle.empty());
    // Both handles are read as hexadecimal, and the seed must be exactly one past the largest
    // handle; for example, 1A3 gives a seed of 1A4.
    EXPECT_EQ(std::stol(seed[0], nullptr, 16), std::stol(maxHandle[0], nullptr, 16) + 1);

    // Drawing coordinates are local, so every contour vertex is shifted by this origin before
    // label positions are compared.
    const TPoint3D origin = exporter.LocalOrigin();
    // Every contour once more as a 2D polyline at its elevation, on the layer of its kind;
    // closed contours closed, without the repeated vertex.
    std::multiset<std::string> expected2D, read2D;
    std::map<bool, std::vector<std::vector<TPoint2D>>> lines; // by master flag, in local coordinates
    std::map<bool, std::vector<double>> elevations;
    for (TPolyline* pl = survey.contours.GetFirstPolyline(); pl != nullptr; pl = survey.contours.GetNextPolyline(pl)) {
        const TPoint3D a = pl->GetFirstVertex()->ptCoords, b = pl->GetLastVertex()->ptCoords;
        // A contour counts as closed when it has more than two vertices and its last vertex
        // repeats the first in x and y. A closed ring of 5 vertices is therefore expected as
        // closed with 4 vertices.
        const bool bClosed = pl->GetVertexCount() > 2 && a.fX == b.fX && a.fY == b.fY;
        expected2D.insert(std::string(pl->bHighlight ? "CURVE_LIVELLO_DIRETTRICI_2D" : "CURVE_LIVELLO_SECONDARIE_2D") + " " +
                          (bClosed ? "1 " : "0 ") + std::to_string(pl->GetVertexCount() - (bClosed ? 1 : 0)) + " " +
                          FormatFixed(a.fZ, 7));
        auto& line = lines[pl->bHighlight].emplace_back();
        for (TVertex* v = pl->GetFirstVertex(); v != nullptr; v = pl->GetNextVertex(v)) {
            line.push_back({v->ptCoords.fX - origin.fX, v->ptCoords.fY - origin.fY});
        }
        elevations[pl->bHighlight].push_back(a.fZ);
    }
    for (auto [it, end] = r.equal_range("contour2d"); it != end; ++it) {
        read2D.insert(it->second[0] + " " + it->second[1] + " " + it->second[2] + " " + it->second[3]);
    }
    EXPECT_EQ(read2D, expected2D);

    // Labels: on a master contour, of its elevation, readable, centred both ways, 4 m high.
    long dLabels = 0;
    for (auto [it, end] = r.equal_range("text"); it != end; ++it) {
        const auto& w = it->second;
        // The nine fields are layer, x, y, z, rotation, height, the horizontal and vertical
        // alignment codes, and the text.
        ASSERT_EQ(w.size(), 9U);
        ++dLabels;
        EXPECT_EQ(w[0], "QUOTE_CURVE_LIVELLO");
        const TPoint2D at{std::stod(w[1]), std::stod(w[2])};
        const double fRotation = std::stod(w[4]);
        // The rotation must lie in the same (-90, 90] range that ReadableAngle produces.
        EXPECT_GT(fRotation, -90.0);
        EXPECT_LE(fRotation, 90.0);
        EXPECT_EQ(w[5], "4.0000000");
        // In DXF, horizontal alignment 1 means centred and vertical alignment 2 means middle.
        EXPECT_EQ(w[6] + w[7], "12") << "centred and middle-aligned";
        double fNearest = 1e300;
        std::size_t dLine = 0;
        // The nearest master contour decides which elevation the label's text and z must match.
        for (std::size_t i = 0; i < lines[true].size(); ++i) {
            const double d = DistanceToLine(at, lines[true][i]);
            if (d < fNearest) {
                fNearest = d;
                dLine = i;
            }
        }
        EXPECT_LT(fNearest, 1e-6) << "a label off every master contour at " << at.fX << ", " << at.fY;
        EXPECT_EQ(w[8], TContourLabels::ElevationText(elevations[true][dLine]));
        EXPECT_NEAR(std::stod(w[3]), elevations[true][dLine], 1e-6) << "at the contour's elevation";
    }
    // Integer division: with 7 master contours, at least 3 labels are required.
    EXPECT_GE(dLabels, static_cast<long>(lines[true].size()) / 2) << "most master contours get a label";
}

} // namespace
} // namespace varnolt

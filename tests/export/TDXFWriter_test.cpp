/*
 * Checks the DXF text that TDXFWriter produces by running writer calls on a string stream or a
 * file and comparing the resulting group-code and value lines. Lines collects the output and
 * checks the CR LF line endings. Tags pairs those lines into code/value tags, and Records splits
 * the tags into records at each "  0" code, with their handle, owner and named entries.
 * Single-entity tests compare exact text: handles are counted from 11345, and coordinates are
 * shifted by the origin given to SetMinCoords. WriteSmallDrawing builds one whole drawing whose
 * header, tables and objects the TDXFWriterDrawing tests inspect, and a randomized test requires
 * byte-identical output under every batching and threading setting.
 */
#include "export/TDXFWriter.h"

#include "ExportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>

namespace varnolt {
namespace {

using testing::SplitLines;

// Builds a point field by field, so each test can give a corner inline.
TPoint3D P(double x, double y, double z)
{
    TPoint3D pt;
    pt.fX = x;
    pt.fY = y;
    pt.fZ = z;
    return pt;
}

// Runs a writer on a string stream and answers the lines, checking that every line ends with
// CR LF and holds no stray CR or LF.
template <class F>
std::vector<std::string> Lines(F&& write, TPoint3D origin = {})
{
    std::ostringstream out;
    {
        // The inner scope ends the writer's life before out.str() is taken, so everything the
        // writer produced, including what CloseDXFFile flushes, is in the text.
        TDXFWriter w;
        // Coordinates are written relative to this origin: with origin (500000, 4900000, 100), the
        // x 500010.25 is written as 10.25.
        w.SetMinCoords(origin);
        w.AttachStream(out);
        write(w);
        w.CloseDXFFile();
    }
    const std::string sText = out.str();
    // Splitting on CR LF leaves one empty piece after the final terminator; if the text does not
    // end with CR LF, that piece holds text instead, which the next check reports.
    std::vector<std::string> lines = SplitLines(sText, "\r\n");
    EXPECT_EQ(lines.back(), "") << "the last line has no CR LF";
    // Drops that empty piece so callers see only record lines.
    lines.pop_back();
    for (const std::string& line : lines) {
        // A lone CR or LF inside a piece means a line ended with only one of the two bytes, or a
        // value carried a line break.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "stray line break in \"" << line << "\"";
    }
    return lines;
}

// A group/value pair as written.
struct TTag {
    // Group code line as written, right-aligned with leading spaces, such as "  0" or " 10".
    std::string sCode;
    // Value line that follows the code line.
    std::string sValue;
};

// Pairs consecutive lines starting from the first; a trailing odd line is dropped by the i + 1 <
// size bound.
std::vector<TTag> Tags(const std::vector<std::string>& lines)
{
    std::vector<TTag> tags;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) tags.push_back({lines[i], lines[i + 1]});
    return tags;
}

TEST(TDXFWriter, WritesATriangleAsADegenerateFaceLineForLine)
{
    const auto lines = Lines(
        [](TDXFWriter& w) {
            // The origin's z is 100, so z 120 becomes 20.0000000 and -3.125 becomes -103.1250000.
            // For the third corner, 99.99999996 - 100 is -4e-8, which is expected as 0.0000000
            // with no minus sign.
            w.Write3DFace(P(500010.25, 4900020.5, 120.0), P(500012, 4900020.5, -3.125), P(500010.25, 4900030, 99.99999996));
        },
        P(500000, 4900000, 100));
    // A triangle is written as a four-corner face whose fourth corner (13/23/33) repeats the
    // first; codes 10..13, 20..23 and 30..33 carry x, y and z of corners 0..3 with seven decimals.
    const std::vector<std::string> expected = {
        "  0", "3DFACE",     "  5", "11345",      "330", "1F",         "100", "AcDbEntity",   "  8", "Triangoli-3d",
        "  6", "Continuous", "370", "    -3",     "100", "AcDbFace",   " 10", "10.2500000",   " 20", "20.5000000",
        " 30", "20.0000000", " 11", "12.0000000", " 21", "20.5000000", " 31", "-103.1250000", " 12", "10.2500000",
        " 22", "30.0000000", " 32", "0.0000000",  " 13", "10.2500000", " 23", "20.5000000",   " 33", "20.0000000"};
    EXPECT_EQ(lines, expected);
}

// A corner shared by several faces, in every position, keeps its own text each time: numbers
// of every length (one too long to be kept for reuse), and corners that differ in one
// coordinate only.
TEST(TDXFWriter, WritesEachFaceCornerAsItsOwnNumbers)
{
    // Corners 1 and 2 differ only in z: 1e-8 prints as 0.0000000 and 2e-7 as 0.0000002. The fifth
    // corner has sixteen-digit coordinates.
    const std::vector<TPoint3D> corners = {P(0, 0, 0),
                                           P(1.5, -2.25, 1e-8),
                                           P(1.5, -2.25, 2e-7),
                                           P(-98765.4321, 7, 3),
                                           P(-1234567890123456, 4503599627370495.5, 0.125),
                                           P(123456789.0000001, 0.5, -0.5)};
    std::vector<std::array<std::size_t, 3>> faces;
    // Eighteen faces mix the six corners in every position: i = 0 gives (0, 1, 2), i = 1 gives (1,
    // 0, 3) and i = 2 gives (2, 5, 4).
    for (std::size_t i = 0; i < 3 * corners.size(); ++i) faces.push_back({i % 6, (i * 5 + 1) % 6, (i * 7 + 2) % 6});
    const auto lines = Lines([&](TDXFWriter& w) {
        for (const auto& f : faces) w.Write3DFace(corners[f[0]], corners[f[1]], corners[f[2]]);
    });
    // Expected text for one coordinate is printf's %.7f, which each written face coordinate must
    // match exactly.
    const auto number = [](double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.7f", v);
        return std::string(buf);
    };
    const auto tags = Tags(lines);
    // Each face is 20 tags: eight leading tags (codes 0, 5, 330, 100, 8, 6, 370, 100), then twelve
    // coordinate tags.
    ASSERT_EQ(tags.size(), faces.size() * 20);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        for (std::size_t k = 0; k < 4; ++k) {
            // For k = 3, k % 3 is 0, so the fourth corner is corners[f[0]] again, matching the
            // repeated first corner.
            const TPoint3D& c = corners[faces[i][k % 3]];
            const double xyz[3] = {c.fX, c.fY, c.fZ};
            for (std::size_t j = 0; j < 3; ++j) {
                // Tag 8 + 3k + j of face i; for k = 1 and j = 2 this is index 13 within the face,
                // whose code is " 31".
                const TTag& tag = tags[i * 20 + 8 + 3 * k + j];
                EXPECT_EQ(tag.sCode, " " + std::to_string(10 * (j + 1) + k)) << "face " << i;
                EXPECT_EQ(tag.sValue, number(xyz[j])) << "face " << i << ", corner " << k;
            }
        }
    }
}

TEST(TDXFWriter, WritesContourPolylinesWithTheirVerticesAndEndMarker)
{
    // Arguments 2, 3 and 7 lead to the layers CURVE_LIVELLO_DIRETTRICI, CURVE_LIVELLO_SECONDARIE
    // and "0", as the expected text shows.
    const auto lines = Lines([](TDXFWriter& w) {
        w.WritePolyLine(2);
        w.WriteVertex(P(1.5, -2.25, 300.123456789012));
        w.ClosePolyLine();
        w.WritePolyLine(3);
        w.ClosePolyLine();
        w.WritePolyLine(7);
        w.ClosePolyLine();
    });
    // Each POLYLINE takes the next handle, and its VERTEX and SEQEND records take the following
    // ones and name the polyline's handle in 330. Vertex coordinates carry eleven decimals, so
    // 300.123456789012 is written as 300.12345678901.
    const std::vector<std::string> expected = {
        "  0", "POLYLINE", "  5", "11345", "330", "1F", "100", "AcDbEntity", "  8", "CURVE_LIVELLO_DIRETTRICI", "100",
        "AcDb3dPolyline", " 66", "  1", " 10", "0.0", " 20", "0.0", " 30", "0.0", " 70", "  8", "  0", "VERTEX", "  5", "11346",
        "330", "11345", "100", "AcDbEntity", "  8", "CURVE_LIVELLO_DIRETTRICI", "100", "AcDbVertex", "100",
        "AcDb3dPolylineVertex", " 10", "1.50000000000", " 20", "-2.25000000000", " 30", "300.12345678901", " 70", "40", "  0",
        "SEQEND", "  5", "11347", "330", "11345", "100", "AcDbEntity", "  8", "CURVE_LIVELLO_DIRETTRICI",
        // An empty polyline: the opening record directly followed by its end marker.
        "  0", "POLYLINE", "  5", "11348", "330", "1F", "100", "AcDbEntity", "  8", "CURVE_LIVELLO_SECONDARIE", "100",
        "AcDb3dPolyline", " 66", "  1", " 10", "0.0", " 20", "0.0", " 30", "0.0", " 70", "  8", "  0", "SEQEND", "  5", "11349",
        "330", "11348", "100", "AcDbEntity", "  8", "CURVE_LIVELLO_SECONDARIE", "  0", "POLYLINE", "  5", "1134A", "330", "1F",
        "100", "AcDbEntity", "  8", "0", "100", "AcDb3dPolyline", " 66", "  1", " 10", "0.0", " 20", "0.0", " 30", "0.0", " 70",
        "  8", "  0", "SEQEND", "  5", "1134B", "330", "1134A", "100", "AcDbEntity", "  8", "0"};
    EXPECT_EQ(lines, expected);
}

TEST(TDXFWriter, CountsHandlesInHexadecimalAcrossFacesAndPolylines)
{
    // The sixteen faces take handles 11345 through 11354 and the polyline's opening record takes
    // 11355; no ClosePolyLine is called, and 17 handles are expected.
    const auto lines = Lines([](TDXFWriter& w) {
        for (int i = 0; i < 16; ++i) w.Write3DFace(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0));
        w.WritePolyLine(2);
    });
    const auto tags = Tags(lines);
    std::vector<std::string> handles;
    for (const TTag& t : tags) {
        if (t.sCode == "  5") handles.push_back(t.sValue);
    }
    ASSERT_EQ(handles.size(), 17U);
    EXPECT_EQ(handles.front(), "11345");
    // 0x11345 + 10 = 0x1134F: handles are upper-case hexadecimal with no padding.
    EXPECT_EQ(handles[10], "1134F");
    EXPECT_EQ(handles.back(), "11355");
}

TEST(TDXFWriter, WritesAnAxisParallelImageAnchoredAtTheOuterCornerOfItsLowerLeftPixel)
{
    // A 1280 x 720 image of half-metre pixels whose upper-left pixel centre is at
    // (500000.25, 4900359.75): its outer edges run along x = 500000 and y = 4900000, drawn
    // with the local origin (500000, 4900000).
    const auto lines = Lines(
        [](TDXFWriter& w) {
            // Pixel size (0.5, -0.5) makes rows run southward. The 720 rows of 0.5 span 360, so
            // the lower edge is 4900359.75 + 0.25 - 360 = 4900000 and the left edge is 500000.25 -
            // 0.25 = 500000; both become 0 after the origin.
            w.WriteImage({500000.25, 4900359.75}, {0.5, -0.5}, {1280, 720}, "site.png");
        },
        P(500000, 4900000, 0));
    // U (11/21) is one pixel along x and V (12/22) one pixel upward, positive although the
    // world-file row step is negative. Codes 13/23 give the size in pixels, and the two 14/24
    // pairs span -0.5 to size - 0.5 in pixel units. The image takes handle 743, not a counted one,
    // and refers to 740 and 744.
    const std::vector<std::string> expected = {"  0", "IMAGE",      "  5", "743",       "330", "1F",
                                               "100", "AcDbEntity", "  8", "ORTOFOTO",  "100", "AcDbRasterImage",
                                               " 90", "        0",  " 10", "0.0000000", " 20", "0.0000000",
                                               " 30", "0.0",        " 11", "0.5000000", " 21", "0.0",
                                               " 31", "0.0",        " 12", "0.0",       " 22", "0.5000000",
                                               " 32", "0.0",        " 13", "1280.0",    " 23", "720.0",
                                               "340", "740",        " 70", "    15",    "280", "     0",
                                               "281", "    50",     "282", "    50",    "283", "     0",
                                               "360", "744",        " 71", "     1",    " 91", "        2",
                                               " 14", "-0.5",       " 24", "-0.5",      " 14", "1279.5",
                                               " 24", "719.5"};
    EXPECT_EQ(lines, expected);
}

// Each case feeds a world file to WriteImage and checks where a CAD program would draw four pixel
// centres. The written vectors are read back as numbers, so only the resulting placement is
// tested.
TEST(TDXFWriter, PlacesEveryPixelWhereItsWorldFileSaysAxisParallelOrRotated)
{
    // World file x = A*col + B*row + C, y = D*col + E*row + F, pixel centres at whole numbers.
    const double s = 2.0, c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    struct TCase {
        const char* szName;
        double A, D, B, E;
    };
    // The third case has a positive row step, so its row 0 is the southernmost row rather than the
    // northernmost.
    const TCase cases[] = {{"north-up", 2.0, 0.0, 0.0, -3.0},
                           {"rotated 30 degrees", s * c30, s * s30, s * s30, -s * c30},
                           {"rows running north", 2.0, 0.0, 0.0, 3.0}};
    const double C = 612345.5, F = 5012345.25;
    const TImageSize size{300, 200};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.szName);
        const auto lines = Lines(
            [&](TDXFWriter& w) {
                // Scale goes in (A, E) and the rotation terms in (B, D), the optional last
                // argument; the name is empty since only placement is checked.
                w.WriteImage({C, F}, {c.A, c.E}, size, "", {c.B, c.D});
            },
            P(600000, 5000000, 0));
        // Keyed by code, so a repeated code would overwrite; in an IMAGE record each of these six
        // codes appears once, as the expected text of the previous test shows.
        std::map<std::string, double> v;
        for (const TTag& t : Tags(lines)) {
            if (t.sCode == " 10" || t.sCode == " 20" || t.sCode == " 11" || t.sCode == " 21" || t.sCode == " 12" ||
                t.sCode == " 22") {
                v[t.sCode] = std::stod(t.sValue);
            }
        }
        // A CAD program puts the centre of pixel (col, row), rows counted from the top, at
        // insertion + (col + 0.5) U + (height - row - 0.5) V.
        for (const auto& [col, row] : {std::pair{0, 0}, std::pair{299, 0}, std::pair{0, 199}, std::pair{150, 77}}) {
            // For north-up, pixel (0, 0) has fU = 0.5 and fV = 199.5. With U = (2, 0) and V = (0,
            // 3), the insertion must lie at (C - 1, F - 598.5) for this centre to land on (C, F).
            const double fU = col + 0.5, fV = size.dHeight - row - 0.5;
            const double xCad = v[" 10"] + fU * v[" 11"] + fV * v[" 12"];
            const double yCad = v[" 20"] + fU * v[" 21"] + fV * v[" 22"];
            // Adding the origin back compares in world units; the tolerance absorbs the rounding
            // of the written decimals.
            EXPECT_NEAR(xCad + 600000, c.A * col + c.B * row + C, 1e-5) << col << "," << row;
            EXPECT_NEAR(yCad + 5000000, c.D * col + c.E * row + F, 1e-5) << col << "," << row;
        }
    }
}

TEST(TDXFWriter, WritesTheZoneAsAClosedOutlineInLocalCoordinates)
{
    const std::vector<TPoint2D> zone = {{500010.5, 4900020.25}, {500110, 4900020.25}, {500060, 4900120}};
    const auto lines = Lines(
        [&](TDXFWriter& w) {
            // The face takes handle 11345, so the outline's 11346 shows that both draw from the
            // same counter.
            w.Write3DFace(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0));
            w.WriteZoneOutline(zone);
        },
        P(500000, 4900000, 0));
    // Code 90 is the vertex count, 70 = 1 marks the outline closed and 43 gives a width of zero.
    // The vertices are 2D and shifted by the origin, so 500010.5 becomes 10.5000000.
    const std::vector<std::string> expected = {
        "  0", "LWPOLYLINE",   "  5", "11346",       "330", "1F",         "100", "AcDbEntity", "  8", "PERIMETRO_ZONA",
        "100", "AcDbPolyline", " 90", "        3",   " 70", "     1",     " 43", "0.0",        " 10", "10.5000000",
        " 20", "20.2500000",   " 10", "110.0000000", " 20", "20.2500000", " 10", "60.0000000", " 20", "120.0000000"};
    // Only the tail is compared, since the face's record comes first.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(expected.size()), lines.end()), expected);
}

TEST(TDXFWriter, WritesA2DContourWithItsElevationAndAClosedOneWithoutItsRepeatedVertex)
{
    const std::vector<TPoint2D> open = {{500010.5, 4900020.25}, {500110, 4900020.25}};
    // The ring ends on its first point; only its three distinct vertices are expected in the
    // output.
    const std::vector<TPoint2D> ring = {{500000, 4900000}, {500010, 4900000}, {500010, 4900010}, {500000, 4900000}};
    const auto lines = Lines(
        [&](TDXFWriter& w) {
            // With false, the record goes on CURVE_LIVELLO_SECONDARIE_2D with flag 0; with true,
            // it goes on CURVE_LIVELLO_DIRETTRICI_2D with flag 1. Code 38 carries the third
            // argument as elevation, and the origin's z is 0 here.
            w.Write2DContour(false, open, 850.0);
            w.Write2DContour(true, ring, -12.5);
        },
        P(500000, 4900000, 0));
    const std::vector<std::string> expected = {
        "  0", "LWPOLYLINE", "  5", "11345", "330", "1F", "100", "AcDbEntity", "  8", "CURVE_LIVELLO_SECONDARIE_2D", "100",
        "AcDbPolyline", " 90", "        2", " 70", "     0", " 43", "0.0", " 38", "850.0000000", " 10", "10.5000000", " 20",
        "20.2500000", " 10", "110.0000000", " 20", "20.2500000",
        // The ring: three vertices, closed.
        "  0", "LWPOLYLINE", "  5", "11346", "330", "1F", "100", "AcDbEntity", "  8", "CURVE_LIVELLO_DIRETTRICI_2D", "100",
        "AcDbPolyline", " 90", "        3", " 70", "     1", " 43", "0.0", " 38", "-12.5000000", " 10", "0.0000000", " 20",
        "0.0000000", " 10", "10.0000000", " 20", "0.0000000", " 10", "10.0000000", " 20", "10.0000000"};
    EXPECT_EQ(lines, expected);
}

TEST(TDXFWriter, WritesALabelCentredOnItsPointWithItsStartBeforeIt)
{
    // The label point (500100, 4900200, 850) becomes (100, 200, 850) after the origin.
    const auto lines =
        Lines([](TDXFWriter& w) { w.WriteContourLabel(P(500100, 4900200, 850), 2.0, 90.0, "850"); }, P(500000, 4900000, 0));
    const auto tags = Tags(lines);
    std::map<std::string, std::string> v;
    // emplace keeps the first value of each code, so v["  8"] is the record's first layer tag.
    for (const TTag& t : tags) v.emplace(t.sCode, t.sValue);
    EXPECT_EQ(v["  0"], "TEXT");
    EXPECT_EQ(v["  8"], "QUOTE_CURVE_LIVELLO");
    EXPECT_EQ(v["  1"], "850");
    EXPECT_EQ(v[" 40"], "2.0000000");
    EXPECT_EQ(v[" 50"], "90.0000000");
    // 72 = 1 and 73 = 2 centre the text horizontally and vertically on the 11/21/31 alignment
    // point, which holds the label point itself.
    EXPECT_EQ(v[" 72"], "     1");
    EXPECT_EQ(v[" 73"], "     2");
    EXPECT_EQ(v[" 11"] + " " + v[" 21"] + " " + v[" 31"], "100.0000000 200.0000000 850.0000000");
    // Turned upwards: the text starts below its centre, shifted right by half its height.
    EXPECT_EQ(v[" 10"] + " " + v[" 20"], "101.0000000 198.2000000");
    EXPECT_EQ(tags.back().sCode, " 73") << "the vertical alignment follows the second subclass marker";
}

TEST(TDXFWriter, WritesTextInWindows1252)
{
    // EncodeText is static and maps UTF-8 to single Windows-1252 bytes; a code point outside the
    // page becomes \U+ and at least four upper-case hex digits. \xFF is never valid UTF-8 and the
    // final \xC3 starts a sequence the string cuts off, so each gives one '?'; the overlong C0 AF
    // gives two.
    const std::pair<std::string, std::string> cases[] = {
        {"site.png", "site.png"},
        {"caf\xC3\xA9", "caf\xE9"},           // é
        {"\xE2\x82\xAC 5", "\x80 5"},         // the euro sign has its own byte
        {"\xE4\xB8\xAD.png", "\\U+4E2D.png"}, // not in the code page
        {"\xF0\x9F\x97\xBA", "\\U+1F5FA"},    // beyond the basic plane
        {"a\nb\r", "a\\U+000Ab\\U+000D"},     // a line break would split the record
        {"bad\xFF\xC3", "bad??"},             // not UTF-8
        {"\xC0\xAF", "??"},                   // overlong form
    };
    for (const auto& [sIn, sOut] : cases) EXPECT_EQ(TDXFWriter::EncodeText(sIn), sOut) << sIn;
}

// Faces and polylines are put into text in batches, on a second thread too; records written
// directly (zone, 2D contours, labels) come between them. Every batching, and a file instead of
// a stream, gives the same bytes.
TEST(TDXFWriter, WritesTheSameBytesWhateverTheBatchingAndThreads)
{
    // A fixed seed makes the random drawing the same on every run and for every writer compared
    // below.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> coord(-50.0, 7000.0);
    const auto pt = [&] { return P(500000 + coord(rng), 4900000 + coord(rng), coord(rng) / 7.0); };
    // 5000 faces and 40 polylines of 0 to 300 vertices each, so empty polylines occur.
    std::vector<std::array<TPoint3D, 3>> faces(5000);
    for (auto& f : faces) f = {pt(), pt(), pt()};
    std::vector<std::vector<TPoint3D>> lines(40);
    for (auto& l : lines) l.resize(std::uniform_int_distribution<std::size_t>(0, 300)(rng));
    for (auto& l : lines) std::generate(l.begin(), l.end(), pt);
    const std::vector<TPoint2D> zone = {{500000, 4900000}, {507000, 4900000}, {507000, 4907000}};

    // The same call sequence for every setting: faces 999, 1999 and so on give five outlines, and
    // polylines 0, 7, …, 35 give six labels.
    const auto write = [&](TDXFWriter& w) {
        w.SetMinCoords(P(500000, 4900000, 0));
        w.WriteHeader(P(500000, 4900000, 0), P(507000, 4907000, 1000));
        for (std::size_t i = 0; i < faces.size(); ++i) {
            w.Write3DFace(faces[i][0], faces[i][1], faces[i][2]);
            if (i % 1000 == 999) w.WriteZoneOutline(zone);
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            w.WritePolyLine(2 + static_cast<std::int32_t>(i % 3));
            for (const TPoint3D& v : lines[i]) w.WriteVertex(v);
            w.ClosePolyLine();
            // An empty polyline has no first vertex, so its label uses P(0, 0, 0) instead.
            if (i % 7 == 0) w.WriteContourLabel(lines[i].empty() ? P(0, 0, 0) : lines[i][0], 2.5, 30.0, "1250");
        }
        w.EndEntity();
        // Empty size and name, as WriteSmallDrawing passes when it writes no image.
        w.WriteFooter({}, "");
    };
    // Each call builds a new writer, so no state carries over from one setting to the next.
    const auto bytes = [&](bool bThread, std::size_t dBatch) {
        std::ostringstream out;
        TDXFWriter w;
        w.SetBatching(bThread, dBatch);
        w.AttachStream(out);
        write(w);
        w.CloseDXFFile();
        return out.str();
    };

    // Unthreaded batches of one record serve as the reference.
    const std::string sReference = bytes(false, 1);
    // The text must exceed two output buffers, so the buffer is flushed more than once during the
    // run.
    ASSERT_GT(sReference.size(), 2U * TBufferedOutput::kBufferBytes);
    const std::pair<bool, std::size_t> settings[] = {
        {false, 7}, {false, TDXFWriter::kBatchRecords}, {true, 1}, {true, 3}, {true, 500}, {true, 100000}};
    for (const auto& [bThread, dBatch] : settings) {
        // Comparing with == reports only the setting on failure, not the whole text.
        EXPECT_TRUE(bytes(bThread, dBatch) == sReference) << "thread " << bThread << ", batches of " << dBatch;
    }

    // Batches of text smaller and larger than the output's buffer.
    const std::filesystem::path file = testing::FreshScratchFolder() / "batched.dxf";
    for (const std::size_t dBatch : {std::size_t{64}, TDXFWriter::kBatchRecords}) {
        {
            // The writer is scoped so the file is closed before it is read back.
            TDXFWriter w;
            w.SetBatching(true, dBatch);
            w.CreateDXFFile(file.string());
            write(w);
            w.CloseDXFFile();
        }
        // The file must match the stream reference byte for byte.
        EXPECT_TRUE(testing::ReadWholeFile(file) == sReference) << "file, batches of " << dBatch;
    }
}

// ---------------------------------------------------------------------------------------------
// The whole drawing
// ---------------------------------------------------------------------------------------------

struct TDrawing {
    // All output lines, kept for the count and the final EOF check.
    std::vector<std::string> lines;
    // The same lines paired as code/value tags.
    std::vector<TTag> tags;
};

// A drawing with an image named sImageName, or without image when it is empty.
TDrawing WriteSmallDrawing(const std::string& sImageName = "site.png")
{
    TDrawing d;
    d.lines = Lines(
        [&](TDXFWriter& w) {
            // Five handles: the face, and the polyline with its two vertices and end marker. This
            // call comes before WriteHeader, whose $HANDSEED points past them.
            w.ReserveHandles(1 + 4);
            // Extents min and max; with the origin's z at 100, the z range 150..275 becomes
            // 50..175.
            w.WriteHeader(P(500100, 4900200, 150), P(500300.5, 4900500.25, 275));
            // Upper-left pixel centre (500000, 4900600) with 1 m pixels on a 640 x 480 image.
            if (!sImageName.empty()) w.WriteImage({500000, 4900600}, {1, -1}, {640, 480}, sImageName);
            w.Write3DFace(P(500100, 4900200, 150), P(500110, 4900200, 151), P(500100, 4900210, 152));
            w.WritePolyLine(3);
            w.WriteVertex(P(500100, 4900200, 150));
            w.WriteVertex(P(500101, 4900201, 150));
            w.ClosePolyLine();
            w.EndEntity();
            // The footer receives the image size and name again; {1.0, 1.5} shows up in the image
            // definition's 11/21 pair.
            w.WriteFooter({640, 480}, sImageName, {1.0, 1.5});
        },
        P(500000, 4900000, 100));
    d.tags = Tags(d.lines);
    return d;
}

// The value following a header variable's group, or "".
std::string HeaderValue(const std::vector<TTag>& tags, const std::string& sVar, const std::string& sCode)
{
    // Looks for the "  9" tag naming sVar, then searches the tags after it up to the next "  9";
    // for the last variable, the search runs on past the header section.
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (tags[i].sCode == "  9" && tags[i].sValue == sVar) {
            for (std::size_t k = i + 1; k < tags.size() && tags[k].sCode != "  9"; ++k) {
                if (tags[k].sCode == sCode) return tags[k].sValue;
            }
        }
    }
    // Empty when the variable or its code is not found.
    return {};
}

TEST(TDXFWriterDrawing, HasItsSectionsInOrderAndRightAlignedGroupCodes)
{
    const TDrawing d = WriteSmallDrawing();
    // Every code line must have a value line.
    ASSERT_EQ(d.lines.size() % 2, 0U);
    // Codes are one to four digits with up to two leading spaces, and the size check below
    // requires at least three characters, so "0" or "10" without padding fail.
    const std::regex code(R"( {0,2}[0-9]{1,4})");
    std::vector<std::string> sections;
    for (const TTag& t : d.tags) {
        ASSERT_TRUE(std::regex_match(t.sCode, code) && t.sCode.size() >= 3) << "group line \"" << t.sCode << "\"";
        // A section name is the "  2" tag right after a "  0" SECTION tag. The front check keeps
        // at - 1 in range, and the size limit stops collecting after ten names.
        if (t.sCode == "  2" && sections.size() < 10 && &t != &d.tags.front()) {
            const auto at = static_cast<std::size_t>(&t - d.tags.data());
            if (d.tags[at - 1].sValue == "SECTION") sections.push_back(t.sValue);
        }
    }
    EXPECT_EQ(sections, (std::vector<std::string>{"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}));
    // The file ends with the pair "  0" / "EOF".
    EXPECT_EQ(d.lines[d.lines.size() - 2], "  0");
    EXPECT_EQ(d.lines.back(), "EOF");

    int dVariables = 0;
    std::set<std::string> names;
    for (const TTag& t : d.tags) {
        if (t.sCode == "  9") {
            ++dVariables;
            names.insert(t.sValue);
        }
    }
    // 211 variable tags with 211 distinct names, so no variable is written twice.
    EXPECT_EQ(dVariables, 211);
    EXPECT_EQ(names.size(), 211U);
    EXPECT_EQ(HeaderValue(d.tags, "$ACADVER", "  1"), "AC1018");
    EXPECT_EQ(HeaderValue(d.tags, "$DWGCODEPAGE", "  3"), "ANSI_1252");
    EXPECT_EQ(HeaderValue(d.tags, "$ACADMAINTVER", " 70"), "   104");
    EXPECT_EQ(HeaderValue(d.tags, "$MEASUREMENT", " 70"), "     1");
    // Drawing units and raster units are metres.
    EXPECT_EQ(HeaderValue(d.tags, "$INSUNITS", " 70"), "     6");
    const auto rasterVariables = std::find_if(d.tags.begin(), d.tags.end(),
                                              [](const TTag& t) { return t.sCode == "  0" && t.sValue == "RASTERVARIABLES"; });
    ASSERT_NE(rasterVariables, d.tags.end());
    // Takes the first 72 tag after the RASTERVARIABLES record starts.
    const auto units = std::find_if(rasterVariables, d.tags.end(), [](const TTag& t) { return t.sCode == " 72"; });
    ASSERT_NE(units, d.tags.end());
    EXPECT_EQ(units->sValue, "     3");
}

TEST(TDXFWriterDrawing, ComputesExtentsViewCentreAndHandleSeed)
{
    const TDrawing d = WriteSmallDrawing();
    // $EXTMIN and $EXTMAX are the WriteHeader bounds minus the origin (500000, 4900000, 100):
    // 500300.5 becomes 300.5 and 275 becomes 175.
    EXPECT_EQ(HeaderValue(d.tags, "$EXTMIN", " 10"), "100.0000000");
    EXPECT_EQ(HeaderValue(d.tags, "$EXTMIN", " 20"), "200.0000000");
    EXPECT_EQ(HeaderValue(d.tags, "$EXTMIN", " 30"), "50.0000000");
    EXPECT_EQ(HeaderValue(d.tags, "$EXTMAX", " 10"), "300.5000000");
    EXPECT_EQ(HeaderValue(d.tags, "$EXTMAX", " 20"), "500.2500000");
    EXPECT_EQ(HeaderValue(d.tags, "$EXTMAX", " 30"), "175.0000000");
    // Five handles from 11345 were announced: the seed is the one after them.
    EXPECT_EQ(HeaderValue(d.tags, "$HANDSEED", "  5"), "1134A");

    // The active viewport looks at the middle of the extents.
    for (std::size_t i = 0; i + 1 < d.tags.size(); ++i) {
        // Reads the record holding the value *Active up to the next "  0" tag.
        if (d.tags[i].sValue == "*Active") {
            std::map<std::string, std::string> v;
            for (std::size_t k = i; k < d.tags.size() && d.tags[k].sCode != "  0"; ++k)
                v.emplace(d.tags[k].sCode, d.tags[k].sValue);
            // Middle of the extents: (100 + 300.5) / 2 = 200.25 and (200 + 500.25) / 2 = 350.125.
            EXPECT_EQ(v[" 12"], "200.2500000");
            EXPECT_EQ(v[" 22"], "350.1250000");
        }
    }
}

// The records of every object-like thing: type, handle, owner, and its 3/350/360 pairs.
struct TRecord {
    // Value of the record's "  0" tag.
    std::string sType;
    // First 5 or 105 tag; in DXF a DIMSTYLE record gives its handle with 105.
    std::string sHandle;
    // First 330 tag outside a 102 reactor group.
    std::string sOwner;
    // Name of the most recent SECTION record at this record's start.
    std::string sSection;
    // Each "  3" name paired with the next 350 or 360 handle.
    std::vector<std::pair<std::string, std::string>> entries;
    // Every tag after the record's "  0" tag.
    std::vector<TTag> tags;
};

std::vector<TRecord> Records(const std::vector<TTag>& tags)
{
    std::vector<TRecord> records;
    std::string sSection;
    bool bInReactors = false;
    std::string sPendingName;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const TTag& t = tags[i];
        if (t.sCode == "  0") {
            // A SECTION record's name is the value of the tag after it, and this name is stored
            // with each record up to the next SECTION.
            if (t.sValue == "SECTION") sSection = tags[i + 1].sValue;
            records.push_back({t.sValue, "", "", sSection, {}, {}});
            continue;
        }
        if (records.empty()) continue;
        TRecord& r = records.back();
        r.tags.push_back(t);
        // A 102 tag with any value other than "}" opens a reactor group and "}" closes it, so 330
        // handles listed inside are not taken as owner.
        if (t.sCode == "102") bInReactors = t.sValue != "}";
        // The first handle tag wins, and SECTION records get none.
        if ((t.sCode == "  5" || t.sCode == "105") && r.sHandle.empty() && r.sType != "SECTION") r.sHandle = t.sValue;
        if (t.sCode == "330" && !bInReactors && r.sOwner.empty()) r.sOwner = t.sValue;
        if (t.sCode == "  3") sPendingName = t.sValue;
        // A name waits for the next 350 or 360 tag, which then completes one entry.
        if ((t.sCode == "350" || t.sCode == "360") && !sPendingName.empty()) {
            r.entries.emplace_back(sPendingName, t.sValue);
            sPendingName.clear();
        }
    }
    return records;
}

TEST(TDXFWriterDrawing, HoldsTheListedTablesObjectsHandlesAndOwners)
{
    const TDrawing d = WriteSmallDrawing();
    const auto records = Records(d.tags);
    std::map<std::string, const TRecord*> byHandle;
    std::map<std::string, int> objectTypes;
    for (const TRecord& r : records) {
        if (r.sHandle.empty()) continue;
        // Handles must be unique across the whole drawing.
        EXPECT_TRUE(byHandle.emplace(r.sHandle, &r).second) << "handle " << r.sHandle << " used twice";
        if (r.sSection == "OBJECTS") ++objectTypes[r.sType];
        if (r.sSection != "ENTITIES" && r.sSection != "HEADER") {
            // Every record outside HEADER and ENTITIES has a handle below 0x11345, the first
            // counted entity handle, so fixed and counted handles never meet.
            EXPECT_LT(std::stoll(r.sHandle, nullptr, 16), 0x11345) << r.sType << " " << r.sHandle;
        }
    }
    // Every owner exists (the image definition's reactor 277 is a reactor, not an owner).
    for (const TRecord& r : records) {
        // Owner "0" is skipped, as no record has that handle.
        if (!r.sOwner.empty() && r.sOwner != "0") {
            EXPECT_TRUE(byHandle.count(r.sOwner)) << r.sType << " " << r.sHandle;
        }
    }
    // Counts of each record type within the OBJECTS section.
    const std::map<std::string, int> expectedTypes = {{"DICTIONARY", 53},
                                                      {"XRECORD", 44},
                                                      {"VISUALSTYLE", 24},
                                                      {"SCALE", 17},
                                                      {"DICTIONARYVAR", 16},
                                                      {"LAYOUT", 3},
                                                      {"MATERIAL", 3},
                                                      {"MLEADERSTYLE", 2},
                                                      {"IMAGEDEF_REACTOR", 1},
                                                      {"RASTERVARIABLES", 1},
                                                      {"ACDBDICTIONARYWDFLT", 1},
                                                      {"ACDBDETAILVIEWSTYLE", 1},
                                                      {"IMAGEDEF", 1},
                                                      {"MLINESTYLE", 1},
                                                      {"ACDBPLACEHOLDER", 1},
                                                      {"ACDBSECTIONVIEWSTYLE", 1},
                                                      {"TABLESTYLE", 1},
                                                      {"CELLSTYLEMAP", 1}};
    EXPECT_EQ(objectTypes, expectedTypes);

    // Named handles the entities and the readers rely on.
    const std::pair<const char*, const char*> named[] = {{"1F", "BLOCK_RECORD"},
                                                         {"740", "IMAGEDEF"},
                                                         {"744", "IMAGEDEF_REACTOR"},
                                                         {"743", "IMAGE"},
                                                         {"C", "DICTIONARY"},
                                                         {"73F", "DICTIONARY"},
                                                         {"742", "RASTERVARIABLES"},
                                                         {"E", "ACDBDICTIONARYWDFLT"},
                                                         {"F", "ACDBPLACEHOLDER"},
                                                         {"22", "LAYOUT"},
                                                         {"D3", "LAYOUT"},
                                                         {"D7", "LAYOUT"},
                                                         {"EA", "VPORT"},
                                                         {"26F", "LAYER"},
                                                         {"270", "LAYER"},
                                                         {"271", "LAYER"},
                                                         {"26D", "LAYER"},
                                                         {"10", "LAYER"},
                                                         {"27", "DIMSTYLE"},
                                                         {"16", "LTYPE"},
                                                         {"26B", "LINE"},
                                                         {"C10", "CELLSTYLEMAP"},
                                                         {"1CD", "SCALE"},
                                                         {"200", "DICTIONARY"}};
    for (const auto& [szHandle, szType] : named) {
        ASSERT_TRUE(byHandle.count(szHandle)) << szHandle;
        EXPECT_EQ(byHandle.at(szHandle)->sType, szType) << szHandle;
    }
    // The reactor is owned by the image and the image definition by the image dictionary 73F; 1FF
    // and 1CE are checked for their owners only.
    EXPECT_EQ(byHandle.at("744")->sOwner, "743");
    EXPECT_EQ(byHandle.at("740")->sOwner, "73F");
    EXPECT_EQ(byHandle.at("1FF")->sOwner, "2");
    EXPECT_EQ(byHandle.at("1CE")->sOwner, "1F");

    // Entries of the root dictionary C in written order: 19 name/handle pairs, each pointing to an
    // existing record.
    const auto root = byHandle.at("C")->entries;
    ASSERT_EQ(root.size(), 19U);
    EXPECT_EQ(root.front(), (std::pair<std::string, std::string>{"ACAD_CIP_PREVIOUS_PRODUCT_INFO", "216"}));
    EXPECT_EQ(root[4], (std::pair<std::string, std::string>{"ACAD_IMAGE_DICT", "73F"}));
    EXPECT_EQ(root.back(), (std::pair<std::string, std::string>{"AcDsDecomposeData", "C17"}));
    for (const auto& [sName, sHandle] : root) EXPECT_TRUE(byHandle.count(sHandle)) << sName;

    // Layers with their colours.
    std::map<std::string, std::string> layers;
    // Maps the layer name (code 2) to its handle and its colour (code 62), the colour
    // right-aligned in six characters.
    for (const TRecord& r : records) {
        if (r.sType != "LAYER") continue;
        std::map<std::string, std::string> v;
        for (const TTag& t : r.tags) v.emplace(t.sCode, t.sValue);
        layers[v["  2"]] = r.sHandle + " " + v[" 62"];
    }
    const std::map<std::string, std::string> expectedLayers = {{"0", "10      7"},
                                                               {"ORTOFOTO", "26D      7"},
                                                               {"CURVE DI LIVELLO", "26E      7"},
                                                               {"Triangoli-3d", "26F      1"},
                                                               {"CURVE_LIVELLO_SECONDARIE", "270      2"},
                                                               {"CURVE_LIVELLO_DIRETTRICI", "271      1"},
                                                               {"PERIMETRO_ZONA", "275      6"}};
    EXPECT_EQ(layers, expectedLayers);
}

// The records of one type, each as code -> first value.
std::vector<std::map<std::string, std::string>> RecordsOfType(const TDrawing& d, const std::string& sType)
{
    // Parses d.tags again on each call; each matching record becomes a map from code to its first
    // value.
    std::vector<std::map<std::string, std::string>> found;
    for (const TRecord& r : Records(d.tags)) {
        if (r.sType != sType) continue;
        auto& v = found.emplace_back();
        for (const TTag& t : r.tags) v.emplace(t.sCode, t.sValue);
    }
    return found;
}

TEST(TDXFWriterDrawing, PutsTheImageNameSizeAndPixelSizeIntoTheImageDefinition)
{
    // The UTF-8 name must reach the definition in Windows-1252, as EncodeText gives it.
    const TDrawing d = WriteSmallDrawing("caf\xC3\xA9.png");
    const auto defs = RecordsOfType(d, "IMAGEDEF");
    ASSERT_EQ(defs.size(), 1U);
    auto v = defs.front();
    EXPECT_EQ(v["  1"], "caf\xE9.png");
    // 10/20 are the image size from WriteFooter, written with one decimal; 11/21 are its last
    // argument {1.0, 1.5}, written with seven.
    EXPECT_EQ(v[" 10"], "640.0");
    EXPECT_EQ(v[" 20"], "480.0");
    EXPECT_EQ(v[" 11"], "1.0000000");
    EXPECT_EQ(v[" 21"], "1.5000000");
    const auto dicts = RecordsOfType(d, "DICTIONARY");
    // Finds the image dictionary by its fixed handle 73F.
    const auto imageDict = std::find_if(dicts.begin(), dicts.end(), [](const auto& m) { return m.at("  5") == "73F"; });
    ASSERT_NE(imageDict, dicts.end());
    // Its first "  3" entry name is ORTOFOTO.
    EXPECT_EQ(imageDict->count("  3") ? imageDict->at("  3") : "", "ORTOFOTO");
}

TEST(TDXFWriterDrawing, ADrawingWithoutImageHasNoImageDefinitionAndAnEmptyImageDictionary)
{
    // An empty name writes no IMAGE, definition or reactor record, but RASTERVARIABLES is still
    // written once.
    const TDrawing d = WriteSmallDrawing("");
    EXPECT_TRUE(RecordsOfType(d, "IMAGE").empty());
    EXPECT_TRUE(RecordsOfType(d, "IMAGEDEF").empty());
    EXPECT_TRUE(RecordsOfType(d, "IMAGEDEF_REACTOR").empty());
    EXPECT_EQ(RecordsOfType(d, "RASTERVARIABLES").size(), 1U);
    const auto dicts = RecordsOfType(d, "DICTIONARY");
    const auto imageDict = std::find_if(dicts.begin(), dicts.end(), [](const auto& m) { return m.at("  5") == "73F"; });
    ASSERT_NE(imageDict, dicts.end());
    EXPECT_EQ(imageDict->count("  3"), 0U) << "an entry without a definition behind it";
    // No record has or refers to the handles of the image, its definition or its reactor.
    for (const TTag& t : d.tags) EXPECT_TRUE(t.sValue != "740" && t.sValue != "743" && t.sValue != "744") << t.sCode;
}

} // namespace
} // namespace varnolt

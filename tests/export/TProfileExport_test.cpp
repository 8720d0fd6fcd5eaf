// The profile files: the CSV as text, the drawings read back by ezdxf.
#include "export/TExportError.h"
#include "export/TProfileExport.h"

#include "ExportTestSupport.h"
#include "tests/imagery/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::RunCommand;
using testing::SplitLines;

// Two stretches: 0–150 m rising from 300 to 312 m, then, after a gap, 200–250 m.
const std::vector<TProfilePoint> kSamples{
    {0.0, 500000.0, 5000000.0, 300.0, false},   {100.0, 500100.0, 5000000.0, 310.0, false},
    {150.0, 500150.0, 5000000.0, 312.0, false}, {200.0, 500150.0, 5000050.0, 305.25, true},
    {250.0, 500150.0, 5000100.0, 307.5, false},
};

std::vector<std::string> ReadDrawing(const fs::path& file)
{
    int dStatus = 0;
    const std::string sOut =
        RunCommand("/usr/bin/python3 '" VARNOLT_READ_PROFILE_DXF_SCRIPT "' '" + file.string() + "' 2>&1", dStatus);
    EXPECT_EQ(dStatus, 0) << sOut;
    return SplitLines(sOut, "\n");
}

bool Has(const std::vector<std::string>& lines, const std::string& s)
{
    return std::find(lines.begin(), lines.end(), s) != lines.end();
}

TEST(TProfileExport, CsvHoldsChainageAndPositionWithAGapLine)
{
    EXPECT_EQ(TProfileExport::CsvText(kSamples), "chainage,E,N,Z\r\n"
                                                 "0.000,500000.000,5000000.000,300.000\r\n"
                                                 "100.000,500100.000,5000000.000,310.000\r\n"
                                                 "150.000,500150.000,5000000.000,312.000\r\n"
                                                 "\r\n"
                                                 "200.000,500150.000,5000050.000,305.250\r\n"
                                                 "250.000,500150.000,5000100.000,307.500\r\n");
}

TEST(TProfileExport, DrawingsReadBackWithTheirStretchesGridAndLabels)
{
    const fs::path folder = testing::FreshScratchFolder();
    const fs::path sheet = folder / "p-sheet.dxf", line3d = folder / "p-3d.dxf";
    TProfileExport::WriteSheetDxf(sheet.string(), kSamples, "Survey - Profile 1");
    TProfileExport::WritePolylineDxf(line3d.string(), kSamples);

    const auto s = ReadDrawing(sheet);
    EXPECT_TRUE(Has(s, "audit 0 0"));
    // True scale: chainage along x, height along y.
    EXPECT_TRUE(Has(s, "pline 3 0.000 300.000 0.000 150.000 312.000 0.000"));
    EXPECT_TRUE(Has(s, "pline 2 200.000 305.250 0.000 250.000 307.500 0.000"));
    // Grid every 50 m of chainage (250 m / 10 rounds up to 50) and every 2 m of height
    // (12 m / 6), from 300 to 312 m: vertical lines from the lowest to the highest level.
    EXPECT_TRUE(Has(s, "pline 2 250.000 300.000 0.000 250.000 312.000 0.000"));
    EXPECT_TRUE(Has(s, "pline 2 0.000 306.000 0.000 250.000 306.000 0.000"));
    EXPECT_FALSE(Has(s, "pline 2 300.000 300.000 0.000 300.000 312.000 0.000"));
    int dTexts = 0;
    for (const std::string& l : s) dTexts += l.starts_with("text ") ? 1 : 0;
    EXPECT_EQ(dTexts, 6 + 7 + 1); // chainage labels, height labels, the title
    EXPECT_TRUE(Has(s, "text 0.000 313.500 1.000 Survey - Profile 1"));

    const auto d = ReadDrawing(line3d);
    EXPECT_TRUE(Has(d, "audit 0 0"));
    EXPECT_TRUE(Has(d, "pline 3 500000.000 5000000.000 300.000 500150.000 5000000.000 312.000"));
    EXPECT_TRUE(Has(d, "pline 2 500150.000 5000050.000 305.250 500150.000 5000100.000 307.500"));

    // Nothing to draw, or a folder that is not there: an error, and no file.
    EXPECT_THROW(TProfileExport::WriteSheetDxf((folder / "none.dxf").string(), {}, "x"), TExportError);
    EXPECT_THROW(TProfileExport::WriteCsv((folder / "missing" / "p.csv").string(), kSamples), TExportError);
    EXPECT_FALSE(fs::exists(folder / "none.dxf"));
}

TEST(TProfileExport, GridStepsAreRound)
{
    const std::vector<std::tuple<double, int, double>> cases{
        {250.0, 10, 50.0}, {12.0, 6, 2.0}, {1000.0, 10, 100.0}, {7.3, 6, 2.0}, {0.9, 6, 0.2}, {0.0, 6, 1.0}, {-5.0, 6, 1.0}};
    for (const auto& [span, lines, step] : cases) EXPECT_DOUBLE_EQ(TProfileExport::GridStep(span, lines), step) << span;
}

} // namespace
} // namespace varnolt

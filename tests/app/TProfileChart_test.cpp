// The profile chart and the printed sheet, offscreen.
#include "app/surveyview/TProfileChart.h"
#include "app/surveyview/TSurveySheet.h"

#include "geometry/TCoordinateTransformation.h"
#include "geometry/TMissionPerimeter.h"
#include "tests/app/QtTestApplication.h"
#include "tests/imagery/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace varnolt {
namespace {

using TProfileChartTest = testing::TQtWidgetTest;

// 0–100 m rising 10 m, 100–200 m level, then (after a gap) 250–300 m.
const std::vector<TProfilePoint> kSamples{{0, 1000, 2000, 300, false},
                                          {100, 1100, 2000, 310, false},
                                          {200, 1200, 2000, 310, false},
                                          {250, 1250, 2000, 305, true},
                                          {300, 1300, 2000, 306, false}};

TEST_F(TProfileChartTest, TheCursorReadsTheGroundAndHandsItsPositionOn)
{
    TProfileChart chart;
    chart.resize(800, 300);
    chart.SetProfile(kSamples, "P");
    std::optional<TProfilePoint> handed;
    chart.OnCursorAt = [&handed](const std::optional<TProfilePoint>& p) { handed = p; };

    chart.ShowCursorAt(50.0);
    ASSERT_TRUE(handed.has_value());
    EXPECT_DOUBLE_EQ(handed->fX, 1050.0);
    EXPECT_DOUBLE_EQ(handed->fZ, 305.0);
    EXPECT_EQ(chart.CursorText(), QStringLiteral("50.0 m, 305.0 m, 10.0 %"));
    chart.ShowCursorAt(150.0);
    EXPECT_EQ(chart.CursorText(), QStringLiteral("150.0 m, 310.0 m, 0.0 %"));
    // In the gap the line is off the model: no ground, no marker.
    chart.ShowCursorAt(225.0);
    EXPECT_FALSE(handed.has_value());
    EXPECT_TRUE(chart.CursorText().isEmpty());

    // A chosen exaggeration is the one drawn while it fits; "fit" fills the chart's height.
    chart.SetExaggeration(5.0);
    EXPECT_NEAR(chart.Exaggeration(), 5.0, 1e-9);
    chart.SetExaggeration(0.0);
    EXPECT_GT(chart.Exaggeration(), 5.0);
}

TEST_F(TProfileChartTest, TheSheetIsAPdfPageOfThePaperChosen)
{
    // A 200 × 100 picture, 5 m a pixel, with a zone inside it.
    auto image = std::make_unique<TPMImageObject>();
    ASSERT_TRUE(image->NewImage(200, 100));
    image->GetWorldFileObject().SetWParams(5, 0, 0, -5, 500000, 5000500);
    const PPMImageObject slot = std::move(image);
    TCoordinateTransformation utm;
    utm.FromLatLngToPoint({9.0, 45.0});
    TMissionPerimeter zone;
    for (const TPoint2D& p : {TPoint2D{500100, 5000100}, TPoint2D{500800, 5000100}, TPoint2D{500800, 5000400}}) zone.AddPoint(p);
    TSurveySheetContent content;
    content.pImageSlot = &slot;
    content.pTransform = &utm;
    content.pZone = &zone;
    content.sSurvey = "Survey";
    content.report = {{"Heading", true}, {"a line"}};

    const std::filesystem::path folder = testing::FreshScratchFolder();
    for (const bool bLandscape : {true, false}) {
        const std::string sFile = (folder / (bLandscape ? "wide.pdf" : "tall.pdf")).string();
        std::string sError;
        ASSERT_TRUE(WriteSurveySheetPdf(sFile, {QPageSize::A4, bLandscape}, content, sError)) << sError;
        // The page's size, as GDAL's PDF reader sees it at 72 dots per inch: 842 × 595 points.
        FILE* pipe = popen(("/usr/bin/python3 -c \"from osgeo import gdal; gdal.SetConfigOption('GDAL_PDF_DPI','72'); "
                            "d = gdal.Open('" +
                            sFile + "'); print(d.RasterXSize, d.RasterYSize)\"")
                               .c_str(),
                           "r");
        ASSERT_NE(pipe, nullptr);
        int w = 0, h = 0;
        EXPECT_EQ(std::fscanf(pipe, "%d %d", &w, &h), 2);
        pclose(pipe);
        EXPECT_NEAR(bLandscape ? w : h, 842, 1);
        EXPECT_NEAR(bLandscape ? h : w, 595, 1);
    }
    // No picture, or a folder that is not there: refused with a reason.
    std::string sError;
    const PPMImageObject none;
    TSurveySheetContent empty = content;
    empty.pImageSlot = &none;
    EXPECT_FALSE(WriteSurveySheetPdf((folder / "none.pdf").string(), {}, empty, sError));
    EXPECT_FALSE(sError.empty());
    sError.clear();
    EXPECT_FALSE(WriteSurveySheetPdf((folder / "missing" / "x.pdf").string(), {}, content, sError));
    EXPECT_FALSE(sError.empty());
}

} // namespace
} // namespace varnolt

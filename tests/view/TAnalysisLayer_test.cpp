#include "view/TAnalysisLayer.h"

#include "imagery/TPMImageObject.h"
#include "terrain/TMeshBuilder.h"
#include "tests/support/TRecordingPainter.h"
#include "tests/terrain/TerrainTestSupport.h"
#include "view/TImageViewObject.h"
#include "view/TSurveyViewPainter.h"

#include <gtest/gtest.h>

namespace varnolt {
namespace {

// A white 40 × 40 picture, one metre a pixel: pixel (c, r) has its centre at map (c, 39 − r).
PPMImageObject WhitePicture()
{
    auto image = std::make_unique<TPMImageObject>();
    EXPECT_TRUE(image->NewImage(40, 40));
    for (std::uint32_t y = 0; y < 40; ++y) {
        for (std::uint32_t x = 0; x < 40; ++x) image->SetPixelColor(x, y, {255, 255, 255, 0});
    }
    image->GetWorldFileObject().SetWParams(1, 0, 0, -1, 0, 39);
    return image;
}

// The plane z = x − 20 over [5, 35]²: a 100 % slope falling to the west.
TMeshBuilder Ramp()
{
    TMeshBuilder mesh;
    testing::BuildMesh(mesh, {{5, 5, -15}, {35, 5, 15}, {35, 35, 15}, {5, 35, -15}, {20, 20, 0}});
    return mesh;
}

// The colour of the pixel centred at map point (x, y).
TPMImageObject::TColor At(const TAnalysisLayer& layer, int x, int y)
{
    TPMImageObject::TColor c;
    // Rows from the top are 39 − y; pixel access counts rows from the bottom.
    EXPECT_TRUE(layer.Picture()->GetPixelColor(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), c));
    return c;
}

TEST(TAnalysisLayer, TintsThePixelsTheModelCoversByTheChosenAnalysis)
{
    const PPMImageObject picture = WhitePicture();
    const TMeshBuilder mesh = Ramp();
    TAnalysisLayer layer;
    const TSlopeClasses classes;
    ASSERT_TRUE(layer.Build(*picture, mesh, TAnalysisKind::CutFill, TReferencePlane::Horizontal(0.0), classes));
    // East of x = 20 the ground is above the plane (cut, red), west below (fill, blue); the
    // tint deepens with the depth; outside the model the picture stays white.
    const auto cutNear = At(layer, 23, 20), cutFar = At(layer, 34, 20), fill = At(layer, 8, 20), outside = At(layer, 2, 20);
    EXPECT_GT(cutFar.Red, cutFar.Blue + 100);
    EXPECT_LT(cutFar.Green, cutNear.Green);
    EXPECT_GT(fill.Blue, fill.Red + 100);
    EXPECT_EQ(outside.Red + outside.Green + outside.Blue, 3 * 255);
    ASSERT_EQ(layer.Legend().size(), 2U);
    EXPECT_EQ(layer.Legend()[0].sLabel, "cut, up to 15.0 m");

    // Slope: 100 % everywhere, the steepest class; aspect: facing west.
    ASSERT_TRUE(layer.Build(*picture, mesh, TAnalysisKind::Slope, {}, classes));
    const TPaintColor steep = TAnalysisLayer::SlopeColor(5, 6);
    const auto s = At(layer, 20, 30);
    EXPECT_NEAR(s.Red, 0.45 * 255 + 0.55 * steep.Red, 1.0);
    EXPECT_NEAR(s.Blue, 0.45 * 255 + 0.55 * steep.Blue, 1.0);
    EXPECT_EQ(layer.Legend().size(), 6U);
    EXPECT_EQ(layer.Legend().back().sLabel, "> 45 %  (> 24.2\u00b0)");
    ASSERT_TRUE(layer.Build(*picture, mesh, TAnalysisKind::Aspect, {}, classes));
    const TPaintColor west = TAnalysisLayer::AspectColor(TAspectSector::W);
    EXPECT_NEAR(At(layer, 20, 30).Green, 0.45 * 255 + 0.55 * west.Green, 1.0);

    // Nothing to build from: the layer stays empty.
    TMeshBuilder none;
    EXPECT_FALSE(layer.Build(*picture, none, TAnalysisKind::Slope, {}, classes));
    EXPECT_TRUE(layer.Empty());
    EXPECT_FALSE(layer.Build(*picture, mesh, TAnalysisKind::None, {}, classes));
}

TEST(TAnalysisLayer, TheViewDrawsTheLayerInsteadOfThePicture)
{
    const PPMImageObject picture = WhitePicture();
    const TMeshBuilder mesh = Ramp();
    TImageViewObject view;
    view.SetWindowSize(40, 40);
    view.SetImageParams(&picture);
    TAnalysisLayer layer;
    ASSERT_TRUE(layer.Build(*picture, mesh, TAnalysisKind::Slope, {}, TSlopeClasses{}));
    TSurveyViewPainter painter;
    painter.View = &view;
    painter.Analysis = &layer;
    testing::TRecordingPainter dc;
    painter.Paint(dc, 40, 40);
    EXPECT_EQ(dc.lastBitmap.pBits, layer.Picture()->AccessPixels());
    layer.Clear();
    painter.Paint(dc, 40, 40);
    EXPECT_EQ(dc.lastBitmap.pBits, picture->AccessPixels());
}

} // namespace
} // namespace varnolt

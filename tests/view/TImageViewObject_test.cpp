#include "view/TImageViewObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace varnolt {
namespace {

PPMImageObject ImageOfSize(int w, int h)
{
    auto image = std::make_unique<TPMImageObject>();
    EXPECT_TRUE(image->NewImage(w, h));
    return image;
}

TEST(TImageViewObject, FitsALargeImageByItsHeightAndCentresIt)
{
    const PPMImageObject image = ImageOfSize(1280, 1280);
    TImageViewObject view;
    view.SetWindowSize(640, 480);
    view.SetImageParams(&image);
    // Zoom 2 by width would make the image 640 window pixels tall: too tall for 480.
    EXPECT_DOUBLE_EQ(view.GetZoomFactor(), 1280.0 / 480.0);
    EXPECT_EQ(view.GetImgRect().Left, -213);
    EXPECT_EQ(view.GetImgRect().Right, 1493);
    EXPECT_EQ(view.GetImgRect().Top, 0);
    EXPECT_EQ(view.GetImgRect().Bottom, 1280);
    EXPECT_EQ(view.GetWinRect().Right, 640);
    // The window's corners show the image's corners, give or take the truncation.
    EXPECT_EQ(view.GetImgPixelCoord(80, 480).Y, 1280);
    EXPECT_NEAR(view.GetImgPixelCoord(80, 0).X, 0, 1);
    EXPECT_NEAR(view.GetImgPixelCoord(80, 0).Y, 0, 3);
}

TEST(TImageViewObject, WithoutImageOrWindowTheZoomStaysUsable)
{
    TImageViewObject view;
    view.SetImageParams(nullptr); // nothing to fit
    EXPECT_DOUBLE_EQ(view.GetZoomFactor(), 1.0);
    view.SetWindowSize(800, 600);
    const PPMImageObject empty = std::make_unique<TPMImageObject>();
    view.SetImageParams(&empty); // a slot without picture: 0 × 0
    EXPECT_DOUBLE_EQ(view.GetZoomFactor(), 1.0);
    EXPECT_EQ(view.GetClientPixelCoord(0, 0).X, 400); // the empty image sits in the middle
}

TEST(TImageViewObject, SmallImageAtZoomOneStartsAtMinus200Minus150)
{
    // The rectangle update alone, at zoom 1.0, with a 400 × 300 image in an 800 × 600 window.
    const PPMImageObject image = ImageOfSize(400, 300);
    TImageViewObject view;
    view.SetImageParams(&image); // no window yet: nothing to fit, zoom stays 1.0
    view.SetWindowSize(800, 600);
    EXPECT_DOUBLE_EQ(view.GetZoomFactor(), 1.0);
    EXPECT_EQ(view.GetImgRect().Left, -200);
    EXPECT_EQ(view.GetImgRect().Top, -150);
    EXPECT_EQ(view.GetImgRect().Right, 600);
    EXPECT_EQ(view.GetImgRect().Bottom, 450);
    // The image's top-left pixel is drawn at window (200, 150).
    EXPECT_EQ(view.GetClientPixelCoord(0, 0).X, 200);
    EXPECT_EQ(view.GetClientPixelCoord(0, 0).Y, 150);
}

TEST(TImageViewObject, WheelStepsKeepThePixelUnderTheMouseAndRestoreTheZoom)
{
    const PPMImageObject image = ImageOfSize(1280, 1280);
    TImageViewObject view;
    view.SetWindowSize(640, 480);
    view.SetImageParams(&image);
    const double zoom0 = view.GetZoomFactor();
    const int mx = 173, my = 311;
    const TPoint under0 = view.GetImgPixelCoord(mx, my);
    for (int i = 0; i < 10; ++i) {
        view.ZoomOut(mx, my);
        const TPoint under = view.GetImgPixelCoord(mx, my);
        EXPECT_NEAR(under.X, under0.X, 1) << "step " << i;
        EXPECT_NEAR(under.Y, under0.Y, 1) << "step " << i;
    }
    // A notch magnifies by a quarter: ten of them by more than nine times.
    EXPECT_NEAR(view.GetZoomFactor(), zoom0 / std::pow(1.25, 10), 1e-12);
    for (int i = 0; i < 10; ++i) view.ZoomIn(mx, my);
    EXPECT_NEAR(view.GetZoomFactor(), zoom0, 1e-12);
    const TPoint under = view.GetImgPixelCoord(mx, my);
    EXPECT_NEAR(under.X, under0.X, 2);
    EXPECT_NEAR(under.Y, under0.Y, 2);
}

TEST(TImageViewObject, WindowAndImageConversionsRoundTrip)
{
    const PPMImageObject image = ImageOfSize(2000, 1500);
    TImageViewObject view;
    view.SetWindowSize(900, 700);
    view.SetImageParams(&image);
    view.ZoomOut(300, 200);
    view.SetOffset(37, -12);
    view.ConfirmOffset();
    for (int x = 0; x < 900; x += 97) {
        for (int y = 0; y < 700; y += 89) {
            const TPoint img = view.GetImgPixelCoord(x, y);
            const TPoint win = view.GetClientPixelCoord(img.X, img.Y);
            // Truncation on both ways loses at most about one image pixel in window units.
            EXPECT_NEAR(win.X, x, 1.0 / view.GetZoomFactor() + 1) << x << "," << y;
            EXPECT_NEAR(win.Y, y, 1.0 / view.GetZoomFactor() + 1) << x << "," << y;
        }
    }
}

TEST(TImageViewObject, DamagedPositionsAreSkippedOrHeldWithinBounds)
{
    const PPMImageObject image = ImageOfSize(2000, 1500);
    TImageViewObject view;
    view.SetWindowSize(900, 700);
    view.SetImageParams(&image);
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr std::int64_t kBound = std::int64_t{1} << 30;
    struct TCase {
        float fX, fY;
        bool bDrawn;
        int dSignX, dSignY; // where a held position lies: -1 left / above, +1 right / below
    };
    const TCase cases[] = {
        {kNaN, 10, false, 0, 0},    {10, kNaN, false, 0, 0},    {kInf, 10, false, 0, 0},      {10, -kInf, false, 0, 0},
        {-4.6e9F, 10, true, -1, 0}, {10, -4.6e9F, true, 0, -1}, {3e38F, -3e38F, true, 1, -1}, {-3e38F, 3e38F, true, -1, 1},
    };
    for (const auto& c : cases) {
        std::int32_t x = 12345;
        std::int32_t y = 6789;
        EXPECT_EQ(view.ImagePixelToWindow(c.fX, c.fY, x, y), c.bDrawn) << c.fX << "," << c.fY;
        if (!c.bDrawn) {
            EXPECT_EQ(x, 12345);
            EXPECT_EQ(y, 6789);
            continue;
        }
        EXPECT_LE(std::abs(std::int64_t{x}), kBound + 900) << c.fX;
        EXPECT_LE(std::abs(std::int64_t{y}), kBound + 700) << c.fY;
        if (c.dSignX != 0) {
            EXPECT_EQ(x > 0 ? 1 : -1, c.dSignX) << c.fX;
        }
        if (c.dSignY != 0) {
            EXPECT_EQ(y > 700 ? 1 : -1, c.dSignY) << c.fY;
        }
    }
}

// Window point of a map point, through the view's georeference.
TPoint WindowOf(const TImageViewObject& view, const TPoint2D& ptReal)
{
    TFloatPoint2D px;
    EXPECT_TRUE(view.RealToImagePixel(ptReal, px));
    return view.GetClientPixelCoordEx(px.fX, px.fY);
}

TEST(TImageViewObject, FitFramesTheSurveyExtentWithOrWithoutAnImage)
{
    // A survey of 480 x 450 m; the image, where there is one, covers 2 km at 1 m a pixel.
    const TPoint2D lo{500000, 5000000}, hi{500480, 5000450};
    const PPMImageObject image = ImageOfSize(2000, 2000);
    image->GetWorldFileObject().SetWParams(1, 0, 0, -1, 499000, 5001000);
    const PPMImageObject noPicture = std::make_unique<TPMImageObject>();
    for (const PPMImageObject* slot : {&image, &noPicture, static_cast<const PPMImageObject*>(nullptr)}) {
        SCOPED_TRACE(slot == &image ? "image" : slot == nullptr ? "no slot" : "no picture");
        TImageViewObject view;
        view.SetWindowSize(900, 700);
        view.SetSurveyExtent(lo, hi);
        view.SetImageParams(slot);
        ASSERT_TRUE(view.HasGeoreference());
        EXPECT_EQ(view.HasImage(), slot == &image);
        // The extent is whole and centred; its height and the margin of 5 % of its width
        // above and below (498 m) fill the window's height.
        const TPoint a = WindowOf(view, {lo.fX, hi.fY});
        const TPoint b = WindowOf(view, {hi.fX, lo.fY});
        EXPECT_GT(a.X, 0);
        EXPECT_GT(a.Y, 0);
        EXPECT_LT(b.X, 900);
        EXPECT_LT(b.Y, 700);
        EXPECT_NEAR((a.X + b.X) / 2.0, 450, 2);
        EXPECT_NEAR((a.Y + b.Y) / 2.0, 350, 2);
        EXPECT_NEAR(b.Y - a.Y, 700.0 * 450 / 498, 3);
        EXPECT_NEAR(view.MetresPerWindowPixel(), 498.0 / 700.0, 2e-3);
        // The read-out goes back to the map point under the mouse.
        TPoint2D real;
        ASSERT_TRUE(view.ImagePixelToReal(view.GetImgPixelCoord(a.X, a.Y), real));
        EXPECT_NEAR(real.fX, lo.fX, 2 * view.MetresPerWindowPixel());
        EXPECT_NEAR(real.fY, hi.fY, 2 * view.MetresPerWindowPixel());
    }

    // Neither an image nor an extent: nothing places map points.
    TImageViewObject view;
    view.SetWindowSize(900, 700);
    view.SetSurveyExtent(hi, lo);
    view.SetImageParams(&noPicture);
    EXPECT_FALSE(view.HasGeoreference());
    TFloatPoint2D px;
    EXPECT_FALSE(view.RealToImagePixel(lo, px));
    EXPECT_EQ(view.MetresPerWindowPixel(), 0.0);
}

TEST(TImageViewObject, PanningMovesTheSourceRectangleByWholeImagePixels)
{
    const PPMImageObject image = ImageOfSize(1000, 1000);
    TImageViewObject view;
    view.SetWindowSize(500, 500);
    view.SetImageParams(&image); // zoom 2
    const TRect before = view.GetImgRect();
    view.SetOffset(-10, 7); // mouse dragged 10 left, 7 down
    EXPECT_EQ(view.GetOffset().X, -20);
    EXPECT_EQ(view.GetOffset().Y, -14);
    EXPECT_EQ(view.GetImgRect().Left, before.Left); // pending until confirmed
    view.ConfirmOffset();
    EXPECT_EQ(view.GetImgRect().Left, before.Left - 20);
    EXPECT_EQ(view.GetImgRect().Top, before.Top - 14);
    EXPECT_EQ(view.GetOffset().X, 0);
}

} // namespace
} // namespace varnolt

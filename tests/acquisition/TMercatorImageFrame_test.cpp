#include "acquisition/TMercatorImageFrame.h"

#include "acquisition/TGoogleStaticMapManager.h"
#include "geometry/TMercatorProjection.h"
#include "imagery/TPMImageObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace varnolt {
namespace {

// The picture a mosaic of the zone box sw..ne would have (imgMaxSize 4096).
TMercatorImageFrame MosaicFrame(const TPoint2D& sw, const TPoint2D& ne)
{
    const TStaticMapGrid g = TGoogleStaticMapManager::LayoutImageGrid(sw, ne, 2, 4096, 1280, 1280);
    const TMercatorProjection mercator;
    const int w = g.nCols * 1280, h = g.nRows * 1230;
    const TGeoPoint nw = TGeoPoint::FromLonLat(mercator.ConvertPointToLatLng(g.ptWorldNW));
    const TGeoPoint se = TGeoPoint::FromLonLat(
        mercator.ConvertPointToLatLng({g.ptWorldNW.fX + w / g.fPixelsPerWorldUnit, g.ptWorldNW.fY + h / g.fPixelsPerWorldUnit}));
    return TMercatorImageFrame(nw, se, w, h);
}

// The north-up world file from the picture's two corners in UTM.
TWorldParams TwoCornerParams(const TMercatorImageFrame& frame, TCoordinateTransformation& ct)
{
    TPMImageObject image;
    const TPoint2D lt = frame.PixelToUTM(0, 0, ct);
    const TPoint2D rb = frame.PixelToUTM(frame.GetWidth(), frame.GetHeight(), ct);
    TGoogleStaticMapManager::AssignWorldFile(lt, rb, frame.GetWidth(), frame.GetHeight(), &image);
    const TWorldFileObject& wf = image.GetWorldFileObject();
    return {wf.fSizePixelX, wf.fRotazione1, wf.fRotazione2, wf.fSizePixelY, wf.fXOrigin, wf.fYOrigin};
}

TEST(TMercatorImageFrame, PixelPositionsRoundTripThroughDegrees)
{
    const TMercatorImageFrame frame({-71.98, 44.32}, {-71.90, 44.28}, 3840, 3690);
    for (const TPoint2D px : {TPoint2D{0, 0}, TPoint2D{3840, 3690}, TPoint2D{1234.5, 17.25}}) {
        const TPoint2D back = frame.GeoToPixel(frame.PixelToGeo(px.fX, px.fY));
        EXPECT_NEAR(back.fX, px.fX, 1e-6);
        EXPECT_NEAR(back.fY, px.fY, 1e-6);
    }
    EXPECT_NEAR(frame.PixelToGeo(0, 0).fLon, -71.98, 1e-12);
    EXPECT_NEAR(frame.PixelToGeo(3840, 3690).fLat, 44.28, 1e-12);
    // Columns are linear in longitude.
    EXPECT_NEAR(frame.PixelToGeo(1920, 100).fLon, -71.94, 1e-12);
}

TEST(TMercatorImageFrame, FittedWorldFilePlacesAMosaicFarFromTheCentralMeridianWithinAPixel)
{
    TCoordinateTransformation ct;
    const TMercatorImageFrame frame = MosaicFrame({-71.98, 44.28}, {-71.90, 44.32});
    ct.FromLatLngToPoint({-71.94, 44.30});
    ASSERT_EQ(ct.dFusoUTM, 19);

    const TWorldParams fitted = frame.FitWorldParams(ct);
    const TWorldParams twoCorner = TwoCornerParams(frame, ct);
    const double fPixel = std::hypot(fitted.fPSX, fitted.fR1);
    const double fFitted = frame.MaxMisplacement(fitted, ct);
    const double fTwoCorner = frame.MaxMisplacement(twoCorner, ct);
    std::printf("mosaic %d x %d px, pixel %.3f m: two-corner north-up world file misplaces up to %.1f m "
                "(%.0f px), fitted affine up to %.3f m (%.3f px); grid turned by %.3f deg\n",
                frame.GetWidth(), frame.GetHeight(), fPixel, fTwoCorner, fTwoCorner / fPixel, fFitted, fFitted / fPixel,
                std::atan2(fitted.fR1, fitted.fPSX) * 180 / M_PI);

    // The UTM grid is turned by the convergence, about (lon - lon0) sin(lat) = -2.05 deg here:
    // walking east along a pixel row, the northing falls.
    EXPECT_NEAR(std::atan2(fitted.fR1, fitted.fPSX) * 180 / M_PI, -2.94 * std::sin(44.3 * M_PI / 180), 0.02);
    // What no affine map can take up (the Mercator scale changing with the latitude) stays
    // within a pixel over these 6 x 6 km.
    EXPECT_LT(fFitted, 1.0 * fPixel);
    EXPECT_GT(fTwoCorner, 50.0);
    // The fit keeps the north-west corner within a fraction of a pixel.
    const TPoint2D nw = frame.PixelToUTM(0, 0, ct);
    EXPECT_NEAR(fitted.fOX, nw.fX, 1.0 * fPixel);
    EXPECT_NEAR(fitted.fOY, nw.fY, 1.0 * fPixel);
}

TEST(TMercatorImageFrame, OnTheCentralMeridianTheFitIsNorthUpAndMatchesTheTwoCornerFile)
{
    TCoordinateTransformation ct;
    const TMercatorImageFrame frame = MosaicFrame({-69.01, 44.29}, {-68.99, 44.30});
    ct.FromLatLngToPoint({-69.0, 44.295});
    const TWorldParams fitted = frame.FitWorldParams(ct);
    const TWorldParams twoCorner = TwoCornerParams(frame, ct);
    EXPECT_LT(std::abs(fitted.fR1), 1e-6 * fitted.fPSX * 1e3);
    EXPECT_LT(std::abs(fitted.fR2), 1e-6 * fitted.fPSX * 1e3);
    const double fPixel = fitted.fPSX;
    EXPECT_LT(frame.MaxMisplacement(fitted, ct), 0.3 * fPixel);
    EXPECT_LT(frame.MaxMisplacement(twoCorner, ct), 0.6 * fPixel);
    EXPECT_NEAR(fitted.fPSX, twoCorner.fPSX, 1e-3 * fPixel);
}

TEST(TMercatorImageFrame, PictureWithoutPixelsGetsNoWorldFile)
{
    TCoordinateTransformation ct;
    const TWorldParams p = TMercatorImageFrame({-71.9, 44.3}, {-71.8, 44.2}, 0, 100).FitWorldParams(ct);
    EXPECT_EQ(p.fPSX, 0.0);
    EXPECT_EQ(p.fPSY, 0.0);
}

} // namespace
} // namespace varnolt

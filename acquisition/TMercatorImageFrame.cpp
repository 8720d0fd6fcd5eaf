/*
 * Maps pixel positions of a Web-Mercator picture to geographic and UTM positions, and fits an
 * affine world file to that mapping. The constructor projects the two corners into Mercator world
 * coordinates once. PixelToGeo and GeoToPixel then interpolate linearly between those stored
 * corners, so the frame keeps no other state. FitWorldParams samples a pixel grid through
 * PixelToUTM and solves a least-squares affine fit. MaxMisplacement checks any parameters against
 * the same transform on a denser grid, and AssignTo writes the parameters into an image's world
 * file.
 */
#include "acquisition/TMercatorImageFrame.h"

#include "geometry/TMercatorProjection.h"
#include "imagery/TPMImageObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace varnolt {

void TWorldParams::AssignTo(TPMImageObject* imagePtr) const
{
    if (imagePtr == nullptr) return;
    imagePtr->GetWorldFileObject().SetWParams(fPSX, fR1, fR2, fPSY, fOX, fOY);
}

TMercatorImageFrame::TMercatorImageFrame(const TGeoPoint& ptNW, const TGeoPoint& ptSE, std::int32_t dWidth, std::int32_t dHeight)
    : FWidth(dWidth), FHeight(dHeight)
{
    const TMercatorProjection mercator;
    FWorldNW = mercator.ConvertLatLngToPoint(ptNW.ToLonLat());
    FWorldSE = mercator.ConvertLatLngToPoint(ptSE.ToLonLat());
}

TGeoPoint TMercatorImageFrame::PixelToGeo(double col, double row) const
{
    const TMercatorProjection mercator;
    // A frame with no width or height puts every pixel at the north-west corner instead of
    // dividing by zero.
    const double fx = FWidth > 0 ? col / FWidth : 0.0;
    const double fy = FHeight > 0 ? row / FHeight : 0.0;
    // Interpolates in Mercator world coordinates, where the picture is linear. For example, col =
    // FWidth / 2 takes the world x halfway between the corners, which is then converted back to
    // longitude and latitude.
    return TGeoPoint::FromLonLat(mercator.ConvertPointToLatLng(
        {FWorldNW.fX + fx * (FWorldSE.fX - FWorldNW.fX), FWorldNW.fY + fy * (FWorldSE.fY - FWorldNW.fY)}));
}

TPoint2D TMercatorImageFrame::GeoToPixel(const TGeoPoint& ptGeo) const
{
    const TMercatorProjection mercator;
    const TPoint2D w = mercator.ConvertLatLngToPoint(ptGeo.ToLonLat());
    const double dx = FWorldSE.fX - FWorldNW.fX;
    const double dy = FWorldSE.fY - FWorldNW.fY;
    // Inverts PixelToGeo. An axis whose corners coincide gives 0 for that axis instead of dividing
    // by zero.
    return {dx != 0.0 ? (w.fX - FWorldNW.fX) / dx * FWidth : 0.0, dy != 0.0 ? (w.fY - FWorldNW.fY) / dy * FHeight : 0.0};
}

TPoint2D TMercatorImageFrame::PixelToUTM(double col, double row, TCoordinateTransformation& ct) const
{
    return ct.GeoToUtm(PixelToGeo(col, row));
}

TWorldParams TMercatorImageFrame::FitWorldParams(TCoordinateTransformation& ct, int dGrid) const
{
    TWorldParams params;
    if (FWidth <= 0 || FHeight <= 0) return params;
    // At least 2 keeps dGrid - 1 non-zero and puts both picture corners in the sample grid.
    dGrid = std::max(dGrid, 2);

    // Least squares of x = A col + B row + C and y = D col + E row + F, solved on coordinates
    // taken relative to their means (UTM values are millions of metres; the offsets keep the
    // normal equations well conditioned).
    const int n = dGrid * dGrid;
    double mc = 0.0, mr = 0.0, mx = 0.0, my = 0.0;
    std::vector<TPoint2D> pixels, utm;
    pixels.reserve(static_cast<std::size_t>(n));
    utm.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < dGrid; ++i) {
        for (int j = 0; j < dGrid; ++j) {
            // i runs from 0 to dGrid - 1, so col spans 0 to FWidth. With dGrid 5 and width 640,
            // the columns are 0, 160, 320, 480 and 640.
            const double col = static_cast<double>(FWidth) * i / (dGrid - 1);
            const double row = static_cast<double>(FHeight) * j / (dGrid - 1);
            pixels.push_back({col, row});
            utm.push_back(PixelToUTM(col, row, ct));
            mc += col;
            mr += row;
            mx += utm.back().fX;
            my += utm.back().fY;
        }
    }
    mc /= n;
    mr /= n;
    mx /= n;
    my /= n;
    double scc = 0.0, srr = 0.0, scr = 0.0, scx = 0.0, srx = 0.0, scy = 0.0, sry = 0.0;
    for (int k = 0; k < n; ++k) {
        const double c = pixels[static_cast<std::size_t>(k)].fX - mc;
        const double r = pixels[static_cast<std::size_t>(k)].fY - mr;
        const double x = utm[static_cast<std::size_t>(k)].fX - mx;
        const double y = utm[static_cast<std::size_t>(k)].fY - my;
        scc += c * c;
        srr += r * r;
        scr += c * r;
        scx += c * x;
        srx += r * x;
        scy += c * y;
        sry += r * y;
    }
    // Determinant of the 2x2 normal matrix [scc scr; scr srr] of centred columns and rows. When it
    // is zero, the returned parameters stay all zero.
    const double det = scc * srr - scr * scr;
    if (det == 0.0) return params;
    // Cramer's rule on [scc scr; scr srr][A; B] = [scx; srx] gives A (fPSX) and B (fR2) for x. The
    // same matrix with scy and sry gives fR1 and fPSY for y.
    params.fPSX = (scx * srr - srx * scr) / det;
    params.fR2 = (srx * scc - scx * scr) / det;
    params.fR1 = (scy * srr - sry * scr) / det;
    params.fPSY = (sry * scc - scy * scr) / det;
    // A least-squares fit passes through the means, so the offset is the mean UTM value minus the
    // linear terms at the mean pixel.
    params.fOX = mx - params.fPSX * mc - params.fR2 * mr;
    params.fOY = my - params.fR1 * mc - params.fPSY * mr;
    return params;
}

double TMercatorImageFrame::MaxMisplacement(const TWorldParams& params, TCoordinateTransformation& ct, int dGrid) const
{
    dGrid = std::max(dGrid, 2);
    double fMax = 0.0;
    for (int i = 0; i < dGrid; ++i) {
        for (int j = 0; j < dGrid; ++j) {
            const double col = static_cast<double>(FWidth) * i / (dGrid - 1);
            const double row = static_cast<double>(FHeight) * j / (dGrid - 1);
            const TPoint2D truth = PixelToUTM(col, row, ct);
            const TPoint2D placed = params.PixelToMap(col, row);
            // Distance in the plane of ct's UTM output, compared between the fitted and the true
            // position.
            fMax = std::max(fMax, std::hypot(placed.fX - truth.fX, placed.fY - truth.fY));
        }
    }
    return fMax;
}

} // namespace varnolt

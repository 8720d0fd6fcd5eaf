/*
 * Draws static maps into an RGB buffer. Each pixel centre is mapped back through inverse
 * Web-Mercator to latitude and longitude, then shaded by height. LinePixels then places the
 * graticule rows and columns. The attribution strip is painted last over the bottom rows.
 */
#include "localservice/TStaticMapRenderer.h"

#include <algorithm>
#include <cmath>

namespace varnolt::localservice {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Web-Mercator world coordinates: 256 units around the world at zoom 0, y growing southwards.
double WorldX(double fLon) { return 128.0 + fLon * (256.0 / 360.0); }
double WorldY(double fLat)
{
    // Clamping the sine keeps the log finite at the poles; latitude 0 gives y 128.
    const double s = std::clamp(std::sin(fLat * kPi / 180.0), -0.9999, 0.9999);
    return 128.0 - 0.5 * std::log((1 + s) / (1 - s)) * (256.0 / (2 * kPi));
}
double LonOfWorldX(double x) { return (x - 128.0) * (360.0 / 256.0); }
double LatOfWorldY(double y) { return (2 * std::atan(std::exp((y - 128.0) / -(256.0 / (2 * kPi)))) - kPi / 2) * 180.0 / kPi; }

void Put(std::vector<std::uint8_t>& rgb, std::size_t at, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    rgb[at] = r;
    rgb[at + 1] = g;
    rgb[at + 2] = b;
}

// The pixel index (column or row) of each graticule line crossing the n pixels from fOrigin
// (world units, c pixels each) of a world axis; toWorld and toDegrees convert along that axis.
template <class TToWorld, class TToDegrees>
std::vector<int> LinePixels(double fOrigin, double c, int n, double fStep, TToWorld toWorld, TToDegrees toDegrees)
{
    std::vector<int> pixels;
    const double a = toDegrees(fOrigin);
    const double b = toDegrees(fOrigin + n / c);
    const double lo = std::min(a, b), hi = std::max(a, b);
    // Walks the multiples of fStep between the two edge degrees. lo and hi are sorted because on
    // the y axis, degrees fall as world units grow. With step 0.01 and edges at -71.005 and
    // -70.985, k runs from -7100 to -7099: lines at -71.00 and -70.99.
    for (long k = static_cast<long>(std::ceil(lo / fStep)); k * fStep <= hi; ++k) {
        const double p = (toWorld(k * fStep) - fOrigin) * c;
        // Flooring puts the line in the pixel whose span holds it. A position exactly on the far
        // edge gives n and is dropped.
        const int i = static_cast<int>(std::floor(p));
        if (i >= 0 && i < n) pixels.push_back(i);
    }
    return pixels;
}

} // namespace

// Zoom 14 and above give 0.01 degrees, zoom 12 gives 0.04, and zoom 0 gives 163.84.
double TStaticMapRenderer::GraticuleStep(int dZoom) { return 0.01 * std::ldexp(1.0, std::max(0, 14 - dZoom)); }

std::vector<std::uint8_t> TStaticMapRenderer::Render(const TStaticMapRequest& request) const
{
    const int W = request.dWidth * request.dScale;
    const int H = request.dHeight * request.dScale;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(W) * H * 3);
    // c is pixels per world unit. x0 and y0 are the world point at the top-left corner, half the
    // picture left of and above the centre.
    const double c = std::ldexp(static_cast<double>(request.dScale), request.dZoom);
    const double x0 = WorldX(request.fLon) - W * 0.5 / c;
    const double y0 = WorldY(request.fLat) - H * 0.5 / c;

    const bool bHeights = FGrid && FGrid->IsLoaded();
    for (int j = 0; j < H; ++j) {
        const double lat = LatOfWorldY(y0 + (j + 0.5) / c);
        for (int i = 0; i < W; ++i) {
            const double lon = LonOfWorldX(x0 + (i + 0.5) / c);
            const std::size_t at = (static_cast<std::size_t>(j) * W + i) * 3;
            if (!bHeights || !FGrid->Contains(lat, lon)) {
                Put(rgb, at, 20, 60, 110);
                continue;
            }
            const double h = FGrid->HeightAt(lat, lon);
            // Heights scale linearly up to 1500. A height of 750 gives t 0.5 and colour (135, 160,
            // 110); heights at or below 0 give (60, 110, 50).
            const double t = std::clamp(h / 1500.0, 0.0, 1.0);
            Put(rgb, at, static_cast<std::uint8_t>(60 + 150 * t), static_cast<std::uint8_t>(110 + 100 * t),
                static_cast<std::uint8_t>(50 + 120 * t));
        }
    }

    const double fStep = GraticuleStep(request.dZoom);
    const int dPicture = std::max(0, H - kStripHeight);
    for (int j : LinePixels(y0, c, H, fStep, WorldY, LatOfWorldY)) {
        if (j >= dPicture) continue;
        for (int i = 0; i < W; ++i) Put(rgb, (static_cast<std::size_t>(j) * W + i) * 3, 0, 0, 255);
    }
    for (int i : LinePixels(x0, c, W, fStep, WorldX, LonOfWorldX)) {
        // Meridians are drawn after the parallels, so crossings end up red.
        for (int j = 0; j < dPicture; ++j) Put(rgb, (static_cast<std::size_t>(j) * W + i) * 3, 255, 0, 0);
    }
    // Painted last, the strip covers any line; when H is 50 or less it is the whole picture.
    for (int j = dPicture; j < H; ++j) {
        for (int i = 0; i < W; ++i) Put(rgb, (static_cast<std::size_t>(j) * W + i) * 3, 128, 128, 128);
    }
    return rgb;
}

} // namespace varnolt::localservice

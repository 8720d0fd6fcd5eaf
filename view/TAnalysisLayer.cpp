/*
 * Makes a copy of the survey picture and tints every pixel that the model's triangles cover, for
 * one chosen analysis, and writes a legend that uses the same colours. Build starts by clearing
 * the layer and cloning the picture. For cut/fill it first finds the deepest vertex. It then walks
 * the triangles, maps their corners to picture pixels, and blends a colour into each pixel whose
 * centre falls inside. Slope and aspect give one colour per triangle, while cut/fill gives a
 * colour and strength per pixel. The picture and kind are stored only once the whole build has
 * succeeded, and Draw hands that picture the view's own source and window rectangles.
 */
#include "view/TAnalysisLayer.h"

#include "core/NumberFormat.h"
#include "imagery/TPMImageObject.h"
#include "terrain/TMeshBuilder.h"
#include "view/TImageViewObject.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace varnolt {
namespace {

// How much of a tinted pixel is the layer's colour (the rest is the picture).
constexpr double kClassOpacity = 0.55;

// Six colour stops that SlopeColor blends between, so any number of classes gets a smooth run of
// colours.
constexpr std::array<TPaintColor, 6> kSlopePalette{TPaintColor{26, 150, 65},   TPaintColor{166, 217, 106},
                                                   TPaintColor{255, 255, 140}, TPaintColor{253, 174, 97},
                                                   TPaintColor{215, 25, 28},   TPaintColor{120, 0, 90}};

// One colour per aspect sector, looked up by the sector's numeric value.
constexpr std::array<TPaintColor, kAspectSectorCount> kAspectPalette{
    TPaintColor{230, 0, 0},  TPaintColor{255, 150, 0}, TPaintColor{255, 240, 0},
    TPaintColor{0, 200, 0},  TPaintColor{0, 220, 220}, TPaintColor{0, 120, 255},
    TPaintColor{40, 0, 200}, TPaintColor{220, 0, 220}, TPaintColor{160, 160, 160}};

constexpr TPaintColor kCut{220, 20, 20};
constexpr TPaintColor kFill{20, 60, 230};

// Linear blend from a (t = 0) to b (t = 1), rounded to the nearest value; for example, Mix(0, 255,
// 0.55) = lround(140.25) = 140.
std::uint8_t Mix(std::uint8_t a, std::uint8_t b, double t)
{
    return static_cast<std::uint8_t>(std::lround((1.0 - t) * a + t * b));
}

} // namespace

TAnalysisLayer::TAnalysisLayer() = default;
TAnalysisLayer::~TAnalysisLayer() = default;

// With n = 4 classes, class 1 lands at 1 · 5 / 3 ≈ 1.67, which is two thirds of the way from stop
// 1 to stop 2.
TPaintColor TAnalysisLayer::SlopeColor(int i, int n)
{
    if (n <= 1) return kSlopePalette.front();
    // Spread the classes over the palette, the first and the last class at its ends.
    const double at = static_cast<double>(i) * (kSlopePalette.size() - 1) / (n - 1);
    // The last class lands at exactly 5, and capping k at 4 with t = 1 gives the last stop without
    // reading past the array.
    const auto k = std::min(static_cast<std::size_t>(at), kSlopePalette.size() - 2);
    const double t = std::clamp(at - static_cast<double>(k), 0.0, 1.0);
    const TPaintColor& a = kSlopePalette[k];
    const TPaintColor& b = kSlopePalette[k + 1];
    return {Mix(a.Red, b.Red, t), Mix(a.Green, b.Green, t), Mix(a.Blue, b.Blue, t)};
}

TPaintColor TAnalysisLayer::AspectColor(TAspectSector sector) { return kAspectPalette[static_cast<std::size_t>(sector)]; }

TPaintColor TAnalysisLayer::CutFillColor(double d) { return d >= 0.0 ? kCut : kFill; }

bool TAnalysisLayer::Empty() const { return !Tinted || Tinted->GetFIBitmapPtr() == nullptr; }

void TAnalysisLayer::Clear()
{
    Tinted.reset();
    eKind = TAnalysisKind::None;
    FLegend.clear();
}

bool TAnalysisLayer::Build(const TPMImageObject& image, const TMeshBuilder& mesh, TAnalysisKind kind,
                           const TReferencePlane& plane, const TSlopeClasses& classes)
{
    // Clearing first means that every early return leaves the layer empty.
    Clear();
    if (kind == TAnalysisKind::None || image.GetFIBitmapPtr() == nullptr || mesh.GetTriangleCount() == 0) return false;
    auto tinted = std::make_unique<TPMImageObject>();
    if (!tinted->Clone(image)) return false;
    const std::int32_t w = image.GetWidth(), h = image.GetHeight();

    // The largest |height − plane| over all vertices, counted from 1, which scales the tint's
    // strength and feeds the legend.
    double fMaxDepth = 0.0;
    if (kind == TAnalysisKind::CutFill) {
        for (std::int32_t i = 1; i <= mesh.GetPointCount(); ++i) {
            const TMeshVertex& v = mesh.VertexAt(i);
            fMaxDepth = std::max(fMaxDepth, std::abs(v.z - plane.At(v.x, v.y)));
        }
    }
    for (std::int32_t t = 1; t <= mesh.GetTriangleCount(); ++t) {
        const STriangleIndex& tri = mesh.TriangleAt(t);
        const std::int32_t idx[3] = {tri.vv0, tri.vv1, tri.vv2};
        TFloatPoint2D px[3];
        bool bPlaced = true;
        for (int k = 0; k < 3; ++k) {
            const TMeshVertex& v = mesh.VertexAt(idx[k]);
            // If any corner cannot be placed on the picture, the whole triangle is skipped.
            bPlaced = bPlaced && image.GetPixelCoordsFromRealEx({v.x, v.y}, px[k]);
        }
        if (!bPlaced) continue;
        double depth[3] = {0.0, 0.0, 0.0};
        TPaintColor classColor{};
        if (kind == TAnalysisKind::CutFill) {
            // Cut/fill depths are kept per corner and interpolated per pixel below.
            CutFillDepths(mesh, t, plane, depth);
        } else {
            const TTriangleSlope s = TriangleSlope(mesh, t);
            classColor = kind == TAnalysisKind::Slope ? SlopeColor(classes.ClassOf(s.fPercent), classes.Count())
                                                      : AspectColor(AspectSectorOf(s));
        }
        // Every pixel whose centre lies in the triangle (edges included).
        const double x0 = px[0].fX, y0 = px[0].fY, x1 = px[1].fX, y1 = px[1].fY, x2 = px[2].fX, y2 = px[2].fY;
        // Twice the triangle's signed area in pixels; a zero value means a degenerate triangle and
        // would divide by zero below.
        const double det = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
        if (det == 0.0) continue;
        // Pixel (c, r) is tested at the integer point (c, r), so x spanning 2.3..5.7 gives columns
        // 3..5, clipped to the picture.
        const auto cMin = std::max<std::int32_t>(0, static_cast<std::int32_t>(std::ceil(std::min({x0, x1, x2}))));
        const auto cMax = std::min<std::int32_t>(w - 1, static_cast<std::int32_t>(std::floor(std::max({x0, x1, x2}))));
        const auto rMin = std::max<std::int32_t>(0, static_cast<std::int32_t>(std::ceil(std::min({y0, y1, y2}))));
        const auto rMax = std::min<std::int32_t>(h - 1, static_cast<std::int32_t>(std::floor(std::max({y0, y1, y2}))));
        for (std::int32_t r = rMin; r <= rMax; ++r) {
            for (std::int32_t c = cMin; c <= cMax; ++c) {
                // These are barycentric weights, and dividing by the signed det keeps the inside
                // test valid for either winding.
                const double b1 = ((c - x0) * (y2 - y0) - (x2 - x0) * (r - y0)) / det;
                const double b2 = ((x1 - x0) * (r - y0) - (c - x0) * (y1 - y0)) / det;
                const double b0 = 1.0 - b1 - b2;
                if (b0 < 0.0 || b1 < 0.0 || b2 < 0.0) continue;
                TPaintColor color = classColor;
                double fOpacity = kClassOpacity;
                if (kind == TAnalysisKind::CutFill) {
                    const double d = b0 * depth[0] + b1 * depth[1] + b2 * depth[2];
                    color = CutFillColor(d);
                    // The opacity runs from 0.15 at the plane to 0.8 at the deepest point; half
                    // the maximum depth gives 0.475. If every vertex lies on the plane, the
                    // opacity is 0 and the picture is left unchanged.
                    fOpacity = fMaxDepth > 0.0 ? 0.15 + 0.65 * std::min(1.0, std::abs(d) / fMaxDepth) : 0.0;
                }
                const auto x = static_cast<std::uint32_t>(c);
                const auto y = static_cast<std::uint32_t>(h - 1 - r); // bottom-up scan lines
                TPMImageObject::TColor p;
                // Pixels the bitmap will not read are left untouched.
                if (!tinted->GetPixelColor(x, y, p)) continue;
                p.Red = Mix(p.Red, color.Red, fOpacity);
                p.Green = Mix(p.Green, color.Green, fOpacity);
                p.Blue = Mix(p.Blue, color.Blue, fOpacity);
                tinted->SetPixelColor(x, y, p);
            }
        }
    }

    switch (kind) {
    case TAnalysisKind::CutFill:
        // Both rows report the same largest depth, to one decimal place.
        FLegend = {{kCut, "cut, up to " + FormatFixed(fMaxDepth, 1) + " m"},
                   {kFill, "fill, up to " + FormatFixed(fMaxDepth, 1) + " m"}};
        break;
    case TAnalysisKind::Slope:
        for (int i = 0; i < classes.Count(); ++i)
            FLegend.push_back({SlopeColor(i, classes.Count()), classes.Label(i) + "  (" + classes.LabelDegrees(i) + ")"});
        break;
    case TAnalysisKind::Aspect:
        for (int i = 0; i < kAspectSectorCount; ++i) {
            const auto sector = static_cast<TAspectSector>(i);
            FLegend.push_back({AspectColor(sector), AspectSectorName(sector)});
        }
        break;
    case TAnalysisKind::None: break;
    }
    // Storing the picture only after the full build ensures that a failed build never leaves a
    // half-tinted picture.
    Tinted = std::move(tinted);
    eKind = kind;
    return true;
}

void TAnalysisLayer::Draw(IPainter& DC, const TImageViewObject& view) const
{
    if (!Empty()) Tinted->Draw(DC, view.GetWinRect(), view.GetImgRect(), view.GetOffset());
}

} // namespace varnolt

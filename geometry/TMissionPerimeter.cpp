/*
 * Keeps the survey zone as a fixed array plus a count, and derives the centre, outline length,
 * bounding box and containment from the stored vertices. AddPoint and LoadFromFile fill the array.
 * CalcBounds must run after filling, because IsInnerPoint trusts the cached box. SaveToFile and
 * LoadFromFile share the version-2 zone block layout. Draw maps each vertex to window pixels
 * through the IOverlayView.
 */
#include "geometry/TMissionPerimeter.h"

#include "core/TBlockFile.h"
#include "core/ports/IPainter.h"
#include "geometry/IOverlayView.h"

#include <algorithm>

namespace varnolt {

bool TMissionPerimeter::AddPoint(const TPoint2D& ptNew)
{
    if (PPerimeterVCount >= kCapacity) return false;
    PolygonPerimeter[static_cast<std::size_t>(PPerimeterVCount++)] = ptNew;
    return true;
}

TPoint2D TMissionPerimeter::GetPointAt(int idx) const
{
    if (idx < 0 || idx >= PPerimeterVCount) return {};
    return PolygonPerimeter[static_cast<std::size_t>(idx)];
}

void TMissionPerimeter::Assign(const TMissionPerimeter& other)
{
    PPerimeterVCount = other.PPerimeterVCount;
    // Only the first count entries are copied; stale vertices beyond it stay in the array but are
    // never read.
    std::copy_n(other.PolygonPerimeter.begin(), PPerimeterVCount, PolygonPerimeter.begin());
}

bool TMissionPerimeter::IsEqual(const TMissionPerimeter& other) const
{
    if (PPerimeterVCount != other.PPerimeterVCount) return false;
    for (int i = 0; i < PPerimeterVCount; ++i) {
        const TPoint2D& p = PolygonPerimeter[static_cast<std::size_t>(i)];
        const TPoint2D& q = other.PolygonPerimeter[static_cast<std::size_t>(i)];
        if (FloatDiffer(p.fX, q.fX) || FloatDiffer(p.fY, q.fY)) return false;
    }
    return true;
}

TPoint2D TMissionPerimeter::CalcCenter() const
{
    TPoint2D c;
    if (PPerimeterVCount == 0) return c;
    // Each term is divided before summing. Example: (0,0), (2,0), (2,2) gives (4/3, 2/3).
    const double n = PPerimeterVCount;
    for (int i = 0; i < PPerimeterVCount; ++i) {
        c.fX += PolygonPerimeter[static_cast<std::size_t>(i)].fX / n;
        c.fY += PolygonPerimeter[static_cast<std::size_t>(i)].fY / n;
    }
    return c;
}

double TMissionPerimeter::CalcPerimeter() const
{
    const int n = PPerimeterVCount;
    if (n < 2) return 0.0;
    // Two vertices are measured once, not out and back as the closed ring would.
    if (n == 2) return Distance2D(PolygonPerimeter[0], PolygonPerimeter[1]);
    // The closing edge from the last vertex to vertex 0 is added first. Example: a 10 m square
    // gives 40.
    double sum = Distance2D(PolygonPerimeter[static_cast<std::size_t>(n - 1)], PolygonPerimeter[0]);
    for (int i = 1; i < n; ++i) {
        sum += Distance2D(PolygonPerimeter[static_cast<std::size_t>(i - 1)], PolygonPerimeter[static_cast<std::size_t>(i)]);
    }
    return sum;
}

void TMissionPerimeter::CalcBounds()
{
    BoundsValid = false;
    if (PPerimeterVCount == 0) return;
    BoundsMin = BoundsMax = PolygonPerimeter[0];
    for (int i = 1; i < PPerimeterVCount; ++i) {
        const TPoint2D& p = PolygonPerimeter[static_cast<std::size_t>(i)];
        if (p.fX < BoundsMin.fX) BoundsMin.fX = p.fX;
        if (p.fX > BoundsMax.fX) BoundsMax.fX = p.fX;
        if (p.fY < BoundsMin.fY) BoundsMin.fY = p.fY;
        if (p.fY > BoundsMax.fY) BoundsMax.fY = p.fY;
        // Validity is set only inside the loop, so a single vertex leaves BoundsValid false even
        // though min and max are filled.
        BoundsValid = true;
    }
}

bool TMissionPerimeter::IsInnerPoint(const TPoint2D& ptChk) const
{
    const double x = ptChk.fX;
    const double y = ptChk.fY;
    if (!BoundsValid || PPerimeterVCount < 3) return false;
    // The comparisons are strict, so a point lying exactly on the box edge is outside.
    if (!(BoundsMin.fX < x && x < BoundsMax.fX && BoundsMin.fY < y && y < BoundsMax.fY)) return false;

    bool bInside = false;
    const int n = PPerimeterVCount;
    for (int i = 0; i < n; ++i) {
        const TPoint2D& p1 = PolygonPerimeter[static_cast<std::size_t>(i)];
        const TPoint2D& p2 = PolygonPerimeter[static_cast<std::size_t>(i + 1 == n ? 0 : i + 1)];
        // Each edge covers the half-open range (min y, max y], so a vertex shared by two edges is
        // counted once. Horizontal edges never cross.
        if (y > std::min(p1.fY, p2.fY) && y <= std::max(p1.fY, p2.fY) && x <= std::max(p1.fX, p2.fX) && p1.fY != p2.fY) {
            // For a vertical edge, the max-x test above already places the point at or left of it.
            // Otherwise x is compared with the edge's x at height y.
            if (p1.fX == p2.fX || x <= (y - p1.fY) * (p2.fX - p1.fX) / (p2.fY - p1.fY) + p1.fX) {
                bInside = !bInside;
            }
        }
    }
    return bInside;
}

namespace {
constexpr std::int32_t kZoneBlockVersion = 2;
constexpr std::int64_t kStoredVertexSize = 16;
} // namespace

void TMissionPerimeter::SaveToFile(TBlockWriter& f) const
{
    f.WriteInt32(kZoneBlockVersion);
    f.WriteInt32(PPerimeterVCount);
    for (int i = 0; i < PPerimeterVCount; ++i) {
        f.WriteDouble(PolygonPerimeter[static_cast<std::size_t>(i)].fX);
        f.WriteDouble(PolygonPerimeter[static_cast<std::size_t>(i)].fY);
    }
}

bool TMissionPerimeter::LoadFromFile(TBlockReader& f)
{
    Clear();
    if (f.ReadInt32() != kZoneBlockVersion) return false;
    const std::int32_t n = f.ReadInt32();
    if (n <= 0) return true;
    // The product is widened to 64 bits because a count near 2^31 times 16 overflows 32 bits.
    // Example: 3 vertices need 48 bytes.
    if (std::int64_t{n} * kStoredVertexSize > f.Remaining()) {
        throw TBlockFileError("the file ends inside a block (truncated or damaged)");
    }
    for (std::int32_t i = 0; i < n; ++i) {
        const double x = f.ReadDouble();
        const double y = f.ReadDouble();
        // The result is ignored, so vertices past 511 are still read, keeping the reader aligned
        // for the next block, but they are not stored.
        AddPoint({x, y});
    }
    return true;
}

TPoint3D TMissionPerimeter::IGetPointAt(int idx) const
{
    TPoint3D pt;
    pt.SetP(GetPointAt(idx));
    return pt;
}

void TMissionPerimeter::Draw(IPainter& DC, const TCoordinateTransformation*, const IOverlayView* imageView) const
{
    if (PPerimeterVCount < 2 || imageView == nullptr || !imageView->HasGeoreference()) return;
    const auto place = [&](const TPoint2D& ptReal, std::int32_t& x, std::int32_t& y) {
        TFloatPoint2D ptPixel;
        return imageView->RealToImagePixel(ptReal, ptPixel) && imageView->ImagePixelToWindow(ptPixel.fX, ptPixel.fY, x, y);
    };
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Starting at the last vertex makes the first LineTo draw the closing edge.
    if (!place(PolygonPerimeter[static_cast<std::size_t>(PPerimeterVCount - 1)], x, y)) return;
    const TPaintPen oldPen = DC.GetPen();
    DC.SetPen({{0, 0, 0}, 2});
    DC.MoveTo(x, y);
    for (std::int32_t i = 0; i < PPerimeterVCount; ++i) {
        // A vertex that cannot be placed is skipped, so the line runs straight from the previous
        // placed vertex to the next one.
        if (place(PolygonPerimeter[static_cast<std::size_t>(i)], x, y)) DC.LineTo(x, y);
    }
    DC.SetPen(oldPen);
}

} // namespace varnolt

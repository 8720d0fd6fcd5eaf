#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace varnolt {

/// An opaque colour, 8 bits per channel.
struct TPaintColor {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    friend bool operator==(const TPaintColor&, const TPaintColor&) = default;
};

/// A solid pen: colour and width in pixels.
struct TPaintPen {
    TPaintColor Color;
    std::int32_t dWidth = 1;
    friend bool operator==(const TPaintPen&, const TPaintPen&) = default;
};

/// One straight line from (X1, Y1) to (X2, Y2) in window pixels.
struct TPaintSegment {
    std::int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    friend bool operator==(const TPaintSegment&, const TPaintSegment&) = default;
};

/// A raster of pixels as it lies in memory, for a stretched copy onto the surface.
/// Pixels are 24 bits (blue, green, red) or 32 bits (blue, green, red, unused) per pixel; with
/// bBottomUp the first row in memory is the bottom row of the picture.
struct TPaintBitmap {
    const std::uint8_t* pBits = nullptr;
    std::int32_t dWidth = 0;
    std::int32_t dHeight = 0;
    std::int32_t dPitch = 0;        ///< bytes from one row to the next
    std::int32_t dBitsPerPixel = 0; ///< 24 or 32
    bool bBottomUp = true;
};

/// A window's drawing surface as the survey view uses it: a current solid pen, a current
/// position with line drawing from it, batched lines, a hatched fill and a stretched copy of a
/// raster. Coordinates are window pixels, x to the right and y downwards.
class IPainter {
public:
    virtual ~IPainter() = default;

    virtual TPaintPen GetPen() const = 0;
    virtual void SetPen(const TPaintPen& pen) = 0;

    /// Moves the current position without drawing.
    virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;
    /// Draws a line with the current pen from the current position to (x, y), which becomes
    /// the current position.
    virtual void LineTo(std::int32_t x, std::int32_t y) = 0;
    /// Draws dCount independent lines with the current pen; the current position is unchanged.
    virtual void DrawSegments(const TPaintSegment* pSegments, std::size_t dCount) = 0;

    /// Fills the rectangle [left, right) x [top, bottom) with backward-diagonal hatch lines of
    /// the colour on white.
    virtual void FillHatch(std::int32_t dLeft, std::int32_t dTop, std::int32_t dRight, std::int32_t dBottom,
                           const TPaintColor& color) = 0;

    /// Copies the source rectangle (left, top, width, height in pixels of the picture, rows
    /// counted from the top of the picture) stretched into the destination rectangle, without
    /// smoothing: every destination pixel takes the colour of one source pixel. The parts of
    /// the source rectangle that lie outside the picture copy nothing and leave the surface
    /// behind them as it was.
    virtual void StretchBitmap(const TPaintBitmap& bitmap, std::int32_t dSrcLeft, std::int32_t dSrcTop, std::int32_t dSrcWidth,
                               std::int32_t dSrcHeight, std::int32_t dDstLeft, std::int32_t dDstTop, std::int32_t dDstWidth,
                               std::int32_t dDstHeight) = 0;

    /// Tints the dWidth × dHeight pixels whose top left is (dLeft, dTop) towards the colour,
    /// each by its own share in pShares (row after row, dPitch bytes apart): 0 leaves the
    /// pixel as it is, 255 paints it in the colour. Draws what is too fine for lines, such as
    /// a mesh whose edges are shorter than a pixel.
    virtual void BlendShares(const std::uint8_t* pShares, std::int32_t dPitch, std::int32_t dLeft, std::int32_t dTop,
                             std::int32_t dWidth, std::int32_t dHeight, const TPaintColor& color) = 0;
};

/// Lines gathered for a painter and handed over a few thousand at a time, in one DrawSegments
/// call each, with the pen current at the hand-over: Flush before changing the pen, and at
/// the end.
class TSegmentBatch {
public:
    static constexpr std::size_t kSize = 4096;

    explicit TSegmentBatch(IPainter& dc) : FDC(dc) { FSegments.reserve(kSize); }

    void Add(const TPaintSegment& s)
    {
        FSegments.push_back(s);
        if (FSegments.size() == kSize) Flush();
    }
    void Flush()
    {
        if (!FSegments.empty()) FDC.DrawSegments(FSegments.data(), FSegments.size());
        FSegments.clear();
    }

private:
    IPainter& FDC;
    std::vector<TPaintSegment> FSegments;
};

} // namespace varnolt

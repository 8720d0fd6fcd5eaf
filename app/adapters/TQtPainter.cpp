/*
 * Adapts the drawing port to a QPainter using integer device coordinates. The pen last set is kept
 * in FPen, a current position serves MoveTo and LineTo, and segment batches go through a reused
 * QLine buffer. Hatched fills, stretched bitmaps read straight from raw memory, and per-pixel
 * coverage blended as a tinted image complete the set. The constructor turns off antialiasing and
 * smooth scaling and applies the default pen, so every later call draws hard-edged pixels.
 */
#include "app/adapters/TQtPainter.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QTransform>

#include <algorithm>

namespace varnolt {
namespace {

QColor ToQColor(const TPaintColor& c) { return QColor(c.Red, c.Green, c.Blue); }

} // namespace

TQtPainter::TQtPainter(QPainter& painter) : FPainter(painter)
{
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    SetPen(FPen);
}

void TQtPainter::SetPen(const TPaintPen& pen)
{
    FPen = pen;
    // Qt gets a width of at least 1, and widths 0 and 1 then become the zero-width pen, which Qt
    // draws one pixel wide.
    QPen qpen(ToQColor(pen.Color), std::max<std::int32_t>(pen.dWidth, 1), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    if (pen.dWidth <= 1) qpen.setWidth(0); // a one-pixel line at any transformation
    FPainter.setPen(qpen);
}

void TQtPainter::MoveTo(std::int32_t x, std::int32_t y) { FPos = QPoint(x, y); }

void TQtPainter::LineTo(std::int32_t x, std::int32_t y)
{
    const QPoint to(x, y);
    FPainter.drawLine(FPos, to);
    FPos = to;
}

// The buffer only grows to the largest batch seen, so repeated batches do not reallocate.
void TQtPainter::DrawSegments(const TPaintSegment* pSegments, std::size_t dCount)
{
    FLines.resize(dCount);
    for (std::size_t i = 0; i < dCount; ++i) {
        const TPaintSegment& s = pSegments[i];
        FLines[i] = QLine(s.X1, s.Y1, s.X2, s.Y2);
    }
    FPainter.drawLines(FLines.data(), static_cast<int>(dCount));
}

void TQtPainter::FillHatch(std::int32_t dLeft, std::int32_t dTop, std::int32_t dRight, std::int32_t dBottom,
                           const TPaintColor& color)
{
    // dRight and dBottom are exclusive, while a QRect built from two points includes both corners,
    // so 1 is taken off each. For example, 10,10,20,20 fills 10 x 10 pixels.
    const QRect rect(QPoint(dLeft, dTop), QPoint(dRight - 1, dBottom - 1));
    // White goes down first so the spaces between the hatch lines are white rather than whatever
    // was drawn there before.
    FPainter.fillRect(rect, Qt::white);
    FPainter.fillRect(rect, QBrush(ToQColor(color), Qt::BDiagPattern));
}

void TQtPainter::StretchBitmap(const TPaintBitmap& bitmap, std::int32_t dSrcLeft, std::int32_t dSrcTop, std::int32_t dSrcWidth,
                               std::int32_t dSrcHeight, std::int32_t dDstLeft, std::int32_t dDstTop, std::int32_t dDstWidth,
                               std::int32_t dDstHeight)
{
    if (bitmap.pBits == nullptr || bitmap.dWidth <= 0 || bitmap.dHeight <= 0) return;
    if (dSrcWidth <= 0 || dSrcHeight <= 0 || dDstWidth <= 0 || dDstHeight <= 0) return;
    QImage::Format format;
    // Only 32- and 24-bit pixels are drawn; any other depth returns without drawing.
    if (bitmap.dBitsPerPixel == 32) {
        format = QImage::Format_RGB32; // blue, green, red, unused in memory on little-endian machines
    } else if (bitmap.dBitsPerPixel == 24) {
        format = QImage::Format_BGR888;
    } else {
        return;
    }
    // The picture as it lies in memory; no copy is made.
    const QImage image(bitmap.pBits, bitmap.dWidth, bitmap.dHeight, bitmap.dPitch, format);

    // Only the part of the source inside the picture is copied, to the matching part of the
    // destination.
    const double sx = static_cast<double>(dDstWidth) / dSrcWidth;
    const double sy = static_cast<double>(dDstHeight) / dSrcHeight;
    // The source is clipped to the bitmap, and the target is shifted and shrunk to match. Source
    // left -10 and width 100 onto a destination 200 wide give sx 2 and a left of 0; the target
    // then starts 20 pixels right of dDstLeft and is 180 wide.
    const double left = std::max<double>(dSrcLeft, 0.0);
    const double top = std::max<double>(dSrcTop, 0.0);
    const double right = std::min<double>(static_cast<double>(dSrcLeft) + dSrcWidth, bitmap.dWidth);
    const double bottom = std::min<double>(static_cast<double>(dSrcTop) + dSrcHeight, bitmap.dHeight);
    // The source lies wholly outside the bitmap.
    if (left >= right || top >= bottom) return;
    const QRectF target(dDstLeft + (left - dSrcLeft) * sx, dDstTop + (top - dSrcTop) * sy, (right - left) * sx,
                        (bottom - top) * sy);
    if (!bitmap.bBottomUp) {
        FPainter.drawImage(target, image, QRectF(left, top, right - left, bottom - top));
        return;
    }
    // Rows lie bottom-up in memory: take the mirrored rows and mirror the drawing back.
    const QRectF source(left, bitmap.dHeight - bottom, right - left, bottom - top);
    FPainter.save();
    // The transform y -> top+bottom-y flips the target onto itself, so with target rows 10..30,
    // row 10 lands on 30. Source rows were counted from the bottom: in a bitmap 100 high, rows
    // 20..40 from the top lie at memory rows 60..80.
    FPainter.setTransform(QTransform(1, 0, 0, -1, 0, target.top() + target.bottom()), true);
    FPainter.drawImage(target, image, source);
    FPainter.restore();
}

void TQtPainter::BlendShares(const std::uint8_t* pShares, std::int32_t dPitch, std::int32_t dLeft, std::int32_t dTop,
                             std::int32_t dWidth, std::int32_t dHeight, const TPaintColor& color)
{
    if (pShares == nullptr || dWidth <= 0 || dHeight <= 0) return;
    // The colour with each pixel's share as its opacity, premultiplied, drawn over the surface.
    QRgb tints[256];
    // One premultiplied colour per share value is worked out in advance, with each channel rounded
    // to color*a/255. Red 255 at a=128 gives 128, and a=0 gives full transparency.
    for (std::uint32_t a = 0; a < 256; ++a) {
        tints[a] = (a << 24) | (((color.Red * a + 127) / 255) << 16) | (((color.Green * a + 127) / 255) << 8) |
                   ((color.Blue * a + 127) / 255);
    }
    QImage tint(dWidth, dHeight, QImage::Format_ARGB32_Premultiplied);
    for (std::int32_t y = 0; y < dHeight; ++y) {
        // dPitch is the share map's row stride in bytes and may be wider than dWidth.
        const std::uint8_t* share = pShares + static_cast<std::ptrdiff_t>(y) * dPitch;
        auto* out = reinterpret_cast<QRgb*>(tint.scanLine(y));
        for (std::int32_t x = 0; x < dWidth; ++x) out[x] = tints[share[x]];
    }
    FPainter.drawImage(QPoint(dLeft, dTop), tint);
}

} // namespace varnolt

#pragma once

#include "core/ports/IPainter.h"

#include <QLine>
#include <QPoint>

#include <vector>

class QPainter;

namespace varnolt {

/// The drawing surface of the survey view on a QPainter: cosmetic-free solid pens with flat
/// ends, no antialiasing and no smoothing of stretched images.
class TQtPainter final : public IPainter {
public:
    explicit TQtPainter(QPainter& painter);

    TPaintPen GetPen() const override { return FPen; }
    void SetPen(const TPaintPen& pen) override;
    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void DrawSegments(const TPaintSegment* pSegments, std::size_t dCount) override;
    void FillHatch(std::int32_t dLeft, std::int32_t dTop, std::int32_t dRight, std::int32_t dBottom,
                   const TPaintColor& color) override;
    void StretchBitmap(const TPaintBitmap& bitmap, std::int32_t dSrcLeft, std::int32_t dSrcTop, std::int32_t dSrcWidth,
                       std::int32_t dSrcHeight, std::int32_t dDstLeft, std::int32_t dDstTop, std::int32_t dDstWidth,
                       std::int32_t dDstHeight) override;
    void BlendShares(const std::uint8_t* pShares, std::int32_t dPitch, std::int32_t dLeft, std::int32_t dTop, std::int32_t dWidth,
                     std::int32_t dHeight, const TPaintColor& color) override;

private:
    QPainter& FPainter;
    TPaintPen FPen;
    QPoint FPos;
    std::vector<QLine> FLines; // reused conversion buffer for batches
};

} // namespace varnolt

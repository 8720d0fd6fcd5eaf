#pragma once

// A drawing surface that records every call, for checking drawing rules without a window.

#include "core/ports/IPainter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace varnolt::testing {

class TRecordingPainter final : public IPainter {
public:
    enum class TKind { SetPen, MoveTo, LineTo, Segments, Hatch, Stretch, Shares };

    /// One recorded call. Coordinates: MoveTo/LineTo (X1, Y1); Hatch (X1, Y1)-(X2, Y2) with
    /// the colour in Pen.Color; Stretch source (SrcLeft, SrcTop, SrcWidth, SrcHeight) and
    /// destination (X1, Y1, X2 = width, Y2 = height); Shares its block like Stretch's destination,
    /// the colour in Pen.Color, the shares row after row in Shares; Segments in Lines.
    struct TCall {
        TKind Kind;
        TPaintPen Pen; ///< the pen current at the call (the new pen for SetPen)
        std::int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        std::int32_t SrcLeft = 0, SrcTop = 0, SrcWidth = 0, SrcHeight = 0;
        std::vector<TPaintSegment> Lines = {};
        std::vector<std::uint8_t> Shares = {};
    };

    TPaintPen GetPen() const override { return pen; }
    void SetPen(const TPaintPen& p) override
    {
        pen = p;
        calls.push_back({TKind::SetPen, pen});
    }
    void MoveTo(std::int32_t x, std::int32_t y) override
    {
        calls.push_back({TKind::MoveTo, pen, x, y});
        curX = x;
        curY = y;
    }
    void LineTo(std::int32_t x, std::int32_t y) override
    {
        calls.push_back({TKind::LineTo, pen, x, y});
        lines.push_back({{curX, curY, x, y}, pen});
        curX = x;
        curY = y;
    }
    void DrawSegments(const TPaintSegment* p, std::size_t n) override
    {
        TCall c{TKind::Segments, pen};
        c.Lines.assign(p, p + n);
        calls.push_back(c);
        for (std::size_t i = 0; i < n; ++i) lines.push_back({p[i], pen});
    }
    void FillHatch(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, const TPaintColor& color) override
    {
        calls.push_back({TKind::Hatch, {color, 0}, l, t, r, b});
    }
    void StretchBitmap(const TPaintBitmap& bitmap, std::int32_t sl, std::int32_t st, std::int32_t sw, std::int32_t sh,
                       std::int32_t dl, std::int32_t dt, std::int32_t dw, std::int32_t dh) override
    {
        TCall c{TKind::Stretch, pen, dl, dt, dw, dh, sl, st, sw, sh};
        calls.push_back(c);
        lastBitmap = bitmap;
    }

    void BlendShares(const std::uint8_t* pShares, std::int32_t dPitch, std::int32_t dLeft, std::int32_t dTop, std::int32_t dWidth,
                     std::int32_t dHeight, const TPaintColor& color) override
    {
        TCall c{TKind::Shares, {color, 0}, dLeft, dTop, dWidth, dHeight};
        shares.assign(static_cast<std::size_t>(std::max(0, dWidth)) * static_cast<std::size_t>(std::max(0, dHeight)), 0);
        for (std::int32_t y = 0; y < dHeight; ++y) {
            for (std::int32_t x = 0; x < dWidth; ++x)
                shares[static_cast<std::size_t>(y) * static_cast<std::size_t>(dWidth) + static_cast<std::size_t>(x)] =
                    pShares[static_cast<std::ptrdiff_t>(y) * dPitch + x];
        }
        c.Shares = shares;
        calls.push_back(std::move(c));
    }

    /// Every line drawn, whether by LineTo or in a batch, with the pen it was drawn with.
    struct TLine {
        TPaintSegment Segment;
        TPaintPen Pen;
    };

    std::vector<TCall> calls;
    std::vector<TLine> lines;
    TPaintBitmap lastBitmap;
    /// The shares of the last BlendShares call, row after row (no gaps).
    std::vector<std::uint8_t> shares;
    TPaintPen pen{{1, 2, 3}, 7}; ///< a pen no drawing rule uses, to see it restored
    std::int32_t curX = 0, curY = 0;
};

} // namespace varnolt::testing

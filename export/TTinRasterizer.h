#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geometry/TPoint.h"

namespace varnolt {

/// A north-up grid of square cells: column 0 at the west edge fWestX, row 0 at the north edge
/// fNorthY. Cell (col, row) has its centre at (fWestX + (col + ½)·fCell, fNorthY − (row + ½)·fCell).
struct TRasterGrid {
    double fWestX = 0.0;
    double fNorthY = 0.0;
    double fCell = 1.0;
    std::int32_t dCols = 0;
    std::int32_t dRows = 0;

    double CentreX(std::int32_t col) const { return fWestX + (col + 0.5) * fCell; }
    double CentreY(std::int32_t row) const { return fNorthY - (row + 0.5) * fCell; }

    /// The grid whose cells of size fCell cover the box [minX, maxX] × [minY, maxY], its edges
    /// on whole multiples of fCell.
    static TRasterGrid Covering(double minX, double minY, double maxX, double maxY, double fCell)
    {
        TRasterGrid g;
        g.fCell = fCell;
        g.fWestX = std::floor(minX / fCell) * fCell;
        g.fNorthY = std::ceil(maxY / fCell) * fCell;
        g.dCols = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::ceil((maxX - g.fWestX) / fCell)));
        g.dRows = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::ceil((g.fNorthY - minY) / fCell)));
        return g;
    }
};

/// Walks the cells of grid whose centres lie in the triangle (a, b, c) and calls
/// visit(col, row, wa, wb, wc) for each, with the centre's barycentric weights (wa + wb + wc = 1):
/// a value given at the corners is wa·A + wb·B + wc·C there, linear in the triangle.
///
/// One scanline per grid row: the row's centre line cuts the triangle in one interval, and the
/// columns whose centres fall in it are visited; no cell outside the triangle's box is looked at.
/// Centres on an edge shared by two triangles go to exactly one of them (intervals are
/// half-open, [west, east) in x and [south, north) in y, with each edge's crossing computed
/// from its endpoints in one order), so the triangles of a mesh visit each covered cell once.
/// Degenerate triangles (no area) visit nothing.
template <class Visit>
void RasterizeTriangle(const TRasterGrid& grid, const TPoint2D& a, const TPoint2D& b, const TPoint2D& c, Visit&& visit)
{
    const double det = (b.fY - c.fY) * (a.fX - c.fX) + (c.fX - b.fX) * (a.fY - c.fY);
    if (det == 0.0 || !std::isfinite(det)) return;
    const double minY = std::min({a.fY, b.fY, c.fY});
    const double maxY = std::max({a.fY, b.fY, c.fY});
    // Rows whose centre y lies in [minY, maxY).
    const auto rowFirst =
        std::max<std::int32_t>(0, static_cast<std::int32_t>(std::floor((grid.fNorthY - maxY) / grid.fCell - 0.5)));
    const auto rowLast =
        std::min<std::int32_t>(grid.dRows - 1, static_cast<std::int32_t>(std::ceil((grid.fNorthY - minY) / grid.fCell - 0.5)));
    const TPoint2D* corners[3] = {&a, &b, &c};
    for (std::int32_t row = rowFirst; row <= rowLast; ++row) {
        const double y = grid.CentreY(row);
        if (y < minY || y >= maxY) continue;
        // The crossings of the centre line with the edges that span it ([low, high) in y).
        double xs[2];
        int n = 0;
        for (int e = 0; e < 3 && n < 2; ++e) {
            const TPoint2D* p = corners[e];
            const TPoint2D* q = corners[(e + 1) % 3];
            if (p->fY > q->fY || (p->fY == q->fY && p->fX > q->fX)) std::swap(p, q); // one order per edge
            if (y < p->fY || y >= q->fY) continue;
            xs[n++] = p->fX + (y - p->fY) * (q->fX - p->fX) / (q->fY - p->fY);
        }
        if (n < 2) continue;
        const double west = std::min(xs[0], xs[1]);
        const double east = std::max(xs[0], xs[1]);
        auto colFirst = static_cast<std::int32_t>(std::ceil((west - grid.fWestX) / grid.fCell - 0.5));
        colFirst = std::max<std::int32_t>(colFirst, 0);
        for (std::int32_t col = colFirst; col < grid.dCols; ++col) {
            const double x = grid.CentreX(col);
            if (x < west) continue;
            if (x >= east) break;
            const double wa = ((b.fY - c.fY) * (x - c.fX) + (c.fX - b.fX) * (y - c.fY)) / det;
            const double wb = ((c.fY - a.fY) * (x - c.fX) + (a.fX - c.fX) * (y - c.fY)) / det;
            visit(col, row, wa, wb, 1.0 - wa - wb);
        }
    }
}

} // namespace varnolt

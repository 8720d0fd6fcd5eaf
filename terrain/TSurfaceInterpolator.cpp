/*
 * Answers heights at any plane point from scattered samples. The constructor keeps the finite
 * samples, triangulates them, and builds a bucket grid that lists, for each cell, every triangle
 * whose bounding box overlaps it. HeightAt then tests only the triangles of the query's cell and
 * interpolates linearly in the first one that contains the point; otherwise it scans all samples
 * for the nearest. The grid fields and the compressed bucket arrays cellStart/cellTris are set
 * once here and only read afterwards.
 */
#include "terrain/TSurfaceInterpolator.h"

#include "terrain/TDelaunayTriangulator.h"
#include "terrain/TRobustPredicates.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace varnolt {
namespace {

// Upper bound of the bucket grid, whatever the spread of the samples.
constexpr std::int64_t kMaxCells = std::int64_t{1} << 22;

} // namespace

TSurfaceInterpolator::TSurfaceInterpolator(const std::vector<double>& x, const std::vector<double>& y,
                                           const std::vector<double>& z)
{
    // Entries past the shortest of the three vectors are ignored, and a sample with any non-finite
    // coordinate, its height included, is dropped.
    const std::size_t n = std::min({x.size(), y.size(), z.size()});
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || !std::isfinite(z[i])) continue;
        px.push_back(x[i]);
        py.push_back(y[i]);
        pz.push_back(z[i]);
    }
    // With no samples the grid stays empty (nx = ny = 0), and HeightAt answers false.
    if (px.empty()) return;
    TDelaunayTriangulator delaunay;
    delaunay.Triangulate(px, py, tris);

    // Buckets of about one triangle each over the samples' extent.
    xMin = *std::min_element(px.begin(), px.end());
    yMin = *std::min_element(py.begin(), py.end());
    const double w = *std::max_element(px.begin(), px.end()) - xMin;
    const double h = *std::max_element(py.begin(), py.end()) - yMin;
    // The clamp keeps at least one cell when tris is empty and caps the grid size; with a single
    // sample w = h = 0, so cellSize falls back to 0.001 and the grid is one cell.
    const double cells = static_cast<double>(std::clamp<std::int64_t>(static_cast<std::int64_t>(tris.size()), 1, kMaxCells));
    // Square buckets over the extent; a very thin extent gets one row of them.
    cellSize = std::max({std::sqrt(w * h / cells), std::max(w, h) / cells, 1e-3});
    // E.g. w = 100, h = 50 with 200 triangles gives cellSize = max(5, 0.5, 0.001) = 5, so nx = 21
    // and ny = 11; a flat extent w = 100, h = 0 gives cellSize 0.5, nx = 201, ny = 1. The +1
    // covers samples lying exactly on the maximum.
    nx = static_cast<std::int64_t>(w / cellSize) + 1;
    ny = static_cast<std::int64_t>(h / cellSize) + 1;
    // One extra entry lets bucket b's range always end at cellStart[b + 1]. Counts are stored at b
    // + 1 so that the prefix sum below turns them into start offsets.
    cellStart.assign(static_cast<std::size_t>(nx * ny) + 1, 0);
    // Visits every cell overlapped by the triangle's bounding box, with Cell clamping below at 0
    // and the loops stopping at the last row and column. Both passes below must see the same
    // cells, or the fill would overrun or leave gaps.
    auto forCells = [this](const std::array<std::int32_t, 3>& t, auto&& visit) {
        double lx = HUGE_VAL, hx = -HUGE_VAL, ly = HUGE_VAL, hy = -HUGE_VAL;
        for (const std::int32_t v : t) {
            lx = std::min(lx, px[static_cast<std::size_t>(v)]);
            hx = std::max(hx, px[static_cast<std::size_t>(v)]);
            ly = std::min(ly, py[static_cast<std::size_t>(v)]);
            hy = std::max(hy, py[static_cast<std::size_t>(v)]);
        }
        for (std::int64_t cy = Cell(ly, yMin); cy <= std::min(Cell(hy, yMin), ny - 1); ++cy) {
            for (std::int64_t cx = Cell(lx, xMin); cx <= std::min(Cell(hx, xMin), nx - 1); ++cx) visit(cy * nx + cx);
        }
    };
    for (const auto& t : tris) forCells(t, [this](std::int64_t b) { ++cellStart[static_cast<std::size_t>(b) + 1]; });
    for (std::size_t b = 1; b < cellStart.size(); ++b) cellStart[b] += cellStart[b - 1];
    cellTris.resize(cellStart.back());
    // Per-bucket write cursors start at each bucket's offset, so the second pass stores triangle
    // indices in triangle order.
    std::vector<std::uint32_t> fill(cellStart.begin(), cellStart.end() - 1);
    for (std::size_t t = 0; t < tris.size(); ++t) {
        forCells(tris[t], [&](std::int64_t b) { cellTris[fill[static_cast<std::size_t>(b)]++] = static_cast<std::int32_t>(t); });
    }
}

std::int64_t TSurfaceInterpolator::Cell(double v, double lo) const
{
    // Values below lo clamp to cell 0; the upper end is not clamped here, so callers bound it
    // themselves.
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor((v - lo) / cellSize)));
}

bool TSurfaceInterpolator::HeightAt(double qx, double qy, double& z) const
{
    if (px.empty()) return false;
    // Computed without Cell's clamp, so a query outside the grid skips the bucket search entirely.
    const std::int64_t cx = static_cast<std::int64_t>(std::floor((qx - xMin) / cellSize));
    const std::int64_t cy = static_cast<std::int64_t>(std::floor((qy - yMin) / cellSize));
    if (cx >= 0 && cy >= 0 && cx < nx && cy < ny) {
        const auto b = static_cast<std::size_t>(cy * nx + cx);
        for (std::uint32_t k = cellStart[b]; k < cellStart[b + 1]; ++k) {
            const auto& t = tris[static_cast<std::size_t>(cellTris[k])];
            const auto a = static_cast<std::size_t>(t[0]), bb = static_cast<std::size_t>(t[1]),
                       c = static_cast<std::size_t>(t[2]);
            // A triangle is rejected only when the point lies strictly right of an edge, so points
            // on an edge or a vertex count as inside; this relies on counter-clockwise triangles.
            if (Orient2DSign(px[a], py[a], px[bb], py[bb], qx, qy) < 0 ||
                Orient2DSign(px[bb], py[bb], px[c], py[c], qx, qy) < 0 || Orient2DSign(px[c], py[c], px[a], py[a], qx, qy) < 0) {
                continue;
            }
            // Barycentric weights of the counter-clockwise triangle.
            const double area = (px[bb] - px[a]) * (py[c] - py[a]) - (py[bb] - py[a]) * (px[c] - px[a]);
            // wa and wb are the areas of the sub-triangles opposite a and bb, divided by the
            // whole; the centroid gives 1/3 each, and the third weight is whatever remains.
            const double wa = ((px[bb] - qx) * (py[c] - qy) - (py[bb] - qy) * (px[c] - qx)) / area;
            const double wb = ((px[c] - qx) * (py[a] - qy) - (py[c] - qy) * (px[a] - qx)) / area;
            z = wa * pz[a] + wb * pz[bb] + (1.0 - wa - wb) * pz[c];
            return true;
        }
    }
    // Outside the samples' hull: the nearest sample.
    std::size_t best = 0;
    // Also reached for a point inside the grid that lies in no triangle of its cell. The strict
    // comparison keeps the lowest index among equally near samples.
    double bestD = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < px.size(); ++i) {
        const double d = (px[i] - qx) * (px[i] - qx) + (py[i] - qy) * (py[i] - qy);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    z = pz[best];
    return true;
}

} // namespace varnolt

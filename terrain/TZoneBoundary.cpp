#include "terrain/TZoneBoundary.h"

#include "terrain/TRobustPredicates.h"

#include <algorithm>
#include <cmath>

namespace varnolt {
namespace {

struct TEdgePoint {
    double t;
    TPoint2D pt;
    bool bFixed; ///< a crossing with another edge: always kept
};

double Dist(const TPoint2D& a, const TPoint2D& b) { return std::hypot(a.fX - b.fX, a.fY - b.fY); }

} // namespace

std::vector<TPoint2D> TZoneBoundary::Densify(const std::vector<TPoint2D>& zone, const TSplitFn& split)
{
    // Drop repeated vertices (also the closing one, when the zone repeats its start).
    std::vector<TPoint2D> v;
    for (const TPoint2D& p : zone) {
        if (v.empty() || p.fX != v.back().fX || p.fY != v.back().fY) v.push_back(p);
    }
    while (v.size() > 1 && v.back().fX == v.front().fX && v.back().fY == v.front().fY) v.pop_back();
    const std::size_t n = v.size();
    if (n < 3) return {};
    auto at = [&v, n](std::size_t i) -> const TPoint2D& { return v[i % n]; };

    std::vector<std::vector<TEdgePoint>> extra(n);
    // Crossings of two edges that share no vertex: the point is computed once and put on both.
    for (std::size_t i = 0; i < n; ++i) {
        const TPoint2D& a = at(i);
        const TPoint2D& b = at(i + 1);
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue; // neighbours across the closing vertex
            const TPoint2D& c = at(j);
            const TPoint2D& d = at(j + 1);
            if (std::max(a.fX, b.fX) < std::min(c.fX, d.fX) || std::max(c.fX, d.fX) < std::min(a.fX, b.fX) ||
                std::max(a.fY, b.fY) < std::min(c.fY, d.fY) || std::max(c.fY, d.fY) < std::min(a.fY, b.fY)) {
                continue;
            }
            const int o1 = Orient2DSign(a.fX, a.fY, b.fX, b.fY, c.fX, c.fY);
            const int o2 = Orient2DSign(a.fX, a.fY, b.fX, b.fY, d.fX, d.fY);
            const int o3 = Orient2DSign(c.fX, c.fY, d.fX, d.fY, a.fX, a.fY);
            const int o4 = Orient2DSign(c.fX, c.fY, d.fX, d.fY, b.fX, b.fY);
            // Only proper crossings; a vertex touching another edge is found by the
            // triangulation itself (a vertex on a segment splits it).
            if (o1 * o2 >= 0 || o3 * o4 >= 0) continue;
            const double rx = b.fX - a.fX, ry = b.fY - a.fY, sx = d.fX - c.fX, sy = d.fY - c.fY;
            const double den = rx * sy - ry * sx;
            const double t = std::clamp(((c.fX - a.fX) * sy - (c.fY - a.fY) * sx) / den, 0.0, 1.0);
            const double u = std::clamp(((c.fX - a.fX) * ry - (c.fY - a.fY) * rx) / den, 0.0, 1.0);
            const TPoint2D x{a.fX + t * rx, a.fY + t * ry};
            extra[i].push_back({t, x, true});
            extra[j].push_back({u, x, true});
        }
    }

    std::vector<TPoint2D> ring;
    std::vector<double> ts;
    for (std::size_t i = 0; i < n; ++i) {
        const TPoint2D& a = at(i);
        const TPoint2D& b = at(i + 1);
        std::vector<TEdgePoint>& pts = extra[i];
        ts.clear();
        if (split) split(a, b, ts);
        // Splits near a vertex or a crossing are left out; among themselves, one per spacing.
        std::sort(ts.begin(), ts.end());
        std::vector<TEdgePoint> fixed = pts;
        fixed.push_back({0.0, a, true});
        fixed.push_back({1.0, b, true});
        std::vector<TEdgePoint> kept;
        for (const double t : ts) {
            if (!(t > 0.0 && t < 1.0)) continue;
            const TPoint2D p{a.fX + t * (b.fX - a.fX), a.fY + t * (b.fY - a.fY)};
            if (!kept.empty() && Dist(kept.back().pt, p) < kMinSpacing) continue;
            bool bNearFixed = false;
            for (const TEdgePoint& f : fixed) bNearFixed = bNearFixed || Dist(f.pt, p) < kMinSpacing;
            if (bNearFixed) continue;
            kept.push_back({t, p, false});
        }
        pts.insert(pts.end(), kept.begin(), kept.end());
        std::sort(pts.begin(), pts.end(), [](const TEdgePoint& l, const TEdgePoint& r) { return l.t < r.t; });
        ring.push_back(a);
        for (const TEdgePoint& p : pts) {
            if (p.pt.fX != ring.back().fX || p.pt.fY != ring.back().fY) ring.push_back(p.pt);
        }
    }
    while (ring.size() > 1 && ring.back().fX == ring.front().fX && ring.back().fY == ring.front().fY) ring.pop_back();
    return ring;
}

} // namespace varnolt

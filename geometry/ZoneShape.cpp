#include "geometry/ZoneShape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace varnolt {
namespace {

double Cross(const TPoint2D& o, const TPoint2D& a, const TPoint2D& b)
{
    return (a.fX - o.fX) * (b.fY - o.fY) - (a.fY - o.fY) * (b.fX - o.fX);
}

// The sign of an orientation, with results below the rounding noise of the coordinates
// counted as collinear.
int Side(const TPoint2D& o, const TPoint2D& a, const TPoint2D& b, double fTolerance)
{
    const double c = Cross(o, a, b);
    return c > fTolerance ? 1 : (c < -fTolerance ? -1 : 0);
}

bool Within(const TPoint2D& a, const TPoint2D& b, const TPoint2D& p)
{
    return std::min(a.fX, b.fX) <= p.fX && p.fX <= std::max(a.fX, b.fX) && std::min(a.fY, b.fY) <= p.fY &&
           p.fY <= std::max(a.fY, b.fY);
}

// Whether segments ab and cd meet, and a point where they do.
bool Meet(const TPoint2D& a, const TPoint2D& b, const TPoint2D& c, const TPoint2D& d, double fTolerance, TPoint2D& pt)
{
    const int d1 = Side(c, d, a, fTolerance), d2 = Side(c, d, b, fTolerance);
    const int d3 = Side(a, b, c, fTolerance), d4 = Side(a, b, d, fTolerance);
    if (d1 * d2 < 0 && d3 * d4 < 0) {
        const double t = Cross(c, d, a) / (Cross(c, d, a) - Cross(c, d, b));
        pt = {a.fX + t * (b.fX - a.fX), a.fY + t * (b.fY - a.fY)};
        return true;
    }
    const struct {
        int side;
        const TPoint2D& p;
        const TPoint2D& s0;
        const TPoint2D& s1;
    } touches[] = {{d1, a, c, d}, {d2, b, c, d}, {d3, c, a, b}, {d4, d, a, b}};
    for (const auto& t : touches) {
        if (t.side == 0 && Within(t.s0, t.s1, t.p)) {
            pt = t.p;
            return true;
        }
    }
    return false;
}

} // namespace

TZoneShapeCheck CheckZoneShape(const std::vector<TPoint2D>& vertices, bool bGeographic)
{
    TZoneShapeCheck check;
    std::vector<TPoint2D> v;
    std::vector<int> from; // the caller's index of each vertex kept
    for (std::size_t k = 0; k < vertices.size(); ++k) {
        TPoint2D p = vertices[k];
        if (bGeographic && !v.empty()) {
            // The short way round from the first vertex.
            while (p.fX - v.front().fX > 180.0) p.fX -= 360.0;
            while (p.fX - v.front().fX < -180.0) p.fX += 360.0;
        }
        if (v.empty() || p.fX != v.back().fX || p.fY != v.back().fY) {
            v.push_back(p);
            from.push_back(static_cast<int>(k));
        }
    }
    while (v.size() > 1 && v.back().fX == v.front().fX && v.back().fY == v.front().fY) {
        v.pop_back();
        from.pop_back();
    }

    double fExtent = 0.0;
    for (const TPoint2D& a : v) fExtent = std::max({fExtent, std::fabs(a.fX - v[0].fX), std::fabs(a.fY - v[0].fY)});
    // Orientation results below this are rounding noise of coordinates of this size.
    const double fTolerance = 1e-12 * std::max(fExtent * fExtent, 1e-300);
    bool bAllOnALine = true;
    for (std::size_t i = 2; i < v.size() && bAllOnALine; ++i) bAllOnALine = Side(v[0], v[1], v[i], fTolerance) == 0;
    // (A zone whose lobes cancel out, a bow tie, is not without area: its crossing is found below.)
    if (v.size() < 3 || bAllOnALine) {
        check.bZeroArea = true;
        return check;
    }

    const std::size_t n = v.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const bool bNext = j == i + 1 || (i == 0 && j == n - 1);
            const TPoint2D &a = v[i], &b = v[(i + 1) % n], &c = v[j], &d = v[(j + 1) % n];
            TPoint2D pt;
            if (bNext) {
                // Neighbours share a vertex; they meet elsewhere only when one folds back
                // along the other.
                const TPoint2D& shared = j == i + 1 ? b : a;
                const TPoint2D& p = j == i + 1 ? a : b;
                const TPoint2D& q = j == i + 1 ? d : c;
                const bool bFolds = Side(shared, p, q, fTolerance) == 0 &&
                                    (p.fX - shared.fX) * (q.fX - shared.fX) + (p.fY - shared.fY) * (q.fY - shared.fY) > 0.0;
                if (!bFolds) continue;
                pt = shared;
            } else if (!Meet(a, b, c, d, fTolerance, pt)) {
                continue;
            }
            check.bSelfIntersecting = true;
            check.dEdgeA = from[i] + 1;
            check.dEdgeB = from[j] + 1;
            check.ptMeet = pt;
            if (bGeographic) {
                while (check.ptMeet.fX > 180.0) check.ptMeet.fX -= 360.0;
                while (check.ptMeet.fX <= -180.0) check.ptMeet.fX += 360.0;
            }
            return check;
        }
    }
    return check;
}

std::string DescribeZoneShape(const TZoneShapeCheck& check)
{
    if (check.bZeroArea) return "the zone encloses no area: its vertices are identical or lie on one line";
    if (!check.bSelfIntersecting) return {};
    char sz[200];
    std::snprintf(sz, sizeof sz, "the zone's edges cross: edge %d meets edge %d at latitude %.7f, longitude %.7f", check.dEdgeA,
                  check.dEdgeB, check.ptMeet.fY, check.ptMeet.fX);
    return sz;
}

} // namespace varnolt

#include "terrain/TContourSlicer.h"

#include "geometry/TPoint.h"
#include "terrain/TMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace varnolt {
namespace {

// Identity of a point inside the mesh edge p–q (1-based indices).
inline std::int64_t EdgeKey(std::int32_t p, std::int32_t q)
{
    const std::int64_t hi = std::max(p, q);
    const std::int64_t lo = std::min(p, q);
    return (hi << 32) + lo;
}

// A triangle reaches a level when the level lies within its elevation range widened by the
// on-level tolerance; the margin only lets a few more triangles through to the exact test.
constexpr double kReachMargin = 2.0 * kFloatTolerance;

// The on-level test: FloatEqual's strict 1e-5 m tolerance, written out for the inner loop.
inline bool Near(double a, double b) { return std::fabs(a - b) < kFloatTolerance; }

struct TCut {
    TPoint3D pt;
    std::int64_t id;
};

// The point where level L meets the edge P–Q (indices p, q), if any.
bool CutEdge(const TPoint3D& P, std::int32_t p, const TPoint3D& Q, std::int32_t q, double L, TCut& cut)
{
    if (Near(L, P.fZ)) {
        cut = {P, p};
        return true;
    }
    if (Near(L, Q.fZ)) {
        cut = {Q, q};
        return true;
    }
    const bool bBetween = (P.fZ < L && L < Q.fZ) || (Q.fZ < L && L < P.fZ);
    if (bBetween && std::fabs(Q.fZ - P.fZ) > kFloatTolerance) {
        const double t = (L - P.fZ) / (Q.fZ - P.fZ);
        cut.pt = TPoint3D{};
        cut.pt.fX = P.fX + (Q.fX - P.fX) * t;
        cut.pt.fY = P.fY + (Q.fY - P.fY) * t;
        cut.pt.fZ = L;
        cut.id = EdgeKey(p, q);
        return true;
    }
    return false;
}

} // namespace

std::vector<double> TContourSlicer::ComputeLevels(double zMin, double zMax, double clStep)
{
    std::vector<double> result;
    if (!(clStep > 0.0)) return result;
    const double countReal = std::trunc((zMax - zMin) / clStep) - 1.0;
    if (!(countReal >= 1.0)) return result;
    const auto count = static_cast<std::size_t>(countReal);
    double L = (std::trunc(zMin / clStep) + 1.0) * clStep;
    result.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        result.push_back(L);
        L += clStep;
    }
    return result;
}

TContourSlicer::TContourSlicer(const TMeshBuilder& meshIn, std::vector<double> levelsIn)
    : mesh(meshIn), levels(std::move(levelsIn)), reachCount(levels.size(), 0)
{
    const std::size_t K = levels.size();
    if (K == 0) return;
    const double L1 = levels.front();
    const double step = K > 1 ? (levels.back() - L1) / static_cast<double>(K - 1) : 1.0;

    // The first level at or above z, found from the even spacing and corrected against the
    // accumulated level values themselves.
    auto firstAtOrAbove = [&](double z) {
        double guess = std::floor((z - L1) / step);
        if (std::isnan(guess)) return K;  // a vertex without a usable elevation reaches nothing
        guess = std::clamp(guess, 0.0, static_cast<double>(K));
        auto k = static_cast<std::size_t>(guess);
        while (k > 0 && levels[k - 1] >= z) --k;
        while (k < K && levels[k] < z) ++k;
        return k;
    };
    auto firstAbove = [&](double z, std::size_t k) {
        while (k < K && levels[k] <= z) ++k;
        return k;
    };

    // The levels a triangle reaches are the union of what its vertices reach within the margin
    // (both ends of the range are monotone in z), so each vertex's range is found once and a
    // triangle only combines three compact entries.
    struct TVertexReach {
        std::uint32_t lo, hi;
    };
    std::vector<TVertexReach> vertexReach(static_cast<std::size_t>(mesh.GetPointCount()));
    for (std::size_t i = 0; i < vertexReach.size(); ++i) {
        const double z = mesh.VertexAt(static_cast<std::int32_t>(i) + 1).z;
        const std::size_t lo = firstAtOrAbove(z - kReachMargin);
        vertexReach[i] = {static_cast<std::uint32_t>(lo), static_cast<std::uint32_t>(firstAbove(z + kReachMargin, lo))};
    }

    const std::int32_t nTrg = mesh.GetTriangleCount();
    for (std::int32_t t = 1; t <= nTrg; ++t) {
        const STriangleIndex& s = mesh.TriangleAt(t);
        const TVertexReach& a = vertexReach[static_cast<std::size_t>(s.vv0 - 1)];
        const TVertexReach& b = vertexReach[static_cast<std::size_t>(s.vv1 - 1)];
        const TVertexReach& c = vertexReach[static_cast<std::size_t>(s.vv2 - 1)];
        const std::uint32_t lo = std::min({a.lo, b.lo, c.lo});
        const std::uint32_t hi = std::max({a.hi, b.hi, c.hi});
        if (lo >= hi) continue;
        reaching.push_back({t, lo, hi});
        for (std::uint32_t k = lo; k < hi; ++k) ++reachCount[k];
    }
}

void TContourSlicer::SliceLevel(std::size_t k, std::vector<TContourSegment>& segments) const
{
    std::vector<std::vector<TContourSegment>> out;
    SliceLevels(k, k + 1, out);
    segments.swap(out[0]);
}

void TContourSlicer::SliceLevels(std::size_t kBegin, std::size_t kEnd,
                                 std::vector<std::vector<TContourSegment>>& out) const
{
    out.assign(kEnd - kBegin, {});
    for (std::size_t k = kBegin; k < kEnd; ++k) out[k - kBegin].reserve(reachCount[k]);
    // On-level edges already listed, per level.
    std::set<std::pair<std::size_t, std::int64_t>> onLevelEdges;

    constexpr std::size_t kAhead = 8;  // vertices of the triangles a few steps ahead are fetched early
    for (std::size_t e = 0; e < reaching.size(); ++e) {
        if (e + kAhead < reaching.size()) {
            const STriangleIndex& ahead = mesh.TriangleAt(reaching[e + kAhead].t);
            __builtin_prefetch(&mesh.VertexAt(ahead.vv0));
            __builtin_prefetch(&mesh.VertexAt(ahead.vv1));
            __builtin_prefetch(&mesh.VertexAt(ahead.vv2));
        }
        const TReach& r = reaching[e];
        const std::size_t lo = std::max<std::size_t>(r.lo, kBegin);
        const std::size_t hi = std::min<std::size_t>(r.hi, kEnd);
        if (lo >= hi) continue;

        const std::int32_t t = r.t;
        const STriangleIndex& s = mesh.TriangleAt(t);
        const std::int32_t i1 = s.vv0, i2 = s.vv1, i3 = s.vv2;
        const TPoint3D P1 = mesh.VertexAt(i1).GetPoint3D();
        const TPoint3D P2 = mesh.VertexAt(i2).GetPoint3D();
        const TPoint3D P3 = mesh.VertexAt(i3).GetPoint3D();

        // A flat triangle gives nothing, also when it lies on a level.
        if (Near(P1.fZ, P2.fZ) && Near(P1.fZ, P3.fZ)) continue;

        for (std::size_t k = lo; k < hi; ++k) {
            const double L = levels[k];
            std::vector<TContourSegment>& segments = out[k - kBegin];

            // An edge lying on the level is the segment; when both sloped triangles at that
            // edge report it, the first copy stays.
            TContourSegment seg;
            bool bEdgeOnLevel = true;
            if (Near(P1.fZ, P2.fZ) && Near(P1.fZ, L)) {
                seg = {P1, P2, i1, i2};
            } else if (Near(P2.fZ, P3.fZ) && Near(P2.fZ, L)) {
                seg = {P2, P3, i2, i3};
            } else if (Near(P3.fZ, P1.fZ) && Near(P3.fZ, L)) {
                seg = {P3, P1, i3, i1};
            } else {
                bEdgeOnLevel = false;
            }
            if (bEdgeOnLevel) {
                const std::int64_t key = EdgeKey(static_cast<std::int32_t>(seg.dIdA), static_cast<std::int32_t>(seg.dIdB));
                if (onLevelEdges.insert({k, key}).second) segments.push_back(seg);
                continue;
            }

            // Otherwise cut the three edges in order.
            TCut cuts[3];
            int dCuts = 0;
            if (CutEdge(P1, i1, P2, i2, L, cuts[dCuts])) ++dCuts;
            if (CutEdge(P2, i2, P3, i3, L, cuts[dCuts])) ++dCuts;
            if (CutEdge(P3, i3, P1, i1, L, cuts[dCuts])) ++dCuts;
            if (dCuts == 3 && cuts[0].id == cuts[1].id) cuts[1] = cuts[2];
            if (dCuts < 2) continue;
            // The triangle only touches the level at one vertex: no segment.
            if (cuts[0].id == cuts[1].id) continue;
            segments.push_back({cuts[0].pt, cuts[1].pt, cuts[0].id, cuts[1].id});
        }
    }
}

} // namespace varnolt

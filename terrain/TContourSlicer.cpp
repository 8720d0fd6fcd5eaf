#include "terrain/TContourSlicer.h"

#include "geometry/TPoint.h"
#include "terrain/TMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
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

struct TCut {
    TPoint3D pt;
    std::int64_t id;
};

// The point where level L meets the edge P–Q (indices p, q), if any.
bool CutEdge(const TPoint3D& P, std::int32_t p, const TPoint3D& Q, std::int32_t q, double L, TCut& cut)
{
    if (FloatEqual(L, P.fZ)) {
        cut = {P, p};
        return true;
    }
    if (FloatEqual(L, Q.fZ)) {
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
    : mesh(meshIn), levels(std::move(levelsIn))
{
    const std::size_t K = levels.size();
    levelStart.assign(K + 1, 0);
    const std::int32_t nTrg = mesh.GetTriangleCount();
    if (K == 0) return;

    // Each triangle reaches the levels [lo, hi); count them per level, then place the
    // triangles in index order.
    auto reach = [&](std::int32_t t, std::size_t& lo, std::size_t& hi) {
        TMeshVertex a, b, c;
        mesh.GetTriangle(t, a, b, c);
        const double zLo = std::min({a.z, b.z, c.z}) - kReachMargin;
        const double zHi = std::max({a.z, b.z, c.z}) + kReachMargin;
        lo = static_cast<std::size_t>(std::lower_bound(levels.begin(), levels.end(), zLo) - levels.begin());
        hi = static_cast<std::size_t>(std::upper_bound(levels.begin(), levels.end(), zHi) - levels.begin());
    };
    for (std::int32_t t = 1; t <= nTrg; ++t) {
        std::size_t lo, hi;
        reach(t, lo, hi);
        for (std::size_t k = lo; k < hi; ++k) ++levelStart[k + 1];
    }
    for (std::size_t k = 0; k < K; ++k) levelStart[k + 1] += levelStart[k];
    byLevel.resize(levelStart[K]);
    std::vector<std::uint32_t> fill(levelStart.begin(), levelStart.end() - 1);
    for (std::int32_t t = 1; t <= nTrg; ++t) {
        std::size_t lo, hi;
        reach(t, lo, hi);
        for (std::size_t k = lo; k < hi; ++k) byLevel[fill[k]++] = t;
    }
}

void TContourSlicer::SliceLevel(std::size_t k, std::vector<TContourSegment>& segments) const
{
    segments.clear();
    const double L = levels[k];
    std::unordered_set<std::int64_t> onLevelEdges;

    for (std::uint32_t e = levelStart[k]; e < levelStart[k + 1]; ++e) {
        const std::int32_t t = byLevel[e];
        std::int32_t i1, i2, i3;
        mesh.GetTriangleIndex(t, i1, i2, i3);
        TMeshVertex v1, v2, v3;
        mesh.GetPoint(i1, v1);
        mesh.GetPoint(i2, v2);
        mesh.GetPoint(i3, v3);
        const TPoint3D P1 = v1.GetPoint3D();
        const TPoint3D P2 = v2.GetPoint3D();
        const TPoint3D P3 = v3.GetPoint3D();

        // A flat triangle gives nothing, also when it lies on the level.
        if (FloatEqual(P1.fZ, P2.fZ) && FloatEqual(P1.fZ, P3.fZ)) continue;

        // An edge lying on the level is the segment; when both sloped triangles at that edge
        // report it, the first copy stays.
        TContourSegment seg;
        bool bEdgeOnLevel = true;
        if (FloatEqual(P1.fZ, P2.fZ) && FloatEqual(P1.fZ, L)) {
            seg = {P1, P2, i1, i2};
        } else if (FloatEqual(P2.fZ, P3.fZ) && FloatEqual(P2.fZ, L)) {
            seg = {P2, P3, i2, i3};
        } else if (FloatEqual(P3.fZ, P1.fZ) && FloatEqual(P3.fZ, L)) {
            seg = {P3, P1, i3, i1};
        } else {
            bEdgeOnLevel = false;
        }
        if (bEdgeOnLevel) {
            if (onLevelEdges.insert(EdgeKey(static_cast<std::int32_t>(seg.dIdA), static_cast<std::int32_t>(seg.dIdB))).second) {
                segments.push_back(seg);
            }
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

} // namespace varnolt

#include "terrain/TContourSlicer.h"

#include "geometry/TPoint.h"
#include "terrain/TMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>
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

// Below this many triangles the counting pass runs on the calling thread alone.
constexpr std::int32_t kThreadedFromTriangles = 200000;

// Marks a vertex whose elevation is not a number: its triangles are left out.
constexpr std::uint32_t kNoReach = std::numeric_limits<std::uint32_t>::max();

// Where level L crosses the edge from `low` (z < L) to `high` (z ≥ L). Both triangles at the
// edge call this with the same ends in the same roles, so they get the same point bit for bit.
// At an upper end exactly on the level the point is that vertex: lo + (hi − lo)·1 need not
// round back to hi, and the positions met at one vertex must coincide.
inline TPoint3D CrossEdge(const TPoint3D& low, const TPoint3D& high, double L)
{
    TPoint3D pt{};
    if (high.fZ == L) {
        pt.fX = high.fX;
        pt.fY = high.fY;
    } else {
        const double t = (L - low.fZ) / (high.fZ - low.fZ);
        pt.fX = low.fX + (high.fX - low.fX) * t;
        pt.fY = low.fY + (high.fY - low.fY) * t;
    }
    pt.fZ = L;
    return pt;
}

// The threads for a pass over a mesh: dThreads, or with 0 one per processor core on a large
// mesh; never more than the items to share.
unsigned WorkerCount(unsigned dThreads, std::int32_t nTrg, std::int32_t nItems)
{
    unsigned dWorkers = dThreads;
    if (dWorkers == 0) dWorkers = nTrg < kThreadedFromTriangles ? 1U : std::max(1U, std::thread::hardware_concurrency());
    return std::max(1U, std::min<unsigned>(dWorkers, static_cast<unsigned>(std::max(nItems, 1))));
}

// Runs part(i) for i = 0..dWorkers−1, the first on this thread.
void InParts(unsigned dWorkers, const std::function<void(unsigned)>& part)
{
    std::vector<std::thread> others;
    others.reserve(dWorkers - 1);
    for (unsigned i = 1; i < dWorkers; ++i) others.emplace_back(part, i);
    part(0);
    for (std::thread& t : others) t.join();
}

} // namespace

std::vector<double> TContourSlicer::ComputeLevels(double zMin, double zMax, double clStep)
{
    std::vector<double> result;
    if (!(clStep > 0.0) || !std::isfinite(clStep) || !std::isfinite(zMin) || !std::isfinite(zMax) || !(zMin < zMax)) {
        return result;
    }
    // Level numbers k with zMin < k·step ≤ zMax. The floor of a rounded quotient can be one off;
    // the products themselves decide, as they are the level values used.
    double kFirst = std::floor(zMin / clStep) + 1.0;
    if (kFirst * clStep <= zMin) kFirst += 1.0;
    if ((kFirst - 1.0) * clStep > zMin) kFirst -= 1.0;
    double kLast = std::floor(zMax / clStep);
    if (kLast * clStep > zMax) kLast -= 1.0;
    if ((kLast + 1.0) * clStep <= zMax) kLast += 1.0;
    // Past 2^52 whole numbers are no longer all representable: the step is below the resolution
    // of the elevations, and there is no sensible series of levels.
    constexpr double kLargestLevelNumber = 4503599627370496.0;
    if (kLast < kFirst || std::fabs(kFirst) > kLargestLevelNumber || std::fabs(kLast) > kLargestLevelNumber) return result;
    result.reserve(static_cast<std::size_t>(kLast - kFirst) + 1);
    // Each level is its number times the step, not a running sum, so that round levels are
    // exactly round and the master test can recover the number.
    for (double k = kFirst; k <= kLast; k += 1.0) result.push_back(k * clStep);
    return result;
}

bool TContourSlicer::IsMasterLevel(double level, double clStep, std::int32_t highlightEvery)
{
    if (highlightEvery <= 0) return true;
    const long long k = std::llround(level / clStep);
    return k % highlightEvery == 0;
}

TContourSlicer::TElevations TContourSlicer::ReadElevations(const TMeshBuilder& mesh, unsigned dThreads)
{
    TElevations result;
    const std::int32_t nPoints = mesh.GetPointCount();
    if (nPoints <= 0) return result;
    const unsigned dWorkers = WorkerCount(dThreads, mesh.GetTriangleCount(), nPoints);
    result.z.resize(static_cast<std::size_t>(nPoints));
    // Each part starts from the first vertex, as the serial scan does, so that the limits
    // come out the same (a first elevation that is not a number makes both not a number).
    const double zFirst = mesh.VertexAt(1).z;
    std::vector<double> partMin(dWorkers, zFirst), partMax(dWorkers, zFirst);
    InParts(dWorkers, [&](unsigned part) {
        const std::int32_t from = static_cast<std::int32_t>(std::int64_t{nPoints} * part / dWorkers) + 1;
        const std::int32_t to = static_cast<std::int32_t>(std::int64_t{nPoints} * (part + 1) / dWorkers);
        double zMin = partMin[part], zMax = partMax[part];
        for (std::int32_t i = from; i <= to; ++i) {
            const double z = mesh.VertexAt(i).z;
            result.z[static_cast<std::size_t>(i - 1)] = z;
            zMin = std::min(zMin, z);
            zMax = std::max(zMax, z);
        }
        partMin[part] = zMin;
        partMax[part] = zMax;
    });
    result.zMin = result.zMax = zFirst;
    for (unsigned part = 0; part < dWorkers; ++part) {
        result.zMin = std::min(result.zMin, partMin[part]);
        result.zMax = std::max(result.zMax, partMax[part]);
    }
    result.bAny = true;
    return result;
}

TContourSlicer::TContourSlicer(const TMeshBuilder& meshIn, std::vector<double> levelsIn, unsigned dThreads)
    : mesh(meshIn), levels(std::move(levelsIn)), reachCount(levels.size(), 0)
{
    if (!levels.empty()) CountReach(ReadElevations(mesh, dThreads), dThreads);
}

TContourSlicer::TContourSlicer(const TMeshBuilder& meshIn, const TElevations& elevations, std::vector<double> levelsIn,
                               unsigned dThreads)
    : mesh(meshIn), levels(std::move(levelsIn)), reachCount(levels.size(), 0)
{
    if (!levels.empty()) CountReach(elevations, dThreads);
}

void TContourSlicer::CountReach(const TElevations& elevations, unsigned dThreads)
{
    const std::int32_t nTrg = mesh.GetTriangleCount();
    const unsigned dWorkers = WorkerCount(dThreads, nTrg, nTrg);
    auto inParts = [dWorkers](const std::function<void(unsigned)>& part) { InParts(dWorkers, part); };

    // A triangle is crossed by level L when zLow < L ≤ zHigh over its vertices, that is for the
    // levels from (number of levels ≤ zLow) up to (number of levels ≤ zHigh), exclusive: each
    // vertex needs one count, and a triangle takes the least and the greatest of its three.
    // The count is first guessed as if the levels were evenly spaced (as ComputeLevels makes
    // them), then stepped to the exact count: a step or none instead of a binary search.
    const std::size_t K = levels.size();
    const double l0 = levels.front();
    const double perMetre = K > 1 && levels.back() > l0 ? static_cast<double>(K - 1) / (levels.back() - l0) : 0.0;
    auto levelsAtOrBelow = [&](double z) {
        const double guess = (z - l0) * perMetre + 1.0; // not a number for an infinite z on one level
        auto k = guess > 0.0 ? static_cast<std::size_t>(std::min(guess, static_cast<double>(K))) : 0;
        while (k < K && levels[k] <= z) ++k;
        while (k > 0 && levels[k - 1] > z) --k;
        return static_cast<std::uint32_t>(k);
    };
    const auto nPoints = static_cast<std::size_t>(mesh.GetPointCount());
    std::vector<std::uint32_t> vertexReach(nPoints);
    inParts([&](unsigned part) {
        const std::size_t from = nPoints * part / dWorkers, to = nPoints * (part + 1) / dWorkers;
        for (std::size_t i = from; i < to; ++i) {
            const double z = elevations.z[i];
            vertexReach[i] = std::isnan(z) ? kNoReach : levelsAtOrBelow(z);
        }
    });

    // The triangles in consecutive ranges, one per thread, joined in order afterwards.
    std::vector<std::vector<TReach>> partReaching(dWorkers);
    std::vector<std::vector<std::size_t>> partCount(dWorkers, std::vector<std::size_t>(levels.size(), 0));
    inParts([&](unsigned part) {
        const std::int32_t from = static_cast<std::int32_t>(std::int64_t{nTrg} * part / dWorkers) + 1;
        const std::int32_t to = static_cast<std::int32_t>(std::int64_t{nTrg} * (part + 1) / dWorkers);
        std::vector<TReach>& out = dWorkers == 1 ? reaching : partReaching[part];
        std::vector<std::size_t>& count = partCount[part];
        out.reserve(static_cast<std::size_t>(std::max(0, to - from + 1)));
        for (std::int32_t t = from; t <= to; ++t) {
            const STriangleIndex& s = mesh.TriangleAt(t);
            const std::uint32_t a = vertexReach[static_cast<std::size_t>(s.vv0 - 1)];
            const std::uint32_t b = vertexReach[static_cast<std::size_t>(s.vv1 - 1)];
            const std::uint32_t c = vertexReach[static_cast<std::size_t>(s.vv2 - 1)];
            if (a == kNoReach || b == kNoReach || c == kNoReach) continue;
            const std::uint32_t lo = std::min({a, b, c});
            const std::uint32_t hi = std::max({a, b, c});
            if (lo >= hi) continue;
            out.push_back({t, lo, hi});
            for (std::uint32_t k = lo; k < hi; ++k) ++count[k];
        }
    });
    std::vector<std::size_t> partSize(dWorkers);
    for (unsigned part = 0; part < dWorkers; ++part) partSize[part] = (dWorkers == 1 ? reaching : partReaching[part]).size();
    if (dWorkers > 1) {
        std::size_t dTotal = 0;
        for (const auto& part : partReaching) dTotal += part.size();
        reaching.reserve(dTotal);
        for (auto& part : partReaching) {
            reaching.insert(reaching.end(), part.begin(), part.end());
            std::vector<TReach>().swap(part);
        }
    }
    for (const auto& count : partCount) {
        for (std::size_t k = 0; k < levels.size(); ++k) reachCount[k] += count[k];
    }
    partFirst.assign(1, 0);
    for (unsigned part = 0; part < dWorkers; ++part) partFirst.push_back(partFirst.back() + partSize[part]);
    partReach = std::move(partCount);
}

void TContourSlicer::SliceLevel(std::size_t k, std::vector<TContourSegment>& segments) const
{
    std::vector<std::vector<TContourSegment>> out;
    SliceLevels(k, k + 1, out);
    segments.swap(out[0]);
}

template <class TAt, class TEmit>
void TContourSlicer::ForEachSegment(std::size_t kBegin, std::size_t kEnd, std::size_t dCount, TAt&& at, TEmit&& emit) const
{
    constexpr std::size_t kAhead = 8; // vertices of the triangles a few steps ahead are fetched early
    for (std::size_t e = 0; e < dCount; ++e) {
        if (e + kAhead < dCount && reaching[at(e + kAhead)].hi > kBegin && reaching[at(e + kAhead)].lo < kEnd) {
            const STriangleIndex& ahead = mesh.TriangleAt(reaching[at(e + kAhead)].t);
            __builtin_prefetch(&mesh.VertexAt(ahead.vv0));
            __builtin_prefetch(&mesh.VertexAt(ahead.vv1));
            __builtin_prefetch(&mesh.VertexAt(ahead.vv2));
        }
        const TReach& r = reaching[at(e)];
        const std::size_t lo = std::max<std::size_t>(r.lo, kBegin);
        const std::size_t hi = std::min<std::size_t>(r.hi, kEnd);
        if (lo >= hi) continue;

        const STriangleIndex& s = mesh.TriangleAt(r.t);
        const std::int32_t id[3] = {s.vv0, s.vv1, s.vv2};
        const TPoint3D P[3] = {mesh.VertexAt(s.vv0).GetPoint3D(), mesh.VertexAt(s.vv1).GetPoint3D(),
                               mesh.VertexAt(s.vv2).GetPoint3D()};

        for (std::size_t k = lo; k < hi; ++k) {
            const double L = levels[k];
            const bool bAbove[3] = {P[0].fZ >= L, P[1].fZ >= L, P[2].fZ >= L};
            // Walking the clockwise triangle, the edge that steps down from above starts the
            // segment and the edge that steps up ends it: the higher ground lies on the right.
            TContourSegment seg;
            for (int from = 0; from < 3; ++from) {
                const int to = from == 2 ? 0 : from + 1;
                if (bAbove[from] == bAbove[to]) continue;
                const std::int64_t key = EdgeKey(id[from], id[to]);
                if (bAbove[from]) {
                    seg.ptA = CrossEdge(P[to], P[from], L);
                    seg.dIdA = key;
                } else {
                    seg.ptB = CrossEdge(P[from], P[to], L);
                    seg.dIdB = key;
                }
            }
            emit(k, seg);
        }
    }
}

void TContourSlicer::SliceLevels(std::size_t kBegin, std::size_t kEnd, std::vector<std::vector<TContourSegment>>& out) const
{
    out.assign(kEnd - kBegin, {});
    for (std::size_t k = kBegin; k < kEnd; ++k) out[k - kBegin].reserve(reachCount[k]);
    ForEachSegment(
        kBegin, kEnd, reaching.size(), [](std::size_t e) { return e; },
        [&out, kBegin](std::size_t k, const TContourSegment& seg) { out[k - kBegin].push_back(seg); });
}

void TContourSlicer::PrepareBand(std::size_t kBegin, std::size_t kEnd, std::vector<TContourSegment>& flat,
                                 std::vector<std::size_t>& starts) const
{
    starts.assign(kEnd - kBegin + 1, 0);
    for (std::size_t k = kBegin; k < kEnd; ++k) starts[k - kBegin + 1] = starts[k - kBegin] + reachCount[k];
    if (flat.size() < starts.back()) flat.resize(starts.back());
}

void TContourSlicer::SliceBand(std::size_t kBegin, std::size_t kEnd, std::vector<TContourSegment>& flat,
                               std::vector<std::size_t>& starts) const
{
    PrepareBand(kBegin, kEnd, flat, starts);
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    TContourSegment* p = flat.data();
    ForEachSegment(
        kBegin, kEnd, reaching.size(), [](std::size_t e) { return e; },
        [p, &next, kBegin](std::size_t k, const TContourSegment& seg) { p[next[k - kBegin]++] = seg; });
}

void TContourSlicer::SliceBand(std::size_t kBegin, std::size_t kEnd, std::span<const std::uint32_t> bandTriangles,
                               std::vector<TContourSegment>& flat, std::vector<std::size_t>& starts) const
{
    PrepareBand(kBegin, kEnd, flat, starts);
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    TContourSegment* p = flat.data();
    ForEachSegment(
        kBegin, kEnd, bandTriangles.size(), [bandTriangles](std::size_t e) { return bandTriangles[e]; },
        [p, &next, kBegin](std::size_t k, const TContourSegment& seg) { p[next[k - kBegin]++] = seg; });
}

void TContourSlicer::SliceBandPart(std::size_t kBegin, std::size_t kEnd, std::size_t part, std::vector<TContourSegment>& flat,
                                   const std::vector<std::size_t>& starts) const
{
    // Within each level the parts follow one another in triangle order.
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (std::size_t p = 0; p < part; ++p) {
        for (std::size_t k = kBegin; k < kEnd; ++k) next[k - kBegin] += partReach[p][k];
    }
    TContourSegment* out = flat.data();
    const std::size_t first = partFirst[part];
    ForEachSegment(
        kBegin, kEnd, partFirst[part + 1] - first, [first](std::size_t e) { return first + e; },
        [out, &next, kBegin](std::size_t k, const TContourSegment& seg) { out[next[k - kBegin]++] = seg; });
}

TContourSlicer::TBandTriangles TContourSlicer::IndexBands(const std::vector<std::size_t>& bounds) const
{
    TBandTriangles result;
    const std::size_t nBands = bounds.size() < 2 ? 0 : bounds.size() - 1;
    result.first.assign(nBands + 1, 0);
    if (nBands == 0) return result;
    // The band of every level, then per triangle the bands from that of its lowest level to
    // that of its highest: counted first, then filled in triangle order.
    std::vector<std::uint32_t> bandOf(levels.size(), 0);
    for (std::size_t b = 0; b < nBands; ++b) {
        for (std::size_t k = bounds[b]; k < bounds[b + 1] && k < levels.size(); ++k) bandOf[k] = static_cast<std::uint32_t>(b);
    }
    for (const TReach& r : reaching) {
        for (std::uint32_t b = bandOf[r.lo]; b <= bandOf[r.hi - 1]; ++b) ++result.first[b + 1];
    }
    for (std::size_t b = 0; b < nBands; ++b) result.first[b + 1] += result.first[b];
    result.entries.resize(result.first.back());
    std::vector<std::size_t> fill(result.first.begin(), result.first.end() - 1);
    for (std::size_t e = 0; e < reaching.size(); ++e) {
        const TReach& r = reaching[e];
        for (std::uint32_t b = bandOf[r.lo]; b <= bandOf[r.hi - 1]; ++b)
            result.entries[fill[b]++] = static_cast<std::uint32_t>(e);
    }
    return result;
}

} // namespace varnolt

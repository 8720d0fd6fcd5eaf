#include "terrain/TMeshBuilder.h"

#include "core/MessageIds.h"
#include "core/MessageTable.h"
#include "core/ports/IPainter.h"
#include "geometry/IOverlayView.h"
#include "geometry/TPlaneObject.h"
#include "terrain/ContourParameters.h"
#include "terrain/TContourLevels.h"
#include "terrain/TConstrainedTriangulation.h"
#include "terrain/TContourSlicer.h"
#include "terrain/TDelaunayTriangulator.h"
#include "terrain/TPolylineManager.h"
#include "terrain/TerrainStreamIO.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <map>
#include <new>
#include <string>
#include <thread>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace varnolt {
namespace {

// Samples closer than this in x, y and z (metres) are one sample.
constexpr double kDuplicateDistance = 0.01;
// AddPoint's duplicate test, metres in x and in y.
constexpr double kAddPointTolerance = 1e-6;
// Normals: squared lengths below this count as zero.
constexpr double kNormalEpsilon = 1e-5;
// Records read or written per step of the project-file block.
constexpr std::size_t kFileSlice = std::size_t{1} << 16;
// Triangle records (40 bytes) per step through a buffer that stays in the cache.
constexpr std::size_t kRecordSlice = std::size_t{1} << 14;
// From this many bytes of model on, loading takes the pages of the model's arrays on a second
// thread while it reads them.
constexpr std::int64_t kPrepareInParallelFrom = std::int64_t{8} << 20;
// Longest run of edges ordered by insertion sort; longer ones take the general sort.
constexpr std::size_t kInsertionSortLimit = 32;
// Progress cadence of the loops over triangles, edges and keys.
constexpr std::int32_t kProgressStride = 101;

// Sorts the vertices by x, then y, then z. Equal positions end up next to each other, so
// duplicate removal finds them even when other samples share their x (a grid column, a
// meridian of a geographic grid close to the central meridian). The order is total up to
// identical positions, so vertex numbers do not depend on the sorting method.
void SortVerticesByXY(std::vector<TMeshVertex>& vertices)
{
    if (vertices.size() < 2) return;
    // Sort compact keys (the records are 72 bytes), then move each record once.
    struct TKey {
        double x, y, z;
        std::int32_t idx;
    };
    std::vector<TKey> keys(vertices.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = {vertices[i].x, vertices[i].y, vertices[i].z, static_cast<std::int32_t>(i)};
    std::sort(keys.begin(), keys.end(), [](const TKey& a, const TKey& b) {
        if (a.x != b.x) return a.x < b.x;
        if (a.y != b.y) return a.y < b.y;
        return a.z < b.z;
    });
    std::vector<std::int32_t> order(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].idx;
    std::vector<TKey>().swap(keys);
    std::vector<TMeshVertex> sorted(vertices.size());
    // A gather from all over the store: fetch some records ahead.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + kAhead < order.size()) __builtin_prefetch(&vertices[static_cast<std::size_t>(order[i + kAhead])]);
        sorted[i] = vertices[static_cast<std::size_t>(order[i])];
    }
    vertices.swap(sorted);
}

// An unsigned integer that orders as the double does (−0 taken as +0, so that equal values
// have equal keys).
inline std::uint64_t OrderKey(double v)
{
    const auto bits = std::bit_cast<std::uint64_t>(v + 0.0);
    return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// Sorts positions by x, then y, then z: a radix sort of x scaled to 32 bits (stable, in digits
// of 11 bits, passes whose digit is the same for every position skipped), then each run of
// equal keys by (x, y, z), then one gather: put(i, position) hands over the position of rank i.
// A grid turned by the projection, or scattered samples, have few equal keys, so nearly all
// the work is the radix passes.
template <class TPosition, class TPut>
void SortByXYZ(const std::vector<TPosition>& pts, TPut put)
{
    const std::size_t n = pts.size();
    if (n < 2) {
        if (n == 1) put(0, pts[0]);
        return;
    }
    // The radix key is x scaled to 32 bits over the finite range: never decreasing with x
    // (positions beyond the finite range, infinite or not a number, go to its ends), so runs of
    // equal keys need only be sorted within. Each item packs the key above the input index.
    double xMin = HUGE_VAL, xMax = -HUGE_VAL;
    for (const TPosition& p : pts) {
        if (std::isfinite(p.x)) {
            xMin = std::min(xMin, p.x);
            xMax = std::max(xMax, p.x);
        }
    }
    constexpr double kTop = 4294967295.0;
    const double scale = xMax > xMin ? kTop / (xMax - xMin) : 0.0;
    const std::uint64_t minKey = OrderKey(xMin);
    auto radixKey = [&](double x) -> std::uint64_t {
        if (x >= xMin && x <= xMax) return static_cast<std::uint64_t>(std::min((x - xMin) * scale, kTop));
        return OrderKey(x) < minKey ? 0 : static_cast<std::uint64_t>(kTop);
    };
    constexpr unsigned kDigitBits = 11;
    constexpr unsigned kPasses = (32 + kDigitBits - 1) / kDigitBits;
    constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
    auto digit = [](std::uint64_t item, unsigned p) { return (item >> (32 + p * kDigitBits)) & (kBuckets - 1); };
    std::vector<std::uint64_t> items(n);
    std::vector<std::size_t> count(kPasses * kBuckets, 0);
    for (std::size_t i = 0; i < n; ++i) {
        items[i] = (radixKey(pts[i].x) << 32) | static_cast<std::uint32_t>(i);
        for (unsigned p = 0; p < kPasses; ++p) ++count[p * kBuckets + digit(items[i], p)];
    }
    std::vector<std::uint64_t> other(n);
    for (unsigned p = 0; p < kPasses; ++p) {
        std::size_t* const start = &count[p * kBuckets];
        if (start[digit(items[0], p)] == n) continue;
        std::size_t sum = 0;
        for (std::size_t b = 0; b < kBuckets; ++b) {
            const std::size_t c = start[b];
            start[b] = sum;
            sum += c;
        }
        for (const std::uint64_t it : items) other[start[digit(it, p)]++] = it;
        items.swap(other);
    }
    std::vector<std::uint64_t>().swap(other);
    // Runs of equal keys (the columns of a grid in plane metres, mostly) are sorted by
    // (x, y, z) on keys copied out, so that the comparisons read contiguous memory.
    struct TRunKey {
        std::uint64_t x, y, z;
        std::uint32_t idx;
    };
    auto index = [&items](std::size_t i) { return static_cast<std::uint32_t>(items[i]); };
    std::vector<TRunKey> run;
    for (std::size_t b = 0, e = 0; b < n; b = e) {
        for (e = b + 1; e < n && (items[e] >> 32) == (items[b] >> 32);) ++e;
        if (e - b < 2) continue;
        run.clear();
        for (std::size_t i = b; i < e; ++i) {
            const TPosition& p = pts[index(i)];
            run.push_back({OrderKey(p.x), OrderKey(p.y), OrderKey(p.z), index(i)});
        }
        std::sort(run.begin(), run.end(), [](const TRunKey& l, const TRunKey& r) {
            if (l.x != r.x) return l.x < r.x;
            return l.y != r.y ? l.y < r.y : l.z < r.z;
        });
        for (std::size_t i = b; i < e; ++i) items[i] = (items[i] & ~std::uint64_t{0xFFFFFFFFU}) | run[i - b].idx;
    }
    constexpr std::size_t kAhead = 16; // a gather from all over the input: fetch ahead
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(&pts[index(i + kAhead)]);
        put(i, pts[index(i)]);
    }
}

inline std::int32_t Percent(double done, double total, double span)
{
    return total > 0.0 ? static_cast<std::int32_t>(std::trunc(done / total * span)) : 0;
}

} // namespace

void TMeshBuilder::Clear()
{
    std::vector<TMeshVertex>().swap(Vertex);
    std::vector<TStagedPoint>().swap(Staged);
    std::vector<STriangleIndex>().swap(Triangle);
    std::vector<SEdgeIndex>().swap(UniqueEdges);
    dPointCount = 0;
    dTrgCount = 0;
    dUniqueEdgeCount = 0;
    bTextureCoordValid = false;
    std::vector<TFloatPoint2D>().swap(PixelVertex);
    dPixelCacheFor = -1;
    std::vector<TPoint3D>().swap(ZoneBoundary);
}

void TMeshBuilder::SetZoneBoundary(std::vector<TPoint3D> ring) { ZoneBoundary = std::move(ring); }

std::int32_t TMeshBuilder::AddPoint(double x, double y, double z, bool dupTest)
{
    dPixelCacheFor = -1;
    if (dupTest) {
        // The last vertex within reach: records first, then the staged positions after them.
        const auto near = [x, y](double vx, double vy) {
            return std::fabs(x - vx) < kAddPointTolerance && std::fabs(y - vy) < kAddPointTolerance;
        };
        std::int32_t found = 0;
        for (std::size_t i = 0; i < Vertex.size(); ++i) {
            if (near(Vertex[i].x, Vertex[i].y)) found = static_cast<std::int32_t>(i + 1);
        }
        for (std::size_t i = 0; i < Staged.size(); ++i) {
            if (near(Staged[i].x, Staged[i].y)) found = static_cast<std::int32_t>(Vertex.size() + i + 1);
        }
        if (found > 0) return found;
    }
    if (dPointCount >= dCapacity) return 0;
    Staged.push_back({x, y, z});
    return ++dPointCount;
}

std::int32_t TMeshBuilder::AddPoints(const double* x, const double* y, const double* z, std::size_t n)
{
    dPixelCacheFor = -1;
    const auto dStored = static_cast<std::int32_t>(std::min<std::size_t>(n, static_cast<std::size_t>(dCapacity - dPointCount)));
    for (std::int32_t i = 0; i < dStored; ++i) Staged.push_back({x[i], y[i], z[i]});
    dPointCount += dStored;
    return dStored;
}

void TMeshBuilder::ReservePoints(std::int64_t dMore)
{
    const std::int64_t dWanted = std::min<std::int64_t>(dPointCount + std::max<std::int64_t>(0, dMore), dCapacity);
    const std::int64_t dStaged = dWanted - static_cast<std::int64_t>(Vertex.size());
    if (dStaged > static_cast<std::int64_t>(Staged.capacity())) Staged.reserve(static_cast<std::size_t>(dStaged));
}

void TMeshBuilder::SettleStaged() const
{
    if (Staged.empty()) return;
    Vertex.reserve(Vertex.size() + Staged.size());
    for (const TStagedPoint& p : Staged) Vertex.push_back(p.Record());
    std::vector<TStagedPoint>().swap(Staged);
}

bool TMeshBuilder::GetPoint(std::int32_t idx, TMeshVertex& mVertex) const
{
    if (idx < 1 || idx > dPointCount) return false;
    const auto i = static_cast<std::size_t>(idx - 1);
    mVertex = i < Vertex.size() ? Vertex[i] : Staged[i - Vertex.size()].Record();
    return true;
}

void TMeshBuilder::TakeSortedPositions(TPositions& pos)
{
    // Sort the positions alone (a third of the records), then drop the records: Build makes
    // them again at its end, which is also when normals and texture coordinates start anew.
    using TXYZ = TStagedPoint;
    std::vector<TXYZ> keys;
    if (Vertex.empty()) {
        keys.swap(Staged); // a fresh sampling: its staged positions are the keys already
    } else {
        keys.reserve(Vertex.size() + Staged.size());
        for (const TMeshVertex& v : Vertex) keys.push_back({v.x, v.y, v.z});
        keys.insert(keys.end(), Staged.begin(), Staged.end());
    }
    std::vector<TMeshVertex>().swap(Vertex);
    std::vector<TStagedPoint>().swap(Staged);
    const std::size_t n = keys.size();
    pos.x.reserve(n);
    pos.y.reserve(n);
    pos.z.reserve(n);
    SortByXYZ(keys, [&pos](std::size_t, const TXYZ& p) { // called in rank order
        pos.x.push_back(p.x);
        pos.y.push_back(p.y);
        pos.z.push_back(p.z);
    });
    std::vector<TXYZ>().swap(keys);

    // A position is dropped when a later one in (x, y, z) order lies closer than the duplicate
    // distance in x, in y and in z, so a run of equal samples keeps its last one. Equal x values
    // form runs sorted by y; the later positions within reach are found in the position's own
    // run and, by binary search on y, in the following runs whose x is within reach. The kept
    // positions move forward in place: a write never passes the position being checked.
    const std::vector<double>& xs = pos.x;
    const std::vector<double>& ys = pos.y;
    const std::vector<double>& zs = pos.z;
    std::vector<std::uint32_t> runEnd(n);
    for (std::size_t i = n; i-- > 0;) {
        runEnd[i] = (i + 1 < n && xs[i + 1] == xs[i]) ? runEnd[i + 1] : static_cast<std::uint32_t>(i + 1);
    }
    std::size_t w = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = xs[i], y = ys[i], z = zs[i];
        auto close = [&](std::size_t k) {
            return std::fabs(x - xs[k]) < kDuplicateDistance && std::fabs(y - ys[k]) < kDuplicateDistance &&
                   std::fabs(z - zs[k]) < kDuplicateDistance;
        };
        bool bFound = false;
        for (std::size_t k = i + 1; k < runEnd[i] && ys[k] < y + kDuplicateDistance && !bFound; ++k) bFound = close(k);
        for (std::size_t r = runEnd[i]; r < n && xs[r] - x < kDuplicateDistance && !bFound; r = runEnd[r]) {
            auto k = static_cast<std::size_t>(std::lower_bound(ys.begin() + static_cast<std::ptrdiff_t>(r),
                                                               ys.begin() + static_cast<std::ptrdiff_t>(runEnd[r]),
                                                               y - kDuplicateDistance) -
                                              ys.begin());
            for (; k < runEnd[r] && ys[k] < y + kDuplicateDistance && !bFound; ++k) bFound = close(k);
        }
        if (bFound) continue;
        pos.x[w] = x;
        pos.y[w] = y;
        pos.z[w] = z;
        ++w;
    }
    std::vector<std::uint32_t>().swap(runEnd);
    pos.x.resize(w);
    pos.y.resize(w);
    pos.z.resize(w);
    dPointCount = static_cast<std::int32_t>(w);
}

void TMeshBuilder::RestoreVertices(TPositions& pos)
{
    std::vector<TMeshVertex>().swap(Vertex);
    Vertex.reserve(pos.size());
    for (std::size_t i = 0; i < pos.size(); ++i) Vertex.push_back({pos.x[i], pos.y[i], pos.z[i]});
    std::vector<double>().swap(pos.x);
    std::vector<double>().swap(pos.y);
    std::vector<double>().swap(pos.z);
    dPointCount = static_cast<std::int32_t>(Vertex.size());
}

void TMeshBuilder::Build(IProgressSink& progress, IUserPrompt& prompt)
{
    dPixelCacheFor = -1; // duplicate removal and sorting move the vertices
    bTextureCoordValid = false;
    TPositions pos;
    TakeSortedPositions(pos);
    const std::vector<std::int32_t> ring = MergeZoneVertices(pos);
    if (dPointCount <= 3) {
        RestoreVertices(pos);
        if (!ring.empty()) SortVerticesByXY(Vertex); // the ring's points came last
        return;
    }
    dUniqueEdgeCount = 0;
    std::vector<SEdgeIndex>().swap(UniqueEdges);
    std::vector<SEdgeIndex> hull;
    if (!Triangulate(progress, prompt, pos, ring, hull)) {
        Clear();
        return;
    }
    BuildUniqueEdgeList(progress, ring.empty() ? &hull : nullptr);
    RestoreVertices(pos);
}

std::vector<std::int32_t> TMeshBuilder::MergeZoneVertices(TPositions& pos)
{
    // The ring's distinct positions; a position met twice (where the outline crosses itself)
    // is one vertex.
    std::vector<TPoint3D> points;
    std::vector<std::int32_t> ring;
    std::map<std::pair<double, double>, std::int32_t> known;
    for (const TPoint3D& p : ZoneBoundary) {
        if (!std::isfinite(p.fX) || !std::isfinite(p.fY) || !std::isfinite(p.fZ)) continue;
        const auto [it, bNew] = known.emplace(std::make_pair(p.fX, p.fY), static_cast<std::int32_t>(points.size()));
        if (bNew) points.push_back(p);
        if (ring.empty() || ring.back() != it->second) ring.push_back(it->second);
    }
    while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
    if (points.size() < 3 || ring.size() < 3) return {};
    if (pos.size() + points.size() > static_cast<std::size_t>(kMaxPoints)) return {};

    // Samples within the duplicate distance of a ring point give way to it: the ring point
    // carries the source's surface at the border.
    std::vector<std::pair<double, double>> byX;
    for (const TPoint3D& p : points) byX.emplace_back(p.fX, p.fY);
    std::sort(byX.begin(), byX.end());
    auto nearRing = [&byX](double x, double y) {
        for (auto it = std::lower_bound(byX.begin(), byX.end(), std::make_pair(x - kDuplicateDistance, -HUGE_VAL));
             it != byX.end() && it->first < x + kDuplicateDistance; ++it) {
            if (std::fabs(it->second - y) < kDuplicateDistance && std::fabs(it->first - x) < kDuplicateDistance) return true;
        }
        return false;
    };
    std::size_t w = 0;
    for (std::size_t i = 0; i < pos.size(); ++i) {
        if (nearRing(pos.x[i], pos.y[i])) continue;
        pos.x[w] = pos.x[i];
        pos.y[w] = pos.y[i];
        pos.z[w] = pos.z[i];
        ++w;
    }
    const auto base = static_cast<std::int32_t>(w);
    pos.x.resize(w);
    pos.y.resize(w);
    pos.z.resize(w);
    for (const TPoint3D& p : points) {
        pos.x.push_back(p.fX);
        pos.y.push_back(p.fY);
        pos.z.push_back(p.fZ);
    }
    dPointCount = static_cast<std::int32_t>(pos.size());
    for (std::int32_t& r : ring) r += base;
    return ring;
}

void TMeshBuilder::ClipToZone(TPositions& pos, const std::vector<std::int32_t>& ring,
                              std::vector<std::array<std::int32_t, 3>>& ccw)
{
    {
        TConstrainedTriangulation cdt(pos.x, pos.y, ccw);
        std::vector<std::array<std::int32_t, 3>>().swap(ccw); // the triangulation holds them now
        for (std::size_t k = 0; k < ring.size(); ++k) cdt.InsertSegment(ring[k], ring[(k + 1) % ring.size()]);
        ccw = cdt.KeepEnclosed();
    }
    // Keep the points the triangles use, in x (then y) order.
    std::vector<std::int32_t> used;
    {
        std::vector<bool> bUsed(pos.size(), false);
        for (const auto& t : ccw) {
            for (const std::int32_t v : t) bUsed[static_cast<std::size_t>(v)] = true;
        }
        for (std::size_t i = 0; i < bUsed.size(); ++i) {
            if (bUsed[i]) used.push_back(static_cast<std::int32_t>(i));
        }
    }
    const std::vector<double>& xs = pos.x;
    const std::vector<double>& ys = pos.y;
    std::sort(used.begin(), used.end(), [&xs, &ys](std::int32_t l, std::int32_t r) {
        const auto a = static_cast<std::size_t>(l), b = static_cast<std::size_t>(r);
        return xs[a] != xs[b] ? xs[a] < xs[b] : ys[a] < ys[b];
    });
    std::vector<std::int32_t> renumber(pos.size(), -1);
    TPositions kept;
    kept.x.resize(used.size());
    kept.y.resize(used.size());
    kept.z.resize(used.size());
    for (std::size_t i = 0; i < used.size(); ++i) {
        const auto u = static_cast<std::size_t>(used[i]);
        renumber[u] = static_cast<std::int32_t>(i);
        kept.x[i] = pos.x[u];
        kept.y[i] = pos.y[u];
        kept.z[i] = pos.z[u];
    }
    for (auto& t : ccw) {
        for (std::int32_t& v : t) v = renumber[static_cast<std::size_t>(v)];
    }
    std::swap(pos, kept);
    dPointCount = static_cast<std::int32_t>(pos.size());
}

bool TMeshBuilder::Triangulate(IProgressSink& progress, IUserPrompt& prompt, TPositions& pos,
                               const std::vector<std::int32_t>& ring, std::vector<SEdgeIndex>& hull)
{
    const std::int32_t n = dPointCount;
    progress.Start(MessageText(msg::kBuildingModel), MessageText(msg::kVertices) + " : " + std::to_string(n));

    // Insertion reports 0..90 %; a requested abort is confirmed with the user first.
    auto onProgress = [&](std::size_t dDone, std::size_t dTotal) {
        if (!progress.Progress(Percent(static_cast<double>(dDone), static_cast<double>(dTotal), 90.0), "")) return true;
        if (prompt.AskYesNo(msg::kAskAbortModel, MessageText(msg::kAskAbortModel)) == TAnswer::Yes) {
            progress.Stop();
            return false;
        }
        progress.ResetAbort();
        return true;
    };

    std::vector<STriangleIndex>().swap(Triangle);
    if (ring.empty()) {
        TDelaunayTriangulator triangulator;
        if (!triangulator.TriangulateForModel(pos.x, pos.y, Triangle, hull, onProgress)) return false;
        dTrgCount = static_cast<std::int32_t>(std::min<std::size_t>(Triangle.size(), kMaxTriangles));
        Triangle.resize(static_cast<std::size_t>(dTrgCount));
        progress.Stop();
        return true;
    }
    std::vector<std::array<std::int32_t, 3>> ccw;
    {
        TDelaunayTriangulator triangulator;
        if (!triangulator.Triangulate(pos.x, pos.y, ccw, onProgress)) return false;
    }
    ClipToZone(pos, ring, ccw);
    const std::int32_t nKept = dPointCount;

    // Store clockwise with 1-based indices (90..100 %), ordered by the smallest vertex index
    // of each triangle (which leads), so that passes over the triangles read the x-sorted
    // vertices nearly in order. The store finishes even when an abort is requested now, so
    // the mesh stays whole.
    const auto nTrg = static_cast<std::int32_t>(std::min<std::size_t>(ccw.size(), kMaxTriangles));
    std::vector<std::int32_t> firstOf(static_cast<std::size_t>(nKept) + 1, 0);
    for (std::int32_t t = 0; t < nTrg; ++t) {
        const auto& c = ccw[static_cast<std::size_t>(t)];
        ++firstOf[static_cast<std::size_t>(std::min({c[0], c[1], c[2]})) + 1];
    }
    for (std::size_t v = 1; v < firstOf.size(); ++v) firstOf[v] += firstOf[v - 1];
    Triangle.resize(static_cast<std::size_t>(nTrg));
    for (std::int32_t t = 0; t < nTrg; ++t) {
        if (t % 65536 == 0) progress.Progress(90 + Percent(t, nTrg, 10.0), "");
        auto c = ccw[static_cast<std::size_t>(t)];
        while (c[0] > c[1] || c[0] > c[2]) c = {c[1], c[2], c[0]};
        STriangleIndex& s = Triangle[static_cast<std::size_t>(firstOf[static_cast<std::size_t>(c[0])]++)];
        s.vv0 = c[0] + 1;
        s.vv1 = c[2] + 1;
        s.vv2 = c[1] + 1;
    }
    dTrgCount = nTrg;
    progress.Stop();
    return true;
}

void TMeshBuilder::BuildUniqueEdgeList(IProgressSink& progress, const std::vector<SEdgeIndex>* hull)
{
    dUniqueEdgeCount = 0;
    std::vector<SEdgeIndex>().swap(UniqueEdges);
    if (dTrgCount == 0) return;
    progress.Start(MessageText(msg::kCreateEdges), "");

    // With the hull known every edge is taken once: from the triangle that runs along it from
    // its smaller to its larger vertex clockwise (an inner edge runs so in one of its two
    // triangles), and a hull edge that runs the other way from the hull. Without it every side
    // is taken, and the listing drops the repeats.
    auto taken = [hull](std::int32_t p, std::int32_t q) { return hull == nullptr || p < q; };

    // Count the sides taken per larger vertex (0..40 %); an abort request ends the
    // collection, and the sides gathered so far are still listed.
    std::vector<std::uint32_t> start(static_cast<std::size_t>(dPointCount) + 2, 0);
    auto count = [&](std::int32_t p, std::int32_t q) {
        if (taken(p, q)) ++start[static_cast<std::size_t>(std::max(p, q)) + 1];
    };
    std::int32_t dCollected = 0;
    for (std::int32_t t = 1; t <= dTrgCount; ++t) {
        if (t % kProgressStride == 0 && progress.Progress(Percent(t, dTrgCount, 40.0), "")) break;
        const STriangleIndex& s = Triangle[static_cast<std::size_t>(t - 1)];
        count(s.vv0, s.vv1);
        count(s.vv1, s.vv2);
        count(s.vv2, s.vv0);
        dCollected = t;
    }
    const bool bWithHull = hull != nullptr && dCollected == dTrgCount;
    if (bWithHull) {
        for (const SEdgeIndex& e : *hull) {
            if (e.dIdx1 > e.dIdx2) ++start[static_cast<std::size_t>(e.dIdx1) + 1];
        }
    }
    for (std::size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];

    // Bucket the sides by their larger vertex: the buckets come out in ascending order of the
    // larger index, which is the first key of the list.
    UniqueEdges.resize(start.back());
    {
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        auto put = [&](std::int32_t p, std::int32_t q) {
            if (taken(p, q)) UniqueEdges[fill[static_cast<std::size_t>(std::max(p, q))]++] = {std::min(p, q), std::max(p, q)};
        };
        for (std::int32_t t = 1; t <= dCollected; ++t) {
            const STriangleIndex& s = Triangle[static_cast<std::size_t>(t - 1)];
            put(s.vv0, s.vv1);
            put(s.vv1, s.vv2);
            put(s.vv2, s.vv0);
        }
        if (bWithHull) {
            for (const SEdgeIndex& e : *hull) {
                if (e.dIdx1 > e.dIdx2) UniqueEdges[fill[static_cast<std::size_t>(e.dIdx1)]++] = {e.dIdx2, e.dIdx1};
            }
        }
    }
    progress.Progress(50, "");

    // List each bucket by its smaller vertex, each edge once (50..90 %); an abort request
    // ends the list here.
    const auto dKeys = static_cast<std::int32_t>(UniqueEdges.size());
    std::size_t w = 0;
    std::int32_t k = 0;
    bool bAborted = false;
    for (std::int32_t hi = 1; hi <= dPointCount && !bAborted; ++hi) {
        const std::size_t b = start[static_cast<std::size_t>(hi)];
        const std::size_t e = start[static_cast<std::size_t>(hi) + 1];
        // Buckets mostly hold a few sides: insertion sort, unless a vertex takes many (the hub
        // of a fan of points, where the quadratic sort would stall).
        if (e - b > kInsertionSortLimit) {
            std::sort(UniqueEdges.begin() + static_cast<std::ptrdiff_t>(b), UniqueEdges.begin() + static_cast<std::ptrdiff_t>(e),
                      [](const SEdgeIndex& l, const SEdgeIndex& r) { return l.dIdx1 < r.dIdx1; });
        } else {
            for (std::size_t i = b + 1; i < e; ++i) {
                const SEdgeIndex item = UniqueEdges[i];
                std::size_t j = i;
                for (; j > b && UniqueEdges[j - 1].dIdx1 > item.dIdx1; --j) UniqueEdges[j] = UniqueEdges[j - 1];
                UniqueEdges[j] = item;
            }
        }
        for (std::size_t i = b; i < e; ++i) {
            ++k;
            if (k % kProgressStride == 0 && progress.Progress(50 + Percent(k, dKeys, 40.0), "")) {
                bAborted = true;
                break;
            }
            if (i > b && UniqueEdges[i - 1].dIdx1 == UniqueEdges[i].dIdx1) continue;
            if (w >= static_cast<std::size_t>(kMaxUniqueEdges)) break;
            UniqueEdges[w++] = UniqueEdges[i];
        }
    }
    UniqueEdges.resize(w);
    UniqueEdges.shrink_to_fit();
    dUniqueEdgeCount = static_cast<std::int32_t>(UniqueEdges.size());
    progress.Stop();
}

bool TMeshBuilder::GetTriangleIndex(std::int32_t idx, std::int32_t& dV1, std::int32_t& dV2, std::int32_t& dV3) const
{
    if (idx < 1 || idx > dTrgCount) return false;
    const STriangleIndex& s = Triangle[static_cast<std::size_t>(idx - 1)];
    dV1 = s.vv0;
    dV2 = s.vv1;
    dV3 = s.vv2;
    return true;
}

bool TMeshBuilder::GetTriangle(std::int32_t idx, TMeshVertex& mV1, TMeshVertex& mV2, TMeshVertex& mV3) const
{
    std::int32_t a, b, c;
    if (!GetTriangleIndex(idx, a, b, c)) return false;
    mV1 = Vertex[static_cast<std::size_t>(a - 1)];
    mV2 = Vertex[static_cast<std::size_t>(b - 1)];
    mV3 = Vertex[static_cast<std::size_t>(c - 1)];
    return true;
}

bool TMeshBuilder::GetEdgeIndex(std::int32_t idx, SEdgeIndex& edge) const
{
    if (idx < 1 || idx > dUniqueEdgeCount) return false;
    edge = UniqueEdges[static_cast<std::size_t>(idx - 1)];
    return true;
}

bool TMeshBuilder::GetEdge(std::int32_t idx, TMeshVertex& mV1, TMeshVertex& mV2) const
{
    SEdgeIndex e;
    if (!GetEdgeIndex(idx, e)) return false;
    mV1 = Vertex[static_cast<std::size_t>(e.dIdx1 - 1)];
    mV2 = Vertex[static_cast<std::size_t>(e.dIdx2 - 1)];
    return true;
}

void TMeshBuilder::ComputeNormals(IProgressSink& progress)
{
    progress.Start(MessageText(msg::kCalculateNormals), "");
    SettleStaged();
    for (TMeshVertex& v : Vertex) v.nx = v.ny = v.nz = 0.0;

    for (std::int32_t t = 1; t <= dTrgCount; ++t) {
        if ((t == 1 || t % kProgressStride == 0) && progress.Progress(Percent(t, dTrgCount, 100.0), "")) break;
        const STriangleIndex& s = Triangle[static_cast<std::size_t>(t - 1)];
        TMeshVertex& A = Vertex[static_cast<std::size_t>(s.vv0 - 1)];
        TMeshVertex& B = Vertex[static_cast<std::size_t>(s.vv1 - 1)];
        TMeshVertex& C = Vertex[static_cast<std::size_t>(s.vv2 - 1)];
        const double ux = B.x - A.x, uy = B.y - A.y, uz = B.z - A.z;
        const double wx = C.x - A.x, wy = C.y - A.y, wz = C.z - A.z;
        double fx = wy * uz - wz * uy;
        double fy = wz * ux - wx * uz;
        double fz = wx * uy - wy * ux;
        const double len2 = fx * fx + fy * fy + fz * fz;
        if (len2 < kNormalEpsilon) {
            fx = fy = fz = 0.0;
        } else {
            const double len = std::sqrt(len2);
            fx /= len;
            fy /= len;
            fz /= len;
        }
        for (TMeshVertex* v : {&A, &B, &C}) {
            v->nx += fx;
            v->ny += fy;
            v->nz += fz;
        }
    }

    for (TMeshVertex& v : Vertex) {
        const double s = v.nx * v.nx + v.ny * v.ny + v.nz * v.nz;
        if (std::fabs(s) < kNormalEpsilon) {
            v.nx = v.ny = v.nz = 0.0;
        } else {
            const double f = -1.0 / std::sqrt(s);
            v.nx *= f;
            v.ny *= f;
            v.nz *= f;
        }
    }
    progress.Stop();
}

bool TMeshBuilder::ComputeTextureCoordinates(std::int32_t w, std::int32_t h,
                                             const std::function<bool(const TPoint2D&, double&, double&)>& realToPixel)
{
    bTextureCoordValid = false;
    if (!realToPixel) return false;
    SettleStaged();
    for (TMeshVertex& v : Vertex) {
        double X = 0.0, Y = 0.0;
        if (!realToPixel(TPoint2D{v.x, v.y}, X, Y)) return false;
        // A pixel centre lies half a pixel inside the image's edge.
        v.tx = (X + 0.5) / w;
        v.ty = (h - Y - 0.5) / h;
        v.tz = 0.0;
        bTextureCoordValid = true;
    }
    return true;
}

TPoint3D TMeshBuilder::GetMinCoords() const
{
    TPoint3D pt;
    if (dPointCount == 0) return pt;
    TMeshVertex first;
    GetPoint(1, first);
    pt.fX = first.x;
    pt.fY = first.y;
    pt.fZ = first.z;
    const auto take = [&pt](double x, double y, double z) {
        pt.fX = std::min(pt.fX, x);
        pt.fY = std::min(pt.fY, y);
        pt.fZ = std::min(pt.fZ, z);
    };
    for (const TMeshVertex& v : Vertex) take(v.x, v.y, v.z);
    for (const TStagedPoint& p : Staged) take(p.x, p.y, p.z);
    return pt;
}

bool TMeshBuilder::GetElevationLimits(double& zMin, double& zMax) const
{
    zMin = 0.0;
    zMax = 0.0;
    if (dPointCount == 0) return false;
    TMeshVertex first;
    GetPoint(1, first);
    zMin = zMax = first.z;
    const auto take = [&](double z) {
        zMin = std::min(zMin, z);
        zMax = std::max(zMax, z);
    };
    for (const TMeshVertex& v : Vertex) take(v.z);
    for (const TStagedPoint& p : Staged) take(p.z);
    return true;
}

bool TMeshBuilder::IsInnerTrg(std::int32_t dTrgIdx, const TPoint2D& ptChk) const
{
    std::int32_t idx[3];
    if (!GetTriangleIndex(dTrgIdx, idx[0], idx[1], idx[2])) return false;
    const double x = ptChk.fX;
    const double y = ptChk.fY;
    bool bInside = false;
    for (int i = 0; i < 3; ++i) {
        const TMeshVertex& p1 = Vertex[static_cast<std::size_t>(idx[i] - 1)];
        const TMeshVertex& p2 = Vertex[static_cast<std::size_t>(idx[(i + 1) % 3] - 1)];
        if (y > std::min(p1.y, p2.y) && y <= std::max(p1.y, p2.y) && x <= std::max(p1.x, p2.x) && p1.y != p2.y) {
            if (p1.x == p2.x || x <= (y - p1.y) * (p2.x - p1.x) / (p2.y - p1.y) + p1.x) bInside = !bInside;
        }
    }
    return bInside;
}

bool TMeshBuilder::GetQuota(const TPoint2D& ptAt, double& fElevation) const
{
    fElevation = 0.0;
    for (std::int32_t t = 1; t <= dTrgCount; ++t) {
        if (!IsInnerTrg(t, ptAt)) continue;
        TMeshVertex a, b, c;
        GetTriangle(t, a, b, c);
        TPlaneObject plane;
        double z = 0.0;
        if (plane.CalculateBy3Point(a.GetPoint3D(), b.GetPoint3D(), c.GetPoint3D()) && plane.ElevationAt(ptAt, z)) {
            fElevation = z;
            return true;
        }
    }
    return false;
}

std::int32_t TMeshBuilder::BuildCDL(double clStep, std::int32_t highlightEvery, TPolylineManager& PLManager,
                                    IProgressSink& progress) const
{
    PLManager.Clear();
    // One pass over the vertices gives the elevation limits and what the slicer reads.
    const TContourSlicer::TElevations elevations = TContourSlicer::ReadElevations(*this, 0);
    // A step the callers should have refused: no work, rather than levels without end.
    const TContourParamCheck check = CheckContourParameters(clStep, 1, elevations.zMin, elevations.zMax);
    if (!check) return 0;
    progress.Start(MessageText(msg::kBuildingContours), "");

    const TContourSlicer slicer(*this, elevations, TContourSlicer::ComputeLevels(elevations.zMin, elevations.zMax, clStep), 0);
    ChainContourLevels(slicer, clStep, highlightEvery, PLManager, progress);
    progress.Stop();
    return PLManager.GetPolylineCount();
}

bool TMeshBuilder::SaveToFile(std::ostream& out) const
{
    using namespace terrainio;
    WriteInt32(out, 1);
    WriteInt32(out, dPointCount);
    WriteInt32(out, dTrgCount);
    WriteInt32(out, dUniqueEdgeCount);
    WriteBool(out, bTextureCoordValid);
    WriteRaw(out, Vertex.data(), Vertex.size() * sizeof(TMeshVertex));
    std::vector<TMeshVertex> staged;
    for (std::size_t done = 0; done < Staged.size();) {
        const std::size_t n = std::min<std::size_t>(kFileSlice, Staged.size() - done);
        staged.resize(n);
        for (std::size_t i = 0; i < n; ++i) staged[i] = Staged[done + i].Record();
        WriteRaw(out, staged.data(), n * sizeof(TMeshVertex));
        done += n;
    }
    // Triangle records (with a zero circumcircle cache) are made in a buffer that stays in the
    // cache.
    std::vector<STriangle> records(std::min(kRecordSlice, Triangle.size()));
    for (std::size_t done = 0; done < Triangle.size();) {
        const std::size_t n = std::min(kRecordSlice, Triangle.size() - done);
        for (std::size_t i = 0; i < n; ++i) {
            const STriangleIndex& t = Triangle[done + i];
            records[i] = STriangle{t.vv0, t.vv1, t.vv2};
        }
        WriteRaw(out, records.data(), n * sizeof(STriangle));
        done += n;
    }
    WriteRaw(out, UniqueEdges.data(), static_cast<std::size_t>(dUniqueEdgeCount) * sizeof(SEdgeIndex));
    return static_cast<bool>(out);
}

namespace {

// Makes room for n elements and asks the system to back the room with large pages: a fresh
// page costs a fault and a clearing, and with 2 MiB pages a loaded model takes a few hundred
// faults instead of tens of thousands. The vector's size is unchanged.
template <class T>
void ReserveInLargePages(std::vector<T>& vec, std::size_t n)
{
    vec.reserve(n);
#if defined(__linux__)
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(vec.data());
    const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = (begin + n * sizeof(T)) & ~(kLargePage - 1);
    if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

// Has the system give memory to the bytes [begin, end) of a vector's reserved room now, in
// one call per 2 MiB rather than one fault per page as they are first written, from the end
// backwards, and stops where a reader that fills the room from the front (and tells in
// dReaderAt how many bytes it has reached) is about to arrive. Only a hint: the contents stay
// as they are (fresh memory reads as zero), and where the call is not known nothing happens.
void TakePagesFromTheEnd(const char* begin, const char* end, const std::atomic<std::size_t>& dReaderAt)
{
#if defined(__linux__)
    constexpr int kPopulateWrite = 23; // MADV_POPULATE_WRITE, Linux 5.14 and later
    constexpr std::uintptr_t kPage = 4096, kStep = std::uintptr_t{2} << 20;
    const auto first = (reinterpret_cast<std::uintptr_t>(begin) + kPage - 1) & ~(kPage - 1);
    for (std::uintptr_t hi = reinterpret_cast<std::uintptr_t>(end) & ~(kPage - 1); hi > first;) {
        const std::uintptr_t lo = std::max(first, (hi - 1) & ~(kStep - 1));
        if (lo < first + dReaderAt.load(std::memory_order_relaxed) + kStep) return;
        if (::madvise(reinterpret_cast<void*>(lo), hi - lo, kPopulateWrite) != 0) return;
        hi = lo;
    }
#else
    (void)begin;
    (void)end;
    (void)dReaderAt;
#endif
}

} // namespace

bool TMeshBuilder::LoadFromFile(std::istream& in)
{
    using namespace terrainio;
    Clear();
    std::int32_t version = 0, nPoints = 0, nTrg = 0, nEdges = 0;
    bool bTexture = false;
    if (!ReadInt32(in, version) || version != 1 || !ReadInt32(in, nPoints) || !ReadInt32(in, nTrg) || !ReadInt32(in, nEdges) ||
        !ReadBool(in, bTexture)) {
        return false;
    }
    if (nPoints < 0 || nPoints > kMaxPoints || nTrg < 0 || nTrg > kMaxTriangles || nEdges < 0 || nEdges > kMaxUniqueEdges) {
        return false;
    }
    // Each array is read straight into its final storage, growing slice by slice: a slice is a
    // few hundred KB, read while the memory it fills is still in the cache and checked while
    // it still is there. When the stream tells how much it still holds (a file, a memory
    // buffer, a block of a project file) and that covers the counts, the storage is reserved
    // once at its full size; otherwise it grows as it fills, so that a short stream fails
    // before a count it does not back is allocated whole.
    const std::int64_t dNeeded = std::int64_t{nPoints} * std::int64_t{sizeof(TMeshVertex)} +
                                 std::int64_t{nTrg} * std::int64_t{sizeof(STriangle)} +
                                 std::int64_t{nEdges} * std::int64_t{sizeof(SEdgeIndex)};
    const bool bBacked = static_cast<std::int64_t>(in.rdbuf()->in_avail()) >= dNeeded;
    std::vector<TMeshVertex> vertices;
    std::vector<STriangleIndex> triangles;
    std::vector<SEdgeIndex> edges;
    if (bBacked) {
        ReserveInLargePages(vertices, static_cast<std::size_t>(nPoints));
        ReserveInLargePages(triangles, static_cast<std::size_t>(nTrg));
        ReserveInLargePages(edges, static_cast<std::size_t>(nEdges));
    }
    // How many bytes of each array the reading has reached.
    std::atomic<std::size_t> dReached[3] = {0, 0, 0};
    auto readArray = [&in, &dReached](auto& vec, int dArray, std::int32_t count, auto sliceOk) {
        using T = typename std::decay_t<decltype(vec)>::value_type;
        const auto total = static_cast<std::size_t>(count);
        constexpr std::size_t kSlice = (std::size_t{512} << 10) / sizeof(T);
        for (std::size_t done = 0; done < total;) {
            const std::size_t n = std::min(kSlice, total - done);
            dReached[dArray].store((done + n) * sizeof(T), std::memory_order_relaxed);
            vec.resize(done + n);
            if (!ReadRaw(in, vec.data() + done, n * sizeof(T)) || !sliceOk(vec.data() + done, n)) return false;
            done += n;
        }
        return true;
    };
    // Fresh memory costs the system a page fault and a cleared page per page, which on a
    // large model takes longer than reading the bytes. A second thread takes the pages of
    // each reserved array from its end backwards while this one fills it from the front,
    // until the two meet.
    std::thread prepare;
    struct TJoin {
        std::thread& t;
        std::atomic<std::size_t> (&reached)[3];
        ~TJoin()
        {
            if (!t.joinable()) return;
            // After a fault the reading stops early: the second thread need not go on.
            for (auto& r : reached) r.store(std::size_t{1} << 60, std::memory_order_relaxed);
            t.join();
        }
    } joinPrepare{prepare, dReached};
    if (bBacked && dNeeded >= kPrepareInParallelFrom) {
        auto bytes = [](const auto& vec, std::int32_t count) {
            const char* const p = reinterpret_cast<const char*>(vec.data());
            return std::pair{p, p + static_cast<std::size_t>(count) * sizeof(*vec.data())};
        };
        const std::pair<const char*, const char*> rooms[3] = {bytes(vertices, nPoints), bytes(triangles, nTrg),
                                                              bytes(edges, nEdges)};
        prepare = std::thread([rooms, &dReached] {
            for (int i = 0; i < 3; ++i) TakePagesFromTheEnd(rooms[i].first, rooms[i].second, dReached[i]);
        });
    }
    // Indices are 1..nPoints: one unsigned comparison of index − 1 per index.
    const auto dLimit = static_cast<std::uint32_t>(nPoints);
    auto valid = [dLimit](std::int32_t i) { return static_cast<std::uint32_t>(i) - 1U < dLimit; };
    if (!readArray(vertices, 0, nPoints, [](const TMeshVertex*, std::size_t) { return true; })) return false;
    {
        // The file's triangle records carry a circumcircle cache the model does not keep: they
        // pass through a buffer that stays in the cache and only their indices are stored.
        std::vector<STriangle> records(std::min(kRecordSlice, static_cast<std::size_t>(nTrg)));
        for (std::size_t done = 0; done < static_cast<std::size_t>(nTrg);) {
            const std::size_t n = std::min(kRecordSlice, static_cast<std::size_t>(nTrg) - done);
            if (!ReadRaw(in, records.data(), n * sizeof(STriangle))) return false;
            dReached[1].store((done + n) * sizeof(STriangleIndex), std::memory_order_relaxed);
            bool bOk = true;
            for (std::size_t i = 0; i < n; ++i) {
                const STriangle& t = records[i];
                bOk &= valid(t.vv0) & valid(t.vv1) & valid(t.vv2);
                triangles.push_back({t.vv0, t.vv1, t.vv2});
            }
            if (!bOk) return false;
            done += n;
        }
    }
    if (!bBacked) triangles.shrink_to_fit();
    const bool bEdgesOk = readArray(edges, 2, nEdges, [&valid](const SEdgeIndex* e, std::size_t n) {
        bool bOk = true;
        for (std::size_t i = 0; i < n; ++i) bOk &= valid(e[i].dIdx1) & valid(e[i].dIdx2);
        return bOk;
    });
    if (!bEdgesOk) return false;
    Vertex.swap(vertices);
    Triangle.swap(triangles);
    UniqueEdges.swap(edges);
    dPointCount = nPoints;
    dTrgCount = nTrg;
    dUniqueEdgeCount = nEdges;
    bTextureCoordValid = bTexture;
    return true;
}

std::size_t TMeshBuilder::MemoryBytes() const
{
    return Vertex.capacity() * sizeof(TMeshVertex) + Staged.capacity() * sizeof(TStagedPoint) +
           Triangle.capacity() * sizeof(STriangleIndex) + UniqueEdges.capacity() * sizeof(SEdgeIndex);
}

void TMeshBuilder::CalcPixelCoords(const TCoordinateTransformation* coordTransPtr, const IOverlayView* imageView)
{
    if (coordTransPtr == nullptr || imageView == nullptr || !imageView->HasGeoreference()) return;
    SettleStaged();
    PixelVertex.assign(Vertex.size(), TFloatPoint2D{});
    for (std::size_t i = 0; i < Vertex.size(); ++i) {
        TFloatPoint2D ptPixel;
        if (imageView->RealToImagePixel({Vertex[i].x, Vertex[i].y}, ptPixel)) PixelVertex[i] = ptPixel;
    }
    dPixelCacheFor = dPointCount;
}

bool TMeshBuilder::GetPixelVertex(std::int32_t idx, TFloatPoint2D& ptV) const
{
    if (dPixelCacheFor != dPointCount || idx < 1 || idx > dPointCount) return false;
    ptV = PixelVertex[static_cast<std::size_t>(idx - 1)];
    return true;
}

bool TMeshBuilder::GetPixelEdge(std::int32_t idx, TFloatPoint2D& pt1, TFloatPoint2D& pt2) const
{
    if (dPixelCacheFor != dPointCount || idx < 1 || idx > dUniqueEdgeCount) return false;
    const SEdgeIndex& e = UniqueEdges[static_cast<std::size_t>(idx - 1)];
    pt1 = PixelVertex[static_cast<std::size_t>(e.dIdx1 - 1)];
    pt2 = PixelVertex[static_cast<std::size_t>(e.dIdx2 - 1)];
    return true;
}

void TMeshBuilder::Draw(IPainter& DC, const TCoordinateTransformation* coordTransPtr, const IOverlayView* imageView) const
{
    if (coordTransPtr == nullptr || imageView == nullptr || !imageView->HasGeoreference()) return;
    if (dUniqueEdgeCount <= 0 || dPixelCacheFor != dPointCount) return;
    const TPaintPen oldPen = DC.GetPen();
    // Light, so that contour lines drawn over a dense mesh stay readable at every zoom.
    DC.SetPen({kEdgeColor, 1});
    // The lines go to the surface in batches, so that a large mesh needs no second copy of
    // its edge list.
    constexpr std::size_t kBatch = 4096;
    std::vector<TPaintSegment> batch;
    batch.reserve(kBatch);
    for (std::int32_t i = 0; i < dUniqueEdgeCount; ++i) {
        const SEdgeIndex& e = UniqueEdges[static_cast<std::size_t>(i)];
        const TFloatPoint2D& p1 = PixelVertex[static_cast<std::size_t>(e.dIdx1 - 1)];
        const TFloatPoint2D& p2 = PixelVertex[static_cast<std::size_t>(e.dIdx2 - 1)];
        TPaintSegment s;
        if (!imageView->ImagePixelToWindow(p1.fX, p1.fY, s.X1, s.Y1) ||
            !imageView->ImagePixelToWindow(p2.fX, p2.fY, s.X2, s.Y2)) {
            continue; // a damaged vertex: its edges are left out
        }
        batch.push_back(s);
        if (batch.size() == kBatch) {
            DC.DrawSegments(batch.data(), batch.size());
            batch.clear();
        }
    }
    if (!batch.empty()) DC.DrawSegments(batch.data(), batch.size());
    DC.SetPen(oldPen);
}

} // namespace varnolt

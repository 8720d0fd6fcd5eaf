#include "terrain/TDelaunayTriangulator.h"

#include "terrain/TRobustPredicates.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace varnolt {
namespace {

// The insertion order walks a Hilbert curve over a grid of 2^12 × 2^12 cells: finer than the
// point spacing of an evenly spread survey up to a few million points, so neighbours stay
// neighbours.
constexpr unsigned kHilbertBits = 12;
constexpr std::uint32_t kHilbertCells = 1U << kHilbertBits;
// Where more than kDenseRun points of one round share a cell (clustered samples: a dense spot
// in a wide zone), the cell's points follow the same curve further down, to 2^30 × 2^30 cells
// over the whole extent (0.1 mm across 100 km). In index order instead, every insertion in such
// a cell would walk across the cell from the last one.
constexpr unsigned kFineHilbertBits = 30;
constexpr std::size_t kDenseRun = 8;
// How many points ahead the gathers of coordinates fetch.
constexpr std::size_t kAhead = 16;
// Rounds 0..kLastRound of the biased randomised insertion order; each round is 2^kRoundBits
// times the size of the one before (mostly one long walk along the curve, which keeps the
// triangles and points touched by consecutive insertions close in memory).
constexpr std::uint32_t kLastRound = 20;
constexpr std::uint32_t kRoundBits = 3;

// The curve is followed kStepBits levels at a time: from the orientation of the current square
// (2 bits: transposed, turned half round) and kStepBits bits each of x and y, a table gives the
// 2·kStepBits digits of the index and the orientation of the sub-square reached. It is built
// from the recursive definition one level at a time (in the quadrant reached, the lower-left
// one is transposed, the lower-right one turned over the other diagonal).
constexpr unsigned kStepBits = 3;
constexpr std::uint32_t kStepMask = (1U << kStepBits) - 1;
constexpr std::uint32_t kDigitsMask = (1U << (2 * kStepBits)) - 1;
static_assert(kHilbertBits % kStepBits == 0 && kFineHilbertBits % kStepBits == 0);

constexpr std::array<std::uint8_t, (4U << (2 * kStepBits))> MakeHilbertSteps()
{
    std::array<std::uint8_t, (4U << (2 * kStepBits))> table{};
    for (std::uint32_t entry = 0; entry < table.size(); ++entry) {
        std::uint32_t state = entry >> (2 * kStepBits);
        const std::uint32_t xBits = (entry >> kStepBits) & kStepMask;
        const std::uint32_t yBits = entry & kStepMask;
        std::uint32_t digits = 0;
        for (int level = kStepBits - 1; level >= 0; --level) {
            std::uint32_t rx = (xBits >> level) & 1U;
            std::uint32_t ry = (yBits >> level) & 1U;
            if ((state & 1U) != 0) std::swap(rx, ry);
            if ((state & 2U) != 0) {
                rx ^= 1U;
                ry ^= 1U;
            }
            digits = (digits << 2) | ((3U * rx) ^ ry);
            if (ry == 0) state ^= rx == 1 ? 3U : 1U;
        }
        table[entry] = static_cast<std::uint8_t>(digits | (state << (2 * kStepBits)));
    }
    return table;
}
constexpr auto kHilbertSteps = MakeHilbertSteps();

// Position along a Hilbert curve filling the 2^bits × 2^bits grid (bits a multiple of
// kStepBits, at most 30). The curve of 2^k × 2^k cells is the coarser curve with every cell
// refined: the index of (x, y) at b bits, shifted right by 2k, is the index of (x >> k, y >> k)
// at b − k bits.
std::uint64_t HilbertIndex(std::uint32_t x, std::uint32_t y, unsigned bits)
{
    std::uint64_t d = 0;
    std::uint32_t state = 0;
    for (int shift = static_cast<int>(bits - kStepBits); shift >= 0; shift -= static_cast<int>(kStepBits)) {
        const std::uint32_t step =
            kHilbertSteps[(state << (2 * kStepBits)) | (((x >> shift) & kStepMask) << kStepBits) | ((y >> shift) & kStepMask)];
        d = (d << (2 * kStepBits)) | (step & kDigitsMask);
        state = step >> (2 * kStepBits);
    }
    return d;
}

inline int Ccw(int i) { return i == 2 ? 0 : i + 1; }
inline int Cw(int i) { return i == 0 ? 2 : i - 1; }

} // namespace

std::uint32_t TDelaunayTriangulator::NextRandom()
{
    // xorshift32: a fixed sequence, so walks (and with them the result) are reproducible.
    dRandom ^= dRandom << 13;
    dRandom ^= dRandom >> 17;
    dRandom ^= dRandom << 5;
    return dRandom;
}

void TDelaunayTriangulator::InsertionOrder(const std::vector<double>& x, const std::vector<double>& y)
{
    // order holds the input indices taking part; it is rearranged here.
    const std::size_t n = order.size();
    double xMin = x[static_cast<std::size_t>(order[0])], xMax = xMin;
    double yMin = y[static_cast<std::size_t>(order[0])], yMax = yMin;
    for (const std::int32_t i : order) {
        xMin = std::min(xMin, x[static_cast<std::size_t>(i)]);
        xMax = std::max(xMax, x[static_cast<std::size_t>(i)]);
        yMin = std::min(yMin, y[static_cast<std::size_t>(i)]);
        yMax = std::max(yMax, y[static_cast<std::size_t>(i)]);
    }
    const double extent = std::max(xMax - xMin, yMax - yMin);
    const double scale = extent > 0.0 ? static_cast<double>(kHilbertCells - 1) / extent : 0.0;

    // Every point joins the last round with probability 7/8, the one before with 7/64, and
    // so on (the first round takes the rest); the key orders by round, then along the curve, then
    // by index. The coin flips come from a fixed-seed generator, so the order is reproducible.
    // Each item packs the key above the input index.
    constexpr unsigned kKeyBits = 2 * kHilbertBits + 5;
    static_assert(kLastRound < 32 && kRoundBits * kLastRound < 64 && kKeyBits <= 32);
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
    std::vector<std::uint64_t> items(n);
    for (std::size_t i = 0; i < n; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const auto flips = static_cast<std::uint32_t>(__builtin_ctzll(state | (1ULL << (kRoundBits * kLastRound))));
        const std::uint32_t round = kLastRound - flips / kRoundBits;
        const auto src = static_cast<std::size_t>(order[i]);
        const auto gx = static_cast<std::uint32_t>((x[src] - xMin) * scale);
        const auto gy = static_cast<std::uint32_t>((y[src] - yMin) * scale);
        const std::uint64_t h = HilbertIndex(std::min(gx, kHilbertCells - 1), std::min(gy, kHilbertCells - 1), kHilbertBits);
        const std::uint64_t key = (static_cast<std::uint64_t>(round) << (2 * kHilbertBits)) | h;
        items[i] = (key << 32) | static_cast<std::uint32_t>(order[i]);
    }

    // LSD radix sort on the keys (stable, so equal keys keep index order), all digit counts
    // taken in one pass.
    constexpr unsigned kDigitBits = 10;
    constexpr unsigned kPasses = (kKeyBits + kDigitBits - 1) / kDigitBits;
    constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
    std::vector<std::size_t> count(kPasses * kBuckets, 0);
    for (const std::uint64_t item : items) {
        for (unsigned p = 0; p < kPasses; ++p) ++count[p * kBuckets + ((item >> (32 + p * kDigitBits)) & (kBuckets - 1))];
    }
    std::vector<std::uint64_t> sorted(n);
    for (unsigned p = 0; p < kPasses; ++p) {
        std::size_t* const start = &count[p * kBuckets];
        std::size_t sum = 0;
        for (std::size_t b = 0; b < kBuckets; ++b) {
            const std::size_t c = start[b];
            start[b] = sum;
            sum += c;
        }
        for (const std::uint64_t item : items) sorted[start[(item >> (32 + p * kDigitBits)) & (kBuckets - 1)]++] = item;
        items.swap(sorted);
    }
    std::vector<std::uint64_t>().swap(sorted);

    // Dense cells: order their points by the finer curve. Scaling by a power of two is exact,
    // so a point's fine cell lies inside its coarse cell and the orders agree.
    const double fineScale = std::ldexp(scale, static_cast<int>(kFineHilbertBits - kHilbertBits));
    constexpr std::uint32_t kFineMax = (kHilbertCells << (kFineHilbertBits - kHilbertBits)) - 1;
    std::vector<std::pair<std::uint64_t, std::int32_t>> run;
    for (std::size_t b = 0, e = 0; b < n; b = e) {
        const std::uint64_t key = items[b] >> 32;
        for (e = b + 1; e < n && (items[e] >> 32) == key;) ++e;
        if (e - b <= kDenseRun) {
            for (std::size_t i = b; i < e; ++i) order[i] = static_cast<std::int32_t>(items[i] & 0xFFFFFFFFU);
            continue;
        }
        run.clear();
        for (std::size_t i = b; i < e; ++i) {
            // A gather from all over the input: fetch some coordinates ahead.
            if (i + kAhead < e) {
                __builtin_prefetch(&x[items[i + kAhead] & 0xFFFFFFFFU]);
                __builtin_prefetch(&y[items[i + kAhead] & 0xFFFFFFFFU]);
            }
            const auto src = static_cast<std::int32_t>(items[i] & 0xFFFFFFFFU);
            const auto gx = static_cast<std::uint32_t>((x[static_cast<std::size_t>(src)] - xMin) * fineScale);
            const auto gy = static_cast<std::uint32_t>((y[static_cast<std::size_t>(src)] - yMin) * fineScale);
            run.emplace_back(HilbertIndex(std::min(gx, kFineMax), std::min(gy, kFineMax), kFineHilbertBits), src);
        }
        std::sort(run.begin(), run.end());
        for (std::size_t i = b; i < e; ++i) order[i] = run[i - b].second;
    }
}

bool TDelaunayTriangulator::MakeSeed()
{
    // Find a first non-degenerate triangle among the points, in insertion order.
    const auto n = static_cast<std::size_t>(dGhost);
    std::size_t k1 = 1;
    while (k1 < n && pt[k1].x == pt[0].x && pt[k1].y == pt[0].y) ++k1;
    if (k1 >= n) return false;
    std::size_t k2 = k1 + 1;
    while (k2 < n && Orient2DSign(pt[0].x, pt[0].y, pt[k1].x, pt[k1].y, pt[k2].x, pt[k2].y) == 0) ++k2;
    if (k2 >= n) return false;
    // Bring the seed to positions 0, 1, 2 (the points it passed over are inserted later).
    auto swapPoints = [this](std::size_t i, std::size_t j) {
        std::swap(pt[i], pt[j]);
        std::swap(order[i], order[j]);
    };
    swapPoints(1, k1);
    swapPoints(2, k2);
    if (Orient2DSign(pt[0].x, pt[0].y, pt[1].x, pt[1].y, pt[2].x, pt[2].y) < 0) swapPoints(1, 2);

    // One real triangle and three ghosts, one outside each edge. Ghost (b, a, ∞) lies to the
    // left of b→a, which is the outside of the real edge a→b.
    const std::int32_t g = dGhost;
    tris.clear();
    tris.push_back({{0, 1, 2}, {1, 2, 3}, kNoStamp}); // 0: real; across edge 1-2 is ghost 1, etc.
    tris.push_back({{2, 1, g}, {3, 2, 0}, kNoStamp}); // 1: ghost of edge 1→2
    tris.push_back({{0, 2, g}, {1, 3, 0}, kNoStamp}); // 2: ghost of edge 2→0
    tris.push_back({{1, 0, g}, {2, 1, 0}, kNoStamp}); // 3: ghost of edge 0→1
    dLast = 0;
    return true;
}

bool TDelaunayTriangulator::Conflicts(std::int32_t t, double qx, double qy) const
{
    const TTri& tr = tris[static_cast<std::size_t>(t)];
    int gi = -1;
    for (int i = 0; i < 3; ++i) {
        if (tr.v[i] == dGhost) gi = i;
    }
    if (gi < 0) {
        const auto a = static_cast<std::size_t>(tr.v[0]);
        const auto b = static_cast<std::size_t>(tr.v[1]);
        const auto c = static_cast<std::size_t>(tr.v[2]);
        return InCircleSign(pt[a].x, pt[a].y, pt[b].x, pt[b].y, pt[c].x, pt[c].y, qx, qy) > 0;
    }
    // A ghost triangle's "circumcircle" is the open half-plane beyond its hull edge together
    // with the open edge itself.
    const auto a = static_cast<std::size_t>(tr.v[Ccw(gi)]);
    const auto b = static_cast<std::size_t>(tr.v[Cw(gi)]);
    const int o = Orient2DSign(pt[a].x, pt[a].y, pt[b].x, pt[b].y, qx, qy);
    if (o != 0) return o > 0;
    if (pt[a].x != pt[b].x) return std::min(pt[a].x, pt[b].x) < qx && qx < std::max(pt[a].x, pt[b].x);
    return std::min(pt[a].y, pt[b].y) < qy && qy < std::max(pt[a].y, pt[b].y);
}

std::int32_t TDelaunayTriangulator::Locate(double qx, double qy)
{
    // Visibility walk: cross any edge that has the point strictly on its far side. The first
    // edge tried is chosen at random, which makes the walk terminate on any triangulation.
    std::int32_t t = dLast;
    std::int32_t from = -1;
    const std::size_t maxSteps = 4 * tris.size() + 16;
    for (std::size_t step = 0; step < maxSteps; ++step) {
        const TTri& tr = tris[static_cast<std::size_t>(t)];
        if (tr.v[0] == dGhost || tr.v[1] == dGhost || tr.v[2] == dGhost) return t;
        const int first = static_cast<int>(NextRandom() % 3U);
        std::int32_t next = -1;
        for (int k = 0; k < 3; ++k) {
            const int i = (first + k) % 3;
            if (tr.n[i] == from) continue;
            const auto a = static_cast<std::size_t>(tr.v[Ccw(i)]);
            const auto b = static_cast<std::size_t>(tr.v[Cw(i)]);
            if (Orient2DSign(pt[a].x, pt[a].y, pt[b].x, pt[b].y, qx, qy) < 0) {
                next = tr.n[i];
                break;
            }
        }
        if (next < 0) return t;
        from = t;
        t = next;
    }
    // Not reached on a valid triangulation; fall back to a scan for a conflicting triangle.
    for (std::size_t s = 0; s < tris.size(); ++s) {
        if (Conflicts(static_cast<std::int32_t>(s), qx, qy)) return static_cast<std::int32_t>(s);
    }
    return dLast;
}

void TDelaunayTriangulator::Insert(std::int32_t p, std::int32_t tStart)
{
    const double qx = pt[static_cast<std::size_t>(p)].x;
    const double qy = pt[static_cast<std::size_t>(p)].y;
    const std::uint32_t inMark = 2U * static_cast<std::uint32_t>(p);
    const std::uint32_t outMark = inMark + 1U;

    // Collect the cavity: every triangle whose circumcircle holds the point strictly, found by
    // a search over neighbours from the triangle that contains it.
    cavity.clear();
    boundary.clear();
    stack.clear();
    tris[static_cast<std::size_t>(tStart)].stamp = inMark;
    stack.push_back(tStart);
    while (!stack.empty()) {
        const std::int32_t t = stack.back();
        stack.pop_back();
        cavity.push_back(t);
        for (int i = 0; i < 3; ++i) {
            const std::int32_t nb = tris[static_cast<std::size_t>(t)].n[i];
            std::uint32_t& mark = tris[static_cast<std::size_t>(nb)].stamp;
            if (mark == inMark) continue;
            if (mark != outMark) {
                if (Conflicts(nb, qx, qy)) {
                    mark = inMark;
                    stack.push_back(nb);
                    continue;
                }
                mark = outMark;
            }
        }
    }

    // Its boundary: the edges between a cavity triangle and a kept one.
    for (const std::int32_t t : cavity) {
        const TTri& tr = tris[static_cast<std::size_t>(t)];
        for (int i = 0; i < 3; ++i) {
            const std::int32_t nb = tr.n[i];
            const TTri& out = tris[static_cast<std::size_t>(nb)];
            if (out.stamp == inMark) continue;
            const std::int32_t back = out.n[0] == t ? 0 : (out.n[1] == t ? 1 : 2);
            boundary.push_back({tr.v[Ccw(i)], tr.v[Cw(i)], nb, back});
        }
    }
    assert(boundary.size() == cavity.size() + 2);

    // Join every boundary edge to the new point, reusing the cavity's slots.
    while (cavity.size() < boundary.size()) {
        cavity.push_back(static_cast<std::int32_t>(tris.size()));
        tris.push_back({});
    }
    for (std::size_t m = 0; m < boundary.size(); ++m) {
        const TBoundaryEdge& e = boundary[m];
        const std::int32_t s = cavity[m];
        tris[static_cast<std::size_t>(s)] = {{e.a, e.b, p}, {-1, -1, e.dOutside}, kNoStamp};
        tris[static_cast<std::size_t>(e.dOutside)].n[e.dBackIndex] = s;
        startAt[static_cast<std::size_t>(e.a)] = s;
        if (e.a != dGhost && e.b != dGhost) dLast = s;
    }
    for (std::size_t m = 0; m < boundary.size(); ++m) {
        const std::int32_t s = cavity[m];
        const std::int32_t other = startAt[static_cast<std::size_t>(boundary[m].b)];
        tris[static_cast<std::size_t>(s)].n[0] = other;
        tris[static_cast<std::size_t>(other)].n[1] = s;
    }
}

bool TDelaunayTriangulator::Run(const std::vector<double>& x, const std::vector<double>& y, const TProgressFn& progress)
{
    tris.clear();
    // Points without a finite position stay out of the triangulation.
    order.clear();
    order.reserve(std::min(x.size(), y.size()));
    for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
        if (std::isfinite(x[i]) && std::isfinite(y[i])) order.push_back(static_cast<std::int32_t>(i));
    }
    const std::size_t n = order.size();
    if (n < 3) return true;
    dGhost = static_cast<std::int32_t>(n);

    InsertionOrder(x, y);
    pt.resize(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            __builtin_prefetch(&x[static_cast<std::size_t>(order[i + kAhead])]);
            __builtin_prefetch(&y[static_cast<std::size_t>(order[i + kAhead])]);
        }
        pt[i] = {x[static_cast<std::size_t>(order[i])], y[static_cast<std::size_t>(order[i])]};
    }
    pt[n] = {0.0, 0.0};

    const bool bSeeded = MakeSeed();
    if (bSeeded) {
        tris.reserve(2 * n + 2);
        startAt.assign(n + 1, -1);
        for (std::size_t k = 3; k < n; ++k) {
            if (progress && k % kProgressInterval == 0 && !progress(k, n)) {
                Release();
                return false;
            }
            const double qx = pt[k].x;
            const double qy = pt[k].y;
            const std::int32_t t = Locate(qx, qy);
            const TTri& tr = tris[static_cast<std::size_t>(t)];
            bool bDuplicate = false;
            for (int i = 0; i < 3; ++i) {
                const std::int32_t v = tr.v[i];
                if (v != dGhost && pt[static_cast<std::size_t>(v)].x == qx && pt[static_cast<std::size_t>(v)].y == qy) {
                    bDuplicate = true;
                }
            }
            if (!bDuplicate) Insert(static_cast<std::int32_t>(k), t);
        }
    }
    if (progress && !progress(n, n)) {
        Release();
        return false;
    }
    // What the results are made from is the triangles and the order; the rest goes first, so
    // that the output does not add to the peak.
    std::vector<std::int32_t>().swap(startAt);
    std::vector<TXY>().swap(pt);
    return true;
}

void TDelaunayTriangulator::Release()
{
    // A finished triangulator keeps nothing: a built mesh holds only its own records.
    std::vector<TTri>().swap(tris);
    std::vector<std::int32_t>().swap(startAt);
    std::vector<std::int32_t>().swap(order);
    std::vector<TXY>().swap(pt);
}

bool TDelaunayTriangulator::Triangulate(const std::vector<double>& x, const std::vector<double>& y,
                                        std::vector<std::array<std::int32_t, 3>>& triangles, const TProgressFn& progress)
{
    triangles.clear();
    if (!Run(x, y, progress)) return false;
    // The real triangles in slot order, as input indices. Reserving room for every slot
    // touches no memory beyond what is filled, and saves a counting pass.
    triangles.reserve(tris.size());
    for (const TTri& t : tris) {
        if (t.v[0] == dGhost || t.v[1] == dGhost || t.v[2] == dGhost) continue;
        triangles.push_back({order[static_cast<std::size_t>(t.v[0])], order[static_cast<std::size_t>(t.v[1])],
                             order[static_cast<std::size_t>(t.v[2])]});
    }
    Release();
    return true;
}

bool TDelaunayTriangulator::TriangulateForModel(const std::vector<double>& x, const std::vector<double>& y,
                                                std::vector<STriangleIndex>& triangles, std::vector<SEdgeIndex>& hull,
                                                const TProgressFn& progress)
{
    triangles.clear();
    hull.clear();
    if (!Run(x, y, progress)) return false;

    // First pass: the vertices become input indices in place (a ghost triangle is marked by
    // v[0] = −1 once its hull edge is taken), and the triangles are counted by their smallest
    // vertex. A ghost (p, q, ∞) lies beyond the edge q → p of its real neighbour, which runs
    // p → q clockwise.
    std::vector<std::uint32_t> first(std::min(x.size(), y.size()) + 1, 0);
    for (TTri& t : tris) {
        int gi = -1;
        for (int i = 0; i < 3; ++i) {
            if (t.v[i] == dGhost) {
                gi = i;
            } else {
                t.v[i] = order[static_cast<std::size_t>(t.v[i])];
            }
        }
        if (gi >= 0) {
            hull.push_back({t.v[Ccw(gi)] + 1, t.v[Cw(gi)] + 1});
            t.v[0] = -1;
            continue;
        }
        ++first[static_cast<std::size_t>(std::min({t.v[0], t.v[1], t.v[2]})) + 1];
    }
    std::vector<std::int32_t>().swap(order);
    for (std::size_t v = 1; v < first.size(); ++v) first[v] += first[v - 1];

    // Second pass: each triangle to its place, smallest vertex first, turned clockwise.
    triangles.resize(first.back());
    for (const TTri& t : tris) {
        if (t.v[0] < 0) continue;
        std::array<std::int32_t, 3> c{t.v[0], t.v[1], t.v[2]};
        while (c[0] > c[1] || c[0] > c[2]) c = {c[1], c[2], c[0]};
        STriangleIndex& s = triangles[first[static_cast<std::size_t>(c[0])]++];
        s.vv0 = c[0] + 1;
        s.vv1 = c[2] + 1;
        s.vv2 = c[1] + 1;
    }
    Release();
    return true;
}

} // namespace varnolt

#include "terrain/TConstrainedTriangulation.h"

#include "terrain/TRobustPredicates.h"

#include <algorithm>
#include <deque>
#include <map>
#include <utility>

namespace varnolt {
namespace {

// Next and previous corner in counter-clockwise order; the edge opposite corner i runs from
// v[Ccw(i)] to v[Cw(i)].
inline int Ccw(int i) { return i == 2 ? 0 : i + 1; }
inline int Cw(int i) { return i == 0 ? 2 : i - 1; }

// Which corner of a triangle is vertex v; −1 when none.
template <typename TTri>
int CornerOf(const TTri& t, std::int32_t v)
{
    return t.v[0] == v ? 0 : (t.v[1] == v ? 1 : (t.v[2] == v ? 2 : -1));
}

} // namespace

TConstrainedTriangulation::TConstrainedTriangulation(const std::vector<double>& x, const std::vector<double>& y,
                                                     const std::vector<TTriangle>& triangles)
    : px(x), py(y), vertexTri(x.size(), -1)
{
    tris.resize(triangles.size());
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        TTri& tr = tris[t];
        for (int i = 0; i < 3; ++i) {
            tr.v[i] = triangles[t][static_cast<std::size_t>(i)];
            tr.n[i] = -1;
            tr.c[i] = 0;
            // Each used point ends up with the last triangle listing it; a point no triangle lists
            // keeps −1, which InsertSegment refuses.
            vertexTri[static_cast<std::size_t>(tr.v[i])] = static_cast<std::int32_t>(t);
        }
        tr.bLive = true;
    }
    // Neighbours: bucket every directed edge by its first vertex, then look up each edge's
    // reverse in the bucket of its second vertex (a handful of entries per vertex).
    std::vector<std::uint32_t> start(x.size() + 1, 0);
    // Counting sort: start[v + 1] counts the corners at v, and the prefix sum below makes
    // start[v]..start[v + 1] the bucket of vertex v.
    for (const TTri& tr : tris) {
        for (int i = 0; i < 3; ++i) ++start[static_cast<std::size_t>(tr.v[i]) + 1];
    }
    for (std::size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
    // The triangle of each directed edge (the edge's end is the vertex after its start there).
    std::vector<std::int32_t> outgoing(start.back());
    {
        // fill is each bucket's write cursor. Every corner is filed under its vertex, so a
        // vertex's bucket lists all triangles around it.
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        for (std::size_t t = 0; t < tris.size(); ++t) {
            const TTri& tr = tris[t];
            for (int i = 0; i < 3; ++i) outgoing[fill[static_cast<std::size_t>(tr.v[i])]++] = static_cast<std::int32_t>(t);
        }
    }
    // A point no triangle uses may share its position with one that is used.
    standIn.resize(x.size());
    // Built only when the first unused point is met, and only from used points. emplace keeps the
    // first used point for a position that several share.
    std::map<std::pair<double, double>, std::int32_t> usedAt;
    for (std::size_t v = 0; v < x.size(); ++v) {
        standIn[v] = static_cast<std::int32_t>(v);
        if (vertexTri[v] < 0 && usedAt.empty()) {
            for (std::size_t u = 0; u < x.size(); ++u) {
                if (vertexTri[u] >= 0) usedAt.emplace(std::make_pair(x[u], y[u]), static_cast<std::int32_t>(u));
            }
        }
        if (vertexTri[v] < 0) {
            const auto it = usedAt.find({x[v], y[v]});
            if (it != usedAt.end()) standIn[v] = it->second;
        }
    }
    for (std::size_t t = 0; t < tris.size(); ++t) {
        TTri& tr = tris[t];
        for (int i = 0; i < 3; ++i) {
            // Edge opposite v[i] runs v[ccw(i)] → v[cw(i)]; its twin leaves v[cw(i)].
            const auto from = static_cast<std::size_t>(tr.v[Cw(i)]);
            // The twin of edge v[Ccw(i)] → v[Cw(i)] is found in a triangle around v[Cw(i)] whose
            // next corner is v[Ccw(i)]. When no triangle matches, n[i] stays −1 and marks a hull
            // edge.
            for (std::uint32_t k = start[from]; k < start[from + 1]; ++k) {
                const TTri& other = tris[static_cast<std::size_t>(outgoing[k])];
                const int j = CornerOf(other, tr.v[Cw(i)]);
                if (other.v[Ccw(j)] == tr.v[Ccw(i)]) {
                    tr.n[i] = outgoing[k];
                    break;
                }
            }
        }
    }
}

// Exact sign of the orientation. The walk in InsertSegment reads a positive value as c lying left
// of a→b.
int TConstrainedTriangulation::Orient(std::int32_t a, std::int32_t b, std::int32_t c) const
{
    const auto ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b), ic = static_cast<std::size_t>(c);
    return Orient2DSign(px[ia], py[ia], px[ib], py[ib], px[ic], py[ic]);
}

// The first loop turns counter-clockwise about v until it is back at the start (closed fan) or
// steps off the hull. The second loop then appends the triangles on the clockwise side of the
// start, so each triangle appears once. An unused vertex gives an empty fan.
void TConstrainedTriangulation::Fan(std::int32_t v, std::vector<std::int32_t>& out) const
{
    out.clear();
    const std::int32_t t0 = vertexTri[static_cast<std::size_t>(v)];
    if (t0 < 0) return;
    std::int32_t t = t0;
    do {
        out.push_back(t);
        const TTri& tr = tris[static_cast<std::size_t>(t)];
        t = tr.n[Ccw(CornerOf(tr, v))];
    } while (t >= 0 && t != t0);
    if (t == t0) return;
    // An open fan (v on the hull): walk the other way from the start too.
    const TTri& first = tris[static_cast<std::size_t>(t0)];
    t = first.n[Cw(CornerOf(first, v))];
    while (t >= 0) {
        out.push_back(t);
        const TTri& tr = tris[static_cast<std::size_t>(t)];
        t = tr.n[Cw(CornerOf(tr, v))];
    }
}

void TConstrainedTriangulation::MarkEdge(std::int32_t t, int i)
{
    TTri& tr = tris[static_cast<std::size_t>(t)];
    // Counts one more segment on the edge, saturating at 255. KeepEnclosed reads only the parity
    // of this count.
    if (tr.c[i] < 255) ++tr.c[i];
    const std::int32_t nb = tr.n[i];
    if (nb < 0) return;
    TTri& other = tris[static_cast<std::size_t>(nb)];
    for (int k = 0; k < 3; ++k) {
        // The twin edge is the one whose neighbour link points back at t; copying the count keeps
        // both sides of the edge equal.
        if (other.n[k] == t) other.c[k] = tr.c[i];
    }
}

bool TConstrainedTriangulation::HasEdge(std::int32_t a, std::int32_t b) const
{
    if (a < 0 || b < 0 || static_cast<std::size_t>(a) >= vertexTri.size() || static_cast<std::size_t>(b) >= vertexTri.size()) {
        return false;
    }
    a = standIn[static_cast<std::size_t>(a)];
    b = standIn[static_cast<std::size_t>(b)];
    std::vector<std::int32_t> fan;
    Fan(a, fan);
    for (const std::int32_t t : fan) {
        // a–b is an edge exactly when b is a corner of some triangle around a.
        if (CornerOf(tris[static_cast<std::size_t>(t)], b) >= 0) return true;
    }
    return false;
}

void TConstrainedTriangulation::TriangulatePseudoPolygon(const std::vector<std::int32_t>& chain, std::size_t lo, std::size_t hi,
                                                         bool bLeft, std::vector<TTriangle>& out) const
{
    // A span of a single edge has no vertex between a and b and needs no triangle.
    if (hi - lo < 2) return;
    const std::int32_t a = chain[lo];
    const std::int32_t b = chain[hi];
    // The vertex whose circle through a and b holds no other vertex of the polygon.
    std::size_t c = lo + 1;
    for (std::size_t k = lo + 2; k < hi; ++k) {
        const std::int32_t cv = chain[c];
        const std::int32_t kv = chain[k];
        // (a, b, c) runs counter-clockwise on the left side, (a, c, b) on the right side.
        const std::int32_t p1 = bLeft ? b : cv;
        const std::int32_t p2 = bLeft ? cv : b;
        const auto ia = static_cast<std::size_t>(a), i1 = static_cast<std::size_t>(p1), i2 = static_cast<std::size_t>(p2),
                   ik = static_cast<std::size_t>(kv);
        // k replaces the current candidate when k lies inside the circle through a, b and that
        // candidate. The survivor is the vertex whose circle holds none of the vertices compared.
        if (InCircleSign(px[ia], py[ia], px[i1], py[i1], px[i2], py[i2], px[ik], py[ik]) > 0) c = k;
    }
    // The two sub-chains are filled first and the triangle on a–b comes last. Example: the left
    // chain {s, q1, q2, e} with q2 chosen gives (s, q2, q1) from the span s..q2, nothing from
    // q2..e, then (s, e, q2).
    TriangulatePseudoPolygon(chain, lo, c, bLeft, out);
    TriangulatePseudoPolygon(chain, c, hi, bLeft, out);
    out.push_back(bLeft ? TTriangle{a, b, chain[c]} : TTriangle{a, chain[c], b});
}

void TConstrainedTriangulation::ReplaceTriangles(const std::vector<std::int32_t>& removed, const std::vector<TTriangle>& added)
{
    // The cavity's rim: every edge of a removed triangle whose neighbour stays.
    struct TRim {
        std::int32_t from, to, outside;
        std::uint8_t count;
    };
    std::vector<TRim> rim;
    auto isRemoved = [&removed](std::int32_t t) { return std::find(removed.begin(), removed.end(), t) != removed.end(); };
    for (const std::int32_t t : removed) {
        const TTri& tr = tris[static_cast<std::size_t>(t)];
        for (int i = 0; i < 3; ++i) {
            if (tr.n[i] >= 0 && isRemoved(tr.n[i])) continue;
            // A rim edge keeps its direction as seen from inside the cavity, its outside neighbour
            // (−1 on the hull) and its constraint count. The new triangle on that edge inherits
            // all of them.
            rim.push_back({tr.v[Ccw(i)], tr.v[Cw(i)], tr.n[i], tr.c[i]});
        }
    }
    for (const std::int32_t t : removed) {
        // Slots are freed before the added triangles are placed, so those take the freed slots,
        // last freed first, before tris grows.
        tris[static_cast<std::size_t>(t)].bLive = false;
        freeSlots.push_back(t);
    }

    std::vector<std::int32_t> slots;
    for (const TTriangle& nt : added) {
        std::int32_t s;
        if (!freeSlots.empty()) {
            s = freeSlots.back();
            freeSlots.pop_back();
        } else {
            s = static_cast<std::int32_t>(tris.size());
            tris.push_back({});
        }
        TTri& tr = tris[static_cast<std::size_t>(s)];
        for (int i = 0; i < 3; ++i) {
            tr.v[i] = nt[static_cast<std::size_t>(i)];
            tr.n[i] = -1;
            tr.c[i] = 0;
            // Every corner of a removed triangle lies on one of the chains that produced `added`.
            // Re-pointing here therefore leaves no vertex referring to a dead slot.
            vertexTri[static_cast<std::size_t>(tr.v[i])] = s;
        }
        tr.bLive = true;
        slots.push_back(s);
    }
    // Each edge is matched first against the other new triangles (an inner edge of the cavity) and
    // otherwise against the rim. The rim match also repoints the outside triangle's link to the
    // new slot.
    for (std::size_t m = 0; m < slots.size(); ++m) {
        TTri& tr = tris[static_cast<std::size_t>(slots[m])];
        for (int i = 0; i < 3; ++i) {
            const std::int32_t from = tr.v[Ccw(i)];
            const std::int32_t to = tr.v[Cw(i)];
            bool bLinked = false;
            for (std::size_t o = 0; o < slots.size() && !bLinked; ++o) {
                if (o == m) continue;
                const TTri& other = tris[static_cast<std::size_t>(slots[o])];
                const int k = CornerOf(other, to);
                if (k >= 0 && other.v[Ccw(k)] == from) {
                    tr.n[i] = slots[o];
                    bLinked = true;
                }
            }
            for (const TRim& r : rim) {
                if (bLinked) break;
                if (r.from != from || r.to != to) continue;
                tr.n[i] = r.outside;
                tr.c[i] = r.count;
                if (r.outside >= 0) {
                    TTri& out = tris[static_cast<std::size_t>(r.outside)];
                    // Its edge to → from lies opposite the corner after `to`'s successor.
                    out.n[Cw(CornerOf(out, to))] = slots[m];
                }
                bLinked = true;
            }
        }
    }
}

bool TConstrainedTriangulation::InsertSegment(std::int32_t a, std::int32_t b)
{
    if (a < 0 || b < 0 || static_cast<std::size_t>(a) >= vertexTri.size() || static_cast<std::size_t>(b) >= vertexTri.size()) {
        return false;
    }
    a = standIn[static_cast<std::size_t>(a)];
    b = standIn[static_cast<std::size_t>(b)];
    if (a == b || vertexTri[static_cast<std::size_t>(a)] < 0 || vertexTri[static_cast<std::size_t>(b)] < 0) return false;
    bool bClean = true;
    // A stack of pieces: a vertex found on the segment finishes the current piece there and pushes
    // the remainder from that vertex to e.
    std::vector<std::pair<std::int32_t, std::int32_t>> pending{{a, b}};
    std::vector<std::int32_t> fan;
    while (!pending.empty()) {
        const auto [s, e] = pending.back();
        pending.pop_back();
        if (s == e) continue;
        Fan(s, fan);

        // Already an edge?
        bool bDone = false;
        // When e is a neighbour of s, the edge s–e is the one opposite the third corner: Cw(i)
        // when e sits at Ccw(i), and the reverse otherwise. The piece is then done.
        for (const std::int32_t t : fan) {
            const TTri& tr = tris[static_cast<std::size_t>(t)];
            const int i = CornerOf(tr, s);
            if (tr.v[Ccw(i)] == e) {
                MarkEdge(t, Cw(i));
                bDone = true;
            } else if (tr.v[Cw(i)] == e) {
                MarkEdge(t, Ccw(i));
                bDone = true;
            }
            if (bDone) break;
        }
        if (bDone) continue;

        // Find where the segment leaves s: through a vertex lying on it, or across the edge
        // opposite s of one triangle of the fan.
        const auto is = static_cast<std::size_t>(s), ie = static_cast<std::size_t>(e);
        auto ahead = [&](std::int32_t v) {
            const auto iv = static_cast<std::size_t>(v);
            // A positive dot product puts v on the same side of s as e, so a collinear vertex
            // behind s is not taken.
            return (px[iv] - px[is]) * (px[ie] - px[is]) + (py[iv] - py[is]) * (py[ie] - py[is]) > 0.0;
        };
        std::int32_t tStart = -1;
        for (const std::int32_t t : fan) {
            const TTri& tr = tris[static_cast<std::size_t>(t)];
            const int i = CornerOf(tr, s);
            const std::int32_t p = tr.v[Ccw(i)];
            const std::int32_t q = tr.v[Cw(i)];
            const int op = Orient(s, p, e);
            const int oq = Orient(s, q, e);
            // A fan vertex exactly on the segment and ahead of s splits it: s–p is marked and p–e
            // is queued.
            if (op == 0 && ahead(p)) {
                MarkEdge(t, Cw(i));
                pending.emplace_back(p, e);
                bDone = true;
                break;
            }
            if (oq == 0 && ahead(q)) {
                MarkEdge(t, Ccw(i));
                pending.emplace_back(q, e);
                bDone = true;
                break;
            }
            // The segment leaves s through the triangle whose p lies right of s→e and whose q lies
            // left of it. When no triangle qualifies, the piece is skipped without touching
            // bClean.
            if (op > 0 && oq < 0) {
                tStart = t;
                break;
            }
        }
        if (bDone || tStart < 0) continue;

        // Walk across the triangles the segment cuts, gathering the vertices on either side.
        std::vector<std::int32_t> removed{tStart};
        // Both chains start at s and collect vertices in the order the walk meets them: right-hand
        // ones in right, left-hand ones in left.
        std::vector<std::int32_t> left{s}, right{s};
        std::int32_t cur = tStart;
        int ci = CornerOf(tris[static_cast<std::size_t>(cur)], s);
        std::int32_t p = tris[static_cast<std::size_t>(cur)].v[Ccw(ci)]; // right of s→e
        std::int32_t q = tris[static_cast<std::size_t>(cur)].v[Cw(ci)];  // left of s→e
        right.push_back(p);
        left.push_back(q);
        std::int32_t end = e;
        for (;;) {
            const TTri& tr = tris[static_cast<std::size_t>(cur)];
            // ci is always the corner opposite the crossed edge p–q, so c[ci] is that edge's
            // constraint count and n[ci] the next triangle along the segment.
            if (tr.c[ci] > 0) bClean = false;
            const std::int32_t next = tr.n[ci];
            if (next < 0) { // cannot happen inside the convex hull; leave the segment out
                removed.clear();
                break;
            }
            removed.push_back(next);
            const TTri& nt = tris[static_cast<std::size_t>(next)];
            std::int32_t r = -1;
            // r is the corner of the next triangle that is neither p nor q, the apex beyond the
            // crossed edge.
            for (int k = 0; k < 3; ++k) {
                if (nt.v[k] != p && nt.v[k] != q) r = nt.v[k];
            }
            if (r == e) {
                left.push_back(e);
                right.push_back(e);
                break;
            }
            const int o = Orient(s, e, r);
            if (o == 0) {
                // r lies on the segment: finish at r, the rest follows from there.
                left.push_back(r);
                right.push_back(r);
                end = r;
                pending.emplace_back(r, e);
                break;
            }
            cur = next;
            // Example: with s = (0,0), e = (4,0), p = (1,−1), q = (1,1) and r = (2,1), r lies
            // left, so it joins left and replaces q. ci then becomes the old q's corner, whose
            // opposite edge is the new crossed edge p–r.
            if (o > 0) {
                left.push_back(r);
                ci = CornerOf(nt, q);
                q = r;
            } else {
                right.push_back(r);
                ci = CornerOf(nt, p);
                p = r;
            }
        }
        if (removed.empty()) continue;

        std::vector<TTriangle> added;
        // The two fills give (left − 2) + (right − 2) triangles, exactly as many as the walk
        // removed. ReplaceTriangles therefore refills just the freed slots.
        TriangulatePseudoPolygon(left, 0, left.size() - 1, true, added);
        TriangulatePseudoPolygon(right, 0, right.size() - 1, false, added);
        ReplaceTriangles(removed, added);
        // Mark the new edge s–end.
        Fan(s, fan);
        for (const std::int32_t t : fan) {
            const TTri& tr = tris[static_cast<std::size_t>(t)];
            const int i = CornerOf(tr, s);
            if (tr.v[Ccw(i)] == end) {
                MarkEdge(t, Cw(i));
                break;
            }
        }
    }
    return bClean;
}

std::vector<TConstrainedTriangulation::TTriangle> TConstrainedTriangulation::AllTriangles() const
{
    std::vector<TTriangle> out;
    for (const TTri& tr : tris) {
        if (tr.bLive) out.push_back({tr.v[0], tr.v[1], tr.v[2]});
    }
    return out;
}

std::vector<TConstrainedTriangulation::TTriangle> TConstrainedTriangulation::KeepEnclosed() const
{
    // Parity flood fill: outside the hull is even; crossing an edge flips the parity once per
    // segment forced onto it.
    std::vector<std::int8_t> parity(tris.size(), -1);
    std::deque<std::int32_t> queue;
    for (std::size_t t = 0; t < tris.size(); ++t) {
        const TTri& tr = tris[t];
        if (!tr.bLive) continue;
        for (int i = 0; i < 3; ++i) {
            // Seeds: every live triangle with a hull edge starts from that edge's count parity;
            // with several hull edges, the first one wins.
            if (tr.n[i] < 0 && parity[t] < 0) {
                parity[t] = static_cast<std::int8_t>(tr.c[i] & 1U);
                queue.push_back(static_cast<std::int32_t>(t));
            }
        }
    }
    while (!queue.empty()) {
        const std::int32_t t = queue.front();
        queue.pop_front();
        const TTri& tr = tris[static_cast<std::size_t>(t)];
        for (int i = 0; i < 3; ++i) {
            const std::int32_t nb = tr.n[i];
            // Breadth-first: the first neighbour to reach a triangle fixes its parity, flipped by
            // the shared edge's count parity. Example: a square inserted once has count 1 on its
            // edges, so triangles inside it get 1; a segment inserted twice has count 2 and flips
            // nothing.
            if (nb < 0 || parity[static_cast<std::size_t>(nb)] >= 0) continue;
            parity[static_cast<std::size_t>(nb)] = static_cast<std::int8_t>(parity[static_cast<std::size_t>(t)] ^ (tr.c[i] & 1));
            queue.push_back(nb);
        }
    }
    std::vector<TTriangle> out;
    for (std::size_t t = 0; t < tris.size(); ++t) {
        // Dead slots and triangles no path reached (parity −1) are left out.
        if (tris[t].bLive && parity[t] == 1) out.push_back({tris[t].v[0], tris[t].v[1], tris[t].v[2]});
    }
    return out;
}

} // namespace varnolt

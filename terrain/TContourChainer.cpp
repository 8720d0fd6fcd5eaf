#include "terrain/TContourChainer.h"

#include "terrain/TPolylineManager.h"

#include <algorithm>

namespace varnolt {
namespace {

// No identity takes this value: vertex indices stay below 2^31 and edge identities below 2^63.
constexpr std::int64_t kEmptySlot = -1;

inline std::uint64_t Mix(std::int64_t id)
{
    auto h = static_cast<std::uint64_t>(id);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    return h;
}

} // namespace

std::int32_t TContourChainer::FindSlot(std::int64_t id) const
{
    std::uint64_t s = Mix(id) & dMask;
    while (slotKey[s] != kEmptySlot && slotKey[s] != id) s = (s + 1) & dMask;
    return static_cast<std::int32_t>(s);
}

std::int32_t TContourChainer::NextAttachable(std::int64_t id, std::int32_t after) const
{
    const auto s = static_cast<std::size_t>(FindSlot(id));
    if (slotKey[s] != id) return -1;
    std::int32_t best = -1;
    for (std::int32_t o = slotHead[s]; o >= 0; o = occNext[static_cast<std::size_t>(o)]) {
        const std::int32_t seg = occSeg[static_cast<std::size_t>(o)];
        if (seg > after && alive[static_cast<std::size_t>(seg)] && (best < 0 || seg < best)) best = seg;
    }
    return best;
}

bool TContourChainer::LinkSegments(std::span<const TContourSegment> segments)
{
    const auto m = static_cast<std::int32_t>(segments.size());
    // Up to 2m identities: more slots than that keep an empty one, so every probe ends.
    std::size_t cap = 16;
    while (cap <= 2 * static_cast<std::size_t>(m)) cap <<= 1;
    const std::uint64_t mask = cap - 1;
    linkSlots.assign(cap, TLinkSlot{kEmptySlot, -1, -1});
    auto slotOf = [this, mask](std::int64_t id) -> TLinkSlot& {
        std::uint64_t s = Mix(id) & mask;
        while (linkSlots[s].key != kEmptySlot && linkSlots[s].key != id) s = (s + 1) & mask;
        linkSlots[s].key = id;
        return linkSlots[s];
    };
    // One pass: the second end to meet at an identity links the two segments. The slots are
    // scattered; fetch a few segments ahead.
    next.assign(static_cast<std::size_t>(m), -1);
    prev.assign(static_cast<std::size_t>(m), -1);
    auto link = [this](std::int32_t from, std::int32_t to) {
        next[static_cast<std::size_t>(from)] = to;
        prev[static_cast<std::size_t>(to)] = from;
    };
    constexpr std::int32_t kAhead = 8;
    for (std::int32_t i = 0; i < m; ++i) {
        if (i + kAhead < m) {
            const TContourSegment& ahead = segments[static_cast<std::size_t>(i + kAhead)];
            __builtin_prefetch(&linkSlots[Mix(ahead.dIdA) & mask]);
            __builtin_prefetch(&linkSlots[Mix(ahead.dIdB) & mask]);
        }
        const TContourSegment& s = segments[static_cast<std::size_t>(i)];
        if (s.dIdA == s.dIdB) return false;
        TLinkSlot& a = slotOf(s.dIdA);
        if (a.a >= 0) return false;
        a.a = i;
        if (a.b >= 0) link(a.b, i);
        TLinkSlot& b = slotOf(s.dIdB);
        if (b.b >= 0) return false;
        b.b = i;
        if (b.a >= 0) link(i, b.a);
    }
    return true;
}

void TContourChainer::AppendPolyline(std::int32_t r)
{
    starts.push_back(static_cast<std::int32_t>(ends.size()));
    ends.insert(ends.end(), headPart.rbegin(), headPart.rend());
    ends.push_back(2 * r);
    ends.push_back(2 * r + 1);
    ends.insert(ends.end(), tailPart.begin(), tailPart.end());
}

void TContourChainer::WalkLinked(std::int32_t m)
{
    alive.assign(static_cast<std::size_t>(m), 1);
    // A candidate must be remaining and come after the walk's position.
    auto usable = [this](std::int32_t c, std::int32_t cursor) { return c > cursor && alive[static_cast<std::size_t>(c)]; };
    for (std::int32_t first = 0; first < m;) {
        const std::int32_t r = first;
        alive[static_cast<std::size_t>(r)] = 0;
        headPart.clear();
        tailPart.clear();
        std::int32_t head = r, tail = r;
        // Passes over the segments after r, as in WalkIndexed. Where both ends take the same
        // segment (it closes a ring) the tail, tried first, takes it.
        for (bool bAttached = true; bAttached;) {
            bAttached = false;
            for (std::int32_t cursor = r;;) {
                const std::int32_t tn = next[static_cast<std::size_t>(tail)];
                const std::int32_t hn = prev[static_cast<std::size_t>(head)];
                const bool bTail = usable(tn, cursor);
                const bool bHead = usable(hn, cursor);
                if (bTail && (!bHead || tn <= hn)) {
                    tailPart.push_back(2 * tn + 1);
                    tail = cursor = tn;
                } else if (bHead) {
                    headPart.push_back(2 * hn);
                    head = cursor = hn;
                } else {
                    break;
                }
                alive[static_cast<std::size_t>(cursor)] = 0;
                bAttached = true;
            }
        }
        AppendPolyline(r);
        while (first < m && !alive[static_cast<std::size_t>(first)]) ++first;
    }
}

void TContourChainer::WalkIndexed(std::span<const TContourSegment> segments)
{
    const auto m = static_cast<std::int32_t>(segments.size());

    // Index every segment end by its identity.
    // More slots than ends, so the table always keeps an empty slot and every probe ends; on a
    // mesh most identities are shared by two ends, which keeps the load near one half.
    std::size_t cap = 16;
    while (cap <= 2 * static_cast<std::size_t>(m)) cap <<= 1;
    dMask = cap - 1;
    slotKey.assign(cap, kEmptySlot);
    slotHead.assign(cap, -1);
    occSeg.resize(2 * static_cast<std::size_t>(m));
    occNext.resize(2 * static_cast<std::size_t>(m));
    std::int32_t dOcc = 0;
    auto addEnd = [&](std::int64_t id, std::int32_t seg) {
        const auto s = static_cast<std::size_t>(FindSlot(id));
        slotKey[s] = id;
        occSeg[static_cast<std::size_t>(dOcc)] = seg;
        occNext[static_cast<std::size_t>(dOcc)] = slotHead[s];
        slotHead[s] = dOcc++;
    };
    // The walk decides on identities only; they sit in a compact array of their own so that
    // the walk's jumps through the level stay in cache, and the points are read afterwards.
    ids.resize(static_cast<std::size_t>(m));
    for (std::int32_t i = 0; i < m; ++i) {
        const TContourSegment& s = segments[static_cast<std::size_t>(i)];
        ids[static_cast<std::size_t>(i)] = {s.dIdA, s.dIdB};
        addEnd(s.dIdA, i);
        addEnd(s.dIdB, i);
    }
    alive.assign(static_cast<std::size_t>(m), 1);

    std::int32_t first = 0;
    while (first < m) {
        // The first remaining segment starts a polyline.
        const std::int32_t r = first;
        alive[static_cast<std::size_t>(r)] = 0;
        headPart.clear(); // prepended ends, last prepended last
        tailPart.clear();
        std::int64_t headId = ids[static_cast<std::size_t>(r)].a;
        std::int64_t tailId = ids[static_cast<std::size_t>(r)].b;

        // Passes over the segments after r, each visiting only the ones that attach.
        // The next candidate of an end stays valid until that end changes or the candidate is
        // used: the walk only moves forward within a pass.
        constexpr std::int32_t kUnknown = -2;
        for (;;) {
            std::int32_t cursor = r;
            bool bAttached = false;
            std::int32_t tailNext = kUnknown;
            std::int32_t headNext = kUnknown;
            for (;;) {
                if (tailNext == kUnknown) tailNext = NextAttachable(tailId, cursor);
                if (headNext == kUnknown) headNext = NextAttachable(headId, cursor);
                const std::int32_t c = tailNext < 0 ? headNext : (headNext < 0 ? tailNext : std::min(tailNext, headNext));
                if (c < 0) break;
                const TIds& s = ids[static_cast<std::size_t>(c)];
                const std::int64_t oldHead = headId, oldTail = tailId;
                if (tailId == s.b) {
                    tailPart.push_back(2 * c);
                    tailId = s.a;
                } else if (tailId == s.a) {
                    tailPart.push_back(2 * c + 1);
                    tailId = s.b;
                } else if (headId == s.a) {
                    headPart.push_back(2 * c + 1);
                    headId = s.b;
                } else {
                    headPart.push_back(2 * c);
                    headId = s.a;
                }
                alive[static_cast<std::size_t>(c)] = 0;
                cursor = c;
                bAttached = true;
                if (tailId != oldTail || tailNext == c) tailNext = kUnknown;
                if (headId != oldHead || headNext == c) headNext = kUnknown;
            }
            if (!bAttached) break;
        }
        AppendPolyline(r);
        while (first < m && !alive[static_cast<std::size_t>(first)]) ++first;
    }
}

void TContourChainer::Emit(std::span<const TContourSegment> segments, bool bHighlight, TPolylineManager& PLManager)
{
    auto place = [&](std::int32_t end) -> const TPoint3D& {
        const TContourSegment& s = segments[static_cast<std::size_t>(end / 2)];
        return end % 2 == 0 ? s.ptA : s.ptB;
    };
    // The ends lie scattered over the level's segments; fetch a few ahead.
    constexpr std::size_t kAhead = 8;
    starts.push_back(static_cast<std::int32_t>(ends.size()));
    for (std::size_t p = 0; p + 1 < starts.size(); ++p) {
        std::int32_t* chain = ends.data() + starts[p];
        const auto n = static_cast<std::size_t>(starts[p + 1] - starts[p]);
        // Repeated points are merged before any vertex is made, by the rule of
        // TPolyline::RemoveRepeatedPoints: a run of equal positions keeps its first point, or
        // the polyline's last point where the run reaches it.
        std::size_t kept = 0;
        for (std::size_t i = 1; i < n; ++i) {
            if (i + kAhead < n) __builtin_prefetch(&segments[static_cast<std::size_t>(chain[i + kAhead] / 2)]);
            const TPoint3D& a = place(chain[kept]);
            const TPoint3D& b = place(chain[i]);
            if (a.fX != b.fX || a.fY != b.fY) {
                chain[++kept] = chain[i];
            } else if (i + 1 == n) {
                if (kept == 0) ++kept;
                chain[kept] = chain[i];
            }
        }
        TPolyline* pl = PLManager.NewPolyline();
        pl->bHighlight = bHighlight;
        for (std::size_t i = 0; i <= kept; ++i) {
            const TContourSegment& s = segments[static_cast<std::size_t>(chain[i] / 2)];
            if (chain[i] % 2 == 0)
                pl->AddVertexEx(s.ptA, s.dIdA);
            else
                pl->AddVertexEx(s.ptB, s.dIdB);
        }
    }
}

void TContourChainer::Chain(std::span<const TContourSegment> segments, bool bHighlight, TPolylineManager& PLManager)
{
    const auto m = static_cast<std::int32_t>(segments.size());
    if (m == 0) return;
    ends.clear();
    starts.clear();
    if (LinkSegments(segments)) {
        WalkLinked(m);
    } else {
        WalkIndexed(segments);
    }
    Emit(segments, bHighlight, PLManager);
}

} // namespace varnolt

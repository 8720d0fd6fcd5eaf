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

void TContourChainer::Chain(std::span<const TContourSegment> segments, bool bHighlight, TPolylineManager& PLManager)
{
    const auto m = static_cast<std::int32_t>(segments.size());
    if (m == 0) return;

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

    // Ends in chain order: segment index times two, plus one for its B point.
    std::vector<std::int32_t> headPart; // prepended ends, last prepended last
    std::vector<std::int32_t> tailPart;
    std::int32_t first = 0;
    while (first < m) {
        // The first remaining segment starts a polyline.
        const std::int32_t r = first;
        alive[static_cast<std::size_t>(r)] = 0;
        headPart.clear();
        tailPart.clear();
        tailPart.push_back(2 * r);
        tailPart.push_back(2 * r + 1);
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

        TPolyline* pl = PLManager.NewPolyline();
        pl->bHighlight = bHighlight;
        auto add = [&](std::int32_t end) {
            const TContourSegment& s = segments[static_cast<std::size_t>(end / 2)];
            if (end % 2 == 0)
                pl->AddVertexEx(s.ptA, s.dIdA);
            else
                pl->AddVertexEx(s.ptB, s.dIdB);
        };
        std::reverse(headPart.begin(), headPart.end());
        headPart.insert(headPart.end(), tailPart.begin(), tailPart.end());
        // Repeated points are merged before any vertex is made, by the rule of
        // TPolyline::RemoveRepeatedPoints: a run of equal positions keeps its first point, or
        // the polyline's last point where the run reaches it. The ends lie scattered over the
        // level's segments; fetch a few ahead.
        auto place = [&](std::int32_t end) -> const TPoint3D& {
            const TContourSegment& s = segments[static_cast<std::size_t>(end / 2)];
            return end % 2 == 0 ? s.ptA : s.ptB;
        };
        constexpr std::size_t kAhead = 8;
        const std::size_t n = headPart.size();
        std::size_t kept = 0;
        for (std::size_t i = 1; i < n; ++i) {
            if (i + kAhead < n) __builtin_prefetch(&segments[static_cast<std::size_t>(headPart[i + kAhead] / 2)]);
            const TPoint3D& a = place(headPart[kept]);
            const TPoint3D& b = place(headPart[i]);
            if (a.fX != b.fX || a.fY != b.fY) {
                headPart[++kept] = headPart[i];
            } else if (i + 1 == n) {
                if (kept == 0) ++kept;
                headPart[kept] = headPart[i];
            }
        }
        headPart.resize(kept + 1);
        for (const std::int32_t end : headPart) add(end);

        while (first < m && !alive[static_cast<std::size_t>(first)]) ++first;
    }
}

} // namespace varnolt

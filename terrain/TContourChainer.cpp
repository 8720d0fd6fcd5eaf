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

struct TEnd {
    TPoint3D pt;
    std::int64_t id;
};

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

void TContourChainer::Chain(const std::vector<TContourSegment>& segments, bool bHighlight,
                            TPolylineManager& PLManager)
{
    const auto m = static_cast<std::int32_t>(segments.size());
    if (m == 0) return;

    // Index every segment end by its identity.
    std::size_t cap = 16;
    while (cap < 4 * static_cast<std::size_t>(m)) cap <<= 1;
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
    for (std::int32_t i = 0; i < m; ++i) {
        addEnd(segments[static_cast<std::size_t>(i)].dIdA, i);
        addEnd(segments[static_cast<std::size_t>(i)].dIdB, i);
    }
    alive.assign(static_cast<std::size_t>(m), 1);

    std::vector<TEnd> headPart;  // prepended ends, last prepended last
    std::vector<TEnd> tailPart;
    std::int32_t first = 0;
    while (first < m) {
        // The first remaining segment starts a polyline.
        const std::int32_t r = first;
        const TContourSegment& seed = segments[static_cast<std::size_t>(r)];
        alive[static_cast<std::size_t>(r)] = 0;
        headPart.clear();
        tailPart.clear();
        tailPart.push_back({seed.ptA, seed.dIdA});
        tailPart.push_back({seed.ptB, seed.dIdB});
        std::int64_t headId = seed.dIdA;
        std::int64_t tailId = seed.dIdB;

        // Passes over the segments after r, each visiting only the ones that attach.
        for (;;) {
            std::int32_t cursor = r;
            bool bAttached = false;
            for (;;) {
                const std::int32_t c1 = NextAttachable(tailId, cursor);
                const std::int32_t c2 = headId == tailId ? -1 : NextAttachable(headId, cursor);
                const std::int32_t c = c1 < 0 ? c2 : (c2 < 0 ? c1 : std::min(c1, c2));
                if (c < 0) break;
                const TContourSegment& s = segments[static_cast<std::size_t>(c)];
                if (tailId == s.dIdB) {
                    tailPart.push_back({s.ptA, s.dIdA});
                    tailId = s.dIdA;
                } else if (tailId == s.dIdA) {
                    tailPart.push_back({s.ptB, s.dIdB});
                    tailId = s.dIdB;
                } else if (headId == s.dIdA) {
                    headPart.push_back({s.ptB, s.dIdB});
                    headId = s.dIdB;
                } else {
                    headPart.push_back({s.ptA, s.dIdA});
                    headId = s.dIdA;
                }
                alive[static_cast<std::size_t>(c)] = 0;
                cursor = c;
                bAttached = true;
            }
            if (!bAttached) break;
        }

        TPolyline* pl = PLManager.NewPolyline();
        pl->bHighlight = bHighlight;
        for (auto it = headPart.rbegin(); it != headPart.rend(); ++it) pl->AddVertexEx(it->pt, it->id);
        for (const TEnd& e : tailPart) pl->AddVertexEx(e.pt, e.id);

        while (first < m && !alive[static_cast<std::size_t>(first)]) ++first;
    }
}

} // namespace varnolt

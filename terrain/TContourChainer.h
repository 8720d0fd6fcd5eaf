#pragma once

#include "terrain/TContourSegment.h"

#include <cstdint>
#include <span>
#include <vector>

namespace varnolt {

class TPolylineManager;

/// Chains the segments of one level into polylines, with exactly the result of the classic
/// pass-by-pass method: take the first remaining segment as a new polyline, then walk the
/// remaining segments in list order again and again, attaching every one whose identity meets
/// an end of the polyline (TPolyline::AttachEdge rules), until a whole pass attaches nothing.
/// Each finished polyline then drops its repeated points (TPolyline::RemoveRepeatedPoints).
///
/// Instead of walking the list, each step asks an identity index for the lowest-placed remaining
/// segment after the walk's position that carries one of the polyline's two end identities:
/// that is the next segment the walk would attach. The cost is linear in the number of segments
/// times the (small) number of segments sharing one identity.
class TContourChainer {
public:
    /// Appends the polylines of segments to PLManager, each with bHighlight as given.
    void Chain(std::span<const TContourSegment> segments, bool bHighlight, TPolylineManager& PLManager);

private:
    std::int32_t NextAttachable(std::int64_t id, std::int32_t after) const;
    std::int32_t FindSlot(std::int64_t id) const;

    struct TIds {
        std::int64_t a, b;
    };

    std::vector<TIds> ids;              ///< identities of both ends, per segment
    std::vector<std::int64_t> slotKey;  ///< open-addressing table: identity per slot
    std::vector<std::int32_t> slotHead; ///< first occurrence of the slot's identity
    std::vector<std::int32_t> occSeg;   ///< occurrence: segment index
    std::vector<std::int32_t> occNext;  ///< occurrence: next of the same identity, −1 at the end
    std::vector<std::uint8_t> alive;
    std::uint64_t dMask = 0;
};

} // namespace varnolt

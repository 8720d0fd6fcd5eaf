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
///
/// Segments cut from one level of a mesh are linked: every identity ends at most one segment as
/// its A point and at most one as its B point (a crossed edge joins two triangles, and the one
/// segment leaves it where the other enters). Then a polyline's tail can only grow by the
/// segment whose A meets it and its head only by the one whose B meets it, so the walk follows
/// two links per segment, looked up once, instead of searching the index.
class TContourChainer {
public:
    /// Appends the polylines of segments to PLManager, each with bHighlight as given.
    void Chain(std::span<const TContourSegment> segments, bool bHighlight, TPolylineManager& PLManager);

private:
    /// Links every segment to the one that continues it (next) and the one it continues (prev);
    /// false when the segments are not linked as described above.
    bool LinkSegments(std::span<const TContourSegment> segments);
    /// The walk over linked segments, and the walk over the identity index: both append every
    /// polyline's ends in order to ends (segment index times two, plus one for its B point) and
    /// where it begins to starts.
    void WalkLinked(std::int32_t m);
    void WalkIndexed(std::span<const TContourSegment> segments);
    /// Appends the polyline grown from segment r by headPart and tailPart to ends and starts.
    void AppendPolyline(std::int32_t r);
    /// Makes the polylines of ends and starts, merging repeated points.
    void Emit(std::span<const TContourSegment> segments, bool bHighlight, TPolylineManager& PLManager);

    std::int32_t NextAttachable(std::int64_t id, std::int32_t after) const;
    std::int32_t FindSlot(std::int64_t id) const;

    struct TIds {
        std::int64_t a, b;
    };

    /// Linked segments: an open-addressing table of identities, with the segment each one
    /// starts (a) and ends (b), −1 for none.
    struct TLinkSlot {
        std::int64_t key;
        std::int32_t a, b;
    };
    std::vector<TLinkSlot> linkSlots;
    std::vector<std::int32_t> next, prev; ///< per segment, −1 for none

    std::vector<std::int32_t> ends, starts;
    std::vector<std::int32_t> headPart, tailPart;

    std::vector<TIds> ids;              ///< identities of both ends, per segment
    std::vector<std::int64_t> slotKey;  ///< open-addressing table: identity per slot
    std::vector<std::int32_t> slotHead; ///< first occurrence of the slot's identity
    std::vector<std::int32_t> occSeg;   ///< occurrence: segment index
    std::vector<std::int32_t> occNext;  ///< occurrence: next of the same identity, −1 at the end
    std::vector<std::uint8_t> alive;
    std::uint64_t dMask = 0;
};

} // namespace varnolt

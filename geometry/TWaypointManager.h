#pragma once

#include "geometry/TListOfPointInterface.h"

namespace varnolt {
class TBlockReader;
class TBlockWriter;
} // namespace varnolt

#include <array>
#include <cstddef>
#include <cstdint>

namespace varnolt {

/// One record of a waypoint list; stored whole as a 48-byte block in project files.
struct TWaypointRec {
    TPoint3D Pt;        ///< elevation, tag, easting, northing
    double fProg = 0.0; ///< progressive distance along the list (metres)
    bool bLocked = false;
    std::int32_t dLevel = 0;
};

static_assert(sizeof(TWaypointRec) == 48, "TWaypointRec is stored as a 48-byte record");
static_assert(offsetof(TWaypointRec, fProg) == 32);
static_assert(offsetof(TWaypointRec, bLocked) == 40);
static_assert(offsetof(TWaypointRec, dLevel) == 44);

/// A fixed-capacity list of waypoint records (0-based indices). The adding operations stop at
/// 4095 records; the storage holds 4097 so that stored lists of that size still fit.
class TWaypointManager : public TListOfPointInterface {
public:
    static constexpr int kCapacity = 4095;
    static constexpr int kStorage = 4097;

    void Clear() { WPCount = 0; }
    /// Appends a plane point with fZ = 0; false when full.
    bool Add(const TPoint2D& ptW);
    bool Add3D(const TPoint3D& ptW) { return Add3DLevel(ptW, 0); }
    bool Add3DLevel(const TPoint3D& ptW, std::int32_t level);
    /// Inserts a plane point at index 0, moving every record up by one; false when full.
    bool AddInHead(const TPoint2D& ptW);

    int GetCount() const { return WPCount; }
    /// Copies the point of record dIdx; false with a zero point for an invalid index.
    bool GetWPoint(int dIdx, TPoint3D& ptW) const;
    bool GetWPointEx(int dIdx, TPoint3D& ptW) const { return GetWPoint(dIdx, ptW); }
    bool GetWPoint2D(int dIdx, TPoint2D& ptW) const;
    bool GetFirst(TPoint3D& ptW) const { return GetWPoint(0, ptW); }
    bool GetLast(TPoint3D& ptW) const { return GetWPoint(WPCount - 1, ptW); }
    bool GetFirst2D(TPoint2D& ptW) const { return GetWPoint2D(0, ptW); }
    bool GetLast2D(TPoint2D& ptW) const { return GetWPoint2D(WPCount - 1, ptW); }

    void SetWPoint(int dIdx, const TPoint3D& ptW);
    void SetElevation(int dIdx, double fZ);
    void SetAllElevations(double fZ);
    bool PointIsLocked(int dIdx) const;
    void LockedAll();
    std::int32_t GetLevel(int dIdx) const;
    void SetLevel(int dIdx, std::int32_t newLevel);
    void SetAllLevel(std::int32_t newLevel);
    void Assign(const TWaypointManager& other);

    int IGetPointCount() const override { return WPCount; }
    TPoint3D IGetPointAt(int idx) const override;

    /// The point list block of a project file: version 2, count, then the 48-byte records
    /// with zeroed padding.
    void SaveToFile(TBlockWriter& f) const;
    /// Clears the list and reads a point list block. False for a block version other than 2;
    /// a count above 4095 or a truncated block throws TBlockFileError.
    bool LoadFromFile(TBlockReader& f);

    std::int32_t WPCount = 0;
    std::array<TWaypointRec, kStorage> WPList{};

private:
    bool IsValid(int dIdx) const { return dIdx >= 0 && dIdx < WPCount; }
    TWaypointRec& Rec(int dIdx) { return WPList[static_cast<std::size_t>(dIdx)]; }
    const TWaypointRec& Rec(int dIdx) const { return WPList[static_cast<std::size_t>(dIdx)]; }
};

} // namespace varnolt

/*
 * Keeps waypoint records in a fixed array whose first WPCount entries are the list. Every accessor
 * checks the index against WPCount, so entries beyond it are never read. SaveToFile and
 * LoadFromFile move the list as a versioned block of raw 48-byte records.
 */
#include "geometry/TWaypointManager.h"

#include "core/TBlockFile.h"

#include <algorithm>
#include <cstring>

namespace varnolt {

bool TWaypointManager::Add(const TPoint2D& ptW)
{
    TPoint3D pt;
    pt.SetP(ptW);
    return Add3DLevel(pt, 0);
}

bool TWaypointManager::Add3DLevel(const TPoint3D& ptW, std::int32_t level)
{
    if (WPCount >= kCapacity) return false;
    // A new record starts unlocked, with progressive distance 0.
    Rec(WPCount++) = TWaypointRec{ptW, 0.0, false, level};
    return true;
}

bool TWaypointManager::AddInHead(const TPoint2D& ptW)
{
    if (WPCount >= kCapacity) return false;
    // copy_backward moves the records from the top down, so the overlapping ranges are copied
    // without overwriting records not yet moved; the new head then gets level 0 and fZ 0.
    std::copy_backward(WPList.begin(), WPList.begin() + WPCount, WPList.begin() + WPCount + 1);
    TWaypointRec rec;
    rec.Pt.SetP(ptW);
    WPList[0] = rec;
    ++WPCount;
    return true;
}

bool TWaypointManager::GetWPoint(int dIdx, TPoint3D& ptW) const
{
    if (!IsValid(dIdx)) {
        // The tag T is left as it was.
        ptW.fZ = ptW.fX = ptW.fY = 0.0;
        return false;
    }
    ptW = Rec(dIdx).Pt;
    return true;
}

bool TWaypointManager::GetWPoint2D(int dIdx, TPoint2D& ptW) const
{
    if (!IsValid(dIdx)) {
        ptW = {};
        return false;
    }
    ptW = Rec(dIdx).Pt.P();
    return true;
}

void TWaypointManager::SetWPoint(int dIdx, const TPoint3D& ptW)
{
    if (IsValid(dIdx)) Rec(dIdx).Pt = ptW;
}

void TWaypointManager::SetElevation(int dIdx, double fZ)
{
    if (IsValid(dIdx)) Rec(dIdx).Pt.fZ = fZ;
}

void TWaypointManager::SetAllElevations(double fZ)
{
    for (int i = 0; i < WPCount; ++i) Rec(i).Pt.fZ = fZ;
}

bool TWaypointManager::PointIsLocked(int dIdx) const { return IsValid(dIdx) && Rec(dIdx).bLocked; }

void TWaypointManager::LockedAll()
{
    for (int i = 0; i < WPCount; ++i) Rec(i).bLocked = true;
}

std::int32_t TWaypointManager::GetLevel(int dIdx) const { return IsValid(dIdx) ? Rec(dIdx).dLevel : 0; }

void TWaypointManager::SetLevel(int dIdx, std::int32_t newLevel)
{
    if (IsValid(dIdx)) Rec(dIdx).dLevel = newLevel;
}

void TWaypointManager::SetAllLevel(std::int32_t newLevel)
{
    for (int i = 0; i < WPCount; ++i) Rec(i).dLevel = newLevel;
}

void TWaypointManager::Assign(const TWaypointManager& other)
{
    WPCount = other.WPCount;
    // Only the other list's live records are copied; entries past WPCount keep their old contents,
    // which the accessors do not read.
    std::copy_n(other.WPList.begin(), WPCount, WPList.begin());
}

namespace {
constexpr std::int32_t kPointListBlockVersion = 2;
} // namespace

void TWaypointManager::SaveToFile(TBlockWriter& f) const
{
    f.WriteInt32(kPointListBlockVersion);
    f.WriteInt32(WPCount);
    for (int i = 0; i < WPCount; ++i) {
        const TWaypointRec& rec = Rec(i);
        // Writing field by field into a zeroed buffer keeps bytes 9 to 15 and 41 to 43 zero, so
        // the same list always gives the same bytes.
        unsigned char raw[sizeof(TWaypointRec)] = {}; // padding bytes stay zero
        std::memcpy(raw + offsetof(TPoint3D, fZ), &rec.Pt.fZ, sizeof(double));
        raw[offsetof(TPoint3D, T)] = rec.Pt.T ? 1 : 0;
        std::memcpy(raw + offsetof(TPoint3D, fX), &rec.Pt.fX, sizeof(double));
        std::memcpy(raw + offsetof(TPoint3D, fY), &rec.Pt.fY, sizeof(double));
        std::memcpy(raw + offsetof(TWaypointRec, fProg), &rec.fProg, sizeof(double));
        raw[offsetof(TWaypointRec, bLocked)] = rec.bLocked ? 1 : 0;
        std::memcpy(raw + offsetof(TWaypointRec, dLevel), &rec.dLevel, sizeof(std::int32_t));
        f.WriteBlock(raw, sizeof raw);
    }
}

bool TWaypointManager::LoadFromFile(TBlockReader& f)
{
    // Cleared first, so a rejected version leaves an empty list.
    Clear();
    if (f.ReadInt32() != kPointListBlockVersion) return false;
    // ReadCount is given the capacity and the record size to bound the count before any record is
    // read.
    const std::int32_t n = f.ReadCount(kCapacity, sizeof(TWaypointRec));
    for (std::int32_t i = 0; i < n; ++i) {
        unsigned char raw[sizeof(TWaypointRec)];
        f.ReadBlock(raw, sizeof raw);
        TWaypointRec& rec = Rec(i);
        std::memcpy(&rec.Pt.fZ, raw + offsetof(TPoint3D, fZ), sizeof(double));
        rec.Pt.T = raw[offsetof(TPoint3D, T)] != 0;
        std::memcpy(&rec.Pt.fX, raw + offsetof(TPoint3D, fX), sizeof(double));
        std::memcpy(&rec.Pt.fY, raw + offsetof(TPoint3D, fY), sizeof(double));
        std::memcpy(&rec.fProg, raw + offsetof(TWaypointRec, fProg), sizeof(double));
        rec.bLocked = raw[offsetof(TWaypointRec, bLocked)] != 0;
        std::memcpy(&rec.dLevel, raw + offsetof(TWaypointRec, dLevel), sizeof(std::int32_t));
        // Raised after each record, so if a later read throws, the list holds just the records
        // already filled.
        WPCount = i + 1;
    }
    return true;
}

// An invalid index gives the all-zero default point.
TPoint3D TWaypointManager::IGetPointAt(int idx) const { return IsValid(idx) ? Rec(idx).Pt : TPoint3D{}; }

} // namespace varnolt

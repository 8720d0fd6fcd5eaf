#include "geometry/TWaypointManager.h"

#include <algorithm>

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
    Rec(WPCount++) = TWaypointRec{ptW, 0.0, false, level};
    return true;
}

bool TWaypointManager::AddInHead(const TPoint2D& ptW)
{
    if (WPCount >= kCapacity) return false;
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
    std::copy_n(other.WPList.begin(), WPCount, WPList.begin());
}

TPoint3D TWaypointManager::IGetPointAt(int idx) const { return IsValid(idx) ? Rec(idx).Pt : TPoint3D{}; }

} // namespace varnolt

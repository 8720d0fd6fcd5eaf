/*
 * Exercises the waypoint list: adding at the tail or the head, with optional elevation and level;
 * the fixed capacity of 4095 points; reads that zero their output when the list is empty or the
 * index is out of range; writes to bad indices that change nothing; and the bulk setters and
 * Assign. Indices count from the head, so AddInHead shifts every earlier point up by one.
 */
#include "geometry/TWaypointManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace varnolt {
namespace {

TEST(TWaypointManager, AddsInEveryWayAndStopsAt4095)
{
    auto w = std::make_unique<TWaypointManager>();
    ASSERT_TRUE(w->Add({1, 2}));
    ASSERT_TRUE(w->Add3DLevel({50, true, 3, 4}, 7));
    // After AddInHead, (-1, -2) is at index 0. The point added with level 7 moves to index 2, and
    // the plain Add, whose level defaults to 0, moves to index 1.
    ASSERT_TRUE(w->AddInHead({-1, -2}));
    EXPECT_EQ(w->GetCount(), 3);
    TPoint2D p2;
    ASSERT_TRUE(w->GetFirst2D(p2));
    EXPECT_EQ(p2.fX, -1.0);
    TPoint3D p3;
    ASSERT_TRUE(w->GetLast(p3));
    EXPECT_EQ(p3.fZ, 50.0);
    EXPECT_TRUE(p3.T);
    EXPECT_EQ(w->GetLevel(2), 7);
    EXPECT_EQ(w->GetLevel(1), 0);
    EXPECT_FALSE(w->PointIsLocked(1));

    while (w->GetCount() < TWaypointManager::kCapacity) ASSERT_TRUE(w->Add3D({}));
    EXPECT_FALSE(w->Add({0, 0}));
    EXPECT_FALSE(w->AddInHead({0, 0}));
    EXPECT_FALSE(w->Add3DLevel({}, 1));
    EXPECT_EQ(w->GetCount(), 4095);
}

TEST(TWaypointManager, InvalidIndicesReadZeroAndWriteNothing)
{
    auto owner = std::make_unique<TWaypointManager>();
    TWaypointManager& w = *owner;
    TPoint3D p3{9, false, 9, 9};
    EXPECT_FALSE(w.GetFirst(p3));
    EXPECT_EQ(p3.fX, 0.0);
    EXPECT_EQ(p3.fZ, 0.0);
    TPoint2D p2{9, 9};
    EXPECT_FALSE(w.GetLast2D(p2));
    EXPECT_EQ(p2.fY, 0.0);
    w.Add({5, 6});
    // Index 3 and index 1 are past the single point, and -1 is negative, so these three writes
    // change nothing. IGetPointAt(1) then reads zeros, while index 0 still holds (5, 6).
    w.SetWPoint(3, {1, false, 1, 1});
    w.SetElevation(-1, 4);
    w.SetLevel(1, 4);
    EXPECT_EQ(w.GetLevel(5), 0);
    EXPECT_FALSE(w.PointIsLocked(9));
    EXPECT_EQ(w.IGetPointAt(1).fX, 0.0);
    EXPECT_EQ(w.IGetPointAt(0).fX, 5.0);

    // The bulk setters reach every stored point, and Assign carries the level as well as the
    // coordinates into the copy.
    w.SetAllElevations(12);
    w.LockedAll();
    w.SetAllLevel(3);
    EXPECT_TRUE(w.GetWPointEx(0, p3));
    EXPECT_EQ(p3.fZ, 12.0);
    EXPECT_TRUE(w.PointIsLocked(0));
    EXPECT_EQ(w.GetLevel(0), 3);

    auto copy = std::make_unique<TWaypointManager>();
    copy->Assign(w);
    EXPECT_EQ(copy->IGetPointCount(), 1);
    EXPECT_EQ(copy->WPList[0].dLevel, 3);
}

} // namespace
} // namespace varnolt

/*
 * Exercises the binary blocks of TMissionPerimeter and TWaypointManager. Raw int32, double and
 * byte values go through a TBlockWriter into a string stream, and a TBlockReader reads those same
 * bytes back. Each block starts with an int32 version and an int32 count, followed by 16 bytes per
 * perimeter vertex or 48 bytes per waypoint record. The tests check the vertex cap, wrong
 * versions, negative and oversized counts, and truncated input.
 */
#include "core/TBlockFile.h"
#include "geometry/TMissionPerimeter.h"
#include "geometry/TWaypointManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>

namespace varnolt {
namespace {

// out must stay declared ahead of writer, because members are built in declaration order and the
// writer is bound to out. Call Reader only after all writing is done, since it snapshots the bytes
// out holds at that moment.
struct Buffer {
    std::ostringstream out;
    TBlockWriter writer{out, nullptr, 0};
    std::unique_ptr<std::istringstream> in;
    std::unique_ptr<TBlockReader> reader;
    TBlockReader& Reader()
    {
        in = std::make_unique<std::istringstream>(out.str());
        // The reader gets the full byte length, so Remaining shows what a load left unread.
        reader = std::make_unique<TBlockReader>(*in, static_cast<std::int64_t>(out.str().size()), nullptr);
        return *reader;
    }
};

TEST(ZoneFileBlock, StoresSixteenBytesAVertexAndDropsWhatDoesNotFit)
{
    Buffer buf;
    buf.writer.WriteInt32(2);
    buf.writer.WriteInt32(600);
    for (int i = 0; i < 600; ++i) {
        buf.writer.WriteDouble(1000.0 + i);
        buf.writer.WriteDouble(2000.0 - i);
    }
    auto zone = std::make_unique<TMissionPerimeter>();
    ASSERT_TRUE(zone->LoadFromFile(buf.Reader()));
    // 600 vertices were written and the first 511 are kept, the last of them at x = 1000 + 510 =
    // 1510; the other 89 are consumed without being stored.
    EXPECT_EQ(zone->GetCount(), 511);
    EXPECT_EQ(zone->GetPointAt(510).fX, 1510.0);
    EXPECT_EQ(buf.reader->Remaining(), 0); // the dropped vertices were read past

    Buffer again;
    zone->SaveToFile(again.writer);
    // Two int32 headers plus 511 × 16 bytes gives 8184.
    EXPECT_EQ(again.out.str().size(), 8U + 511 * 16);
    auto copy = std::make_unique<TMissionPerimeter>();
    ASSERT_TRUE(copy->LoadFromFile(again.Reader()));
    EXPECT_TRUE(copy->IsEqual(*zone));
}

TEST(ZoneFileBlock, WrongVersionNegativeCountAndTruncation)
{
    Buffer v1;
    v1.writer.WriteInt32(1);
    v1.writer.WriteInt32(0);
    TMissionPerimeter zone;
    zone.AddPoint({1, 1});
    EXPECT_FALSE(zone.LoadFromFile(v1.Reader()));
    EXPECT_EQ(zone.GetCount(), 0);

    Buffer negative;
    negative.writer.WriteInt32(2);
    negative.writer.WriteInt32(-5);
    EXPECT_TRUE(zone.LoadFromFile(negative.Reader()));
    EXPECT_EQ(zone.GetCount(), 0);

    Buffer cut;
    cut.writer.WriteInt32(2);
    cut.writer.WriteInt32(1000000); // far more vertices than bytes
    cut.writer.WriteDouble(1);
    EXPECT_THROW(zone.LoadFromFile(cut.Reader()), TBlockFileError);
}

TEST(PointListFileBlock, RecordsAre48BytesWithZeroPadding)
{
    auto list = std::make_unique<TWaypointManager>();
    list->Add3DLevel({12.5, true, 300000.25, 4900000.75}, -3);
    list->LockedAll();
    list->Add({1, 2});
    Buffer buf;
    list->SaveToFile(buf.writer);
    const std::string bytes = buf.out.str();
    ASSERT_EQ(bytes.size(), 8U + 2 * 48);
    // The record layout checked below puts z at 0, a flag byte at 8, x at 16, y at 24, the lock
    // byte at 40 and the int32 level at 44, with the gaps zero-filled.
    const char* rec = bytes.data() + 8;
    double z, x, y;
    std::int32_t level;
    std::memcpy(&z, rec, 8);
    std::memcpy(&x, rec + 16, 8);
    std::memcpy(&y, rec + 24, 8);
    std::memcpy(&level, rec + 44, 4);
    EXPECT_EQ(z, 12.5);
    EXPECT_EQ(rec[8], 1);
    for (int i = 9; i < 16; ++i) EXPECT_EQ(rec[i], 0) << "padding byte " << i;
    EXPECT_EQ(x, 300000.25);
    EXPECT_EQ(y, 4900000.75);
    EXPECT_EQ(rec[40], 1);
    for (int i = 41; i < 44; ++i) EXPECT_EQ(rec[i], 0) << "padding byte " << i;
    EXPECT_EQ(level, -3);

    auto back = std::make_unique<TWaypointManager>();
    ASSERT_TRUE(back->LoadFromFile(buf.Reader()));
    EXPECT_EQ(back->GetCount(), 2);
    EXPECT_TRUE(back->PointIsLocked(0));
    EXPECT_FALSE(back->PointIsLocked(1));
    EXPECT_EQ(back->GetLevel(0), -3);
    TPoint3D pt;
    ASSERT_TRUE(back->GetWPoint(0, pt));
    EXPECT_TRUE(pt.T);
    EXPECT_EQ(pt.fY, 4900000.75);
}

TEST(PointListFileBlock, CountsAboveTheCapacityMakeTheFileInvalid)
{
    Buffer buf;
    buf.writer.WriteInt32(2);
    buf.writer.WriteInt32(4096);
    // 4096 × 48 zero bytes are supplied, so the throw comes from the count itself and not from
    // running out of data.
    for (int i = 0; i < 4096 * 48; ++i) buf.writer.WriteByte(0);
    auto list = std::make_unique<TWaypointManager>();
    EXPECT_THROW(list->LoadFromFile(buf.Reader()), TBlockFileError);
    EXPECT_EQ(list->GetCount(), 0);

    Buffer v3;
    v3.writer.WriteInt32(3);
    v3.writer.WriteInt32(0);
    EXPECT_FALSE(list->LoadFromFile(v3.Reader()));
}

} // namespace
} // namespace varnolt

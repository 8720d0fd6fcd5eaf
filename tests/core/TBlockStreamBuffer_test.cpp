/*
 * Checks the stream-buffer adapters that let standard streams use block readers and writers.
 * TBlockWriterBuffer passes an ostream's single characters and bulk writes to a TBlockWriter. With
 * a default-constructed writer, GetByteCount gives the number of bytes put. With a writer built on
 * a stream, the bytes land after anything the writer already wrote. A failing device reaches the
 * ostream's caller as TBlockFileError. TBlockReaderBuffer lets an istream read from a
 * TBlockReader, stops at the reader's declared file size and keeps the reader's Position and
 * Remaining in step with what the istream took.
 */
#include "core/TBlockStreamBuffer.h"

#include <gtest/gtest.h>

#include <istream>
#include <ostream>
#include <sstream>
#include <string>

namespace varnolt {
namespace {

TEST(TBlockStreamBuffer, WritesThroughTheBlockWriterCountingOrWriting)
{
    // The payload mixes control bytes with 5000 filler bytes, so one long bulk write follows the
    // single put and both must pass through intact.
    const std::string payload = std::string("\x01\x02\x03", 3) + std::string(5000, 'x');

    TBlockWriter counter;
    TBlockWriterBuffer counting(counter);
    std::ostream toCounter(&counting);
    toCounter.put('a');
    toCounter.write(payload.data(), static_cast<std::streamsize>(payload.size()));
    // One byte from put plus the 5003 payload bytes: the writer counts 5004.
    EXPECT_EQ(counter.GetByteCount(), static_cast<std::int64_t>(1 + payload.size()));

    std::ostringstream file(std::ios::binary);
    TBlockWriter writer(file, nullptr, 0);
    // Written directly before the buffer exists, so the expected file shows the buffer appending
    // after it: 7 as a little-endian int32 is 07 00 00 00.
    writer.WriteInt32(7);
    TBlockWriterBuffer writing(writer);
    std::ostream out(&writing);
    out.put('a');
    out.write(payload.data(), static_cast<std::streamsize>(payload.size()));
    EXPECT_EQ(file.str(), std::string("\x07\0\0\0", 4) + "a" + payload);
    // The writer's count covers both the direct write and everything sent through the buffer.
    EXPECT_EQ(writer.GetByteCount(), static_cast<std::int64_t>(file.str().size()));
}

TEST(TBlockStreamBuffer, AWriteErrorReachesTheCallerAsABlockFileError)
{
    std::ostringstream file(std::ios::binary);
    TBlockWriter writer(file, nullptr, 0);
    // Set before the buffer is made, so the very first write through it fails.
    file.setstate(std::ios::badbit); // the device fails
    TBlockWriterBuffer buffer(writer);
    std::ostream out(&buffer);
    // Without badbit in the exception mask, the ostream would catch the buffer's exception and
    // only set badbit; with it, the original exception is rethrown to the caller.
    out.exceptions(std::ios::badbit);
    EXPECT_THROW(out.write("abc", 3), TBlockFileError);
}

TEST(TBlockStreamBuffer, ReadsEndWhereTheReadersFileEndsAndThePositionFollows)
{
    // The reader is told the file has 6 bytes although the stream holds more.
    std::istringstream file(std::string("abcdefghij"), std::ios::binary);
    TBlockReader reader(file, 6, nullptr);
    // One byte is taken straight from the reader first, so the buffer must start at the reader's
    // current position and not at 0.
    EXPECT_EQ(reader.ReadByte(), 'a');

    TBlockReaderBuffer buffer(reader);
    std::istream in(&buffer);
    char got[8] = {};
    EXPECT_EQ(in.get(), 'b');
    in.read(got, 2);
    EXPECT_EQ(std::string(got, 2), "cd");
    // 'a' read directly, 'b' by get and "cd" by read: 4 bytes consumed in total, and the reader
    // sees all of them.
    EXPECT_EQ(reader.Position(), 4);

    in.read(got, 8); // only two bytes are left in the file
    EXPECT_EQ(in.gcount(), 2);
    EXPECT_EQ(std::string(got, 2), "ef");
    // A short read sets failbit, while gcount still reports the 2 bytes delivered.
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(reader.Remaining(), 0);
}

} // namespace
} // namespace varnolt

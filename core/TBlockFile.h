#pragma once

#include "core/ports/IProgressSink.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>

namespace varnolt {

/// A project file could not be written or read: the device failed, the file ended inside a
/// block, or a stored count cannot be right. The text says which.
class TBlockFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Writes the little-endian blocks of a project file. Without a stream the writer only counts
/// bytes, which is how the expected size of a file is found before it is written.
///
/// Every write throws TBlockFileError when the stream fails. With a progress sink, the bar
/// follows the bytes written against the expected size.
class TBlockWriter {
public:
    /// A writer that counts bytes and writes nothing.
    TBlockWriter() = default;
    /// A writer onto `out`, reporting progress against `dExpectedSize` bytes.
    TBlockWriter(std::ostream& out, IProgressSink* pProgress, std::int64_t dExpectedSize);

    bool IsByteCounting() const { return FOut == nullptr; }
    /// Bytes written (or counted) so far, plus any estimates added while counting.
    std::int64_t GetByteCount() const { return FCount; }
    /// While counting, adds the estimated size of a block that is not counted byte by byte.
    void AddEstimate(std::int64_t dBytes);

    void WriteBlock(const void* pBuf, std::size_t n);
    void WriteInt32(std::int32_t v);
    void WriteSingle(float v);
    void WriteDouble(double v);
    /// One byte, 0 or 1.
    void WriteBool(bool b);
    void WriteByte(std::uint8_t v);
    /// Int32 count of UTF-16 code units, then the text as UTF-16LE. sText is UTF-8; malformed
    /// sequences are written as U+FFFD.
    void WriteUStr(const std::string& sText);

    /// The stream, for encoders that write through it (nullptr while counting); call
    /// NoteStreamWritten afterwards so the count and the progress follow.
    std::ostream* Stream() { return FOut; }
    void NoteStreamWritten();

private:
    void UpdateProgress();

    std::ostream* FOut = nullptr;
    IProgressSink* FProgress = nullptr;
    std::int64_t FCount = 0;
    std::int64_t FExpected = 0;
    std::int64_t FStep = 0;
    std::int64_t FWraps = 0;
    int FLastPercent = -1;
};

/// Reads the little-endian blocks of a project file and trusts nothing: every read that would
/// pass the end of the file throws TBlockFileError, and stored counts are checked against the
/// capacity of what they fill and against the bytes left before anything is allocated.
class TBlockReader {
public:
    /// A reader of `dSize` bytes from `in` (at its start), reporting progress when given a sink.
    TBlockReader(std::istream& in, std::int64_t dSize, IProgressSink* pProgress);

    void ReadBlock(void* pBuf, std::size_t n);
    std::int32_t ReadInt32();
    float ReadSingle();
    double ReadDouble();
    /// Any non-zero byte is true.
    bool ReadBool();
    std::uint8_t ReadByte();
    /// Int32 count of UTF-16 code units, then the text; answered as UTF-8.
    std::string ReadUStr();
    /// As ReadUStr, but a count above dMax is clamped to dMax (the rest of the text is then
    /// left in the file).
    std::string ReadUStrMax(std::int32_t dMax);
    /// A stored record count: throws unless 0 <= count <= dCapacity and count records of
    /// dRecordSize bytes fit in what is left of the file.
    std::int32_t ReadCount(std::int32_t dCapacity, std::int64_t dRecordSize);
    void Skip(std::int64_t n);

    std::int64_t Position() const { return FPos; }
    std::int64_t Remaining() const { return FSize - FPos; }

    /// The stream, for decoders that read through it; call NoteStreamRead afterwards so the
    /// reader's position follows the stream's.
    std::istream& Stream() { return FIn; }
    void NoteStreamRead();

private:
    void Need(std::int64_t n) const;
    void UpdateProgress();

    std::istream& FIn;
    std::int64_t FSize;
    std::int64_t FPos = 0;
    std::int64_t FStart = 0;
    IProgressSink* FProgress;
    std::int64_t FStep;
    int FLastPercent = -1;
};

} // namespace varnolt

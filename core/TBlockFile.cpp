/*
 * Moves raw native-order bytes between project files and streams, with byte counting and bounds
 * checks. TBlockWriter sends every typed write through WriteBlock, which writes when a stream is
 * present, adds to FCount either way and updates progress; with no stream it is a pure byte
 * counter. TBlockReader sends reads through ReadBlock, which first calls Need against FSize minus
 * FPos, so a damaged length throws before any read or allocation. Code that uses the stream
 * directly must call NoteStreamWritten or NoteStreamRead so counts follow.
 */
#include "core/TBlockFile.h"

#include "core/TextEncoding.h"

#include <bit>
#include <cstring>
#include <istream>
#include <ostream>
#include <vector>

namespace varnolt {
namespace {

// Values are copied as raw memory, so the file's little-endian layout holds only on a
// little-endian host.
static_assert(std::endian::native == std::endian::little,
              "project files are little-endian; a big-endian build needs byte swapping here");
static_assert(sizeof(float) == 4 && sizeof(double) == 8);

// dStep is a hundredth of the total: with a total of 5000 bytes, dStep is 50, and 2600 bytes done
// gives 52; results above 100 are capped.
int Percent(std::int64_t dDone, std::int64_t dStep)
{
    const std::int64_t p = dDone / dStep;
    return static_cast<int>(p > 100 ? 100 : p);
}

} // namespace

// ---- TBlockWriter -----------------------------------------------------------------------

TBlockWriter::TBlockWriter(std::ostream& out, IProgressSink* pProgress, std::int64_t dExpectedSize)
    : FOut(&out), FProgress(pProgress), FExpected(dExpectedSize), FStep(dExpectedSize / 100)
{
}

void TBlockWriter::AddEstimate(std::int64_t dBytes)
{
    // Ignored once a stream is attached, since the real bytes are then counted.
    if (IsByteCounting()) FCount += dBytes;
}

void TBlockWriter::WriteBlock(const void* pBuf, std::size_t n)
{
    if (FOut) {
        FOut->write(static_cast<const char*>(pBuf), static_cast<std::streamsize>(n));
        if (!*FOut) throw TBlockFileError("cannot write the file (is the disk full?)");
    }
    FCount += static_cast<std::int64_t>(n);
    UpdateProgress();
}

void TBlockWriter::WriteInt32(std::int32_t v) { WriteBlock(&v, sizeof v); }
void TBlockWriter::WriteSingle(float v) { WriteBlock(&v, sizeof v); }
void TBlockWriter::WriteDouble(double v) { WriteBlock(&v, sizeof v); }
void TBlockWriter::WriteByte(std::uint8_t v) { WriteBlock(&v, sizeof v); }
void TBlockWriter::WriteBool(bool b) { WriteByte(b ? 1 : 0); }

void TBlockWriter::WriteUStr(const std::string& sText)
{
    const std::u16string units = Utf8ToUtf16(sText);
    // The count is in UTF-16 code units, not bytes: "é" is one unit and two bytes.
    WriteInt32(static_cast<std::int32_t>(units.size()));
    WriteBlock(units.data(), units.size() * sizeof(char16_t));
}

void TBlockWriter::NoteStreamWritten()
{
    if (!FOut) return;
    if (!*FOut) throw TBlockFileError("cannot write the file (is the disk full?)");
    const auto pos = FOut->tellp();
    // tellp gives -1 on a stream that cannot report a position; the count then stays as it was.
    if (pos >= 0) FCount = static_cast<std::int64_t>(pos);
    UpdateProgress();
}

void TBlockWriter::UpdateProgress()
{
    // FStep is 0 when the expected size is below 100 bytes, and then no progress is reported.
    if (!FOut || !FProgress || FStep == 0) return;
    // When the estimate fell short, the bar starts again from 0 rather than sticking at 100.
    std::int64_t dShown = FCount - FExpected * FWraps;
    // Once the count passes the expected size, FWraps grows so later calls subtract another whole
    // expected size from the count.
    if (FExpected < dShown) {
        ++FWraps;
    }
    const int p = Percent(dShown, FStep);
    if (p != FLastPercent) {
        FLastPercent = p;
        FProgress->Progress(p, "");
    }
}

// ---- TBlockReader -----------------------------------------------------------------------

TBlockReader::TBlockReader(std::istream& in, std::int64_t dSize, IProgressSink* pProgress)
    : FIn(in), FSize(dSize), FProgress(pProgress), FStep(dSize / 100)
{
    const auto start = in.tellg();
    // Positions reported by the stream are made relative to this start in NoteStreamRead.
    FStart = start >= 0 ? static_cast<std::int64_t>(start) : 0;
}

void TBlockReader::Need(std::int64_t n) const
{
    // Compared with the remaining bytes rather than computing FPos + n, so a huge n cannot
    // overflow.
    if (n < 0 || n > FSize - FPos) throw TBlockFileError("the file ends inside a block (truncated or damaged)");
}

void TBlockReader::ReadBlock(void* pBuf, std::size_t n)
{
    Need(static_cast<std::int64_t>(n));
    FIn.read(static_cast<char*>(pBuf), static_cast<std::streamsize>(n));
    if (FIn.gcount() != static_cast<std::streamsize>(n)) throw TBlockFileError("cannot read the file");
    FPos += static_cast<std::int64_t>(n);
    UpdateProgress();
}

std::int32_t TBlockReader::ReadInt32()
{
    std::int32_t v = 0;
    ReadBlock(&v, sizeof v);
    return v;
}

float TBlockReader::ReadSingle()
{
    float v = 0;
    ReadBlock(&v, sizeof v);
    return v;
}

double TBlockReader::ReadDouble()
{
    double v = 0;
    ReadBlock(&v, sizeof v);
    return v;
}

std::uint8_t TBlockReader::ReadByte()
{
    std::uint8_t v = 0;
    ReadBlock(&v, sizeof v);
    return v;
}

bool TBlockReader::ReadBool() { return ReadByte() != 0; }

std::string TBlockReader::ReadUStrMax(std::int32_t dMax)
{
    std::int32_t n = ReadInt32();
    if (n < 0) throw TBlockFileError("a text in the file has a negative length");
    if (n > dMax) n = dMax;
    Need(std::int64_t{n} * 2); // checked before anything is allocated
    std::u16string units(static_cast<std::size_t>(n), u'\0');
    ReadBlock(units.data(), units.size() * sizeof(char16_t));
    return Utf16ToUtf8(units);
}

std::string TBlockReader::ReadUStr() { return ReadUStrMax(INT32_MAX); }

std::int32_t TBlockReader::ReadCount(std::int32_t dCapacity, std::int64_t dRecordSize)
{
    const std::int32_t n = ReadInt32();
    if (n < 0 || n > dCapacity) throw TBlockFileError("a stored count exceeds what the program can hold");
    // For example, 10 records of 24 bytes need 240 bytes left, otherwise the count is rejected
    // before the caller allocates.
    if (std::int64_t{n} * dRecordSize > Remaining()) throw TBlockFileError("the file ends inside a block (truncated or damaged)");
    return n;
}

void TBlockReader::Skip(std::int64_t n)
{
    Need(n);
    FIn.seekg(n, std::ios::cur);
    if (!FIn) throw TBlockFileError("cannot read the file");
    FPos += n;
    UpdateProgress();
}

void TBlockReader::NoteStreamRead()
{
    // Clears a failbit or eofbit left by a decoder, since tellg gives -1 on a failed stream.
    FIn.clear();
    const auto pos = FIn.tellg();
    if (pos < 0) throw TBlockFileError("cannot read the file");
    FPos = static_cast<std::int64_t>(pos) - FStart;
    if (FPos > FSize) throw TBlockFileError("the file ends inside a block (truncated or damaged)");
    UpdateProgress();
}

void TBlockReader::UpdateProgress()
{
    if (!FProgress || FStep == 0) return;
    const int p = Percent(FPos, FStep);
    if (p != FLastPercent) {
        FLastPercent = p;
        FProgress->Progress(p, "");
    }
}

} // namespace varnolt

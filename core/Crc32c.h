#pragma once

#include <cstddef>
#include <cstdint>
#include <streambuf>

namespace varnolt {

/// CRC-32C (the Castagnoli polynomial, reflected form 0x82F63B78, initial value and final xor
/// 0xFFFFFFFF). It detects every error of one to three bits and every burst of up to 32
/// bits in inputs far longer than a project file, which is why it guards the project files.
class TCrc32c {
public:
    void Update(const void* pData, std::size_t n);
    std::uint32_t Value() const { return ~FState; }

private:
    std::uint32_t FState = 0xFFFFFFFFU;
};

/// The CRC-32C of n bytes.
std::uint32_t Crc32c(const void* pData, std::size_t n);

/// The two ways of advancing a running CRC-32C state (the value before the final xor) over n
/// bytes: eight lookup tables, and the processor's crc32 instruction where it has SSE4.2.
/// TCrc32c picks the instruction when the processor offers it; both give the same result.
std::uint32_t Crc32cAdvanceByTable(std::uint32_t dState, const void* pData, std::size_t n);
std::uint32_t Crc32cAdvanceByInstruction(std::uint32_t dState, const void* pData, std::size_t n);
/// Whether this processor has the crc32 instruction (SSE4.2); without it
/// Crc32cAdvanceByInstruction must not be called.
bool Crc32cHasInstruction();

/// An input stream buffer that reads at most dLimit bytes from another buffer, starting at the
/// target's position when it is made, and keeps the CRC-32C of every byte it took: one pass
/// over a file both delivers its content and checks it. Positions (tellg, seekg) count from
/// that start. Seeking back re-reads from the target without summing the bytes twice (the
/// target must then be seekable); seeking forward reads the skipped bytes, so that the sum
/// still covers them. Reading ends at the limit.
class TCrc32cInputBuffer final : public std::streambuf {
public:
    TCrc32cInputBuffer(std::streambuf& target, std::int64_t dLimit);
    TCrc32cInputBuffer(const TCrc32cInputBuffer&) = delete;
    TCrc32cInputBuffer& operator=(const TCrc32cInputBuffer&) = delete;

    /// Reads whatever the limit still allows; true when every byte up to the limit was taken
    /// (false when the target ended early or failed).
    bool ReadToLimit();
    /// Bytes taken from the target so far, and their checksum.
    std::int64_t Summed() const { return FSummed; }
    std::uint32_t Value() const { return FCrc.Value(); }

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char* s, std::streamsize n) override;
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

private:
    std::int64_t Position() const { return FWindowStart + (gptr() - eback()); }
    /// Reads up to n bytes at our position dAt (not past what was summed) from the target into
    /// pDest, adds the part not summed before to the sum, and answers the bytes read.
    std::int64_t Fetch(char* pDest, std::int64_t dAt, std::int64_t n);

    std::streambuf& FTarget;
    std::int64_t FBase = 0;        ///< target position of our position 0
    std::int64_t FLimit = 0;       ///< bytes this buffer may deliver
    std::int64_t FTargetAt = 0;    ///< our position the target stands at
    std::int64_t FWindowStart = 0; ///< our position of eback()
    std::int64_t FSummed = 0;      ///< bytes [0, FSummed) are in FCrc
    bool FFailed = false;
    TCrc32c FCrc;
    char FBuffer[1 << 16];
};

/// An output stream buffer that passes every byte on to another buffer and keeps the CRC-32C
/// of what it passed. Its position (tellp) is the target's position when it was made plus
/// the bytes written since. A failing target makes writes fail; call Flush before reading
/// the checksum.
class TCrc32cOutputBuffer final : public std::streambuf {
public:
    explicit TCrc32cOutputBuffer(std::streambuf& target);
    TCrc32cOutputBuffer(const TCrc32cOutputBuffer&) = delete;
    TCrc32cOutputBuffer& operator=(const TCrc32cOutputBuffer&) = delete;

    /// Passes the buffered bytes on; false when the target refused some.
    bool Flush();
    /// The checksum of the bytes passed on (flush first).
    std::uint32_t Value() const { return FCrc.Value(); }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;

private:
    bool Pass(const char* s, std::size_t n);

    std::streambuf& FTarget;
    TCrc32c FCrc;
    std::int64_t FBase = 0;
    std::int64_t FPassed = 0;
    bool FFailed = false;
    char FBuffer[1 << 16];
};

} // namespace varnolt

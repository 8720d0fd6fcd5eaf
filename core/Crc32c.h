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

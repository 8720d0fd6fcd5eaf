#include "core/Crc32c.h"

#include <array>
#include <cstring>

namespace varnolt {
namespace {

constexpr std::uint32_t kPolynomial = 0x82F63B78U;

// Eight tables for reading eight bytes per step: table k advances a byte that is k further
// positions away from the end of the step.
using TTables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr TTables MakeTables()
{
    TTables t{};
    for (std::uint32_t b = 0; b < 256; ++b) {
        std::uint32_t c = b;
        for (int i = 0; i < 8; ++i) c = (c & 1U) != 0 ? (c >> 1) ^ kPolynomial : c >> 1;
        t[0][b] = c;
    }
    for (std::size_t k = 1; k < 8; ++k) {
        for (std::size_t b = 0; b < 256; ++b) t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFFU];
    }
    return t;
}

constexpr TTables kTables = MakeTables();

} // namespace

void TCrc32c::Update(const void* pData, std::size_t n)
{
    const auto* p = static_cast<const unsigned char*>(pData);
    std::uint32_t c = FState;
    for (; n >= 8; n -= 8, p += 8) {
        // Little-endian assembly byte by byte, so the result does not depend on the machine.
        const std::uint32_t lo =
            c ^ (std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24);
        c = kTables[7][lo & 0xFFU] ^ kTables[6][(lo >> 8) & 0xFFU] ^ kTables[5][(lo >> 16) & 0xFFU] ^ kTables[4][lo >> 24] ^
            kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^ kTables[0][p[7]];
    }
    for (; n > 0; --n, ++p) c = (c >> 8) ^ kTables[0][(c ^ *p) & 0xFFU];
    FState = c;
}

std::uint32_t Crc32c(const void* pData, std::size_t n)
{
    TCrc32c crc;
    crc.Update(pData, n);
    return crc.Value();
}

// ---- TCrc32cOutputBuffer ------------------------------------------------------------------

TCrc32cOutputBuffer::TCrc32cOutputBuffer(std::streambuf& target) : FTarget(target)
{
    const auto pos = FTarget.pubseekoff(0, std::ios_base::cur, std::ios_base::out);
    FBase = pos >= 0 ? static_cast<std::int64_t>(pos) : 0;
    setp(FBuffer, FBuffer + sizeof FBuffer);
}

bool TCrc32cOutputBuffer::Pass(const char* s, std::size_t n)
{
    if (FFailed) return false;
    if (n == 0) return true;
    if (FTarget.sputn(s, static_cast<std::streamsize>(n)) != static_cast<std::streamsize>(n)) {
        FFailed = true;
        return false;
    }
    FCrc.Update(s, n);
    FPassed += static_cast<std::int64_t>(n);
    return true;
}

bool TCrc32cOutputBuffer::Flush()
{
    const bool bOk = Pass(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(FBuffer, FBuffer + sizeof FBuffer);
    return bOk && FTarget.pubsync() == 0;
}

TCrc32cOutputBuffer::int_type TCrc32cOutputBuffer::overflow(int_type c)
{
    if (!Pass(pbase(), static_cast<std::size_t>(pptr() - pbase()))) return traits_type::eof();
    setp(FBuffer, FBuffer + sizeof FBuffer);
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize TCrc32cOutputBuffer::xsputn(const char* s, std::streamsize n)
{
    if (n <= epptr() - pptr()) {
        std::memcpy(pptr(), s, static_cast<std::size_t>(n));
        pbump(static_cast<int>(n));
        return n;
    }
    // A large block goes through at once, after what is buffered.
    if (!Pass(pbase(), static_cast<std::size_t>(pptr() - pbase()))) return 0;
    setp(FBuffer, FBuffer + sizeof FBuffer);
    return Pass(s, static_cast<std::size_t>(n)) ? n : 0;
}

int TCrc32cOutputBuffer::sync() { return Flush() ? 0 : -1; }

TCrc32cOutputBuffer::pos_type TCrc32cOutputBuffer::seekoff(off_type off, std::ios_base::seekdir dir,
                                                           std::ios_base::openmode which)
{
    if (off != 0 || dir != std::ios_base::cur || (which & std::ios_base::out) == 0) return pos_type(off_type(-1));
    return pos_type(off_type(FBase + FPassed + (pptr() - pbase())));
}

} // namespace varnolt

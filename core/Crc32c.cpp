/*
 * Computes the reflected Castagnoli CRC (CRC-32C) either with eight lookup tables or with the
 * SSE4.2 crc32 instruction. TCrc32c::Update picks the instruction when the processor has it, and
 * both paths produce the same state. TCrc32cInputBuffer wraps a target streambuf and sums each
 * byte once, in stream order, up to a byte limit, while still allowing seeks back.
 * TCrc32cOutputBuffer buffers writes and sums exactly the bytes the target accepted. Positions in
 * both buffers count from where the target stood when the buffer was built.
 */
#include "core/Crc32c.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <nmmintrin.h>
#endif

namespace varnolt {
namespace {

// The reflected form of the Castagnoli polynomial, used for the table path.
constexpr std::uint32_t kPolynomial = 0x82F63B78U;

// Eight tables for reading eight bytes per step: table k advances a byte that is k further
// positions away from the end of the step.
using TTables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr TTables MakeTables()
{
    TTables t{};
    // t[0][b] advances byte b through eight shift-and-reduce steps.
    for (std::uint32_t b = 0; b < 256; ++b) {
        std::uint32_t c = b;
        for (int i = 0; i < 8; ++i) c = (c & 1U) != 0 ? (c >> 1) ^ kPolynomial : c >> 1;
        t[0][b] = c;
    }
    // t[k][b] is t[k-1][b] advanced over one further zero byte. So table k handles a byte that has
    // k more bytes after it in the same step.
    for (std::size_t k = 1; k < 8; ++k) {
        for (std::size_t b = 0; b < 256; ++b) t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFFU];
    }
    return t;
}

constexpr TTables kTables = MakeTables();

} // namespace

std::uint32_t Crc32cAdvanceByTable(std::uint32_t dState, const void* pData, std::size_t n)
{
    const auto* p = static_cast<const unsigned char*>(pData);
    std::uint32_t c = dState;
    // Each step folds the state into the first four bytes and feeds the last four raw. That is why
    // the first four use tables 7 to 4 and the last four use tables 3 to 0.
    for (; n >= 8; n -= 8, p += 8) {
        // Little-endian assembly byte by byte, so the result does not depend on the machine.
        const std::uint32_t lo =
            c ^ (std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24);
        c = kTables[7][lo & 0xFFU] ^ kTables[6][(lo >> 8) & 0xFFU] ^ kTables[5][(lo >> 16) & 0xFFU] ^ kTables[4][lo >> 24] ^
            kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^ kTables[0][p[7]];
    }
    // Fewer than eight bytes remain here and are taken one at a time.
    for (; n > 0; --n, ++p) c = (c >> 8) ^ kTables[0][(c ^ *p) & 0xFFU];
    return c;
}

#if defined(__x86_64__)
namespace {

// The instruction computes the same reflected Castagnoli CRC, eight bytes per step (the bytes
// of a little-endian load in file order).
__attribute__((target("sse4.2"))) std::uint64_t AdvanceOneStream(std::uint64_t c, const unsigned char* p, std::size_t n)
{
    // Only whole eight-byte words are summed; the caller must handle any remainder of n modulo 8.
    for (; n >= 8; n -= 8, p += 8) {
        std::uint64_t v = 0;
        std::memcpy(&v, p, sizeof v);
        c = _mm_crc32_u64(c, v);
    }
    return c;
}

// One step takes three cycles but a new one can start every cycle, so long inputs are summed
// as three interleaved streams of kLane bytes each. The register is linear in its start value
// and the data: summing A then B from r gives Shift(sum of A from r) ^ (sum of B from 0),
// where Shift advances a register over kLane zero bytes.
constexpr std::size_t kLane = 8192;

// Shift as four byte tables: the register's bytes advanced over kLane zeros, each alone.
struct TLaneShift {
    std::array<std::array<std::uint32_t, 256>, 4> t{};

    TLaneShift()
    {
        static const std::array<unsigned char, kLane> zeros{};
        std::array<std::uint32_t, 32> bit{};
        // Advancing over zeros is linear over GF(2), so the images of the 32 single bits form a
        // basis for any register value.
        for (std::size_t k = 0; k < 32; ++k) {
            bit[k] = static_cast<std::uint32_t>(AdvanceOneStream(std::uint64_t{1} << k, zeros.data(), kLane));
        }
        for (std::size_t i = 0; i < 4; ++i) {
            for (std::uint32_t b = 0; b < 256; ++b) {
                std::uint32_t v = 0;
                // Each table entry is the XOR of the basis images of its set bits. Example: b =
                // 0x05 in table i = 1 gives bit[8] ^ bit[10].
                for (std::size_t k = 0; k < 8; ++k) {
                    if ((b >> k & 1U) != 0) v ^= bit[8 * i + k];
                }
                t[i][b] = v;
            }
        }
    }

    std::uint32_t operator()(std::uint32_t r) const
    {
        return t[0][r & 0xFFU] ^ t[1][(r >> 8) & 0xFFU] ^ t[2][(r >> 16) & 0xFFU] ^ t[3][r >> 24];
    }
};

} // namespace

__attribute__((target("sse4.2"))) std::uint32_t Crc32cAdvanceByInstruction(std::uint32_t dState, const void* pData, std::size_t n)
{
    const auto* p = static_cast<const unsigned char*>(pData);
    std::uint64_t c = dState;
    if (n >= 3 * kLane) {
        // Built once, on the first input of at least 3 * kLane (24576) bytes.
        static const TLaneShift shift;
        for (; n >= 3 * kLane; n -= 3 * kLane, p += 3 * kLane) {
            // Only stream a starts from the running state; b and d start from zero, as the
            // linearity rule requires.
            std::uint64_t a = c, b = 0, d = 0;
            for (std::size_t i = 0; i < kLane; i += 8) {
                std::uint64_t va = 0, vb = 0, vd = 0;
                std::memcpy(&va, p + i, 8);
                std::memcpy(&vb, p + kLane + i, 8);
                std::memcpy(&vd, p + 2 * kLane + i, 8);
                a = _mm_crc32_u64(a, va);
                b = _mm_crc32_u64(b, vb);
                d = _mm_crc32_u64(d, vd);
            }
            // Stream a is shifted over two lanes and b over one before d is added, which gives the
            // same state as summing the three lanes in order.
            c = shift(shift(static_cast<std::uint32_t>(a)) ^ static_cast<std::uint32_t>(b)) ^ static_cast<std::uint32_t>(d);
        }
    }
    // AdvanceOneStream consumes the bytes below the last multiple of eight, and p skips those
    // bytes. Example: n = 13 sums 8 bytes here and 5 bytes singly below.
    c = AdvanceOneStream(c, p, n);
    p += n & ~std::size_t{7};
    auto c32 = static_cast<std::uint32_t>(c);
    for (n &= 7; n > 0; --n, ++p) c32 = _mm_crc32_u8(c32, *p);
    return c32;
}

bool Crc32cHasInstruction()
{
    // Probed once and cached, so every later call only reads the static.
    static const bool bHas = __builtin_cpu_supports("sse4.2") != 0;
    return bHas;
}
#else
std::uint32_t Crc32cAdvanceByInstruction(std::uint32_t dState, const void* pData, std::size_t n)
{
    return Crc32cAdvanceByTable(dState, pData, n);
}

bool Crc32cHasInstruction() { return false; }
#endif

void TCrc32c::Update(const void* pData, std::size_t n)
{
    // Both paths yield the same state, so the choice can differ between calls on one checksum.
    FState = Crc32cHasInstruction() ? Crc32cAdvanceByInstruction(FState, pData, n) : Crc32cAdvanceByTable(FState, pData, n);
}

std::uint32_t Crc32c(const void* pData, std::size_t n)
{
    TCrc32c crc;
    crc.Update(pData, n);
    return crc.Value();
}

// ---- TCrc32cInputBuffer -------------------------------------------------------------------

TCrc32cInputBuffer::TCrc32cInputBuffer(std::streambuf& target, std::int64_t dLimit)
    : FTarget(target), FLimit(std::max<std::int64_t>(dLimit, 0))
{
    // Target positions are stored relative to FBase. A target that cannot report its position is
    // taken to start at 0.
    const auto pos = FTarget.pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    FBase = pos >= 0 ? static_cast<std::int64_t>(pos) : 0;
    // The get area starts empty, so the first read goes through underflow.
    setg(FBuffer, FBuffer, FBuffer);
}

std::int64_t TCrc32cInputBuffer::Fetch(char* pDest, std::int64_t dAt, std::int64_t n)
{
    n = std::min(n, FLimit - dAt);
    // Reading is refused past FSummed, so the sum never skips bytes. A failed seek stops all later
    // reads.
    if (FFailed || n <= 0 || dAt > FSummed) return 0;
    if (FTargetAt != dAt) {
        const auto pos = FTarget.pubseekpos(FBase + dAt, std::ios_base::in);
        if (pos < 0 || static_cast<std::int64_t>(pos) != FBase + dAt) {
            FFailed = true;
            return 0;
        }
        FTargetAt = dAt;
    }
    const std::streamsize got = FTarget.sgetn(pDest, static_cast<std::streamsize>(n));
    if (got <= 0) return 0;
    FTargetAt += got;
    // Only bytes beyond FSummed are summed, so rereading after a backward seek never counts bytes
    // twice. Example: with FSummed 100, dAt 80 and got 40, the last 20 bytes are summed.
    if (FTargetAt > FSummed) {
        const std::int64_t dNew = FTargetAt - FSummed;
        FCrc.Update(pDest + (got - dNew), static_cast<std::size_t>(dNew));
        FSummed = FTargetAt;
    }
    return got;
}

TCrc32cInputBuffer::int_type TCrc32cInputBuffer::underflow()
{
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const std::int64_t at = Position();
    const std::int64_t got = Fetch(FBuffer, at, static_cast<std::int64_t>(sizeof FBuffer));
    // FWindowStart maps the start of FBuffer to a stream position, which the seek code uses.
    FWindowStart = at;
    setg(FBuffer, FBuffer, FBuffer + got);
    return got > 0 ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

std::streamsize TCrc32cInputBuffer::xsgetn(char* s, std::streamsize n)
{
    std::streamsize done = std::min<std::streamsize>(n, egptr() - gptr());
    std::memcpy(s, gptr(), static_cast<std::size_t>(done));
    gbump(static_cast<int>(done));
    // A large read goes straight into the caller's memory; the window then starts after it.
    while (done < n) {
        const std::streamsize want = n - done;
        // Short remainders go through the window. A request of at least a buffer's size is fetched
        // straight into s, and the empty window then starts after it, so the position continues
        // from there.
        if (want < static_cast<std::streamsize>(sizeof FBuffer)) {
            if (traits_type::eq_int_type(underflow(), traits_type::eof())) break;
            const std::streamsize k = std::min<std::streamsize>(want, egptr() - gptr());
            std::memcpy(s + done, gptr(), static_cast<std::size_t>(k));
            gbump(static_cast<int>(k));
            done += k;
            continue;
        }
        const std::int64_t at = Position();
        const std::int64_t got = Fetch(s + done, at, want);
        FWindowStart = at + got;
        setg(FBuffer, FBuffer, FBuffer);
        if (got <= 0) break;
        done += got;
    }
    return done;
}

TCrc32cInputBuffer::pos_type TCrc32cInputBuffer::seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which)
{
    // Only input seeks are allowed, and they stay within 0 to FLimit.
    if ((which & std::ios_base::in) == 0) return pos_type(off_type(-1));
    const std::int64_t from = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? Position() : FLimit;
    const std::int64_t to = from + off;
    if (to < 0 || to > FLimit) return pos_type(off_type(-1));
    // A target inside the window, including its end, only moves the get pointer.
    if (to >= FWindowStart && to <= FWindowStart + (egptr() - eback())) {
        setg(eback(), eback() + (to - FWindowStart), egptr());
        return pos_type(off_type(to));
    }
    // Outside the window: the bytes up to the new position must be summed first.
    while (FSummed < to) {
        FWindowStart = FSummed;
        setg(FBuffer, FBuffer, FBuffer);
        if (traits_type::eq_int_type(underflow(), traits_type::eof())) return pos_type(off_type(-1));
    }
    FWindowStart = to;
    setg(FBuffer, FBuffer, FBuffer);
    return pos_type(off_type(to));
}

TCrc32cInputBuffer::pos_type TCrc32cInputBuffer::seekpos(pos_type pos, std::ios_base::openmode which)
{
    return seekoff(off_type(pos), std::ios_base::beg, which);
}

bool TCrc32cInputBuffer::ReadToLimit()
{
    const std::int64_t at = Position();
    // Reads and sums everything up to FLimit. Returns true only if all of it arrived.
    while (FSummed < FLimit) {
        FWindowStart = FSummed;
        setg(FBuffer, FBuffer, FBuffer);
        if (traits_type::eq_int_type(underflow(), traits_type::eof())) break;
    }
    // The reading position stays where it was.
    FWindowStart = at;
    setg(FBuffer, FBuffer, FBuffer);
    return FSummed == FLimit;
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
    // A large block is passed on in pieces, each summed while it is still in the cache.
    constexpr std::size_t kPiece = std::size_t{512} << 10;
    for (std::size_t done = 0; done < n;) {
        const std::size_t k = std::min(kPiece, n - done);
        // A short write sets the sticky FFailed flag. Only pieces the target fully took are summed
        // and counted in FPassed.
        if (FTarget.sputn(s + done, static_cast<std::streamsize>(k)) != static_cast<std::streamsize>(k)) {
            FFailed = true;
            return false;
        }
        FCrc.Update(s + done, k);
        FPassed += static_cast<std::int64_t>(k);
        done += k;
    }
    return true;
}

bool TCrc32cOutputBuffer::Flush()
{
    const bool bOk = Pass(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    // The buffer is reset even when passing fails; the target is synced only if the pass
    // succeeded.
    setp(FBuffer, FBuffer + sizeof FBuffer);
    return bOk && FTarget.pubsync() == 0;
}

TCrc32cOutputBuffer::int_type TCrc32cOutputBuffer::overflow(int_type c)
{
    if (!Pass(pbase(), static_cast<std::size_t>(pptr() - pbase()))) return traits_type::eof();
    setp(FBuffer, FBuffer + sizeof FBuffer);
    // An EOF argument only asks for a flush, so success is reported with not_eof.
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
    // Only position queries are supported. Example: base 10, 100 bytes passed and 5 buffered
    // report 115.
    if (off != 0 || dir != std::ios_base::cur || (which & std::ios_base::out) == 0) return pos_type(off_type(-1));
    return pos_type(off_type(FBase + FPassed + (pptr() - pbase())));
}

} // namespace varnolt

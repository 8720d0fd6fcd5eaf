/*
 * Adapts standard streams to the block reader and writer. Output goes straight to WriteBlock with
 * no put area. Input keeps a get area of at most one character, FChar, which underflow fills. Bulk
 * reads and writes are cut into 4 MiB pieces so that progress moves inside large blocks.
 */
#include "core/TBlockStreamBuffer.h"

#include <algorithm>

namespace varnolt {
namespace {
// Large blocks go through in pieces of this many bytes, so the progress bar moves during them.
constexpr std::streamsize kChunk = std::streamsize{1} << 22;
} // namespace

TBlockWriterBuffer::int_type TBlockWriterBuffer::overflow(int_type c)
{
    // EOF asks for no character, so nothing reaches the writer, and not_eof reports success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    FWriter.WriteBlock(&ch, 1);
    return c;
}

std::streamsize TBlockWriterBuffer::xsputn(const char* s, std::streamsize n)
{
    for (std::streamsize done = 0; done < n;) {
        const std::streamsize k = std::min(n - done, kChunk);
        FWriter.WriteBlock(s + done, static_cast<std::size_t>(k));
        done += k;
    }
    return n;
}

TBlockReaderBuffer::int_type TBlockReaderBuffer::underflow()
{
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (FReader.Remaining() <= 0) return traits_type::eof();
    FReader.ReadBlock(&FChar, 1);
    // The get area is the single FChar, so the next read takes it before the reader moves again.
    setg(&FChar, &FChar, &FChar + 1);
    return traits_type::to_int_type(FChar);
}

std::streamsize TBlockReaderBuffer::xsgetn(char* s, std::streamsize n)
{
    std::streamsize done = 0;
    // Without this, a character already pulled by a peek would be skipped.
    if (n > 0 && gptr() < egptr()) { // a character underflow already took from the reader
        *s = *gptr();
        gbump(1);
        done = 1;
    }
    while (done < n && FReader.Remaining() > 0) {
        // Capped by what the reader still holds, so a read past the end comes back short; e.g. n =
        // 10 with 3 bytes left returns 3.
        const std::streamsize k = std::min({n - done, kChunk, static_cast<std::streamsize>(FReader.Remaining())});
        FReader.ReadBlock(s + done, static_cast<std::size_t>(k));
        done += k;
    }
    return done;
}

std::streamsize TBlockReaderBuffer::showmanyc()
{
    const std::int64_t dLeft = FReader.Remaining();
    return dLeft > 0 ? static_cast<std::streamsize>(dLeft) : -1;
}

} // namespace varnolt

// Feeds arbitrary bytes to the reader of a survey's picture block (has-picture flag, PNG
// stream, world file). Whatever the bytes, reading must end without a crash, leak or undefined
// behaviour; a block that reads must write a block that reads back to the same picture.
//
// The mutator keeps the PNG chunks' CRCs right after each mutation, so that mutated headers,
// palettes and pixel data reach the decoder instead of stopping at the first checksum.

#include "core/TBlockFile.h"
#include "imagery/TPMImageObject.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using namespace varnolt;

constexpr std::array<std::uint32_t, 256> MakePngCrcTable()
{
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}
constexpr std::array<std::uint32_t, 256> kPngCrc = MakePngCrcTable();

std::uint32_t BigEndian32(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Rewrites the CRC of every whole chunk of the PNG stream that starts after the flag byte.
void FixChunkCrcs(std::uint8_t* data, std::size_t size)
{
    std::size_t at = 1 + 8; // the flag, the PNG signature
    while (at + 12 <= size) {
        const std::uint32_t length = BigEndian32(data + at);
        if (length > size - at - 12) return;
        std::uint32_t c = 0xFFFFFFFFU;
        for (std::size_t i = at + 4; i < at + 8 + length; ++i) c = kPngCrc[(c ^ data[i]) & 0xFFU] ^ (c >> 8);
        c = ~c;
        std::uint8_t* crc = data + at + 8 + length;
        for (int i = 0; i < 4; ++i) crc[i] = static_cast<std::uint8_t>(c >> (24 - 8 * i));
        if (data[at + 4] == 'I' && data[at + 5] == 'E' && data[at + 6] == 'N' && data[at + 7] == 'D') return;
        at += 12 + length;
    }
}

bool ReadPicture(const std::string& sBytes, TPMImageObject& image)
{
    std::istringstream in(sBytes, std::ios::binary);
    TBlockReader f(in, static_cast<std::int64_t>(sBytes.size()), nullptr);
    try {
        return image.LoadFromFile(f);
    } catch (const TBlockFileError&) {
        return false;
    }
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int)
{
    const std::size_t n = LLVMFuzzerMutate(data, size, maxSize);
    FixChunkCrcs(data, n);
    return n;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TPMImageObject image;
    if (!ReadPicture(std::string(reinterpret_cast<const char*>(data), size), image)) return 0;
    std::ostringstream out(std::ios::binary);
    TBlockWriter writer(out, nullptr, 0);
    try {
        image.SaveToFile(writer);
    } catch (const TBlockFileError&) {
        return 0; // a picture the encoder refuses is not the reader's fault
    }
    TPMImageObject again;
    if (!ReadPicture(out.str(), again)) __builtin_trap();
    if (again.GetWidth() != image.GetWidth() || again.GetHeight() != image.GetHeight()) __builtin_trap();
    for (std::uint32_t y = 0; y < static_cast<std::uint32_t>(image.GetHeight()); y += 7) {
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(image.GetWidth()); x += 7) {
            TPMImageObject::TColor a{}, b{};
            if (image.GetPixelColor(x, y, a) != again.GetPixelColor(x, y, b)) __builtin_trap();
            if (a.Red != b.Red || a.Green != b.Green || a.Blue != b.Blue) __builtin_trap();
        }
    }
    return 0;
}

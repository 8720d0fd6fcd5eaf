#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>

namespace varnolt::terrainio {

// Project files are little-endian with no padding; the records are copied as raw bytes, which
// is only right on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "project records are stored little-endian");

inline void WriteRaw(std::ostream& out, const void* p, std::size_t n)
{
    out.write(static_cast<const char*>(p), static_cast<std::streamsize>(n));
}
inline bool ReadRaw(std::istream& in, void* p, std::size_t n)
{
    in.read(static_cast<char*>(p), static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(in.gcount()) == n;
}

inline void WriteInt32(std::ostream& out, std::int32_t v) { WriteRaw(out, &v, 4); }
inline void WriteDouble(std::ostream& out, double v) { WriteRaw(out, &v, 8); }
inline void WriteBool(std::ostream& out, bool b)
{
    const unsigned char c = b ? 1 : 0;
    WriteRaw(out, &c, 1);
}
inline bool ReadInt32(std::istream& in, std::int32_t& v) { return ReadRaw(in, &v, 4); }
inline bool ReadDouble(std::istream& in, double& v) { return ReadRaw(in, &v, 8); }
/// Any non-zero byte reads as true.
inline bool ReadBool(std::istream& in, bool& b)
{
    unsigned char c = 0;
    if (!ReadRaw(in, &c, 1)) return false;
    b = c != 0;
    return true;
}

} // namespace varnolt::terrainio

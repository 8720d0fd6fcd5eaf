#pragma once

#include "document/TMainDocument.h"
#include "mapbridge/TGoogleMapObject.h"

#include "tests/mapbridge/TFakeScriptHost.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace varnolt::testing {

/// A map host on a scripted page that is ready at once: every script call is recorded.
struct TReadyMap {
    TFakeScriptHost host;
    TGoogleMapObject map{"test-key", "", "", &host, true};
    TReadyMap() { map.GoogleDocCompleted(); }

    /// The recorded calls that start with sPrefix.
    std::vector<std::string> CallsStartingWith(const std::string& sPrefix) const
    {
        std::vector<std::string> found;
        for (const std::string& s : host.Calls) {
            if (s.rfind(sPrefix, 0) == 0) found.push_back(s);
        }
        return found;
    }
};

/// The bytes SaveProject would write for the document.
inline std::string SaveToBytes(TMainDocument& doc)
{
    std::ostringstream out(std::ios::binary);
    TNullProgress progress;
    doc.SaveProjectToStream(out, progress);
    return out.str();
}

/// Loads a project from bytes, as LoadProject does from a file holding exactly them.
inline bool LoadFromBytes(TMainDocument& doc, const std::string& sBytes, bool bOpenDamaged = false)
{
    std::istringstream in(sBytes, std::ios::binary);
    TNullProgress progress;
    return doc.LoadProjectFromStream(in, static_cast<std::int64_t>(sBytes.size()), progress, bOpenDamaged);
}

/// The bytes of a file from before projects carried the checksum trailer: the saved bytes
/// without their last 12 (tag "VNLTCRC1" and CRC). Tests that patch a stored value start from
/// it, so that the patched value reaches the block readers rather than the checksum.
inline std::string WithoutTrailer(const std::string& sBytes)
{
    const std::size_t n = sBytes.size();
    if (n < 12 || sBytes.compare(n - 12, 8, "VNLTCRC1") != 0) return "the file has no trailer: " + sBytes;
    return sBytes.substr(0, n - 12);
}

/// Little-endian field images, written here by hand rather than by the code under test.
inline std::string LeInt32(std::int32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xff);
    return s;
}

inline std::string LeDouble(double v)
{
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof v);
    std::string s(8, '\0');
    for (int i = 0; i < 8; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xff);
    return s;
}

/// An ASCII text as a length-prefixed UTF-16LE string.
inline std::string LeUStr(const std::string& sAscii)
{
    std::string s = LeInt32(static_cast<std::int32_t>(sAscii.size()));
    for (const char c : sAscii) {
        s += c;
        s += '\0';
    }
    return s;
}

inline void PutInt32(std::string& sBytes, std::size_t at, std::int32_t v) { sBytes.replace(at, 4, LeInt32(v)); }

} // namespace varnolt::testing

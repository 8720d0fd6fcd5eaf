// Feeds arbitrary bytes to the project loader. Whatever the bytes, loading must end without a
// crash, leak or undefined behaviour, with a survey selected; a file the loader accepts must
// save to bytes that load again and save to the very same bytes. Nearly every mutation breaks
// the checksum trailer, so a file refused as damaged is loaded again as the user's "open it
// anyway" does, which takes the bytes through every block reader.

#include "document/TMainDocument.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

std::string SaveToBytes(varnolt::TMainDocument& doc)
{
    std::ostringstream out(std::ios::binary);
    varnolt::TNullProgress progress;
    doc.SaveProjectToStream(out, progress);
    return out.str();
}

bool LoadFromBytes(varnolt::TMainDocument& doc, const std::string& sBytes, bool bOpenDamaged = false)
{
    std::istringstream in(sBytes, std::ios::binary);
    varnolt::TNullProgress progress;
    return doc.LoadProjectFromStream(in, static_cast<std::int64_t>(sBytes.size()), progress, bOpenDamaged);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    varnolt::TMainDocument doc(nullptr);
    doc.DeleteAllMission();
    bool bLoaded = LoadFromBytes(doc, bytes);
    if (!bLoaded && doc.LastLoadFoundDamage()) {
        doc.DeleteAllMission();
        bLoaded = LoadFromBytes(doc, bytes, true);
    }
    if (doc.GetMissionSel() == nullptr) __builtin_trap();
    if (bLoaded) {
        const std::string saved = SaveToBytes(doc);
        varnolt::TMainDocument again(nullptr);
        again.DeleteAllMission();
        if (!LoadFromBytes(again, saved) || again.LastLoadFoundDamage()) __builtin_trap();
        if (SaveToBytes(again) != saved) __builtin_trap();
    }
    return 0;
}

/*
 * Builds and writes the JSON sidecar that records the output coordinate system and the origin
 * subtracted from an export's coordinates. Text assembles the JSON by string concatenation, and
 * Write puts it at PathOf(sExportPath). The EPSG code, zone and hemisphere come from the survey's
 * UTM plane. When a non-identity transform is passed, they are derived from that transform's EPSG
 * code instead.
 */
#include "export/TOriginFile.h"

#include "core/NumberFormat.h"
#include "export/TBufferedOutput.h"
#include "export/TOutputCrs.h"
#include "geometry/TCoordinateTransformation.h"

#include <filesystem>

namespace varnolt {

namespace {

// A JSON string literal of UTF-8 text.
std::string JsonString(const std::string& sText)
{
    std::string s = "\"";
    for (const char c : sText) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            s += '\\';
            s += c;
        } else if (u < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            s += "\\u00";
            s += kHex[u >> 4];
            s += kHex[u & 0xF];
        } else {
            s += c;
        }
    }
    return s + "\"";
}

} // namespace

std::string TOriginFile::PathOf(const std::string& sExportPath) { return sExportPath + ".origin.json"; }

std::int32_t TOriginFile::EpsgCode(std::int32_t dZone, bool bSouthHemisphere)
{
    if (dZone < 1 || dZone > 60) return 0;
    return (bSouthHemisphere ? 32700 : 32600) + dZone;
}

std::string TOriginFile::Text(const std::string& sExportPath, const TPoint3D& ptOrigin, const TCoordinateTransformation& ctrans,
                              const TCrsTransform* crs)
{
    // Only a transform that actually moves positions changes the recorded system; an identity
    // transform is recorded as the survey's own plane.
    const bool bOther = crs != nullptr && !crs->IsIdentity();
    std::int32_t dZone = ctrans.dFusoUTM;
    bool bSouth = ctrans.bSouthHemisphere;
    std::int32_t dEpsg = EpsgCode(dZone, bSouth);
    if (bOther) {
        dEpsg = crs->Epsg();
        // A code counts as UTM only in 32601..32660 (north) or 32701..32760 (south), and the zone
        // is the code modulo 100. EPSG:32719 gives zone 19, south; EPSG:3437 gives zone 0 and
        // north.
        const bool bUtm = (dEpsg > 32600 && dEpsg <= 32660) || (dEpsg > 32700 && dEpsg <= 32760);
        dZone = bUtm ? dEpsg % 100 : 0;
        bSouth = dEpsg > 32700 && dEpsg <= 32760;
    }
    // A code of 0 becomes the JSON literal null for both "crs" and "epsg".
    const std::string sEpsg = dEpsg != 0 ? std::to_string(dEpsg) : "null";
    const bool bZone = dZone >= 1 && dZone <= 60 && dEpsg != 0;
    std::string s = "{\n";
    s += "  \"file\": " + JsonString(std::filesystem::path(sExportPath).filename().string()) + ",\n";
    s += "  \"crs\": " + (dEpsg != 0 ? "\"EPSG:" + sEpsg + "\"" : sEpsg) + ",\n";
    if (bOther) s += "  \"crs_name\": " + JsonString(crs->Name()) + ",\n";
    s += "  \"epsg\": " + sEpsg + ",\n";
    s += "  \"utm_zone\": " + (bZone ? std::to_string(dZone) : std::string("null")) + ",\n";
    // The survey's own plane always names a hemisphere. Another system names one only when it is a
    // UTM zone and is null otherwise.
    s +=
        "  \"hemisphere\": " + (!bOther || bZone ? std::string(bSouth ? "\"south\"" : "\"north\"") : std::string("null")) + ",\n";
    s += "  \"units\": " + JsonString(bOther ? crs->UnitName() : std::string("metre")) + ",\n";
    s += "  \"origin\": {\"easting\": " + FormatFixed(ptOrigin.fX, 3) + ", \"northing\": " + FormatFixed(ptOrigin.fY, 3) +
         ", \"elevation\": " + FormatFixed(ptOrigin.fZ, 3) + "},\n";
    s += "  \"absolute\": \"easting = x + origin.easting, northing = y + origin.northing, "
         "elevation = z + origin.elevation\"\n";
    return s + "}\n";
}

void TOriginFile::Write(const std::string& sExportPath, const TPoint3D& ptOrigin, const TCoordinateTransformation& ctrans,
                        const TCrsTransform* crs)
{
    TBufferedOutput out;
    out.OpenFile(PathOf(sExportPath));
    out.Write(Text(sExportPath, ptOrigin, ctrans, crs));
    out.Close();
}

} // namespace varnolt

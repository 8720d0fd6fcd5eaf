/*
 * Writes and reads two versioned blocks of a survey: its model parameters and its mission
 * calculation parameters. Each Save writes the newest version, and each Load accepts older
 * versions too, reading fields in the same order as Save and filling or keeping the fields an
 * older version lacks. A Load returns false on a version it does not know or on values outside
 * their range, after having already written what it read into the target.
 */
#include "document/TModelParameters.h"

#include "core/TBlockFile.h"

#include <cstring>

namespace varnolt {
namespace {

// LoadModelParameters accepts versions 1 to 4, so a new version needs a matching branch there.
constexpr std::int32_t kModelParamsVersion = 4;
// LoadMissionCalcParams accepts only versions 2 and 3.
constexpr std::int32_t kMissionParamsVersion = 3;

} // namespace

// An unknown type gives 1, the same as MAT_HIGEST.
std::int32_t GetGoogleAccuracyByType(std::uint8_t dAccuracyType)
{
    switch (dAccuracyType) {
    case MAT_HIGEST: return 1;
    case MAT_HIGH: return 3;
    case MAT_MILD: return 6;
    case MAT_LOW: return 10;
    case MAT_LOWEST: return 20;
    default: return 1;
    }
}

void SaveModelParameters(TBlockWriter& f, const T3DModelParameters& p)
{
    // The blocks carry no field tags, so this order must stay identical to the order
    // LoadModelParameters reads.
    f.WriteInt32(kModelParamsVersion);
    f.WriteByte(p.ModelSource);
    f.WriteByte(p.ModelAccuracy);
    f.WriteByte(p.ImageType);
    f.WriteInt32(p.dImageSizeLimit);
    f.WriteBool(p.bMultiImageMosaic);
    f.WriteDouble(p.fContourLineStep);
    f.WriteInt32(p.dHighlightEvery);
    f.WriteBool(p.bLocalCoordinates);
    f.WriteUStr(p.sDemFile);
    f.WriteUStr(p.sVerticalDatum);
    f.WriteInt32(p.dVoidCount);
    f.WriteDouble(p.fVoidShare);
    f.WriteDouble(p.fCoveredShare);
    f.WriteDouble(p.fSeaShare);
}

bool LoadModelParameters(TBlockReader& f, T3DModelParameters& p)
{
    const std::int32_t version = f.ReadInt32();
    if (version < 1 || version > 4) return false;
    const std::uint8_t source = f.ReadByte();
    // The source is checked before it is stored, so a rejected source leaves p.ModelSource as it
    // was.
    if (source >= kModelSourceCount) return false;
    p.ModelSource = source;
    // Version 1 has no accuracy byte; p.ModelAccuracy keeps its earlier value.
    if (version >= 2) p.ModelAccuracy = f.ReadByte();
    p.ImageType = f.ReadByte();
    p.dImageSizeLimit = f.ReadInt32();
    p.bMultiImageMosaic = f.ReadBool();
    p.fContourLineStep = f.ReadDouble();
    p.dHighlightEvery = f.ReadInt32();
    p.bLocalCoordinates = f.ReadBool();
    // Versions 1 and 2 stop here, leaving the DEM file, datum, void and sea figures untouched and
    // unchecked.
    if (version < 3) return true;
    p.sDemFile = f.ReadUStr();
    p.sVerticalDatum = f.ReadUStr();
    p.dVoidCount = f.ReadInt32();
    p.fVoidShare = f.ReadDouble();
    p.fCoveredShare = f.ReadDouble();
    // For version 3, p.fSeaShare keeps its earlier value, which the range check below still tests.
    if (version >= 4) p.fSeaShare = f.ReadDouble();
    // Shares outside 0..1 (NaN included) or a negative count come from no acquisition.
    const auto isShare = [](double v) { return v >= 0.0 && v <= 1.0; };
    // For example, a void share of 1.2, or a void count of -1, makes the block invalid.
    return p.dVoidCount >= 0 && isShare(p.fVoidShare) && isShare(p.fCoveredShare) && isShare(p.fSeaShare);
}

void SaveMissionCalcParams(TBlockWriter& f, const TMissionCalcParams& p)
{
    f.WriteInt32(kMissionParamsVersion);
    f.WriteUStr(p.sDroneNameSel);
    f.WriteUStr(p.sAspectRatioSel);
    // An 8-byte slot holds the speed as a Single; its other half has always carried the first
    // bytes of the frontal overlap, and files written so keep that shape.
    unsigned char speedSlot[8];
    // Bytes 0 to 3 take the Single speed and bytes 4 to 7 take the first four bytes of
    // fFrontalOverlap, which is also written in full below.
    std::memcpy(speedSlot, &p.fSpeed, 4);
    std::memcpy(speedSlot + 4, &p.fFrontalOverlap, 4);
    f.WriteBlock(speedSlot, sizeof speedSlot);
    f.WriteDouble(p.fFrontalOverlapPercent);
    f.WriteDouble(p.fLateralOverlapPercent);
    f.WriteDouble(p.fFrontalOverlap);
    f.WriteDouble(p.fLateralOverlap);
    f.WriteDouble(p.fAngolo);
    f.WriteDouble(p.fDistanzaPresa);
    f.WriteDouble(p.fExtraWide);
    f.WriteInt32(p.dVertexCount);
    f.WriteDouble(p.fArea);
    f.WriteDouble(p.fMissionLength);
    f.WriteInt32(p.dWaypointCount);
    f.WriteBool(p.bValidDronePos);
    f.WriteDouble(p.ptDronePosition.fX);
    f.WriteDouble(p.ptDronePosition.fY);
    f.WriteInt32(p.dMissionType);
    f.WriteDouble(p.fLinearSize);
    f.WriteBool(p.bLinearClosed);
    f.WriteBool(p.bLinearArea);
    f.WriteBool(p.bPathFlip);
}

bool LoadMissionCalcParams(TBlockReader& f, TMissionCalcParams& p)
{
    const std::int32_t version = f.ReadInt32();
    if (version != 2 && version != 3) return false;
    p.sDroneNameSel = f.ReadUStr();
    p.sAspectRatioSel = f.ReadUStr();
    unsigned char speedSlot[8];
    f.ReadBlock(speedSlot, sizeof speedSlot);
    // Only the speed half is used; fFrontalOverlap comes from its own field below.
    std::memcpy(&p.fSpeed, speedSlot, 4);
    p.fFrontalOverlapPercent = f.ReadDouble();
    p.fLateralOverlapPercent = f.ReadDouble();
    p.fFrontalOverlap = f.ReadDouble();
    p.fLateralOverlap = f.ReadDouble();
    // Version 2 has eight extra bytes here, which are passed over unread.
    if (version == 2) f.Skip(8); // a field that only the older layout has
    p.fAngolo = f.ReadDouble();
    p.fDistanzaPresa = f.ReadDouble();
    p.fExtraWide = f.ReadDouble();
    p.dVertexCount = f.ReadInt32();
    p.fArea = f.ReadDouble();
    p.fMissionLength = f.ReadDouble();
    p.dWaypointCount = f.ReadInt32();
    p.bValidDronePos = f.ReadBool();
    p.ptDronePosition.fX = f.ReadDouble();
    p.ptDronePosition.fY = f.ReadDouble();
    // Version 2 ends after the drone position, and its missing fields are reset rather than kept.
    if (version == 2) {
        p.dMissionType = 0;
        p.fLinearSize = 0.0;
        p.bLinearClosed = p.bLinearArea = p.bPathFlip = false;
        return true;
    }
    p.dMissionType = f.ReadInt32();
    p.fLinearSize = f.ReadDouble();
    p.bLinearClosed = f.ReadBool();
    p.bLinearArea = f.ReadBool();
    p.bPathFlip = f.ReadBool();
    return true;
}

} // namespace varnolt

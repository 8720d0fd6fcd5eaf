/*
 * Checks that model and mission parameters survive a save and load through the block writer and
 * reader. It also checks that blocks in older layouts load while leaving the fields they lack as
 * they were, and that malformed or unknown input is refused. Each case serializes into a string,
 * reads it back with a TBlockReader sized to that string, and checks Remaining() to show that the
 * loader consumed exactly the bytes written.
 */
#include "core/TBlockFile.h"
#include "document/TModelParameters.h"

#include <gtest/gtest.h>

#include <sstream>

namespace varnolt {
namespace {

// Runs fn against a block writer over a string stream and returns the bytes, so a test can build
// input either with the real save function or field by field in an older layout.
template <class WriteFn>
std::string Written(WriteFn fn)
{
    std::ostringstream out;
    TBlockWriter w(out, nullptr, 0);
    fn(w);
    return out.str();
}

TEST(TModelParameters, DefaultsAndAccuracyTable)
{
    const T3DModelParameters p;
    EXPECT_EQ(p.ModelSource, MST_SRTM1);
    EXPECT_EQ(p.ModelAccuracy, MAT_MILD);
    EXPECT_EQ(p.ImageType, GIT_SATELLITE);
    EXPECT_EQ(p.dImageSizeLimit, 4096);
    EXPECT_TRUE(p.bMultiImageMosaic);
    EXPECT_EQ(p.fContourLineStep, 10.0);
    EXPECT_EQ(p.dHighlightEvery, 10);
    EXPECT_TRUE(p.bLocalCoordinates);
    // Expected results of GetGoogleAccuracyByType for types 0 to 5; the last entry drops back to 1
    // instead of continuing the rise.
    const std::int32_t expected[] = {1, 3, 6, 10, 20, 1};
    for (std::uint8_t t = 0; t < 6; ++t) EXPECT_EQ(GetGoogleAccuracyByType(t), expected[t]);
}

// Version 4 carries the DEM file and what the acquisition found, the sea share included;
// version 3 lacks the sea share, versions 2 and 1 all of them (and 1 the accuracy), which keep
// their current values.
TEST(TModelParameters, Version4RoundTripsAndOlderVersionsKeepWhatTheyLack)
{
    // Every field is set away from its default, so a field that the loader skipped or misread
    // shows up as a mismatch below.
    T3DModelParameters p;
    p.ModelSource = MST_DEMFILE;
    p.ModelAccuracy = MAT_LOWEST;
    p.ImageType = GIT_MAP;
    p.dImageSizeLimit = 2048;
    p.bMultiImageMosaic = false;
    p.fContourLineStep = 2.5;
    p.dHighlightEvery = 4;
    p.bLocalCoordinates = false;
    p.sDemFile = "/home/u/dtm 1m.tif";
    p.sVerticalDatum = "EGM2008 geoid";
    p.dVoidCount = 17;
    p.fVoidShare = 0.25;
    p.fCoveredShare = 0.5;
    p.fSeaShare = 0.375;
    const std::string bytes = Written([&](TBlockWriter& w) { SaveModelParameters(w, p); });
    std::istringstream in(bytes);
    TBlockReader r(in, static_cast<std::int64_t>(bytes.size()), nullptr);
    T3DModelParameters back;
    ASSERT_TRUE(LoadModelParameters(r, back));
    // Zero remaining bytes shows that the loader read the current layout to its end, no more and
    // no less.
    EXPECT_EQ(r.Remaining(), 0);
    EXPECT_EQ(back.ModelSource, MST_DEMFILE);
    EXPECT_EQ(back.ModelAccuracy, MAT_LOWEST);
    EXPECT_EQ(back.ImageType, GIT_MAP);
    EXPECT_EQ(back.fContourLineStep, 2.5);
    EXPECT_FALSE(back.bLocalCoordinates);
    EXPECT_EQ(back.sDemFile, p.sDemFile);
    EXPECT_EQ(back.sVerticalDatum, p.sVerticalDatum);
    EXPECT_EQ(back.dVoidCount, 17);
    EXPECT_EQ(back.fVoidShare, 0.25);
    EXPECT_EQ(back.fCoveredShare, 0.5);
    EXPECT_EQ(back.fSeaShare, 0.375);

    // Builds a block by hand in an older layout: version 1 lacks the accuracy byte, versions below
    // 3 end after the local-coordinates flag, and version 3 stops after the covered share, before
    // any sea share.
    const auto older = [](std::int32_t version, std::uint8_t source) {
        return Written([&](TBlockWriter& w) {
            w.WriteInt32(version);
            w.WriteByte(source);
            if (version >= 2) w.WriteByte(MAT_LOW);
            w.WriteByte(GIT_TERRAIN);
            w.WriteInt32(1024);
            w.WriteBool(true);
            w.WriteDouble(5);
            w.WriteInt32(3);
            w.WriteBool(true);
            if (version < 3) return;
            w.WriteUStr("");
            w.WriteUStr("EGM96 geoid");
            w.WriteInt32(4);
            w.WriteDouble(0.125);
            w.WriteDouble(0.25);
        });
    };
    for (const std::int32_t version : {1, 2, 3}) {
        SCOPED_TRACE(version);
        const std::string v = older(version, MST_GOOGLEAPI);
        std::istringstream inOld(v);
        TBlockReader rOld(inOld, static_cast<std::int64_t>(v.size()), nullptr);
        // The target starts as a copy of p, so anything the version does not carry must keep p's
        // value: version 1 keeps MAT_LOWEST, versions 1 and 2 keep the DEM file and the 0.5
        // covered share, and all three keep the 0.375 sea share.
        T3DModelParameters old = p;
        ASSERT_TRUE(LoadModelParameters(rOld, old));
        EXPECT_EQ(rOld.Remaining(), 0);
        EXPECT_EQ(old.ModelSource, MST_GOOGLEAPI);
        EXPECT_EQ(old.ModelAccuracy, version >= 2 ? MAT_LOW : MAT_LOWEST);
        EXPECT_EQ(old.ImageType, GIT_TERRAIN);
        EXPECT_EQ(old.dImageSizeLimit, 1024);
        EXPECT_EQ(old.sDemFile, version == 3 ? "" : p.sDemFile);
        EXPECT_EQ(old.fCoveredShare, version == 3 ? 0.25 : 0.5);
        EXPECT_EQ(old.fSeaShare, 0.375);
    }

    // A later version, a source this program does not know, shares that are no shares.
    T3DModelParameters bad = p, badSea = p;
    bad.fCoveredShare = 1.5;
    badSea.fSeaShare = -0.25;
    // The loader must refuse four inputs: a bare version 5 header, a version 2 block whose source
    // byte equals kModelSourceCount, and current blocks whose covered share is above 1 or whose
    // sea share is below 0.
    for (const std::string& v : {Written([](TBlockWriter& w) { w.WriteInt32(5); }), older(2, kModelSourceCount),
                                 Written([&](TBlockWriter& w) { SaveModelParameters(w, bad); }),
                                 Written([&](TBlockWriter& w) { SaveModelParameters(w, badSea); })}) {
        std::istringstream inBad(v);
        TBlockReader rBad(inBad, static_cast<std::int64_t>(v.size()), nullptr);
        T3DModelParameters target;
        EXPECT_FALSE(LoadModelParameters(rBad, target));
    }
}

TEST(TMissionCalcParams, Version3Has120BytesAfterTheNamesAndVersion2ReadsOlderFiles)
{
    TMissionCalcParams p;
    p.sDroneNameSel = "Quad";
    p.dMissionType = -1;
    p.fSpeed = 9.5F;
    p.fFrontalOverlap = 3.25;
    p.ptDronePosition = {11, 22};
    p.fLinearSize = 7;
    p.bPathFlip = true;
    const std::string bytes = Written([&](TBlockWriter& w) { SaveMissionCalcParams(w, p); });
    // The size pins the version 3 layout: the leading int32 version, the bytes of the two names,
    // then fixed-size fields. Adding, dropping or resizing a field therefore fails here before any
    // value check.
    ASSERT_EQ(bytes.size(), 4U + (4 + 8) + 4 + 120);
    std::istringstream in(bytes);
    TBlockReader r(in, static_cast<std::int64_t>(bytes.size()), nullptr);
    TMissionCalcParams back;
    ASSERT_TRUE(LoadMissionCalcParams(r, back));
    EXPECT_EQ(back.sDroneNameSel, "Quad");
    EXPECT_EQ(back.fSpeed, 9.5F);
    EXPECT_EQ(back.fFrontalOverlap, 3.25);
    EXPECT_EQ(back.dMissionType, -1);
    EXPECT_EQ(back.ptDronePosition.fY, 22.0);
    EXPECT_TRUE(back.bPathFlip);

    // Version 2: an extra 8-byte field after the lateral overlap, nothing after the position.
    const std::string v2 = Written([](TBlockWriter& w) {
        w.WriteInt32(2);
        w.WriteUStr("");
        w.WriteUStr("4:3");
        w.WriteSingle(5.0F);
        w.WriteInt32(0);
        for (double d : {80.0, 70.0, 1.0, 2.0}) w.WriteDouble(d);
        w.WriteDouble(999); // the older layout's extra field
        for (double d : {30.0, 90.0, 0.5}) w.WriteDouble(d);
        w.WriteInt32(6);
        w.WriteDouble(1500);
        w.WriteDouble(2500);
        w.WriteInt32(12);
        w.WriteBool(true);
        w.WriteDouble(100);
        w.WriteDouble(200);
    });
    std::istringstream in2(v2);
    TBlockReader r2(in2, static_cast<std::int64_t>(v2.size()), nullptr);
    TMissionCalcParams old;
    // Unlike the model parameters, these two fields do not keep their prior values on a version 2
    // load: the expectations below want 0 and false instead of 5 and true.
    old.dMissionType = 5;
    old.bLinearArea = true;
    ASSERT_TRUE(LoadMissionCalcParams(r2, old));
    EXPECT_EQ(old.sAspectRatioSel, "4:3");
    EXPECT_EQ(old.fLateralOverlap, 2.0);
    EXPECT_EQ(old.fAngolo, 30.0);
    EXPECT_EQ(old.dWaypointCount, 12);
    EXPECT_EQ(old.ptDronePosition.fY, 200.0);
    EXPECT_EQ(old.dMissionType, 0);
    EXPECT_FALSE(old.bLinearArea);
    // Nothing left over, together with the angle of 30 and the position of 200 above, shows that
    // the extra 8-byte field was read past rather than taken for the next value.
    EXPECT_EQ(r2.Remaining(), 0);
}

} // namespace
} // namespace varnolt

/*
 * Tests the binary project file that TMainDocument saves and loads: its exact byte layout, whole
 * round trips of surveys, older block versions, and refusal of damaged or out-of-range files.
 * FillSmallSurvey builds a survey with known counts. FindBlocks turns those counts into the byte
 * offset of each block, so a test can overwrite one field and expect a specific refusal, reason or
 * remark. Most tests patch bytes with the checksum trailer removed, so the change reaches the
 * block readers. The trailer tests then show that a checksum mismatch is reported as damage and
 * that such a file opens only when asked.
 */
#include "document/TMainDocument.h"

#include "core/Crc32c.h"

#include "DocumentTestSupport.h"
#include "tests/imagery/TestFiles.h"
#include "tests/terrain/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <numeric>

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::LeDouble;
using testing::LeInt32;
using testing::LeUStr;
using testing::LoadFromBytes;
using testing::PutInt32;
using testing::SaveToBytes;
using testing::TReadyMap;
using testing::WithoutTrailer;

// ---- Fixtures built by the tests --------------------------------------------------------

TPoint3D Xyz(double x, double y, double z)
{
    TPoint3D p;
    p.fX = x;
    p.fY = y;
    p.fZ = z;
    return p;
}

// A small picture with distinct pixels and a north-up georeference.
void FillPicture(TPMImageObject& image, std::int32_t w, std::int32_t h, const TPoint2D& ptUpperLeft, double fPixel)
{
    // ASSERT in a void helper returns only from the helper; callers that must stop afterwards wrap
    // the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(image.NewImage(w, h));
    ASSERT_TRUE(image.ConvertTo24Bit());
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            // Each channel is derived from x and y so every pixel of a small picture differs and a
            // row or column mix-up fails the comparison; for example x=1, y=2 gives 39, 22, 3.
            const TPMImageObject::TColor c{static_cast<std::uint8_t>(x * 37 + y), static_cast<std::uint8_t>(y * 11),
                                           static_cast<std::uint8_t>(x ^ y), 0};
            image.SetPixelColor(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), c);
        }
    }
    // Pixel size fPixel east and -fPixel north with no rotation terms, with ptUpperLeft as the
    // origin.
    image.GetWorldFileObject().SetWParams(fPixel, 0.0, 0.0, -fPixel, ptUpperLeft.fX, ptUpperLeft.fY);
}

// The counts of the small survey, which the tests use to find the blocks in its file.
struct TSmallLayout {
    std::string sName = "S";
    // FillSmallSurvey and FindBlocks both read these counts, so changing one moves the offsets
    // every damage test patches.
    int dZone = 4, dMarkers = 2, dWaypoints = 1, dWaypoints3D = 3, dAware = 0;
    // Vertex counts of the two contour polylines, in the order they are created.
    std::vector<int> polylineVertices = {3, 2};
};

// One of everything in the selected survey: zone, point lists, parameters, two contour lines
// (the second a master contour), a TIN of six points and a 4 × 3 picture.
void FillSmallSurvey(TMainDocument& doc, const TSmallLayout& lay = {})
{
    TMissionObject& m = *doc.GetMissionSel();
    m.SetName(lay.sName);
    // Four zone corners on a 50 m by 40 m grid: i % 2 picks the easting and i / 2 the northing.
    for (int i = 0; i < lay.dZone; ++i)
        m.MissionPerimeter->AddPoint(TPoint2D{300000.0 + 50.0 * (i % 2), 4900000.0 + 40.0 * (i / 2)});
    for (int i = 0; i < lay.dMarkers; ++i) m.MarkersManager->Add(TPoint2D{300010.0 + i, 4900010.0});
    for (int i = 0; i < lay.dWaypoints; ++i) m.WaypointManager->Add3DLevel(TPoint3D{}, 7);
    for (int i = 0; i < lay.dWaypoints3D; ++i) m.Waypoint3DManager->Add(TPoint2D{1.0 * i, 2.0 * i});
    m.FModelParameters.ModelAccuracy = MAT_LOW;
    m.FModelParameters.fContourLineStep = 25.0;
    // Alternates, so the first polyline is an ordinary line and the second a master (highlighted)
    // one.
    bool bMaster = false;
    for (const int v : lay.polylineVertices) {
        TPolyline* pl = m.CLManagerObj->NewPolyline();
        pl->bHighlight = bMaster;
        bMaster = !bMaster;
        for (int i = 0; i < v; ++i) pl->AddVertex(Xyz(300000.0 + i, 4900000.0 - i, 100.0 + i));
    }
    // Six points with heights from 10 to 20 m; the contour tests rely on this 10 m span.
    const double xy[6][3] = {{0, 0, 10}, {30, 0, 12}, {0, 30, 14}, {30, 30, 11}, {15, 12, 20}, {8, 22, 13}};
    for (const auto& p : xy) m.MeshBuilderObj->AddPoint(300000.0 + p[0], 4900000.0 + p[1], p[2], false);
    TNullProgress progress;
    testing::TScriptedPrompt prompt;
    // Build triangulates the six points, and its triangle and edge counts feed FindBlocks's image
    // offset.
    m.MeshBuilderObj->Build(progress, prompt);
    FillPicture(*m.ImageObj, 4, 3, TPoint2D{300000.0, 4900030.0}, 10.0);
}

// Where the blocks of a one-survey file made by FillSmallSurvey begin (byte offsets).
struct TSmallOffsets {
    // Offsets of each block's leading version int32 in the file without its trailer; vertex0 is
    // the first contour vertex, and worldFile is the picture's georeference at the end.
    std::size_t missionParams, zone, markers, waypoints, waypoints3D, aware, model, contours, polyline0, vertex0, polyline1, mesh,
        image, worldFile;
};

// Sums fixed record sizes in the order the blocks are written. The version test checks that each
// offset holds the expected version number, so a layout change is caught before any patch lands on
// the wrong bytes.
TSmallOffsets FindBlocks(const TMainDocument& doc, const TSmallLayout& lay, std::size_t dFileSize)
{
    const TMissionObject& m = *doc.GetFirstMission();
    TSmallOffsets o{};
    // After the 64-byte header come the name's length int32, two bytes per UTF-16 unit and the
    // selected flag; for "S" that gives 64 + 4 + 2 + 1 = 71.
    o.missionParams = 64 + 4 + 2 * lay.sName.size() + 1;
    // Mission parameters are the version, two zero text lengths and 120 fixed bytes.
    o.zone = o.missionParams + 4 + 4 + 4 + 120; // two empty texts
    // Each point list starts with a version and a count, 8 bytes; zone points take 16 bytes each
    // (two doubles) and every waypoint list 48 per point.
    o.markers = o.zone + 8 + 16 * static_cast<std::size_t>(lay.dZone);
    o.waypoints = o.markers + 8 + 48 * static_cast<std::size_t>(lay.dMarkers);
    o.waypoints3D = o.waypoints + 8 + 48 * static_cast<std::size_t>(lay.dWaypoints);
    o.aware = o.waypoints3D + 8 + 48 * static_cast<std::size_t>(lay.dWaypoints3D);
    o.model = o.aware + 8 + 48 * static_cast<std::size_t>(lay.dAware);
    o.contours = o.model + 61; // version 4 with two empty texts
    o.polyline0 = o.contours + 8;
    // A polyline has a 10-byte header with its vertex count at +6; each vertex is a version int32
    // and three doubles, 28 bytes, so its height lies at +20.
    o.vertex0 = o.polyline0 + 10;
    o.polyline1 = o.polyline0 + 10 + 28 * static_cast<std::size_t>(lay.polylineVertices[0]);
    o.mesh = o.polyline1 + 10 + 28 * static_cast<std::size_t>(lay.polylineVertices[1]);
    const TMeshBuilder& mesh = *m.MeshBuilderObj;
    // The mesh header is 17 bytes (version, point, triangle and edge counts, then a flag byte);
    // then come 72 bytes per vertex, 40 per triangle and 8 per edge.
    o.image = o.mesh + 17 + 72 * static_cast<std::size_t>(mesh.GetPointCount()) +
              40 * static_cast<std::size_t>(mesh.GetTriangleCount()) + 8 * static_cast<std::size_t>(mesh.GetEdgeCount());
    // The world-file block is the final 52 bytes: a version int32 plus six doubles, 4 + 48.
    o.worldFile = dFileSize - 52;
    return o;
}

// The small survey's document, its file and where the blocks lie in it.
struct TSmallFile {
    TMainDocument doc{nullptr};
    TSmallLayout lay;
    std::string bytes;
    TSmallOffsets o{};
    TSmallFile()
    {
        FillSmallSurvey(doc, lay);
        // The trailer is cut so that a patched byte is judged by the block readers and not by the
        // checksum.
        bytes = WithoutTrailer(SaveToBytes(doc));
        // The offsets need the saved size, since the world file is found from the end.
        o = FindBlocks(doc, lay, bytes.size());
    }
};

// ---- Layout -----------------------------------------------------------------------------

TEST(ProjectFile, AOneSurveyDocumentStartsWithThe64ByteHeaderAndEndsWithImageByteZero)
{
    TMainDocument doc(nullptr);
    const std::string bytes = SaveToBytes(doc);

    // Magic as length-prefixed UTF-16 (4 + 46 bytes), then version 4 at byte 50, the
    // automatic-zone flag at 54, the zone at 55, the hemisphere at 59 and the survey count at 60:
    // 64 bytes in all.
    std::string header = LeUStr("QVFF-2019-BINARY-STREAM") + LeInt32(4);
    header += '\1';        // automatic UTM zone
    header += LeInt32(32); // zone number of a new transformation
    header += '\0';        // northern hemisphere
    header += LeInt32(1);  // one survey
    ASSERT_EQ(header.size(), 64U);
    ASSERT_GE(bytes.size(), 64U);
    EXPECT_EQ(bytes.substr(0, 64), header);

    // Name, selected, mission parameters (version 3, two empty texts, 120 bytes), zone, four
    // point lists, model parameters (version 4, 61 bytes), contour lines, terrain model, image.
    std::string survey = LeUStr("Missione 1") + '\1' + LeInt32(3) + LeInt32(0) + LeInt32(0);
    ASSERT_EQ(bytes.substr(64, survey.size()), survey);
    // The zone block follows the name, the flag, the mission-parameter header and its 120 fixed
    // bytes.
    const std::size_t zone = 64 + survey.size() + 120;
    std::string rest;
    // Five empty version-2 lists: the zone and the four waypoint lists.
    for (int list = 0; list < 5; ++list) rest += LeInt32(2) + LeInt32(0);
    rest += LeInt32(4);
    rest += std::string{'\2', '\2', '\1'}; // MST_SRTM1, MAT_MILD, GIT_SATELLITE
    // These are the defaults in the order ExpectSameSurvey compares them: size limit 4096, mosaic
    // flag, contour step 10 m, highlight every 10, local-coordinates flag.
    rest += LeInt32(4096) + '\1' + LeDouble(10.0) + LeInt32(10) + '\1';
    // No DEM file, no datum yet, no voids, all covered, no open sea.
    rest += LeUStr("") + LeUStr("") + LeInt32(0) + LeDouble(0.0) + LeDouble(1.0) + LeDouble(0.0);
    rest += LeInt32(1) + LeInt32(0);                                  // contour lines
    // Version 1, zero points, triangles and edges, and a flag byte of 0.
    rest += LeInt32(1) + LeInt32(0) + LeInt32(0) + LeInt32(0) + '\0'; // terrain model
    rest += '\0';                                                     // image: no picture
    // The trailer: tag and the CRC-32C of everything before it.
    const std::uint32_t dCrc = Crc32c(bytes.data(), bytes.size() - 12);
    rest += "VNLTCRC1" + LeInt32(static_cast<std::int32_t>(dCrc));
    EXPECT_EQ(bytes.substr(zone), rest);
    // The counting pass leaves out the image block (it adds a picture's estimate instead).
    EXPECT_EQ(doc.CountProjectBytes(), static_cast<std::int64_t>(bytes.size()) - 1 - 12);

    // The speed slot holds 12.0 as a single in its first four bytes.
    float fSpeed = 0.0F;
    // The 120 fixed mission-parameter bytes start right after the survey's header texts.
    std::memcpy(&fSpeed, bytes.data() + 64 + survey.size(), 4);
    EXPECT_EQ(fSpeed, 12.0F);
}

TEST(ProjectFile, TheCountingPassEstimatesThePictureInsteadOfEncodingIt)
{
    const TSmallFile small;
    const std::string& bytes = small.bytes;
    const TSmallOffsets& o = small.o;
    // 4 × 3 pixels × 3 bytes × 0.58 = 20.88, rounded.
    EXPECT_EQ(small.doc.CountProjectBytes(), static_cast<std::int64_t>(o.image) + 21);
    // Flag byte 1 means a picture follows, stored as a PNG starting with its standard 8-byte
    // signature.
    EXPECT_EQ(bytes[o.image], '\1');
    EXPECT_EQ(bytes.substr(o.image + 1, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Version 1, pixel sizes 10 and -10, no rotation, and the upper-left corner that
    // FillSmallSurvey gave.
    EXPECT_EQ(bytes.substr(o.worldFile), LeInt32(1) + LeDouble(10.0) + LeDouble(0.0) + LeDouble(0.0) + LeDouble(-10.0) +
                                             LeDouble(300000.0) + LeDouble(4900030.0));
}

// ---- Round trip -------------------------------------------------------------------------

void ExpectSameMesh(const TMeshBuilder& a, const TMeshBuilder& b)
{
    ASSERT_EQ(a.GetPointCount(), b.GetPointCount());
    ASSERT_EQ(a.GetTriangleCount(), b.GetTriangleCount());
    ASSERT_EQ(a.GetEdgeCount(), b.GetEdgeCount());
    EXPECT_EQ(a.IsTextureCoordValid(), b.IsTextureCoordValid());
    // Vertices are compared with memcmp, so normals and texture coordinates must come back bit for
    // bit; indices run from 1 to the count.
    for (std::int32_t i = 1; i <= a.GetPointCount(); ++i) {
        TMeshVertex va, vb;
        a.GetPoint(i, va);
        b.GetPoint(i, vb);
        ASSERT_EQ(std::memcmp(&va, &vb, sizeof va), 0) << "vertex " << i;
    }
    for (std::int32_t i = 1; i <= a.GetTriangleCount(); ++i) {
        std::int32_t a1, a2, a3, b1, b2, b3;
        a.GetTriangleIndex(i, a1, a2, a3);
        b.GetTriangleIndex(i, b1, b2, b3);
        ASSERT_TRUE(a1 == b1 && a2 == b2 && a3 == b3) << "triangle " << i;
    }
    for (std::int32_t i = 1; i <= a.GetEdgeCount(); ++i) {
        SEdgeIndex ea, eb;
        a.GetEdgeIndex(i, ea);
        b.GetEdgeIndex(i, eb);
        ASSERT_TRUE(ea.dIdx1 == eb.dIdx1 && ea.dIdx2 == eb.dIdx2) << "edge " << i;
    }
}

void ExpectSameContours(const TPolylineManager& a, const TPolylineManager& b)
{
    ASSERT_EQ(a.GetPolylineCount(), b.GetPolylineCount());
    for (TPolyline *pa = a.GetFirstPolyline(), *pb = b.GetFirstPolyline(); pa != nullptr;
         pa = a.GetNextPolyline(pa), pb = b.GetNextPolyline(pb)) {
        EXPECT_EQ(pa->bClose, pb->bClose);
        EXPECT_EQ(pa->bHighlight, pb->bHighlight);
        ASSERT_EQ(pa->GetVertexCount(), pb->GetVertexCount());
        for (TVertex *va = pa->GetFirstVertex(), *vb = pb->GetFirstVertex(); va != nullptr;
             va = pa->GetNextVertex(va), vb = pb->GetNextVertex(vb)) {
            EXPECT_EQ(va->ptCoords.fX, vb->ptCoords.fX);
            EXPECT_EQ(va->ptCoords.fY, vb->ptCoords.fY);
            EXPECT_EQ(va->ptCoords.fZ, vb->ptCoords.fZ);
            // Only the loaded side is checked: its vertices carry edge id 0 whatever the original
            // held.
            EXPECT_EQ(vb->dEdgeId, 0);
        }
    }
}

void ExpectSamePicture(const TPMImageObject& a, const TPMImageObject& b)
{
    ASSERT_EQ(a.GetWidth(), b.GetWidth());
    ASSERT_EQ(a.GetHeight(), b.GetHeight());
    ASSERT_EQ(a.GetBPP(), b.GetBPP());
    for (std::int32_t y = 0; y < a.GetHeight(); ++y) {
        // Compares width × BPP / 8 bytes per scan line (4 × 24 / 8 = 12 for the small picture),
        // leaving out any bytes past the last pixel.
        ASSERT_EQ(std::memcmp(a.GetScanLine(y), b.GetScanLine(y), static_cast<std::size_t>(a.GetWidth()) * a.GetBPP() / 8), 0)
            << "scan line " << y;
    }
    const TWorldFileObject& wa = a.GetWorldFileObject();
    const TWorldFileObject& wb = b.GetWorldFileObject();
    // The loaded world file must be marked valid, not merely hold equal numbers.
    EXPECT_TRUE(wb.bValid);
    EXPECT_EQ(wa.fSizePixelX, wb.fSizePixelX);
    EXPECT_EQ(wa.fRotazione1, wb.fRotazione1);
    EXPECT_EQ(wa.fRotazione2, wb.fRotazione2);
    EXPECT_EQ(wa.fSizePixelY, wb.fSizePixelY);
    EXPECT_EQ(wa.fXOrigin, wb.fXOrigin);
    EXPECT_EQ(wa.fYOrigin, wb.fYOrigin);
}

void ExpectSameSurvey(const TMissionObject& a, const TMissionObject& b)
{
    EXPECT_EQ(a.sMissionName, b.sMissionName);
    EXPECT_TRUE(a.MissionPerimeter->IsEqual(*b.MissionPerimeter));
    // Pointers to members let one loop compare all four waypoint lists field by field.
    for (const auto list : {&TMissionObject::MarkersManager, &TMissionObject::WaypointManager, &TMissionObject::Waypoint3DManager,
                            &TMissionObject::WaypointAwareManager}) {
        const TWaypointManager& la = *(a.*list);
        const TWaypointManager& lb = *(b.*list);
        ASSERT_EQ(la.GetCount(), lb.GetCount());
        for (int i = 0; i < la.GetCount(); ++i) {
            TPoint3D pa, pb;
            la.GetWPoint(i, pa);
            lb.GetWPoint(i, pb);
            EXPECT_TRUE(pa.fX == pb.fX && pa.fY == pb.fY && pa.fZ == pb.fZ && pa.T == pb.T);
            EXPECT_EQ(la.GetLevel(i), lb.GetLevel(i));
            EXPECT_EQ(la.PointIsLocked(i), lb.PointIsLocked(i));
        }
    }
    const T3DModelParameters& ma = a.FModelParameters;
    const T3DModelParameters& mb = b.FModelParameters;
    EXPECT_TRUE(ma.ModelSource == mb.ModelSource && ma.ModelAccuracy == mb.ModelAccuracy && ma.ImageType == mb.ImageType &&
                ma.dImageSizeLimit == mb.dImageSizeLimit && ma.bMultiImageMosaic == mb.bMultiImageMosaic &&
                ma.fContourLineStep == mb.fContourLineStep && ma.dHighlightEvery == mb.dHighlightEvery &&
                ma.bLocalCoordinates == mb.bLocalCoordinates);
    EXPECT_EQ(a.MissionParams.sDroneNameSel, b.MissionParams.sDroneNameSel);
    EXPECT_EQ(a.MissionParams.dMissionType, b.MissionParams.dMissionType);
    EXPECT_EQ(a.MissionParams.fSpeed, b.MissionParams.fSpeed);
    ExpectSameContours(*a.CLManagerObj, *b.CLManagerObj);
    ExpectSameMesh(*a.MeshBuilderObj, *b.MeshBuilderObj);
    // A survey saved without a picture must load without one.
    if (a.ImageObj->GetFIBitmapPtr() != nullptr) {
        ExpectSamePicture(*a.ImageObj, *b.ImageObj);
    } else {
        EXPECT_EQ(b.ImageObj->GetFIBitmapPtr(), nullptr);
    }
}

TEST(ProjectFile, TwoSurveysWithTinContoursAndPictureComeBackWhole)
{
    // A TIN of the real tile (a 40 × 50 window around 44.75° N, 71.67° W), its normals and
    // texture coordinates over a georeferenced picture, and contour lines with master lines.
    const std::vector<testing::TXYZ> pts = testing::LoadTileWindow(300, 400, 40, 50);
    // 40 × 50 = 2000 points; any other count means the tile fixture could not be read.
    ASSERT_EQ(pts.size(), 2000U) << "tile fixture missing";

    TMainDocument doc(nullptr);
    // A fixed zone 19 instead of the automatic one, so both header fields are shown to round-trip.
    doc.SetUTMAuto(false);
    doc.SetFusoUTM(19);
    TMissionObject& first = *doc.GetMissionSel();
    first.SetName("Presidential Range");
    first.MissionParams.sDroneNameSel = "Ala-2";
    first.MissionParams.dMissionType = -1;
    TMeshBuilder& mesh = *first.MeshBuilderObj;
    testing::BuildMesh(mesh, pts);
    TNullProgress quiet;
    mesh.ComputeNormals(quiet);
    const TPoint3D ptMin = mesh.GetMinCoords();
    // The upper-left corner lies 48 pixels of 40 m north of the mesh's minimum, so the picture
    // spans 64 × 40 = 2560 m east and 48 × 40 = 1920 m north.
    FillPicture(*first.ImageObj, 64, 48, TPoint2D{ptMin.fX, ptMin.fY + 48 * 40.0}, 40.0);
    // The picture's credit line travels inside its PNG, in no block of its own.
    const std::string sCredit = "Terrain \xC2\xA9 Example Maps (CC-BY-SA)";
    ASSERT_TRUE(first.ImageObj->SetCredit(sCredit));
    first.FModelParameters.sImageAttribution = sCredit;
    const TPMImageObject& picture = *first.ImageObj;
    // Texture coordinates over the picture make IsTextureCoordValid true, and the comparison
    // expects it back.
    ASSERT_TRUE(picture.ComputeTextureCoordinatesOf(mesh));
    ASSERT_GT(mesh.BuildCDL(10.0, 5, *first.CLManagerObj, quiet), 10);
    int dMasters = 0;
    for (TPolyline* pl = first.CLManagerObj->GetFirstPolyline(); pl; pl = first.CLManagerObj->GetNextPolyline(pl))
        dMasters += pl->bHighlight;
    // At least one master and one ordinary line are required, so both values of bHighlight are
    // compared.
    ASSERT_GT(dMasters, 0);
    ASSERT_LT(dMasters, first.CLManagerObj->GetPolylineCount());
    for (const auto& p : {pts.front(), pts[49], pts.back(), pts[1950]}) first.MissionPerimeter->AddPoint(TPoint2D{p.x, p.y});
    first.MarkersManager->Add(TPoint2D{pts[500].x, pts[500].y});
    first.Waypoint3DManager->Add3DLevel(TPoint3D{}, 3);
    // The lock flags are compared by ExpectSameSurvey.
    first.Waypoint3DManager->LockedAll();

    TMissionObject& second = *doc.NewMission("Second survey");
    second.MissionPerimeter->AddPoint(TPoint2D{pts[0].x, pts[0].y});
    second.MissionPerimeter->AddPoint(TPoint2D{pts[10].x, pts[10].y});
    second.MissionPerimeter->AddPoint(TPoint2D{pts[1000].x, pts[1000].y});
    second.FModelParameters.ModelSource = MST_GOOGLEAPI;
    second.FModelParameters.ImageType = GIT_MAP;
    second.FModelParameters.bLocalCoordinates = false;
    // The new survey is the selected one, and the file must keep that selection.
    ASSERT_EQ(doc.GetMissionSel(), &second);

    const fs::path file = testing::FreshScratchFolder() / "survey.cvf";
    testing::TScriptedProgress saving;
    ASSERT_TRUE(doc.SaveProject(file.string(), saving)) << doc.GetLastFileError();
    // A successful save clears the changed flag and adopts the file name.
    EXPECT_FALSE(doc.SomethingChanged());
    EXPECT_EQ(doc.sProjectFileName, file.string());
    EXPECT_EQ(saving.captions, std::vector<std::string>{"Save project file"});
    EXPECT_EQ(saving.dStops, 1);
    ASSERT_FALSE(saving.values.empty());
    EXPECT_EQ(saving.values.back(), 100);
    // One caption, one stop, a last value of 100 and at least one value strictly between 0 and 100
    // show that progress advanced in steps.
    EXPECT_TRUE(std::any_of(saving.values.begin(), saving.values.end(), [](int v) { return v > 0 && v < 100; }));

    TReadyMap map;
    TMainDocument loaded(&map.map);
    loaded.DeleteAllMission();
    // The calls are cleared after DeleteAllMission, so the recorded calls are only those the load
    // itself made.
    map.host.Calls.clear();
    testing::TScriptedProgress loading;
    ASSERT_TRUE(loaded.LoadProject(file.string(), loading)) << loaded.GetLastFileError();
    EXPECT_EQ(loading.captions, std::vector<std::string>{"Load project file"});
    EXPECT_EQ(loading.dStops, 1);
    EXPECT_EQ(loading.values.back(), 100);
    EXPECT_FALSE(loaded.SomethingChanged());

    EXPECT_FALSE(loaded.GetUTMAuto());
    EXPECT_EQ(loaded.GetFusoUTM(), 19);
    ASSERT_EQ(loaded.GetMissionCount(), 2);
    ExpectSameSurvey(first, *loaded.GetFirstMission());
    ExpectSameSurvey(second, *loaded.GetNextMision(loaded.GetFirstMission()));
    EXPECT_TRUE(loaded.GetFirstMission()->MeshBuilderObj->IsTextureCoordValid());
    EXPECT_EQ(loaded.GetFirstMission()->FModelParameters.sImageAttribution, sCredit);
    EXPECT_EQ(loaded.GetNextMision(loaded.GetFirstMission())->FModelParameters.sImageAttribution, "");

    // The second survey is selected and its zone is drawn and centred on.
    EXPECT_EQ(loaded.GetMissionSel(), loaded.GetNextMision(loaded.GetFirstMission()));
    const auto zoneCalls = map.CallsStartingWith("setZoneLatLngs(");
    ASSERT_EQ(zoneCalls.size(), 1U);
    // One outer bracket plus one per vertex: 1 + 3 for the second survey's three zone points.
    EXPECT_EQ(std::count(zoneCalls[0].begin(), zoneCalls[0].end(), '['), 1 + 3) << "three vertices: " << zoneCalls[0];
    EXPECT_EQ(map.CallsStartingWith("GotoLatLngZ(").size(), 1U);
    EXPECT_EQ(map.CallsStartingWith("ClearMarkers(").size(), 1U);

    // Saving what was loaded gives the same bytes again.
    const std::string original = testing::ReadWholeFile(file);
    // The second survey is reselected before saving; the bytes must equal the file exactly,
    // trailer included.
    loaded.SelMission(loaded.GetNextMision(loaded.GetFirstMission()));
    EXPECT_EQ(SaveToBytes(loaded), original);
}

// Loads a project file of the fixtures that an earlier version of the program wrote, holding
// two surveys, into doc (emptied first).
void LoadTwoSurveyFixture(const std::string& sName, std::size_t dSize, TMainDocument& doc)
{
    // Fixture files come from the folder named by VARNOLT_TEST_DATA.
    const char* szData = std::getenv("VARNOLT_TEST_DATA");
    ASSERT_NE(szData, nullptr) << "VARNOLT_TEST_DATA is not set";
    const std::string old = testing::ReadWholeFile(fs::path(szData) / "projects" / sName);
    // The exact size catches a missing fixture or a different one.
    ASSERT_EQ(old.size(), dSize) << sName << " missing";
    doc.DeleteAllMission();
    ASSERT_TRUE(LoadFromBytes(doc, old)) << doc.GetLastFileError();
    ASSERT_EQ(doc.GetMissionCount(), 2);
}

// A file of the program before the raster sources: its surveys keep their sources and
// settings, and the new fields start empty; saved again, it carries them in the newer block.
TEST(ProjectFile, AFileWithTheOlderModelBlockLoadsWithItsSourcesKept)
{
    TMainDocument doc(nullptr);
    // Wrapped, so a failed assertion inside the helper also stops this test.
    ASSERT_NO_FATAL_FAILURE(LoadTwoSurveyFixture("two-surveys-model-block-v2.cvf", 704, doc));
    const T3DModelParameters& a = doc.GetFirstMission()->FModelParameters;
    const T3DModelParameters& b = doc.GetNextMision(doc.GetFirstMission())->FModelParameters;
    EXPECT_EQ(doc.GetFirstMission()->GetName(), "Old SRTM3 survey");
    EXPECT_EQ(a.ModelSource, MST_SRTM3);
    EXPECT_EQ(a.ModelAccuracy, MAT_HIGH);
    EXPECT_EQ(b.ModelSource, MST_GOOGLEAPI);
    EXPECT_EQ(b.ModelAccuracy, MAT_LOWEST);
    EXPECT_EQ(b.ImageType, GIT_MAP);
    EXPECT_EQ(b.fContourLineStep, 5.0);
    EXPECT_EQ(b.sVerticalDatum, "");
    EXPECT_EQ(b.sDemFile, "");

    // New fields set on a survey loaded from the older block must survive a save and a load in the
    // current block version.
    doc.GetFirstMission()->FModelParameters.sDemFile = "/data/lidar dtm.tif";
    doc.GetFirstMission()->FModelParameters.sVerticalDatum = "NAVD88 height";
    TMainDocument again(nullptr);
    again.DeleteAllMission();
    ASSERT_TRUE(LoadFromBytes(again, SaveToBytes(doc)));
    EXPECT_EQ(again.GetFirstMission()->FModelParameters.sDemFile, "/data/lidar dtm.tif");
    EXPECT_EQ(again.GetFirstMission()->FModelParameters.sVerticalDatum, "NAVD88 height");
    EXPECT_EQ(again.GetNextMision(again.GetFirstMission())->FModelParameters.ModelSource, MST_GOOGLEAPI);
}

// A file written before the open-sea share was kept (model-parameter block version 3) loads
// with its datum, voids and coverage, and its report shows no sea share; saved again, the
// newer block carries one.
TEST(ProjectFile, AFileWithoutTheSeaShareLoadsAndItsReportShowsNone)
{
    TMainDocument doc(nullptr);
    ASSERT_NO_FATAL_FAILURE(LoadTwoSurveyFixture("two-surveys-model-block-v3.cvf", 2088, doc));
    TMissionObject& coast = *doc.GetFirstMission();
    const T3DModelParameters& a = coast.FModelParameters;
    const T3DModelParameters& b = doc.GetNextMision(&coast)->FModelParameters;
    EXPECT_EQ(coast.GetName(), "Coast before the sea share");
    EXPECT_EQ(a.ModelSource, MST_COPERNICUS30);
    EXPECT_EQ(a.sVerticalDatum, "EGM2008 geoid; a surface model (trees, buildings)");
    EXPECT_EQ(a.fSeaShare, 0.0);
    EXPECT_EQ(b.ModelSource, MST_SRTM1);
    EXPECT_EQ(b.dVoidCount, 42);
    EXPECT_EQ(b.fVoidShare, 0.0125);
    EXPECT_EQ(b.fCoveredShare, 0.75);
    EXPECT_EQ(b.fSeaShare, 0.0);

    // Returns the report line that starts with the coverage text, or a marker text so a missing
    // line shows up in the failure.
    const auto coverageLine = [](TMainDocument& d) {
        for (const TReportLine& line : d.RefreshReport(false)) {
            if (line.sText.rfind("Zone covered by the data", 0) == 0) return line.sText;
        }
        return std::string("(no coverage line)");
    };
    doc.SelMission(&coast);
    // A sea share of 0 adds no open-sea clause to the coverage line.
    EXPECT_EQ(coverageLine(doc), "Zone covered by the data : 100.0 %");

    coast.FModelParameters.fSeaShare = 0.25;
    TMainDocument again(nullptr);
    again.DeleteAllMission();
    ASSERT_TRUE(LoadFromBytes(again, SaveToBytes(doc)));
    EXPECT_EQ(again.GetFirstMission()->FModelParameters.fSeaShare, 0.25);
    again.SelMission(again.GetFirstMission());
    // With a share of 0.25 the line adds "25.0 % open sea".
    EXPECT_EQ(coverageLine(again), "Zone covered by the data : 100.0 % (of which 25.0 % open sea, at 0 m)");
}

TEST(ProjectFile, AFileWithoutAFlaggedSurveySelectsTheLastAndAFileWithoutSurveysGetsTheDefault)
{
    TMainDocument doc(nullptr);
    doc.NewMission("two");
    std::string bytes = WithoutTrailer(SaveToBytes(doc));
    // Clear the selected flag of the second survey (after its name).
    const std::size_t secondFlag = bytes.rfind(LeUStr("two")) + LeUStr("two").size();
    ASSERT_EQ(bytes[secondFlag], '\1');
    bytes[secondFlag] = '\0';
    TMainDocument loaded(nullptr);
    loaded.DeleteAllMission();
    ASSERT_TRUE(LoadFromBytes(loaded, bytes));
    ASSERT_EQ(loaded.GetMissionCount(), 2);
    EXPECT_EQ(loaded.GetMissionSel()->GetName(), "two");

    std::string empty = bytes.substr(0, 64);
    // Only the 64-byte header, with the survey count at byte 60 set to 0; such a file still loads
    // and ends with one default survey.
    PutInt32(empty, 60, 0);
    TMainDocument none(nullptr);
    none.DeleteAllMission();
    ASSERT_TRUE(LoadFromBytes(none, empty));
    ASSERT_EQ(none.GetMissionCount(), 1);
    ASSERT_NE(none.GetMissionSel(), nullptr);
    EXPECT_EQ(none.GetMissionSel()->GetName(), "Missione 1");
}

TEST(ProjectFile, ASurveyWith600ZonePointsLoadsWithTheFirst511AndSaysSo)
{
    TMainDocument doc(nullptr);
    std::string bytes = WithoutTrailer(SaveToBytes(doc));
    // Header, name, flag, then 132 bytes of mission parameters (version, two zero lengths, 120
    // fixed) lead to the zone block.
    const std::size_t zone = 64 + LeUStr("Missione 1").size() + 1 + 132;
    ASSERT_EQ(bytes.substr(zone, 8), LeInt32(2) + LeInt32(0));
    // The empty zone is replaced by 600 points, 9600 bytes, so every later block shifts and must
    // still be found.
    std::string block = LeInt32(2) + LeInt32(600);
    for (int i = 0; i < 600; ++i) block += LeDouble(1000.0 + i) + LeDouble(2000.0 + 2 * i);
    bytes.replace(zone, 8, block);

    TMainDocument loaded(nullptr);
    loaded.DeleteAllMission();
    ASSERT_TRUE(LoadFromBytes(loaded, bytes)) << loaded.GetLastFileError();
    const TMissionPerimeter& z = *loaded.GetMissionPerimeter();
    ASSERT_EQ(z.GetCount(), 511);
    EXPECT_EQ(z.GetPointAt(0).fX, 1000.0);
    // Point 510 is 1000 + 510 = 1510 east and 2000 + 2 × 510 = 3020 north.
    EXPECT_EQ(z.GetPointAt(510).fX, 1510.0);
    EXPECT_EQ(z.GetPointAt(510).fY, 3020.0);
    // The contour step of the block after the zone proves the extra 89 points were read past and
    // not treated as the next block.
    EXPECT_EQ(loaded.GetModelParametersPtr()->fContourLineStep, 10.0) << "the blocks after the zone are read in step";
    ASSERT_EQ(loaded.GetLoadRemarks().size(), 1U);
    EXPECT_NE(loaded.GetLoadRemarks()[0].find("600 vertices"), std::string::npos) << loaded.GetLoadRemarks()[0];
}

// ---- Damaged files ------------------------------------------------------------------------

// A refused file leaves a selected survey, counts as unchanged and adds nothing.
void ExpectRefused(const std::string& bytes, const std::string& sWhat)
{
    TMainDocument doc(nullptr);
    doc.DeleteAllMission();
    EXPECT_FALSE(LoadFromBytes(doc, bytes)) << sWhat;
    // Whatever the file held, the document must end with exactly one selected default survey,
    // counted as unchanged, with a reason set.
    EXPECT_EQ(doc.GetMissionCount(), 1) << sWhat;
    ASSERT_NE(doc.GetMissionSel(), nullptr) << sWhat;
    EXPECT_EQ(doc.GetMissionSel()->GetName(), "Missione 1") << sWhat;
    EXPECT_FALSE(doc.SomethingChanged()) << sWhat;
    EXPECT_FALSE(doc.GetLastFileError().empty()) << sWhat;
}

TEST(ProjectFile, AMagicLengthAbove128IsNotAProject)
{
    TMainDocument doc(nullptr);
    std::string bytes = WithoutTrailer(SaveToBytes(doc));
    // One unit more than the limit, with the rest of a valid file after it.
    PutInt32(bytes, 0, 129);
    ExpectRefused(bytes, "length 129");
    // Even a file long enough to hold 129 units of the magic itself.
    std::string longMagic = LeInt32(129);
    for (int i = 0; i < 129; ++i)
        longMagic += std::string("QVFF-2019-BINARY-STREAM").substr(static_cast<std::size_t>(i % 23), 1) + '\0';
    // The original file from its version field on follows the 4 + 258 bytes of long magic.
    ExpectRefused(longMagic + bytes.substr(50), "long magic");
}

TEST(ProjectFile, AWrongVersionInAnyBlockMakesTheFileInvalid)
{
    const TSmallFile small;
    const std::string& good = small.bytes;
    const TSmallOffsets& o = small.o;
    // The unpatched bytes must load, so each refusal below comes from its patch alone.
    ASSERT_TRUE(LoadFromBytes(*std::make_unique<TMainDocument>(nullptr), good));

    const struct {
        const char* szBlock;
        std::size_t at;
        std::int32_t dExpected;
    } blocks[] = {
        {"file", 50, 4},
        {"mission parameters", o.missionParams, 3},
        {"zone", o.zone, 2},
        {"markers", o.markers, 2},
        {"waypoints", o.waypoints, 2},
        {"3D waypoints", o.waypoints3D, 2},
        {"terrain-aware waypoints", o.aware, 2},
        {"model parameters", o.model, 4},
        {"contour lines", o.contours, 1},
        {"first polyline", o.polyline0, 1},
        {"first contour vertex", o.vertex0, 1},
        {"second polyline", o.polyline1, 1},
        {"terrain model", o.mesh, 1},
        {"world file", o.worldFile, 1},
    };
    for (const auto& b : blocks) {
        // First confirms that the offset holds the expected version, so a layout change fails here
        // instead of patching the wrong bytes.
        ASSERT_EQ(good.substr(b.at, 4), LeInt32(b.dExpected)) << b.szBlock << " is not where the layout puts it";
        // Zero, one past the current version and -1 must all refuse; for example the model block
        // takes 4 but not 5.
        for (const std::int32_t dBad : {0, b.dExpected + 1, -1}) {
            std::string bad = good;
            PutInt32(bad, b.at, dBad);
            ExpectRefused(bad, std::string(b.szBlock) + " version " + std::to_string(dBad));
        }
    }
}

TEST(ProjectFile, CountsBeyondCapacityOrFileAndForeignIndicesAreRefused)
{
    const TSmallFile small;
    const std::string& good = small.bytes;
    const TSmallOffsets& o = small.o;
    // Triangle records start after the 17-byte mesh header and 72 bytes per vertex.
    const std::size_t triangles =
        o.mesh + 17 + 72 * static_cast<std::size_t>(small.doc.GetFirstMission()->MeshBuilderObj->GetPointCount());

    const struct {
        const char* szWhat;
        std::size_t at;
        // Each case overwrites one int32 with a count above a limit, a count the remaining bytes
        // cannot hold, a negative value, or a triangle or edge index outside 1 to the point count;
        // 7 names a vertex past the last of the six.
        std::int32_t dValue;
    } cases[] = {
        {"257 surveys", 60, 257},
        {"more surveys than the file holds", 60, 2},
        {"negative survey count", 60, -1},
        {"a name longer than the file", 64, 1 << 30},
        {"a negative name length", 64, -5},
        {"4096 markers", o.markers + 4, 4096},
        {"more markers than the file holds", o.markers + 4, 4000},
        {"a polyline count beyond the file", o.contours + 4, 1 << 28},
        {"a vertex count beyond the file", o.polyline0 + 6, 1 << 28},
        {"5,000,001 terrain points", o.mesh + 4, 5000001},
        {"15,000,001 triangles", o.mesh + 8, 15000001},
        {"45,000,001 edges", o.mesh + 12, 45000001},
        {"terrain records beyond the file", o.mesh + 4, 4000000},
        {"a triangle naming vertex 0", triangles, 0},
        {"a triangle naming a vertex past the last", triangles + 4, 7},
        {"an edge naming a vertex past the last", o.image - 4, 99},
    };
    for (const auto& c : cases) {
        std::string bad = good;
        // o.image - 4 is the second index of the last edge, the int32 just before the image block.
        PutInt32(bad, c.at, c.dValue);
        ExpectRefused(bad, c.szWhat);
    }
}

TEST(ProjectFile, ValuesNoSurveyCanHoldAreRefusedNamingTheValue)
{
    const TSmallFile small;
    const std::string& good = small.bytes;
    const TSmallOffsets& o = small.o;
    const double fNaN = std::numeric_limits<double>::quiet_NaN();
    const double fInf = std::numeric_limits<double>::infinity();
    // The first terrain vertex holds its easting at +0, height at +16, a normal at +24 and a
    // texture coordinate at +48; the next vertex starts 72 bytes on.
    const std::size_t meshVertex0 = o.mesh + 17;

    const struct {
        const char* szWhat;
        std::size_t at;
        std::string sBytes;
        // Zone vertex n starts at zone + 8 + 16(n − 1), so zone + 32 is the northing of vertex 2.
        const char* szSaid; // part of the reason
    } cases[] = {
        {"UTM zone 0", 55, LeInt32(0), "UTM zone number 0"},
        {"UTM zone 61", 55, LeInt32(61), "UTM zone number 61"},
        {"hemisphere byte 2", 59, std::string(1, '\2'), "neither 0 nor 1"},
        {"a NaN zone easting", o.zone + 8, LeDouble(fNaN), "zone vertex 1"},
        {"a zone northing of 1e300", o.zone + 16 + 16, LeDouble(1e300), "zone vertex 2"},
        {"an infinite marker", o.markers + 8 + 16, LeDouble(fInf), "marker point 1"},
        {"a NaN contour height", o.vertex0 + 20, LeDouble(fNaN), "contour line 1"},
        {"a terrain height of 1e300", meshVertex0 + 16, LeDouble(1e300), "terrain point 1"},
        {"a terrain height of -32768", meshVertex0 + 72 + 16, LeDouble(-32768.0), "terrain point 2"},
        {"a NaN terrain easting", meshVertex0, LeDouble(fNaN), "terrain point 1"},
        {"an infinite normal", meshVertex0 + 24, LeDouble(fInf), "normal"},
        {"a texture coordinate of 5000", meshVertex0 + 48, LeDouble(5000.0), "texture coordinate"},
        {"an unknown model source", o.model + 4, std::string(1, '\7'), "value out of range"},
        {"an image size limit of 0", o.model + 7, LeInt32(0), "image size limit"},
        {"a NaN open-sea share", o.model + 53, LeDouble(fNaN), "value out of range"},
        {"pixels of no width", o.worldFile + 4, LeDouble(0.0), "no size"},
        {"a NaN picture corner", o.worldFile + 36, LeDouble(fNaN), "picture's corner"},
    };
    for (const auto& c : cases) {
        std::string bad = good;
        bad.replace(c.at, c.sBytes.size(), c.sBytes);
        ExpectRefused(bad, c.szWhat);
        TMainDocument doc(nullptr);
        // The same bytes are loaded again to read the reason, which must name the offending value.
        LoadFromBytes(doc, bad);
        EXPECT_NE(doc.GetLastFileError().find(c.szSaid), std::string::npos) << c.szWhat << ": " << doc.GetLastFileError();
    }
}

TEST(ProjectFile, ContourParametersThatCannotDrawContoursAreNamedWhenLoading)
{
    const TSmallFile small;
    // The contour step double is at model + 12 and the highlight-every int32 at model + 20.
    const std::size_t step = small.o.model + 12, every = small.o.model + 20;
    const struct {
        const char* szWhat;
        std::size_t at;
        std::string sBytes;
        const char* szSaid;
    } cases[] = {
        {"a step of 0", step, LeDouble(0.0), "greater than zero"},
        {"a NaN step", step, LeDouble(std::numeric_limits<double>::quiet_NaN()), "greater than zero"},
        // The small model spans 10 m to 20 m: 0.0005 m makes 20,000 levels.
        {"a step of 0.0005 m", step, LeDouble(0.0005), "20000 contour levels"},
        {"highlight every 0", every, LeInt32(0), "Highlight every"},
    };
    for (const auto& c : cases) {
        std::string bytes = small.bytes;
        bytes.replace(c.at, c.sBytes.size(), c.sBytes);
        TMainDocument doc(nullptr);
        doc.DeleteAllMission();
        // These values don't refuse the file: it loads with one remark naming the problem and
        // keeps its stored contours.
        ASSERT_TRUE(LoadFromBytes(doc, bytes)) << c.szWhat << ": " << doc.GetLastFileError();
        ASSERT_EQ(doc.GetLoadRemarks().size(), 1U) << c.szWhat;
        EXPECT_NE(doc.GetLoadRemarks()[0].find(c.szSaid), std::string::npos) << c.szWhat << ": " << doc.GetLoadRemarks()[0];
        EXPECT_EQ(doc.GetFirstMission()->CLManagerObj->GetPolylineCount(), 2) << "the stored contours stay";
    }
    TMainDocument plain(nullptr);
    ASSERT_TRUE(LoadFromBytes(plain, small.bytes));
    // The unpatched file gives no remark, so each remark above comes from its patch.
    EXPECT_TRUE(plain.GetLoadRemarks().empty());
}

// A large model's vertices are checked, and their height range found, on two threads: the
// lowest and the highest height lie in different halves and both must count.
TEST(ProjectFile, TheHeightRangeOfALargeLoadedModelCoversBothHalves)
{
    constexpr std::int32_t kPoints = 300000;
    // A bare mesh block: version 1, 300,000 points, no triangles or edges, flag 0, then the raw
    // vertex records.
    std::string block = LeInt32(1) + LeInt32(kPoints) + LeInt32(0) + LeInt32(0) + std::string(1, '\0');
    for (std::int32_t i = 0; i < kPoints; ++i) {
        TMeshVertex v;
        v.x = 300000.0 + i % 1000;
        v.y = 4900000.0 + i / 1000;
        // Height 20 at point 1000 and 10 at point 299,000, 15 elsewhere; a scan of one half alone
        // would see a 5 m span, (20 − 15) / 0.0005 = 10,000 levels, not 20,000.
        v.z = i == 1000 ? 20.0 : i == kPoints - 1000 ? 10.0 : 15.0;
        // The in-memory TMeshVertex bytes are appended as they are, which LoadFromFile accepts as
        // vertex records.
        block.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    TMainDocument doc(nullptr);
    TMissionObject& m = *doc.GetMissionSel();
    std::istringstream in(block);
    ASSERT_TRUE(m.MeshBuilderObj->LoadFromFile(in));
    m.FModelParameters.fContourLineStep = 0.0005; // 20,000 levels over 10 m to 20 m
    const std::string bytes = SaveToBytes(doc);

    TMainDocument loaded(nullptr);
    loaded.DeleteAllMission();
    ASSERT_TRUE(LoadFromBytes(loaded, bytes)) << loaded.GetLastFileError();
    ASSERT_EQ(loaded.GetLoadRemarks().size(), 1U);
    EXPECT_NE(loaded.GetLoadRemarks()[0].find("20000 contour levels"), std::string::npos) << loaded.GetLoadRemarks()[0];
}

// ---- Checksum trailer -----------------------------------------------------------------------

TEST(ProjectFile, ADamagedFileIsReportedAndOpensOnlyWhenTheUserAgrees)
{
    TMainDocument doc(nullptr);
    FillSmallSurvey(doc);
    const std::string good = SaveToBytes(doc);
    // Byte 68 is the first UTF-16 unit of the name, after the 64-byte header and the name's
    // length.
    const std::size_t name = 64 + 4; // the first UTF-16 unit of the survey's name "S"
    ASSERT_EQ(good[name], 'S');

    std::string renamed = good;
    renamed[name] = static_cast<char>(good[name] ^ 0x02); // "Q": a change no range check can see
    std::string badSum = good;
    // Flips the top bit of the checksum's last byte.
    badSum[good.size() - 1] = static_cast<char>(good.back() ^ 0x80);
    std::string badTag = good;
    // Overwrites the first tag byte, 12 bytes from the end.
    badTag[good.size() - 12] = 'W';
    const struct {
        const char* szWhat;
        std::string sBytes;
    } damaged[] = {{"a flipped bit in a name", renamed},
                   {"a flipped bit in the checksum", badSum},
                   {"a flipped bit in the tag", badTag},
                   {"bytes added after the trailer", good + "more"}};
    for (const auto& d : damaged) {
        ExpectRefused(d.sBytes, d.szWhat);
        TMainDocument refused(nullptr);
        refused.DeleteAllMission();
        EXPECT_FALSE(LoadFromBytes(refused, d.sBytes)) << d.szWhat;
        // LastLoadFoundDamage tells a checksum failure apart from other refusals, so a caller can
        // offer to open the file anyway.
        EXPECT_TRUE(refused.LastLoadFoundDamage()) << d.szWhat;
        EXPECT_NE(refused.GetLastFileError().find("damaged"), std::string::npos) << refused.GetLastFileError();

        TMainDocument anyway(nullptr);
        anyway.DeleteAllMission();
        // The last argument opens a damaged file anyway, and then no damage is flagged.
        EXPECT_TRUE(LoadFromBytes(anyway, d.sBytes, true)) << d.szWhat << ": " << anyway.GetLastFileError();
        EXPECT_FALSE(anyway.LastLoadFoundDamage()) << d.szWhat;
    }
    TMainDocument anyway(nullptr);
    anyway.DeleteAllMission();
    ASSERT_TRUE(LoadFromBytes(anyway, renamed, true));
    EXPECT_EQ(anyway.GetMissionSel()->GetName(), "Q") << "opened anyway, the file is read as it is";

    // A genuine file and one from before the trailer both load without a word.
    for (const std::string& bytes : {good, WithoutTrailer(good)}) {
        TMainDocument loaded(nullptr);
        loaded.DeleteAllMission();
        EXPECT_TRUE(LoadFromBytes(loaded, bytes)) << loaded.GetLastFileError();
        EXPECT_FALSE(loaded.LastLoadFoundDamage());
        EXPECT_TRUE(loaded.GetLoadRemarks().empty());
        // Both save back to the full file, trailer included.
        EXPECT_EQ(SaveToBytes(loaded), good) << "saved again, the file gets its trailer";
    }
}

TEST(ProjectFile, APictureThatIsNotAPlausiblePngIsRefused)
{
    const TSmallFile small;
    const std::string& good = small.bytes;
    const std::size_t png = small.o.image + 1;
    // 8 bytes from the start of the IDAT name lies a few bytes into that chunk's compressed data.
    const std::size_t pixels = good.find("IDAT", png) + 8;

    const struct {
        const char* szWhat;
        std::size_t at;
        std::string sBytes;
    } cases[] = {
        {"another format's signature", png, "BM"},
        {"a header chunk of another name", png + 12, "IHDX"},
        {"a size above the pixel limit", png + 16, std::string("\x00\x10\x00\x00\x00\x10\x00\x00", 8)},
        {"an unknown colour type", png + 25, std::string(1, '\x05')},
        {"damaged pixel data", pixels, std::string(6, '\xff')},
    };
    for (const auto& c : cases) {
        std::string bad = good;
        bad.replace(c.at, c.sBytes.size(), c.sBytes);
        ExpectRefused(bad, c.szWhat);
    }
}

TEST(ProjectFile, TruncationAtEveryOffsetEndsAsACleanFailure)
{
    TMainDocument doc(nullptr);
    FillSmallSurvey(doc);
    doc.NewMission("second");
    const std::string good = SaveToBytes(doc);
    ASSERT_GT(good.size(), 900U);
    // The last 12 bytes are the trailer, so body is where a file without a trailer would end.
    const std::size_t body = good.size() - 12;
    // Every prefix length, from empty to one byte short of the whole file.
    for (std::size_t n = 0; n < good.size(); ++n) {
        TMainDocument loaded(nullptr);
        loaded.DeleteAllMission();
        const bool bLoaded = LoadFromBytes(loaded, good.substr(0, n));
        // Only the cut exactly at body loads, with both surveys; every other cut falls back to one
        // survey.
        ASSERT_EQ(loaded.GetMissionCount(), n == body ? 2 : 1) << "cut at " << n;
        ASSERT_NE(loaded.GetMissionSel(), nullptr) << "cut at " << n;
        if (n == body) {
            // Cut exactly before the trailer, the file is one from before the trailer.
            EXPECT_TRUE(bLoaded) << loaded.GetLastFileError();
        } else {
            ASSERT_FALSE(bLoaded) << "cut at " << n;
            // A cut inside the trailer leaves bytes after the last survey that are no trailer.
            EXPECT_EQ(loaded.LastLoadFoundDamage(), n > body) << "cut at " << n;
        }
    }
}

TEST(ProjectFile, AFailedLoadKeepsTheSurveysTheDocumentHad)
{
    TMainDocument doc(nullptr);
    doc.NewMission("kept");
    // Kept to show the selection is the same survey after the failed load.
    const PMissionObject selected = doc.GetMissionSel();
    EXPECT_FALSE(LoadFromBytes(doc, "not a project"));
    EXPECT_EQ(doc.GetMissionCount(), 2);
    EXPECT_EQ(doc.GetMissionSel(), selected);

    TNullProgress progress;
    const fs::path missing = testing::FreshScratchFolder() / "missing.cvf";
    // A previous file name that must survive the refused load of a missing file.
    doc.sProjectFileName = "earlier.cvf";
    EXPECT_FALSE(doc.LoadProject(missing.string(), progress));
    EXPECT_EQ(doc.sProjectFileName, "earlier.cvf") << "a refused file never becomes the document's file";
    EXPECT_NE(doc.GetLastFileError().find("missing.cvf"), std::string::npos) << doc.GetLastFileError();
    // The missing file adds or removes no survey.
    EXPECT_EQ(doc.GetMissionCount(), 2);
}

} // namespace
} // namespace varnolt

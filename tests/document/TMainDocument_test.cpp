/*
 * Tests the main document's survey bookkeeping: the default survey, project naming, selection and
 * iteration, deletion, image slots and the UTM setters. They also cover the calls the document
 * sends to the map page for the zone and markers, the report's figures, static image download and
 * SRTM sampling. Many tests use TReadyMap, whose host records each script call as a string and
 * serves fields such as PolyArea. Checks therefore parse those strings, and FirstTwoArguments
 * pulls the latitude and longitude out of them. Several tests clear the recorded calls before the
 * step under test, so only that step's calls are counted.
 */
#include "document/TMainDocument.h"

#include "DocumentTestSupport.h"
#include "acquisition/TGoogleStaticMapManager.h"
#include "acquisition/TMeshBuilderPointSink.h"
#include "tests/acquisition/StaticMapTestSupport.h"
#include "tests/imagery/TestFiles.h"
#include "tests/terrain/TerrainTestSupport.h"
#include "core/NumberFormat.h"
#include "core/UnitSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace varnolt {
namespace {

using testing::TReadyMap;

// The two numbers at the start of a call's argument list, e.g. GotoLatLngZ(45.1,9.2,15).
std::pair<double, double> FirstTwoArguments(const std::string& sCall)
{
    // The first number runs from the first '(' to the next comma, and the second ends at the
    // following comma or ')'. For "GotoLatLngZ(45.1,9.2,15)" this gives 45.1 and 9.2. strtod stops
    // at the first character it cannot parse, so a trailing ']' left in the second piece does no
    // harm.
    const auto open = sCall.find('(');
    const auto comma = sCall.find(',', open);
    const auto end = sCall.find_first_of(",)", comma + 1);
    return {std::strtod(sCall.substr(open + 1, comma - open - 1).c_str(), nullptr),
            std::strtod(sCall.substr(comma + 1, end - comma - 1).c_str(), nullptr)};
}

TEST(TMainDocument, ANewDocumentHasOneSelectedDefaultSurveyAndIsUnchanged)
{
    TMainDocument doc(nullptr);
    ASSERT_EQ(doc.GetMissionCount(), 1);
    const PMissionObject m = doc.GetMissionSel();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m, doc.GetFirstMission());
    EXPECT_EQ(m->GetName(), "Missione 1");
    EXPECT_EQ(m->GetMainDoc(), &doc);
    EXPECT_FALSE(doc.SomethingChanged());
    EXPECT_EQ(doc.sProjectFileName, "no_name.cvf");
    EXPECT_TRUE(doc.ProjectFileNameIsNoName());

    // The survey's parameters start from their defaults (the records' own tests list them).
    EXPECT_EQ(doc.GetModelParametersPtr()->dImageSizeLimit, 4096);
    EXPECT_EQ(doc.GetModelParametersPtr()->ImageType, GIT_SATELLITE);
    // A lateral overlap of -1.0 is the stored default.
    EXPECT_EQ(doc.GetLastParamsSel()->fLateralOverlap, -1.0);
    EXPECT_EQ(doc.GetLastParamsSel()->fSpeed, 12.0F);

    // Every member exists and is empty.
    EXPECT_EQ((*doc.GetMissionPerimeterSel())->GetCount(), 0);
    EXPECT_EQ((*doc.GetMeshBuilderObjSel())->GetPointCount(), 0);
    EXPECT_EQ((*doc.GetCLManagerObjSel())->GetPolylineCount(), 0);
    EXPECT_EQ((*doc.GetImageObjSel())->GetFIBitmapPtr(), nullptr);
    EXPECT_EQ(doc.TempImageObj, nullptr);
    EXPECT_FALSE(doc.FShowVerticalPathFlag);
    EXPECT_TRUE(doc.FShowFlightPathFlag && doc.FShowMarkersFlag && doc.FShowPhotosFlag);
    EXPECT_FALSE(doc.FAllowGPSDronePosition);
}

TEST(TMainDocument, TheNoNameTestIsExactAndCaseSensitive)
{
    TMainDocument doc(nullptr);
    doc.sProjectFileName = "No_Name.cvf";
    EXPECT_FALSE(doc.ProjectFileNameIsNoName());
    doc.sProjectFileName = "/data/no_name.cvf";
    EXPECT_FALSE(doc.ProjectFileNameIsNoName());
    doc.ResetProjectFileName();
    EXPECT_TRUE(doc.ProjectFileNameIsNoName());
}

TEST(TMainDocument, SurveysAreAppendedSelectedAndIteratedInOrder)
{
    TMainDocument doc(nullptr);
    // The document already holds its default survey, so this call adds nothing and does not mark
    // the document changed.
    doc.CreateDefaultMission();
    EXPECT_EQ(doc.GetMissionCount(), 1) << "a document with a survey gets no default one";
    EXPECT_FALSE(doc.SomethingChanged());

    const PMissionObject second = doc.NewMission("North ridge");
    EXPECT_TRUE(doc.SomethingChanged());
    EXPECT_EQ(doc.GetMissionSel(), second);
    std::vector<std::string> names;
    // GetNextMision returns nullptr after the last survey, which ends the walk.
    for (PMissionObject m = doc.GetFirstMission(); m != nullptr; m = doc.GetNextMision(m)) names.push_back(m->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Missione 1", "North ridge"}));

    doc.SelMission(doc.GetFirstMission());
    // Only the selected survey takes the new type, and the second survey keeps 0.
    doc.SetSelMissionType(-1);
    EXPECT_EQ(doc.GetFirstMission()->MissionParams.dMissionType, -1);
    EXPECT_EQ(second->MissionParams.dMissionType, 0);
}

TEST(TMainDocument, DeleteAllMissionRemovesOverlaysAndLeavesNoSelection)
{
    TReadyMap map;
    TMainDocument doc(&map.map);
    doc.NewMission("second");
    doc.ResetChangedFlag();

    doc.DeleteAllMission();
    EXPECT_EQ(doc.GetMissionCount(), 0);
    EXPECT_TRUE(doc.SomethingChanged());
    // The default survey and "second" each had an overlay, which gives two removals.
    EXPECT_EQ(map.CallsStartingWith("RemoveImage(").size(), 2U) << "one overlay removal per survey";

    // Without a selection every accessor answers none, and the survey operations do nothing.
    EXPECT_EQ(doc.GetMissionSel(), nullptr);
    EXPECT_EQ(doc.GetMissionPerimeterSel(), nullptr);
    EXPECT_EQ(doc.GetMarkersManagerSel(), nullptr);
    EXPECT_EQ(doc.GetWaypointManagerSel(), nullptr);
    EXPECT_EQ(doc.GetWaypoint3DManagerSel(), nullptr);
    EXPECT_EQ(doc.GetTerrainAwareManagerSel(), nullptr);
    EXPECT_EQ(doc.GetCLManagerObjSel(), nullptr);
    EXPECT_EQ(doc.GetMeshBuilderObjSel(), nullptr);
    EXPECT_EQ(doc.GetImageObjSel(), nullptr);
    EXPECT_EQ(doc.GetPhotosObjSel(), nullptr);
    EXPECT_EQ(doc.GetModelParametersPtr(), nullptr);
    EXPECT_EQ(doc.GetLastParamsSel(), nullptr);
    EXPECT_EQ(doc.GetMissionPerimeter(), nullptr);
    EXPECT_TRUE(doc.RefreshReport(true).empty());
    doc.SetSelMissionType(-1);
    doc.AssignImageObjectSel(std::make_unique<TPMImageObject>());
    doc.RefreshMissionPerimeter(true);
    doc.RefreshMarkers();

    // With no surveys left, the default survey is created again with its first name.
    doc.CreateDefaultMission();
    ASSERT_NE(doc.GetMissionSel(), nullptr);
    EXPECT_EQ(doc.GetMissionSel()->GetName(), "Missione 1");
}

TEST(TMainDocument, AReplacedImageIsSeenThroughTheSlotHeldBefore)
{
    TMainDocument doc(nullptr);
    PPMImageObject* slot = doc.GetImageObjSel();
    ASSERT_NE(slot, nullptr);
    doc.WindowResize(400, 300);
    // The view is given the slot itself rather than the image, which is why it sees a replacement
    // made later through the same slot.
    doc.ImgViewObj->SetImageParams(slot);

    auto image = std::make_unique<TPMImageObject>();
    ASSERT_TRUE(image->NewImage(80, 60));
    const TPMImageObject* raw = image.get();
    // The assignment replaces what the slot points to and keeps the slot, so the pointer taken
    // earlier stays valid.
    doc.AssignImageObjectSel(std::move(image));

    EXPECT_EQ(slot->get(), raw);
    EXPECT_EQ(doc.ImgViewObj->GetImageSlot(), slot);
    EXPECT_EQ((*doc.ImgViewObj->GetImageSlot())->GetWidth(), 80);

    // Refitting measures the image now in the slot: the 80-pixel width is the new image's.
    doc.AssignSelImageAtView(false);
    EXPECT_EQ(doc.ImgViewObj->GetImgRect().Right - doc.ImgViewObj->GetImgRect().Left, 80) << "the view fitted the new image";
}

TEST(TMainDocument, TheUtmSettersMarkTheDocumentChanged)
{
    struct TCase {
        const char* szName;
        void (*set)(TMainDocument&);
        bool (*check)(const TMainDocument&);
    };
    const TCase cases[] = {
        {"zone", [](TMainDocument& d) { d.SetFusoUTM(19); }, [](const TMainDocument& d) { return d.GetFusoUTM() == 19; }},
        {"hemisphere", [](TMainDocument& d) { d.SetSouthHemisphere(true); },
         [](const TMainDocument& d) { return d.GetSouthHemisphere(); }},
        {"automatic", [](TMainDocument& d) { d.SetUTMAuto(false); }, [](const TMainDocument& d) { return !d.GetUTMAuto(); }},
    };
    for (const TCase& c : cases) {
        TMainDocument doc(nullptr);
        c.set(doc);
        EXPECT_TRUE(c.check(doc)) << c.szName;
        EXPECT_TRUE(doc.SomethingChanged()) << c.szName;
        // The setters change the zone settings but leave the document's own transformation object
        // in its slot.
        EXPECT_EQ(doc.GetCoordinateTransformationSlot(), doc.CoordinateTransformationObj) << c.szName;
    }
}

TEST(TMainDocument, TheZoneIsDrawnAndCentredOnTheRunningMidpoint)
{
    // (lat, lng) of the zone's vertices, in drawing order.
    const std::vector<std::pair<double, double>> vertices = {{44.30, -71.32}, {44.31, -71.30}, {44.28, -71.28}, {44.27, -71.31}};

    struct TCase {
        const char* szName;
        std::size_t dVertices;
        bool bCentre;
        std::size_t dGotoCalls;
    };
    const TCase cases[] = {
        {"empty zone only clears the map's zone", 0, true, 0},
        {"one vertex is drawn but the map stays", 1, true, 0},
        {"four vertices move the map", 4, true, 1},
        {"without centring the map stays", 4, false, 0},
    };
    for (const TCase& c : cases) {
        TReadyMap map;
        TMainDocument doc(&map.map);
        TMissionPerimeter& zone = *doc.GetMissionPerimeter();
        for (std::size_t i = 0; i < c.dVertices; ++i) {
            // TPoint2D takes longitude as x and latitude as y, hence the swapped order from the
            // vertex table.
            zone.AddPoint(doc.FromLatLngToPoint(TPoint2D{vertices[i].second, vertices[i].first}));
        }
        map.host.Calls.clear();
        doc.RefreshMissionPerimeter(c.bCentre);

        // The whole zone goes to the page in one call, as [[lat,lng],...].
        ASSERT_FALSE(map.host.Calls.empty()) << c.szName;
        const auto sets = map.CallsStartingWith("setZoneLatLngs(");
        ASSERT_EQ(sets.size(), 1U) << c.szName;
        // The zone is set before anything else the refresh sends, including the move of the map.
        EXPECT_EQ(map.host.Calls.front(), sets.front()) << c.szName;
        EXPECT_TRUE(map.CallsStartingWith("addZoneLatLng(").empty()) << c.szName;
        std::vector<std::pair<double, double>> sent;
        // The search from index 1 first finds the opening '[' of the outer list. Each further '['
        // then opens one vertex, so an empty zone "[]" yields no vertices.
        for (std::size_t at = sets.front().find('[', 1); (at = sets.front().find('[', at + 1)) != std::string::npos;) {
            sent.push_back(FirstTwoArguments("(" + sets.front().substr(at + 1)));
        }
        ASSERT_EQ(sent.size(), c.dVertices) << c.szName << ": " << sets.front();
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_NEAR(sent[i].first, vertices[i].first, 1e-7) << c.szName;
            EXPECT_NEAR(sent[i].second, vertices[i].second, 1e-7) << c.szName;
        }
        const auto gotos = map.CallsStartingWith("GotoLatLngZ(");
        ASSERT_EQ(gotos.size(), c.dGotoCalls) << c.szName;
        if (!gotos.empty()) {
            // ((v0 + v1) / 2 + v2) / 2 + v3) / 2: the last vertex weighs one half.
            double clat = vertices[0].first, clng = vertices[0].second;
            for (std::size_t i = 1; i < c.dVertices; ++i) {
                clat = (clat + vertices[i].first) / 2.0;
                clng = (clng + vertices[i].second) / 2.0;
            }
            const auto [lat, lng] = FirstTwoArguments(gotos.front());
            EXPECT_NEAR(lat, clat, 1e-7);
            EXPECT_NEAR(lng, clng, 1e-7);
            // The map is moved to zoom level 15, passed as the third argument.
            EXPECT_NE(gotos.front().find(",15)"), std::string::npos) << gotos.front();
            // This shows the centre is the running midpoint rather than the plain average of the
            // four vertices.
            EXPECT_GT(std::fabs(clat - (44.30 + 44.31 + 44.28 + 44.27) / 4.0), 1e-3) << "the centre is not the mean";
        }
    }
}

TEST(TMainDocument, MarkersAreRedrawnInListOrderWithoutText)
{
    TReadyMap map;
    TMainDocument doc(&map.map);
    const std::vector<std::pair<double, double>> markers = {{44.29, -71.31}, {44.28, -71.29}};
    for (const auto& [lat, lng] : markers) doc.GetMarkersManager()->Add(doc.FromLatLngToPoint(TPoint2D{lng, lat}));
    map.host.Calls.clear();

    doc.RefreshMarkers();
    // The expected calls are one clear followed by one AddMarker per marker, with nothing else
    // sent.
    ASSERT_EQ(map.host.Calls.size(), 3U);
    EXPECT_EQ(map.host.Calls[0], "ClearMarkers()");
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const std::string& call = map.host.Calls[i + 1];
        ASSERT_EQ(call.rfind("AddMarker(", 0), 0U) << call;
        const auto [lat, lng] = FirstTwoArguments(call);
        EXPECT_NEAR(lat, markers[i].first, 1e-7);
        EXPECT_NEAR(lng, markers[i].second, 1e-7);
        // The last argument of each AddMarker is an empty string.
        EXPECT_NE(call.find("\"\")"), std::string::npos) << "no text: " << call;
    }
}

TEST(TMainDocument, TheReportTakesTheSelectedSurveysFiguresAndTheMapHostsArea)
{
    TReadyMap map;
    // The host reports 250000 m², which is 25 ha. The perimeter's own triangle is 0.5 × 700 × 300
    // = 105000 m², or 10.5 ha. So the "25 ha" line shows that the planar area comes from the host.
    map.host.Fields["PolyArea"] = "250000";
    // The second and third counts show up as the "Elevation: 12" and "StaticMap: 4" lines.
    map.map.IncGoogleAPICount(1, 12, 4);
    TMainDocument doc(&map.map);
    TMissionObject& m = *doc.GetMissionSel();
    m.MissionPerimeter->AddPoint(TPoint2D{500000.0, 4900000.0});
    m.MissionPerimeter->AddPoint(TPoint2D{500700.0, 4900000.0});
    m.MissionPerimeter->AddPoint(TPoint2D{500700.0, 4900300.0});
    // The heights run from 100 m to 104 m, so the minimum the report shows is 100 m.
    for (int i = 0; i < 5; ++i) m.MeshBuilderObj->AddPoint(500000.0 + 10.0 * i, 4900000.0 + 7.0 * (i % 2), 100.0 + i, false);
    m.CLManagerObj->NewPolyline();
    ASSERT_TRUE(m.ImageObj->NewImage(64, 32));

    std::vector<std::string> texts;
    for (const TReportLine& line : doc.RefreshReport(true)) texts.push_back(line.sText);
    auto has = [&](const std::string& s) { return std::find(texts.begin(), texts.end(), s) != texts.end(); };
    EXPECT_TRUE(has("3D points acquired: 5"));
    EXPECT_TRUE(has("Contour lines processed: 1"));
    EXPECT_TRUE(has("Width : 64 Pixel"));
    EXPECT_TRUE(has("Height : 32 Pixel"));
    EXPECT_TRUE(has("Elevation min : " + FormatValueWithUnit(100.0, UK_METRE)));
    EXPECT_TRUE(has("Planar Area: " + FormatValueWithUnit(25.0, UK_HECTARE)));
    EXPECT_TRUE(has("Elevation: 12"));
    EXPECT_TRUE(has("StaticMap: 4"));
}

TEST(TMainDocument, AnAcquiredImageTakesTheSelectedSurveysSlotAndIsCounted)
{
    TReadyMap map;
    TMainDocument doc(&map.map);
    PPMImageObject* slot = doc.GetImageObjSel();
    TMissionPerimeter zone;
    for (const auto& [lat, lng] : {std::pair{44.280, -71.300}, {44.280, -71.296}, {44.277, -71.296}}) {
        zone.AddPoint(doc.FromLatLngToPoint(TPoint2D{lng, lat}));
    }
    // The zone's bounds are computed before the zone is passed to the download.
    zone.CalcBounds();
    doc.ResetChangedFlag();
    const std::string sFolder = (testing::FreshScratchFolder() / "").string();
    TNullProgress progress;
    testing::TScriptedPrompt prompt;

    // No image arrives: nothing changes.
    testing::TPictureDownloader failing({1});
    TGoogleStaticMapManager refused("key", failing, progress, prompt, sFolder);
    // A refused download leaves the slot empty, the document unchanged and the static map count at
    // zero.
    EXPECT_FALSE(doc.DownloadGoogleStaticImage(refused, true, &zone));
    EXPECT_EQ((*slot)->GetFIBitmapPtr(), nullptr);
    EXPECT_FALSE(doc.SomethingChanged());
    EXPECT_EQ(map.map.GoogleStaticMapAPICount(), 0);
    // Without a zone the download is refused as well.
    EXPECT_FALSE(doc.DownloadGoogleStaticImage(refused, true, nullptr));

    testing::TPictureDownloader downloader;
    TGoogleStaticMapManager manager("key", downloader, progress, prompt, sFolder);
    ASSERT_TRUE(doc.DownloadGoogleStaticImage(manager, true, &zone));
    EXPECT_EQ(slot, doc.GetImageObjSel());
    ASSERT_NE((*slot)->GetFIBitmapPtr(), nullptr) << "the slot held before sees the new picture";
    // The test downloader supplies a picture 1280 pixels wide.
    EXPECT_EQ((*slot)->GetWidth(), 1280);
    EXPECT_TRUE((*slot)->GetWorldFileObject().bValid);
    EXPECT_EQ(map.map.GoogleStaticMapAPICount(), 1);
    EXPECT_TRUE(doc.SomethingChanged());
    // The requested map type matches the default image type, GIT_SATELLITE.
    EXPECT_EQ(testing::QueryValue(downloader.Urls.at(0), "maptype"), "satellite") << downloader.Urls.at(0);
}

TEST(TMainDocument, TheSrtmSamplerWorksInTheDocumentsTransformation)
{
    const char* szData = std::getenv("VARNOLT_TEST_DATA");
    // The test needs the SRTM tile found under the data folder named by VARNOLT_TEST_DATA.
    ASSERT_NE(szData, nullptr) << "VARNOLT_TEST_DATA is not set";
    TMainDocument doc(nullptr, (testing::FreshScratchFolder() / "").string());
    TMissionPerimeter zone;
    for (const auto& [lat, lng] : {std::pair{44.280, -71.300}, {44.280, -71.296}, {44.277, -71.296}}) {
        zone.AddPoint(doc.FromLatLngToPoint(TPoint2D{lng, lat}));
    }
    // A longitude of -71.3 gives zone floor((-71.3 + 180) / 6) + 1 = 19. The first conversion from
    // latitude and longitude fixes that zone for the whole document.
    EXPECT_EQ(doc.GetFusoUTM(), 19) << "the first conversion fixed the document's zone";

    // Every sample the sampler keeps lies in the zone, in the document's UTM zone 19.
    doc.GetMeshBuilderObjSel()->get()->Clear();
    // The perimeter set here limits which tile samples reach the sink.
    doc.SRTManager->SetPerimeter(zone);
    TMeshBuilder* mesh = doc.GetMeshBuilderObjSel()->get();
    TMeshBuilderPointSink sink(mesh);
    ASSERT_TRUE(doc.SRTManager->LoadTilePoints(&sink, TPoint2D{-72.0, 45.0}, std::string(szData) + "/srtm/N44W072.hgt"));
    ASSERT_GT(mesh->GetPointCount(), 0);
    // The zone's bounds are computed before IsInnerPoint is used to test each sample.
    zone.CalcBounds();
    // Mesh points are numbered from 1 up to the point count.
    for (std::int32_t i = 1; i <= mesh->GetPointCount(); ++i) {
        TMeshVertex v;
        mesh->GetPoint(i, v);
        EXPECT_TRUE(zone.IsInnerPoint(TPoint2D{v.x, v.y})) << i;
        EXPECT_GT(v.z, 1000.0) << "the heights of the Presidential Range";
    }
}

} // namespace
} // namespace varnolt

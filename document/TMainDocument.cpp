/*
 * Holds a project's surveys, which one is selected, and one coordinate transformation that is
 * shared with the SRT manager and the 3D map model, and writes and reads them as project files.
 * The accessors give the selected survey's slots or objects, or null when none is selected. Saving
 * runs WriteProject twice: once on a counting writer to size the progress bar, then through a
 * CRC32C-summing buffer, and appends a tag and the 4-byte checksum. Loading reads that trailer
 * first, reads the body through a summing buffer into a staged list, checks each survey, and hands
 * the surveys and header to the document only when the whole file passed.
 */
#include "document/TMainDocument.h"

#include "acquisition/StaticImageAcquisition.h"
#include "acquisition/TGoogleStaticMapManager.h"
#include "core/Crc32c.h"
#include "core/MessageIds.h"
#include "core/MessageTable.h"
#include "core/TAtomicFileWriter.h"
#include "core/TBlockFile.h"
#include "core/TBlockStreamBuffer.h"
#include "document/LoadedValueChecks.h"
#include "mapbridge/TGoogleMapObject.h"
#include "terrain/TProfile.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <istream>
#include <new>
#include <ostream>
#include <string_view>
#include <system_error>
#include <vector>

namespace varnolt {
namespace {

// The smallest survey record a file can hold: name length 4, selected flag 1, mission
// parameters of the older layout with empty texts 125, zone 8, four point lists 4 × 8, model
// parameters of the older layout 24, contour lines 8, terrain model 17, image flag 1.
constexpr std::int64_t kMinMissionRecordBytes = 4 + 1 + 125 + 8 + 4 * 8 + 24 + 8 + 17 + 1;

// The terrain classes write and read their blocks on standard streams; these go through the
// block writer and reader, so counting, progress and the end of the file apply to them as to
// every other block.
template <class TObject>
void SaveThroughStream(TBlockWriter& f, const TObject& obj)
{
    // The buffer turns the block writer into a stream buffer, so the terrain classes' stream
    // output is counted and reported like any other block. With badbit raising an exception, a
    // failed write throws here instead of only setting a flag.
    TBlockWriterBuffer buffer(f);
    std::ostream out(&buffer);
    out.exceptions(std::ios::badbit);
    if (!obj.SaveToFile(out)) throw TBlockFileError("cannot write the file (is the disk full?)");
}

// The object's own answer is returned; a badbit failure of the underlying reader throws rather
// than coming back as false.
template <class TObject>
bool LoadThroughStream(TBlockReader& f, TObject& obj)
{
    TBlockReaderBuffer buffer(f);
    std::istream in(&buffer);
    in.exceptions(std::ios::badbit);
    return obj.LoadFromFile(in);
}

// Before the terrain model is read, its three counts are held against the capacities and
// against what is left of the file, so a damaged count never makes the loader allocate.
void CheckTerrainModelFits(TBlockReader& f)
{
    // The header is four int32 values: a version and three counts. Checking Remaining first keeps
    // the four reads inside the file.
    constexpr std::int64_t kHeaderBytes = 4 * 4;
    if (f.Remaining() < kHeaderBytes) throw TBlockFileError("the file ends inside the terrain model (truncated or damaged)");
    f.ReadInt32(); // the version; the model's reader judges it
    const std::int32_t nPoints = f.ReadCount(TMeshBuilder::kMaxPoints, sizeof(TMeshVertex));
    const std::int32_t nTriangles = f.ReadCount(TMeshBuilder::kMaxTriangles, sizeof(STriangle));
    const std::int32_t nEdges = f.ReadCount(TMeshBuilder::kMaxUniqueEdges, sizeof(SEdgeIndex));
    // The sum is taken in 64 bits, so counts near 2^31 multiplied by a struct size cannot wrap
    // around and pass the comparison with Remaining.
    const std::int64_t dBytes = std::int64_t{nPoints} * std::int64_t{sizeof(TMeshVertex)} +
                                std::int64_t{nTriangles} * std::int64_t{sizeof(STriangle)} +
                                std::int64_t{nEdges} * std::int64_t{sizeof(SEdgeIndex)};
    if (dBytes > f.Remaining()) throw TBlockFileError("the file ends inside the terrain model (truncated or damaged)");
    // Seeking back the 16 header bytes lets the model's own reader read the header again;
    // NoteStreamRead tells the block reader about that direct move of the stream.
    f.Stream().seekg(-kHeaderBytes, std::ios::cur);
    f.NoteStreamRead();
}

// The zone block's stored vertex count, read ahead of its reader (which keeps only what the
// polygon holds) and put back.
std::int32_t PeekZoneCount(TBlockReader& f)
{
    // With fewer than 8 bytes left, 0 is returned and the perimeter's own reader meets the end of
    // the file. The first int32 is skipped and the second is the count. Both are put back
    // afterwards.
    if (f.Remaining() < 8) return 0;
    f.ReadInt32();
    const std::int32_t n = f.ReadInt32();
    f.Stream().seekg(-8, std::ios::cur);
    f.NoteStreamRead();
    return n;
}

// Shared by both places where the load finds that the body does not match the stored checksum.
constexpr const char* kChecksumMismatch = "the file is damaged: its content does not match the checksum stored with it";

// The checksum a file's trailer holds, when the file ends with one. The stream is left where
// it was.
struct TTrailer {
    // The trailer is present only when the last bytes start with the tag.
    bool bPresent = false;
    std::uint32_t dStored = 0;
};

// Looks at the last dTrailerSize bytes of the dSize bytes that begin at the current position. A
// tellg of -1 (a stream that cannot report its place) or a file shorter than the trailer gives
// "absent".
TTrailer ReadTrailer(std::istream& in, std::int64_t dSize, std::string_view sTag, std::int64_t dTrailerSize)
{
    TTrailer result;
    const std::streampos start = in.tellg();
    if (start < 0 || dSize < dTrailerSize) return result;
    std::string trailer(static_cast<std::size_t>(dTrailerSize), '\0');
    in.seekg(start + static_cast<std::streamoff>(dSize - dTrailerSize));
    in.read(trailer.data(), static_cast<std::streamsize>(trailer.size()));
    // A short read also means "absent". The four bytes after the tag are little-endian: bytes 78
    // 56 34 12 give 0x12345678, the order SaveProjectToStream writes them in.
    if (in.gcount() == static_cast<std::streamsize>(trailer.size()) && trailer.compare(0, sTag.size(), sTag) == 0) {
        result.bPresent = true;
        for (std::size_t i = 0; i < 4; ++i)
            result.dStored |= std::uint32_t{static_cast<unsigned char>(trailer[sTag.size() + i])} << (8 * i);
    }
    // A short read leaves eof and fail set; they are cleared so the seek back can succeed and the
    // body can be read.
    in.clear();
    in.seekg(start);
    return result;
}

// Shows the project file's progress window for one pass and closes it however the pass ends.
class TProgressWindowScope {
public:
    // Start is called on construction, and the destructor sends 100 and Stop. An exception leaving
    // the save or load still closes the window. Copies are deleted so one window is never stopped
    // twice.
    TProgressWindowScope(IProgressSink& progress, int dCaptionId) : FProgress(progress)
    {
        FProgress.Start(MessageText(dCaptionId), "");
    }
    ~TProgressWindowScope()
    {
        FProgress.Progress(100, "");
        FProgress.Stop();
    }
    TProgressWindowScope(const TProgressWindowScope&) = delete;
    TProgressWindowScope& operator=(const TProgressWindowScope&) = delete;

private:
    IProgressSink& FProgress;
};

} // namespace

// NewMission creates and selects the default survey before anything else depends on a selection.
// The transformation is created with a raw new and given to the SRT manager and the 3D model; the
// document deletes it in the destructor.
TMainDocument::TMainDocument(TGoogleMapObject* GMObj, const std::string& sWorkingFolder)
{
    GoogleMapObject = GMObj;
    NewMissionPerimeter = std::make_unique<TMissionPerimeter>();
    MissionCalculator = std::make_unique<TMissionCalculatorObject>();
    FCameraManager = std::make_unique<TCameraManager>();
    GPSManager = std::make_unique<TGPSManager>();
    FCameraManager->AddDefaultPresets();
    NewMission(std::string(kDefaultMissionName));
    ResetLastDronePosition(false);
    ResetProjectFileName();
    ImgViewObj = std::make_unique<TImageViewObject>();
    // Cleared after the default survey was added, so a fresh document does not count as changed.
    FSomethingChanged = false;
    FShowVerticalPathFlag = false;
    FShowFlightPathFlag = true;
    FShowMarkersFlag = true;
    FShowPhotosFlag = true;
    FAllowGPSDronePosition = false;
    CoordinateTransformationObj = new TCoordinateTransformation;
    SRTManager = std::make_unique<TSRTManager>(CoordinateTransformationObj, sWorkingFolder);
    GMap3DModel = std::make_unique<TGoogleMap3DModel>(CoordinateTransformationObj);
}

// The SRT manager and the 3D model are reset before the transformation they were given is deleted.
// The selection is cleared before the list is emptied, so it never points at a removed survey.
TMainDocument::~TMainDocument()
{
    TempImageObj.reset();
    ImgViewObj.reset();
    SRTManager.reset(); // the samplers hold the transformation's slot; they go first
    GMap3DModel.reset();
    delete CoordinateTransformationObj;
    CoordinateTransformationObj = nullptr;
    GPSManager.reset();
    MissionCalculator.reset();
    NewMissionPerimeter.reset();
    FCameraManager.reset();
    MissionSelPtr = nullptr;
    ListMissions.RemoveAll();
}

// ---- Coordinates and UTM settings -------------------------------------------------------

void TMainDocument::SetFusoUTM(std::int32_t value)
{
    // Each UTM setting goes straight into the shared transformation and marks the document
    // changed.
    CoordinateTransformationObj->dFusoUTM = value;
    HasChanged();
}

void TMainDocument::SetSouthHemisphere(bool value)
{
    CoordinateTransformationObj->bSouthHemisphere = value;
    HasChanged();
}

void TMainDocument::SetUTMAuto(bool value)
{
    CoordinateTransformationObj->bUTMAuto = value;
    HasChanged();
}

// ---- Surveys ----------------------------------------------------------------------------

PMissionObject TMainDocument::NewMission(const std::string& sName)
{
    // The new survey goes at the tail of the list and becomes the selected one.
    auto* mission = new TMissionObject(sName, this);
    ListMissions.AddInTail(mission);
    MissionSelPtr = mission;
    HasChanged();
    return mission;
}

void TMainDocument::CreateDefaultMission()
{
    // Acts only on an empty list, so the load paths that call it leave at least one survey.
    if (ListMissions.IsEmpty()) NewMission(std::string(kDefaultMissionName));
}

void TMainDocument::DeleteAllMission()
{
    // Each survey's picture is taken off the map before the list is emptied, so the map keeps no
    // image of a survey that is gone.
    HasChanged();
    MissionSelPtr = nullptr;
    for (PMissionObject m = GetFirstMission(); m != nullptr; m = GetNextMision(m)) {
        if (m->ImageObj && GoogleMapObject) GoogleMapObject->RemoveImage(m->ImageObj->GetHandleRef());
    }
    ListMissions.RemoveAll();
}

void TMainDocument::SetSelMissionType(std::int32_t misType)
{
    // Does nothing when no survey is selected.
    if (MissionSelPtr) MissionSelPtr->MissionParams.dMissionType = misType;
}

// ---- The selected survey's slots ----------------------------------------------------------

PMissionPerimeter* TMainDocument::GetMissionPerimeterSel() { return MissionSelPtr ? &MissionSelPtr->MissionPerimeter : nullptr; }
// This accessor and its neighbours return the address of the selected survey's slot, so a caller
// can replace what the slot holds. They return null when no survey is selected.
PWaypointManager* TMainDocument::GetMarkersManagerSel() { return MissionSelPtr ? &MissionSelPtr->MarkersManager : nullptr; }
PWaypointManager* TMainDocument::GetWaypointManagerSel() { return MissionSelPtr ? &MissionSelPtr->WaypointManager : nullptr; }
PWaypointManager* TMainDocument::GetWaypoint3DManagerSel() { return MissionSelPtr ? &MissionSelPtr->Waypoint3DManager : nullptr; }
PWaypointManager* TMainDocument::GetTerrainAwareManagerSel()
{
    return MissionSelPtr ? &MissionSelPtr->WaypointAwareManager : nullptr;
}
PPolylineManager* TMainDocument::GetCLManagerObjSel() { return MissionSelPtr ? &MissionSelPtr->CLManagerObj : nullptr; }
PMeshBuilder* TMainDocument::GetMeshBuilderObjSel() { return MissionSelPtr ? &MissionSelPtr->MeshBuilderObj : nullptr; }
PPMImageObject* TMainDocument::GetImageObjSel() { return MissionSelPtr ? &MissionSelPtr->ImageObj : nullptr; }
PPhotosManager* TMainDocument::GetPhotosObjSel() { return MissionSelPtr ? &MissionSelPtr->Photos : nullptr; }
P3DModelParameters TMainDocument::GetModelParametersPtr() { return MissionSelPtr ? &MissionSelPtr->FModelParameters : nullptr; }
PMissionCalcParams TMainDocument::GetLastParamsSel() { return MissionSelPtr ? &MissionSelPtr->MissionParams : nullptr; }

// These return the object itself. The result is null both when nothing is selected and when the
// slot is empty.
TMissionPerimeter* TMainDocument::GetMissionPerimeter()
{
    return MissionSelPtr ? MissionSelPtr->MissionPerimeter.get() : nullptr;
}
TWaypointManager* TMainDocument::GetMarkersManager() { return MissionSelPtr ? MissionSelPtr->MarkersManager.get() : nullptr; }
TWaypointManager* TMainDocument::GetWaypointBaseManager()
{
    return MissionSelPtr ? MissionSelPtr->WaypointManager.get() : nullptr;
}
TWaypointManager* TMainDocument::GetWaypoint3DManager()
{
    return MissionSelPtr ? MissionSelPtr->Waypoint3DManager.get() : nullptr;
}
TWaypointManager* TMainDocument::GetTerrainAwareManager()
{
    return MissionSelPtr ? MissionSelPtr->WaypointAwareManager.get() : nullptr;
}

// ---- Map and view -------------------------------------------------------------------------

void TMainDocument::RefreshMissionPerimeter(bool center_ara)
{
    // Without a selected survey the map still gets an empty vertex list, which clears the zone
    // shown.
    if (GoogleMapObject == nullptr) return;
    const TMissionPerimeter* zone = GetMissionPerimeter();
    std::vector<TPoint2D> latLngs;
    if (zone != nullptr) latLngs.reserve(static_cast<std::size_t>(zone->GetCount()));
    double clat = 0.0;
    double clng = 0.0;
    for (int i = 0; zone != nullptr && i < zone->GetCount(); ++i) {
        const TPoint2D latlng = FromPointToLatLng(zone->GetPointAt(i));
        latLngs.push_back(latlng);
        if (i == 0) {
            clat = latlng.fY;
            clng = latlng.fX;
        } else {
            // The centre is a running average, not the mean; later vertices weigh more. Latitudes
            // 10, 20, 30 give 10, then 15, then 22.5, while the mean is 20.
            clat = (clat + latlng.fY) / 2.0;
            clng = (clng + latlng.fX) / 2.0;
        }
    }
    GoogleMapObject->SetZoneVertices(latLngs);
    if (zone == nullptr) return;
    // The view moves only when asked and the zone has more than one vertex.
    if (center_ara && zone->GetCount() > 1) GoogleMapObject->GotoLatLngZoom(clat, clng, kZoneZoomLevel);
}

void TMainDocument::RefreshMarkers()
{
    if (GoogleMapObject == nullptr) return;
    // Markers are cleared first, so a survey without markers, or no survey at all, leaves none on
    // the map. Each plane point is converted to latitude (fY) and longitude (fX).
    GoogleMapObject->ClearMarkers();
    const TWaypointManager* markers = GetMarkersManager();
    if (markers == nullptr) return;
    for (int i = 0; i < markers->GetCount(); ++i) {
        TPoint2D pt;
        markers->GetWPoint2D(i, pt);
        const TPoint2D latlng = FromPointToLatLng(pt);
        GoogleMapObject->AddMarker(latlng.fY, latlng.fX, "");
    }
}

void TMainDocument::ResetLastDronePosition(bool bGMapSinc)
{
    LastDronePosition = TPoint2D{0.0, 0.0};
    // The stored position is always zeroed; the map's drone is reset only on request and when a
    // map exists.
    if (bGMapSinc && GoogleMapObject) GoogleMapObject->ResetDronePosition();
}

void TMainDocument::AssignSelImageAtView(bool tempImage)
{
    PPMImageObject* slot = tempImage ? &TempImageObj : GetImageObjSel();
    // Returns silently when there is no slot, the slot is empty, it has no bitmap, or there is no
    // view.
    if (slot == nullptr || !*slot || (*slot)->GetFIBitmapPtr() == nullptr || !ImgViewObj) return;
    ImgViewObj->SetImageParams(slot);
    ImgViewObj->Fit();
}

void TMainDocument::AssignImageObjectSel(std::unique_ptr<TPMImageObject> newImage)
{
    // With no survey selected, the image is destroyed together with newImage.
    PPMImageObject* slot = GetImageObjSel();
    if (slot == nullptr) return;
    *slot = std::move(newImage);
}

void TMainDocument::WindowResize(std::int32_t W, std::int32_t H)
{
    if (ImgViewObj) ImgViewObj->SetWindowSize(W, H);
}

bool TMainDocument::DownloadGoogleStaticImage(TGoogleStaticMapManager& manager, bool bSingleImage,
                                              const TMissionPerimeter* PerimeterObj)
{
    // Without a selected survey, the default model parameters provide the image type and size
    // limit.
    if (PerimeterObj == nullptr) return false;
    const T3DModelParameters defaults;
    const T3DModelParameters* params = GetModelParametersPtr();
    const T3DModelParameters& p = params ? *params : defaults;
    TStaticImageResult result = varnolt::DownloadGoogleStaticImage(manager, bSingleImage, PerimeterObj,
                                                                   *CoordinateTransformationObj, p.ImageType, p.dImageSizeLimit);
    if (!result.image) return false;
    // The static-map use counter grows by the number of images the download read. The picture is
    // stored with an empty credit.
    if (GoogleMapObject) GoogleMapObject->IncGoogleAPICount(0, 0, result.dImagesRead);
    TakeAcquiredImage(std::move(result.image), "");
    return true;
}

void TMainDocument::TakeAcquiredImage(std::unique_ptr<TPMImageObject> image, const std::string& sAttribution)
{
    // The credit goes with the picture into every file written from it, the project included.
    if (image) image->SetCredit(sAttribution);
    AssignImageObjectSel(std::move(image));
    // Kept in the model parameters as well, so the report shows the credit.
    if (TMissionObject* mission = SelectedMission()) mission->FModelParameters.sImageAttribution = sAttribution;
    HasChanged();
}

// Gathers the selected survey's facts for BuildSurveyReport. Elevation limits are asked for only
// when the mesh has points, and profiles are sampled only when it has triangles. The API counts
// and zone area come only when a map object exists.
std::vector<TReportLine> TMainDocument::RefreshReport(bool checkBounds)
{
    const TMissionObject* mission = SelectedMission();
    if (mission == nullptr) return {};
    TReportFacts facts;
    facts.pZone = mission->MissionPerimeter.get();
    facts.pTransform = CoordinateTransformationObj;
    if (const TMeshBuilder* mesh = mission->MeshBuilderObj.get()) {
        facts.dPointCount = mesh->GetPointCount();
        if (facts.dPointCount > 0) facts.bHasElevationLimits = mesh->GetElevationLimits(facts.fZMin, facts.fZMax);
    }
    facts.sVerticalDatum = mission->FModelParameters.sVerticalDatum;
    facts.dVoidCount = mission->FModelParameters.dVoidCount;
    facts.sImageAttribution = mission->FModelParameters.sImageAttribution;
    facts.fVoidShare = mission->FModelParameters.fVoidShare;
    facts.fCoveredShare = mission->FModelParameters.fCoveredShare;
    facts.fSeaShare = mission->FModelParameters.fSeaShare;
    if (mission->CLManagerObj) facts.dContourCount = mission->CLManagerObj->GetPolylineCount();
    facts.pAnalysis = &mission->Analysis;
    if (const TMeshBuilder* mesh = mission->MeshBuilderObj.get(); mesh && mesh->GetTriangleCount() > 0) {
        for (const TProfileLine& line : mission->Profiles.Lines()) {
            facts.profiles.emplace_back(
                line.sName, TProfile::Summarise(TProfile::Sample(*mesh, line.points), TProfile::PlanLength(line.points)));
        }
    }
    if (const TPMImageObject* image = mission->ImageObj.get(); image && image->GetFIBitmapPtr()) {
        facts.bHasImage = true;
        facts.dImageWidth = image->GetWidth();
        facts.dImageHeight = image->GetHeight();
    }
    if (GoogleMapObject) {
        facts.fZoneAreaM2 = GoogleMapObject->GetZoneArea();
        facts.dGeocoderCount = GoogleMapObject->GoogleGeocoderAPICount();
        facts.dElevationCount = GoogleMapObject->GoogleElevationAPICount();
        facts.dStaticMapCount = GoogleMapObject->GoogleStaticMapAPICount();
    }
    return BuildSurveyReport(facts, checkBounds);
}

// ---- Project file: writing ------------------------------------------------------------------

void TMainDocument::WriteProject(TBlockWriter& f) const
{
    // Both the counting pass and the real pass use this record layout, and ReadMission reads it
    // back in the same order. The profiles version is written only when some survey has profiles,
    // and only then does each record end with profile data.
    f.WriteUStr(std::string(kProjectMagic));
    bool bProfiles = false;
    for (PMissionObject m = GetFirstMission(); m != nullptr; m = GetNextMision(m)) bProfiles = bProfiles || !m->Profiles.Empty();
    f.WriteInt32(bProfiles ? kProjectVersionProfiles : kProjectVersion);
    f.WriteBool(CoordinateTransformationObj->bUTMAuto);
    f.WriteInt32(CoordinateTransformationObj->dFusoUTM);
    f.WriteBool(CoordinateTransformationObj->bSouthHemisphere);
    f.WriteInt32(GetMissionCount());
    for (PMissionObject m = GetFirstMission(); m != nullptr; m = GetNextMision(m)) {
        f.WriteUStr(m->sMissionName);
        f.WriteBool(m == MissionSelPtr);
        SaveMissionCalcParams(f, m->MissionParams);
        m->MissionPerimeter->SaveToFile(f);
        m->MarkersManager->SaveToFile(f);
        m->WaypointManager->SaveToFile(f);
        m->Waypoint3DManager->SaveToFile(f);
        m->WaypointAwareManager->SaveToFile(f);
        SaveModelParameters(f, m->FModelParameters);
        SaveThroughStream(f, *m->CLManagerObj);
        SaveThroughStream(f, *m->MeshBuilderObj);
        // The PNG's size is known only once it is encoded; the counting pass takes an estimate.
        if (f.IsByteCounting()) {
            f.AddEstimate(m->ImageObj->GetImageFileSize());
        } else {
            m->ImageObj->SaveToFile(f);
        }
        if (bProfiles) m->Profiles.SaveToFile(f);
    }
}

// Runs the whole layout on a default-constructed writer and returns its byte count; this is used
// as the expected size for progress.
std::int64_t TMainDocument::CountProjectBytes() const
{
    TBlockWriter counter;
    WriteProject(counter);
    return counter.GetByteCount();
}

void TMainDocument::SaveProjectToStream(std::ostream& out, IProgressSink& progress)
{
    // The count is taken before the window opens. The summing buffer sits between the block writer
    // and the real stream buffer, so every body byte enters the checksum.
    const std::int64_t dExpected = CountProjectBytes();
    TProgressWindowScope window(progress, msg::kSaveProject);
    TCrc32cOutputBuffer summing(*out.rdbuf());
    std::ostream summed(&summing);
    summed.exceptions(std::ios::badbit);
    TBlockWriter writer(summed, &progress, dExpected);
    WriteProject(writer);
    // Flush pushes the bytes the summing buffer still holds. A failure here is a failed write.
    if (!summing.Flush()) throw TBlockFileError("cannot write the file (is the disk full?)");
    std::string trailer(kChecksumTag);
    const std::uint32_t dCrc = summing.Value();
    for (int i = 0; i < 4; ++i) trailer += static_cast<char>((dCrc >> (8 * i)) & 0xFFU);
    // The trailer is written to the real stream, past the summing buffer, so it is not part of its
    // own checksum.
    out.write(trailer.data(), static_cast<std::streamsize>(trailer.size()));
    if (!out) throw TBlockFileError("cannot write the file (is the disk full?)");
}

bool TMainDocument::SaveProject(const std::string& FileName, IProgressSink& progress, bool bReplaceReadOnly)
{
    // The name is taken before the attempt, so it stays set even when the save fails.
    sProjectFileName = FileName;
    FLastFileError.clear();
    bSaveRefusedReadOnly = false;
    try {
        TAtomicFileWriter file(FileName, bReplaceReadOnly);
        if (!file.IsOpen()) {
            FLastFileError = file.Error();
            bSaveRefusedReadOnly = file.RefusedReadOnly();
            return false;
        }
        SaveProjectToStream(file.Stream(), progress);
        if (!file.Commit()) {
            FLastFileError = file.Error();
            return false;
        }
    } catch (const TBlockFileError& e) {
        FLastFileError = e.what();
        return false;
    } catch (const std::bad_alloc&) {
        FLastFileError = "not enough memory to save the project";
        return false;
    } catch (const std::exception& e) { // a stream or library error: the old file still stands
        FLastFileError = e.what();
        return false;
    }
    // The changed flag is reset only after Commit succeeded.
    ResetChangedFlag();
    return true;
}

// ---- Project file: reading ------------------------------------------------------------------

bool TMainDocument::ReadMission(TBlockReader& f, TMissionObject& m, std::int32_t dVersion)
{
    // Reads the survey's blocks in the order WriteProject writes them. The zone count is peeked
    // only to report vertices beyond the perimeter's capacity, which its reader leaves out.
    if (!LoadMissionCalcParams(f, m.MissionParams)) return false;
    if (const std::int32_t dZone = PeekZoneCount(f); dZone > TMissionPerimeter::kCapacity) {
        FLoadRemarks.push_back("Survey \"" + m.GetName() + "\": the zone holds " + std::to_string(dZone) +
                               " vertices; only the first " + std::to_string(TMissionPerimeter::kCapacity) + " were loaded.");
    }
    if (!m.MissionPerimeter->LoadFromFile(f) || !m.MarkersManager->LoadFromFile(f) || !m.WaypointManager->LoadFromFile(f) ||
        !m.Waypoint3DManager->LoadFromFile(f) || !m.WaypointAwareManager->LoadFromFile(f) ||
        !LoadModelParameters(f, m.FModelParameters) || !LoadThroughStream(f, *m.CLManagerObj)) {
        return false;
    }
    // Runs before the mesh loader, so a damaged count throws here instead of reaching the mesh
    // loader.
    CheckTerrainModelFits(f);
    if (!LoadThroughStream(f, *m.MeshBuilderObj) || !m.ImageObj->LoadFromFile(f)) return false;
    // The picture keeps its credit line in its own metadata.
    m.FModelParameters.sImageAttribution = m.ImageObj->GetCredit();
    // Profiles are read only for the version that writes them.
    if (dVersion >= kProjectVersionProfiles) m.Profiles.LoadFromFile(f);
    return true;
}

bool TMainDocument::ReadProject(TBlockReader& f, CListLink& staged, PMissionObject& pSelected, TCoordinateTransformation& header)
{
    // The magic string is read with a length limit, and only the two known versions are accepted.
    const std::string sMagic = f.ReadUStrMax(kMaxMagicLength);
    const std::int32_t dVersion = f.ReadInt32();
    if (sMagic != kProjectMagic || (dVersion != kProjectVersion && dVersion != kProjectVersionProfiles)) {
        FLastFileError = "not a project file of this program (or of an unknown version)";
        return false;
    }
    const std::uint8_t dAuto = f.ReadByte();
    const std::int32_t dZone = f.ReadInt32();
    const std::uint8_t dSouth = f.ReadByte();
    // The header is checked before use and kept in header; it reaches the document only after the
    // whole load succeeded.
    if (const std::string sFault = CheckProjectHeader(dAuto, dZone, dSouth); !sFault.empty()) {
        FLastFileError = "the file holds a value no project can hold: " + sFault;
        return false;
    }
    header.bUTMAuto = dAuto != 0;
    header.dFusoUTM = dZone;
    header.bSouthHemisphere = dSouth != 0;
    // The survey count is read through ReadCount with kMaxMissions and the smallest possible
    // record size.
    const std::int32_t dMissions = f.ReadCount(kMaxMissions, kMinMissionRecordBytes);
    for (std::int32_t i = 0; i < dMissions; ++i) {
        // Each survey joins the staged list before its record is read, so on failure it stays with
        // the staged list and not the document.
        auto* mission = new TMissionObject(f.ReadUStr(), this);
        staged.AddInTail(mission);
        const bool bSelected = f.ReadBool();
        if (!ReadMission(f, *mission, dVersion)) {
            FLastFileError = "a block of the file cannot be read: a version this program does not know, a value "
                             "out of range, a picture that does not decode, or the file ends inside it";
            return false;
        }
        if (const std::string sFault = CheckLoadedSurvey(*mission, FLoadRemarks); !sFault.empty()) {
            FLastFileError = "the file holds a value no project can hold: " + sFault;
            return false;
        }
        // The selection flag counts only after the survey passed its checks; when several surveys
        // carry it, the last one wins.
        if (bSelected) pSelected = mission;
    }
    return true;
}

bool TMainDocument::LoadProjectFromStream(std::istream& in, std::int64_t dSize, IProgressSink& progress, bool bOpenDamaged)
{
    FLastFileError.clear();
    FLoadRemarks.clear();
    bLoadFoundDamage = false;
    // The surveys are read aside and join the document only when the whole file was read, so
    // a damaged file adds nothing half-read.
    CListLink staged;
    // These stay aside until the end: the header starts as a copy of the current settings, and the
    // selection stays null unless a survey carried the flag.
    PMissionObject pSelected = nullptr;
    TCoordinateTransformation header = *CoordinateTransformationObj;
    bool bOk = false;
    {
        TProgressWindowScope window(progress, msg::kLoadProject);
        // One pass: the content is read through a buffer that sums it, and the sum is held
        // against the trailer at the end. A file whose sum does not match is refused as
        // damaged whatever its reading found, unless the user opens it anyway.
        const TTrailer trailer = ReadTrailer(in, dSize, kChecksumTag, kTrailerSize);
        // With a trailer, the body is everything before it; without one, the whole file is the
        // body and nothing is checked against a sum.
        const std::int64_t dBody = trailer.bPresent ? dSize - kTrailerSize : dSize;
        TCrc32cInputBuffer summing(*in.rdbuf(), dBody);
        std::istream summed(&summing);
        // ReadToLimit reads whatever of the body the reader left, so the sum covers every body
        // byte even when reading stopped early. Without a trailer this always reports no damage.
        auto bodyDamaged = [&] { return trailer.bPresent && (!summing.ReadToLimit() || summing.Value() != trailer.dStored); };
        try {
            TBlockReader f(summed, dBody, &progress);
            bOk = ReadProject(f, staged, pSelected, header);
            // A checksum mismatch overrides a successful read unless the user asked to open
            // damaged files.
            if (bodyDamaged() && !bOpenDamaged) {
                bOk = false;
                bLoadFoundDamage = true;
                FLastFileError = kChecksumMismatch;
            } else if (bOk && f.Remaining() != 0 && !bOpenDamaged) {
                // Bytes after the last survey that are not the trailer: a count before them
                // was damaged (the surveys then end too early) or the file was added to.
                bOk = false;
                bLoadFoundDamage = true;
                FLastFileError = "the file is damaged: " + std::to_string(f.Remaining()) + " bytes follow its last survey";
            }
        } catch (const TBlockFileError& e) {
            bOk = false;
            FLastFileError = e.what();
        } catch (const std::bad_alloc&) {
            bOk = false;
            FLastFileError = "not enough memory to load the project";
        } catch (const std::exception& e) { // a stream or library error: the file is refused like any other fault
            bOk = false;
            FLastFileError = e.what();
        }
        // After a failed read, the checksum is checked too, so the message names the damage rather
        // than the block that tripped on it. The inner catch keeps the first error if this check
        // throws.
        if (!bOk && !bOpenDamaged && !bLoadFoundDamage) {
            // A read that failed on a file whose sum does not match failed on the damage.
            try {
                if (bodyDamaged()) {
                    bLoadFoundDamage = true;
                    FLastFileError = kChecksumMismatch;
                }
            } catch (const std::exception&) { // the error already recorded stands
            }
        }
    }
    // Remarks from a refused file are dropped along with it.
    if (!bOk) FLoadRemarks.clear();

    if (bOk) {
        CoordinateTransformationObj->bUTMAuto = header.bUTMAuto;
        CoordinateTransformationObj->dFusoUTM = header.dFusoUTM;
        CoordinateTransformationObj->bSouthHemisphere = header.bSouthHemisphere;
        // Surveys move into the document in file order. Each becomes selected in turn, so the last
        // one stays selected unless a flagged survey is set just after.
        while (PCListLinkObject p = staged.First()) {
            staged.Extract(p);
            ListMissions.AddInTail(p);
            MissionSelPtr = CListLink::At<TMissionObject>(p);
        }
        if (pSelected) MissionSelPtr = pSelected;
        // A file without surveys still leaves the document with one to work on.
        CreateDefaultMission();
        RefreshMissionPerimeter(true);
        RefreshMarkers();
    } else {
        // A refused file leaves the document's surveys and header as they were, adding a default
        // survey only if the list is empty.
        CreateDefaultMission();
    }
    // In both outcomes the document counts as unchanged afterwards.
    ResetChangedFlag();
    return bOk;
}

bool TMainDocument::LoadProject(const std::string& FileName, IProgressSink& progress, bool bOpenDamaged)
{
    bLoadFoundDamage = false;
    FLoadRemarks.clear();
    std::error_code ec;
    // A size error or a stream that did not open ends the load early with a message; ec's text is
    // added only when the size query failed.
    const auto dSize = std::filesystem::file_size(FileName, ec);
    std::ifstream in(FileName, std::ios::binary);
    if (ec || !in) {
        CreateDefaultMission();
        ResetChangedFlag();
        FLastFileError = "cannot open " + FileName + (ec ? ": " + ec.message() : std::string());
        return false;
    }
    // Only a file that loaded becomes the document's: a refused one must not be overwritten
    // by the next plain save.
    if (!LoadProjectFromStream(in, static_cast<std::int64_t>(dSize), progress, bOpenDamaged)) return false;
    sProjectFileName = FileName;
    return true;
}

} // namespace varnolt

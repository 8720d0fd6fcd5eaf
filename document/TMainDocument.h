#pragma once

#include "acquisition/TGoogleMap3DModel.h"
#include "acquisition/TSRTManager.h"
#include "core/CListLink.h"
#include "core/ports/IProgressSink.h"
#include "document/TMissionObject.h"
#include "document/TMissionPlanningObjects.h"
#include "document/TSurveyReport.h"
#include "geometry/TCoordinateTransformation.h"
#include "view/TImageViewObject.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace varnolt {

class TBlockReader;
class TBlockWriter;
class TGoogleMapObject;
class TGoogleStaticMapManager;

/// The program's one document: the list of surveys (one is always selected while a command
/// runs), the WGS84/UTM transformation every part of the program shares, the zoom state of the
/// survey view, and the project file that keeps them.
///
/// Project file (".cvf"): little-endian, UTF-16LE strings with an Int32 length. A 64-byte
/// header (Int32 23, the magic "QVFF-2019-BINARY-STREAM" in UTF-16LE, Int32 version 4, Bool
/// automatic UTM zone, Int32 zone number, Bool southern hemisphere, Int32 survey count), then
/// per survey: name, Bool selected, then the blocks of the mission parameters, the zone, the
/// markers, the three waypoint lists, the model parameters, the contour lines, the terrain
/// model and the image, each written by the class that owns that part; in version 5 (written
/// when a survey has profile lines) each survey ends with its profile lines. After the last survey
/// comes a 12-byte trailer: the tag "VNLTCRC1" and the CRC-32C (UInt32) of every byte before
/// the trailer. Readers that stop after the last survey never see it; files without it (from
/// before the trailer) load as they always did.
///
/// The document refers to, but does not own, the map host through which it draws the zone and
/// the markers on the map; without one (a null map host) the map calls are skipped.
class TMainDocument {
public:
    static constexpr std::string_view kNoName = "no_name.cvf";
    static constexpr std::string_view kDefaultMissionName = "Missione 1";
    static constexpr std::string_view kProjectMagic = "QVFF-2019-BINARY-STREAM";
    static constexpr std::int32_t kProjectVersion = 4;
    /// The version of files whose surveys end with a profile-line block (TSurveyProfiles)
    /// after the image. A document without profile lines is still written as version 4, so
    /// its files open in programs that know only that version.
    static constexpr std::int32_t kProjectVersionProfiles = 5;
    /// A magic longer than this many UTF-16 units is cut there (and then cannot match).
    static constexpr std::int32_t kMaxMagicLength = 128;
    /// Surveys a project file may hold. Every survey keeps its point lists in fixed storage of
    /// close to a megabyte, so a count without a limit would let a small damaged file claim
    /// gigabytes.
    static constexpr std::int32_t kMaxMissions = 256;
    /// The trailer after the last survey: tag, then the checksum of the bytes before it.
    static constexpr std::string_view kChecksumTag = "VNLTCRC1";
    static constexpr std::int64_t kTrailerSize = 12;
    /// Zoom level of the map when it is centred on a loaded or redrawn zone.
    static constexpr int kZoneZoomLevel = 15;

    /// GMObj: the map host, created before the document and outliving it (not owned; null for
    /// a document without a map). sWorkingFolder: where the SRTM3 sampler puts its downloads,
    /// ending in a separator (see WorkingFolderIn); empty for a document that acquires nothing.
    /// Creates the default survey "Missione 1", selected; the new document counts as unchanged
    /// and is named "no_name.cvf".
    explicit TMainDocument(TGoogleMapObject* GMObj, const std::string& sWorkingFolder = {});
    ~TMainDocument();
    TMainDocument(const TMainDocument&) = delete;
    TMainDocument& operator=(const TMainDocument&) = delete;

    // ---- Change tracking --------------------------------------------------------------------
    void HasChanged() { FSomethingChanged = true; }
    void ResetChangedFlag() { FSomethingChanged = false; }
    bool SomethingChanged() const { return FSomethingChanged; }

    // ---- Project file -----------------------------------------------------------------------
    /// True when the document has no file name of its own yet (exactly "no_name.cvf").
    bool ProjectFileNameIsNoName() const { return sProjectFileName == kNoName; }
    void ResetProjectFileName() { sProjectFileName = std::string(kNoName); }

    /// Writes the whole document to FileName, showing progress (caption message 2203). The
    /// data go to a new file beside FileName, which is replaced only once everything was
    /// written and flushed to the disk; on any failure (no space, no permission, an encoder
    /// error) the previous file stays untouched, the reason is kept for GetLastFileError, the
    /// document keeps its unsaved-changes flag and the answer is false. True on success, with
    /// the flag cleared. The document takes FileName as its file name in either case.
    /// A read-only file is refused (LastSaveRefusedReadOnly) unless bReplaceReadOnly says
    /// that the user agreed to replace it; the new file keeps the old one's permissions.
    /// Every save ends the file with the checksum trailer.
    bool SaveProject(const std::string& FileName, IProgressSink& progress, bool bReplaceReadOnly = false);
    /// True when the last SaveProject failed only because the file is read-only.
    bool LastSaveRefusedReadOnly() const { return bSaveRefusedReadOnly; }
    /// Reads a project file into the document, showing progress (caption message 2204). The
    /// surveys of the file are appended; the one stored as selected (else the last) becomes
    /// selected, and its zone and markers are drawn on the map, centred on the zone.
    ///
    /// Nothing in the file is trusted: a wrong magic or version, a block version its reader
    /// does not accept, a count above a capacity or beyond the end of the file, a picture that
    /// does not decode, a file that ends inside a block, or a value the program relies on that
    /// no survey can hold (see CheckProjectHeader and CheckLoadedSurvey) make the whole file
    /// invalid. A file whose checksum trailer does not match its content, or with bytes after
    /// the last survey that are not a trailer, is damaged: unless bOpenDamaged (the user was
    /// asked and wants it anyway) it is refused with LastLoadFoundDamage, before anything of
    /// it is read; with bOpenDamaged it is read under the same checks as any file. Then
    /// nothing of it enters the document, the reason is kept for GetLastFileError and the
    /// answer is false; when the document holds no survey it gets the default one. Either way
    /// a survey is selected afterwards and the document counts as unchanged. FileName becomes
    /// the document's file name only when the file loaded; a refused file keeps the old name.
    ///
    /// Remarks about what loaded but deserves the user's attention (a zone with more vertices
    /// than a zone holds, of which the first 511 were kept; contour parameters that cannot
    /// draw contours) are kept for GetLoadRemarks.
    bool LoadProject(const std::string& FileName, IProgressSink& progress, bool bOpenDamaged = false);
    /// True when the last load was refused only because the file is damaged; the caller may
    /// ask the user and load again with bOpenDamaged.
    bool LastLoadFoundDamage() const { return bLoadFoundDamage; }
    /// The remarks of the last load, one line each; empty when there were none.
    const std::vector<std::string>& GetLoadRemarks() const { return FLoadRemarks; }
    /// SaveProject onto a stream (at its start), trailer included. Throws TBlockFileError when
    /// writing fails.
    void SaveProjectToStream(std::ostream& out, IProgressSink& progress);
    /// LoadProject from the first dSize bytes of a stream (positioned at the project's start).
    bool LoadProjectFromStream(std::istream& in, std::int64_t dSize, IProgressSink& progress, bool bOpenDamaged = false);
    /// The file size the saving pass expects: the exact bytes of every block, with each
    /// picture counted by its estimate (GetImageFileSize) instead of its PNG stream (the
    /// trailer is not counted).
    std::int64_t CountProjectBytes() const;
    /// Why the last SaveProject or LoadProject failed; empty after a success.
    const std::string& GetLastFileError() const { return FLastFileError; }

    // ---- Coordinates and UTM settings ---------------------------------------------------------
    /// Geographic point (fX = longitude, fY = latitude, degrees) to UTM metres.
    TPoint2D FromLatLngToPoint(const TPoint2D& latlng) { return CoordinateTransformationObj->FromLatLngToPoint(latlng); }
    /// UTM metres to a geographic point (fX = longitude, fY = latitude, degrees).
    TPoint2D FromPointToLatLng(const TPoint2D& point) const { return CoordinateTransformationObj->FromPointToLatLng(point); }
    void ResetCalcUTMParams() { CoordinateTransformationObj->ResetCalcUTMParams(); }
    std::int32_t GetFusoUTM() const { return CoordinateTransformationObj->dFusoUTM; }
    bool GetSouthHemisphere() const { return CoordinateTransformationObj->bSouthHemisphere; }
    bool GetUTMAuto() const { return CoordinateTransformationObj->bUTMAuto; }
    /// The three setters mark the document changed.
    void SetFusoUTM(std::int32_t value);
    void SetSouthHemisphere(bool value);
    void SetUTMAuto(bool value);
    /// The slot of the transformation, for objects that read it at each use.
    TCoordinateTransformation* const& GetCoordinateTransformationSlot() const { return CoordinateTransformationObj; }

    // ---- Surveys ------------------------------------------------------------------------------
    /// A new survey named sName at the end of the list, selected; marks the document changed.
    PMissionObject NewMission(const std::string& sName);
    /// When there is no survey, selects a new survey "Missione 1"; otherwise does nothing.
    void CreateDefaultMission();
    /// Marks the document changed, clears the selection, removes every survey's image overlay
    /// from the map, then destroys all surveys.
    void DeleteAllMission();
    std::int32_t GetMissionCount() const { return ListMissions.dCount; }
    PMissionObject GetFirstMission() const { return CListLink::At<TMissionObject>(ListMissions.First()); }
    PMissionObject GetNextMision(PMissionObject PAtObj) const { return CListLink::At<TMissionObject>(ListMissions.Next(PAtObj)); }
    PMissionObject GetMissionSel() const { return MissionSelPtr; }
    /// missionPtr must be a survey of this document (or null to clear the selection).
    void SelMission(PMissionObject missionPtr) { MissionSelPtr = missionPtr; }
    /// Sets the selected survey's mission type; nothing when none is selected.
    void SetSelMissionType(std::int32_t misType);

    // ---- The selected survey's slots (null when no survey is selected) ------------------------
    PMissionPerimeter* GetMissionPerimeterSel();
    PWaypointManager* GetMarkersManagerSel();
    PWaypointManager* GetWaypointManagerSel();
    PWaypointManager* GetWaypoint3DManagerSel();
    PWaypointManager* GetTerrainAwareManagerSel();
    PPolylineManager* GetCLManagerObjSel();
    PMeshBuilder* GetMeshBuilderObjSel();
    PPMImageObject* GetImageObjSel();
    PPhotosManager* GetPhotosObjSel();
    P3DModelParameters GetModelParametersPtr();
    PMissionCalcParams GetLastParamsSel();
    /// The objects themselves (null when no survey is selected).
    TMissionPerimeter* GetMissionPerimeter();
    TWaypointManager* GetMarkersManager();
    TWaypointManager* GetWaypointBaseManager();
    TWaypointManager* GetWaypoint3DManager();
    TWaypointManager* GetTerrainAwareManager();

    // ---- Map and view -------------------------------------------------------------------------
    /// Redraws the selected survey's zone on the map. With center_ara and more than one vertex
    /// the map moves to the running midpoint centre at zoom 15: the first vertex sets the
    /// centre, every further vertex replaces it by the midpoint of the centre and that vertex
    /// (so the last vertex weighs one half, the one before one quarter, and so on).
    void RefreshMissionPerimeter(bool center_ara);
    /// Replaces the map's markers by the selected survey's markers, without text, in order.
    void RefreshMarkers();
    /// LastDronePosition to (0, 0); with bGMapSinc the map's drone marker is reset too.
    void ResetLastDronePosition(bool bGMapSinc);
    /// Shows the selected survey's image (TempImageObj with tempImage) in the survey view and
    /// fits it, when it holds a picture.
    void AssignSelImageAtView(bool tempImage);
    /// Destroys the selected survey's image object and puts newImage in its slot, so every
    /// holder of the slot sees the new one. Nothing (newImage is destroyed) when no survey is
    /// selected.
    void AssignImageObjectSel(std::unique_ptr<TPMImageObject> newImage);
    /// The survey view's new size in pixels.
    void WindowResize(std::int32_t W, std::int32_t H);
    /// Acquires the selected survey's image of the zone PerimeterObj (UTM metres) through
    /// manager (which carries the key, the downloader and the working folder): one static map
    /// image when bSingleImage, else a mosaic no larger than the survey's image size limit, of
    /// the survey's map type. When an image arrives it replaces the survey's image (in the same
    /// slot), the map host's static-map counter grows by the images read and the document is
    /// marked changed; true then. False, with nothing changed, without a zone or an image.
    bool DownloadGoogleStaticImage(TGoogleStaticMapManager& manager, bool bSingleImage, const TMissionPerimeter* PerimeterObj);
    /// Makes image the selected survey's image, with the credit line its source asks for kept
    /// beside it (in the survey's parameters and the report), and marks the
    /// document changed.
    void TakeAcquiredImage(std::unique_ptr<TPMImageObject> image, const std::string& sAttribution);

    /// The lines of the survey report of the selected survey (area and service counters from
    /// the map host, zeros without one). Empty when no survey is selected.
    std::vector<TReportLine> RefreshReport(bool checkBounds);

    // ---- Members --------------------------------------------------------------------------------
    std::unique_ptr<TImageViewObject> ImgViewObj;
    TGoogleMapObject* GoogleMapObject = nullptr; ///< not owned
    std::unique_ptr<TMissionCalculatorObject> MissionCalculator;
    std::unique_ptr<TGPSManager> GPSManager;
    CListLink ListMissions;
    PMissionObject MissionSelPtr = nullptr;
    std::unique_ptr<TMissionPerimeter> NewMissionPerimeter;
    TPoint2D LastDronePosition;
    std::string sProjectFileName;
    std::unique_ptr<TCameraManager> FCameraManager;
    PPMImageObject TempImageObj;
    bool FSomethingChanged = false;
    bool FShowVerticalPathFlag = false;
    bool FShowFlightPathFlag = true;
    bool FShowMarkersFlag = true;
    bool FShowPhotosFlag = true;
    bool FAllowGPSDronePosition = false;
    /// Owned; a plain pointer because it is the slot the samplers and the exporter read.
    TCoordinateTransformation* CoordinateTransformationObj = nullptr;
    /// The SRTM3 and the elevation-service samplers, reading the transformation through its slot.
    std::unique_ptr<TSRTManager> SRTManager;
    std::unique_ptr<TGoogleMap3DModel> GMap3DModel;

private:
    void WriteProject(TBlockWriter& f) const;
    bool ReadMission(TBlockReader& f, TMissionObject& mission, std::int32_t dVersion);
    bool ReadProject(TBlockReader& f, CListLink& staged, PMissionObject& pSelected, TCoordinateTransformation& header);
    TMissionObject* SelectedMission() const { return MissionSelPtr; }

    std::string FLastFileError;
    bool bSaveRefusedReadOnly = false;
    bool bLoadFoundDamage = false;
    std::vector<std::string> FLoadRemarks;
};

} // namespace varnolt

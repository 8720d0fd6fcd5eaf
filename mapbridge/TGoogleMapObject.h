#pragma once

#include "core/ports/IScriptHost.h"
#include "geometry/TPoint.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include <string_view>
#include <vector>

namespace varnolt {

/// The program's only way to the embedded map page. It loads the page (with the map service
/// key and the initial centre substituted) into a script host, calls the page's global script
/// functions with formatted argument lists, reads results back from the page's hidden input
/// fields, waits for the page's asynchronous elevation answers, holds the map service key and
/// counts the calls made to the map services.
///
/// Geographic points hold the longitude in fX and the latitude in fY (decimal degrees); the
/// page functions take latitude first, longitude second.
///
/// States: inert (no connection, or no script host: every call does nothing), loading (page
/// loaded, document not completed yet: calls do nothing), ready (GetBrowserValid). Queries answer
/// their neutral value (0, zeros, empty) unless the object is ready. A script call that the
/// page rejects throws std::runtime_error from the script host.
class TGoogleMapObject {
public:
    /// The key used when the user stored none. With it the map shows, but the program itself
    /// refuses the geocoding, elevation and static-map services.
    static constexpr std::string_view kBuiltInKey = "AIzaSyVarnolt-BuiltIn-Map-Key-000000000";
    static constexpr std::string_view kDefaultLatitude = "39.582643";
    static constexpr std::string_view kDefaultLongitude = "9.007865";
    /// How long a wait for an elevation answer lasts at most, unless changed.
    static constexpr std::chrono::milliseconds kDefaultWaitLimit{60000};

    /// pWebBrowser: the page's script host, not owned (null: the object stays inert).
    /// bInternetAvailable: what the system answered when asked for a connection; without one
    /// the page is not loaded. sLat, sLon: initial map centre in decimal degrees as texts; an
    /// empty text, or one that is not a number within range, gives the default centre. Runs
    /// INIT.
    TGoogleMapObject(std::string_view GoogleKey, std::string_view sLat, std::string_view sLon, IScriptHost* pWebBrowser,
                     bool bInternetAvailable);

    TGoogleMapObject(const TGoogleMapObject&) = delete;
    TGoogleMapObject& operator=(const TGoogleMapObject&) = delete;

    /// Loads the page into pWebBrowser with the key (trimmed; the built-in key when empty) and
    /// the centre substituted.
    void INIT(std::string_view GoogleKey, std::string_view sLat, std::string_view sLon, IScriptHost* pWebBrowser);
    /// The browser reported a completed document: from now on calls reach the page.
    void GoogleDocCompleted() { bGoogleDocCompleted = true; }
    /// Replaces the page by an empty one and forgets it: calls do nothing until INIT loads the
    /// map page again.
    void ResetBrowser();
    bool GetBrowserValid() const { return MainWebBrowser != nullptr && bInternetOk && bGoogleDocCompleted; }

    /// The page text with the three placeholders replaced (every occurrence, in the order key,
    /// latitude, longitude). The key is percent-encoded where it is not a plain URL word; the
    /// centre texts are put in as given.
    static std::string BuildPage(std::string_view sKey, std::string_view sLat, std::string_view sLon);

    const std::string& GetGoogleKey() const { return MainGoogleKey; }
    bool DefaultKeyInUse() const { return bDefaultKey; }
    /// True when the address search cannot run: the keyed geocoder without the user's key.
    bool CHKInvalidGeocoderAPI() const { return bDefaultKey && !bOpenGeocoder; }
    /// Whether the page's address search goes to the open geocoder (no key needed).
    void SetOpenGeocoder(bool bOpen) { bOpenGeocoder = bOpen; }
    bool CHKInvalidElevationAPI() const { return bDefaultKey; }
    bool CHKInvalidStaticMapAPI() const { return bDefaultKey; }
    /// Adds to the geocoder, elevation and static-map counters (16-bit, wrapping).
    void IncGoogleAPICount(int gc, int el, int sm);
    bool InternetOk() const { return bInternetOk; }
    std::uint16_t GoogleGeocoderAPICount() const { return dGoogleGeocoderAPICount; }
    std::uint16_t GoogleElevationAPICount() const { return dGoogleElevationAPICount; }
    std::uint16_t GoogleStaticMapAPICount() const { return dGoogleStaticMapAPICount; }

    /// Upper bound of the waits for an elevation answer; a wait also ends on the page's answer.
    void SetWaitLimit(std::chrono::milliseconds limit) { WaitLimit = limit; }
    std::chrono::milliseconds GetWaitLimit() const { return WaitLimit; }

    /// Value of the page's input field with this id; empty when the page is not ready.
    std::string GetIdValue(const std::string& Id);

    // Zone.
    void SetMouseMode(int m_mode);
    void GotoLatLng(double fLat, double fLng);
    void GotoLatLngZoom(double fLat, double fLng, int dZoom);
    void AddZoneVertex(double fLat, double fLng);
    void DeleteAllZoneVertex();
    /// Replaces the zone's vertices by these (longitude in fX, latitude in fY) in one call.
    void SetZoneVertices(const std::vector<TPoint2D>& latLngs);
    int GetZoneVertexCount();
    /// Vertex index (0-based) as (longitude, latitude); (0, 0) out of range.
    TPoint2D GetZoneVertex(int index);
    /// Spherical area of the zone in square metres, whatever the display units.
    double GetZoneArea();
    int GetChangeCount();
    void ZoneOpen();
    void ZoneClose();
    /// Whether clicks add zone vertices and the zone shows its edit handles (drawing).
    void SetZoneEditing(bool bOn);
    /// Puts back the zone before the last finished edit, or the one an undo replaced.
    void ZoneUndo();
    void ZoneRedo();
    /// The zone as it is now starts the edit history.
    void ResetZoneHistory();
    /// Replaces the whole zone by these (longitude, latitude) vertices in one page call: one
    /// edit, one step of the history (an undo puts the zone before it back).
    void ReplaceZone(const std::vector<TPoint2D>& lonLat);
    /// Moves and zooms the map so that the whole zone shows, at zoom dMaxZoom at most.
    void FitZone(int dMaxZoom);

    // Profile line: an open polyline the user draws on the map.
    /// Most vertices a profile line read from the page may have.
    static constexpr std::size_t kMaxLineVertices = 4096;
    /// A line as the page hands it over: (longitude, latitude) vertices and whether the user
    /// ended it (a double click).
    struct TPageLine {
        std::vector<TPoint2D> lonLat;
        bool bFinished = false;
    };
    /// Clicks on the map add the vertices of a new, empty profile line from now on.
    void StartProfileLine();
    /// Takes the profile line off the map; clicks add nothing any more.
    void EndProfileLine();
    /// The profile line in one page call. False, leaving line as it was and saying why in
    /// sError, when the page is not ready or its answer is not a well-formed list (see
    /// ParseLatLngList) with a done flag of 0 or 1.
    bool GetProfileLine(TPageLine& line, std::string& sError);
    /// "lat,lng;lat,lng;…" (decimal degrees, a point as decimal separator) as (longitude,
    /// latitude) points; "" is no point. False, leaving lonLat as it was and saying why in
    /// sError, for anything else: another separator, a value that is no finite number or out
    /// of range, more than dMaxPoints points.
    static bool ParseLatLngList(std::string_view sText, std::size_t dMaxPoints, std::vector<TPoint2D>& lonLat,
                                std::string& sError);

    // Map view and markers.
    /// The map's centre as (longitude, latitude) in ptLonLat and its zoom level; false, leaving
    /// both as they were, when the page is not ready or answers nothing usable.
    bool GetMapView(TPoint2D& ptLonLat, int& dZoom);
    /// 0 terrain, 1 satellite, 2 road map; other values leave the map as it is.
    void SetMapType(int idx);
    /// The map type on show, numbered as SetMapType; -1 for another or when not ready.
    int GetMapType();
    /// Words of the map's own controls: JSON object with terrain, satellite, roadmap, zoomIn,
    /// zoomOut.
    void SetControlTexts(const std::string& sJsonTexts);
    /// The acquired data over the map, as a JSON object (outline rings and contour lines of
    /// [latitude, longitude] points); replaces what was shown.
    void SetSurveyOverlay(const std::string& sJsonOverlay);
    void ClearSurveyOverlay();
    void ShowSurveyOverlay(bool bShow);
    /// Lines of the survey overlay and the points they hold, together.
    std::pair<int, int> GetSurveyOverlaySize();
    /// Geocodes the address on the page; nothing with the built-in key.
    void GotoAddress(const std::string& address);
    void ClearMarkers();
    void AddMarker(double fLat, double fLng, const std::string& msg);
    void AllowAddMarkers(bool allowFlag);
    int GetMarkerCount();
    TPoint2D GetMarkerVertex(int index);
    /// The last clicked (or geocoded) position as (longitude, latitude).
    TPoint2D GetLatLng();
    void ResetMarkerPos();
    /// Moves the position marker; the page is called only when the position moved by more
    /// than 1e-6 degree since the last call.
    void SetMarkerPos(double fLat, double fLng);
    void SetMarkerStart(double fLat, double fLng);
    void SetMarkerEnd(double fLat, double fLng);
    void SetDronePosition(const TPoint2D& ptD);
    void ResetDronePosition();
    /// False when the page has no drone marker (both coordinates 0).
    bool GetDronePosition(TPoint2D& ptD);

    // Elevation.
    /// Elevation of one point in metres; true when the service answered with a result.
    /// False without asking when the built-in key is in use, and when the wait runs out.
    bool GetElevationLatLng(double fLat, double fLng, double& elevation);
    void AddFlightPathVertex(double fLat, double fLng);
    void DeleteFlightPathAllVertex();
    void NewDisableFlightPath();
    void AddDisableFlightPathVertex(double fLat, double fLng);
    void DeleteAllDisableFlightPath();
    /// Asks for 512 samples along the flight path and waits for the answer.
    void ExtractTerrainAware();
    void FreeTerrainAware();
    int GetTerrainAwareCount();
    /// Sample index as (longitude, latitude, elevation in metres); zeros out of range.
    TPoint3D GetTerrainAwareVertex(int index);

    // Overlays and other drawings.
    /// Stretches an image over the box with south-west corner (fLat1, fLng1) and north-east
    /// corner (fLat2, fLng2); answers the overlay's handle.
    int InsertImage(double fLat1, double fLng1, double fLat2, double fLng2, const std::string& sFileName);
    void RemoveImage(int handleImg);
    /// ptLT north-west corner, ptRB south-east corner, as (longitude, latitude).
    void DrawRectangle(const TPoint2D& ptLT, const TPoint2D& ptRB);
    void DeleteRectangle();
    void DrawTriangle(const TPoint2D& v1, const TPoint2D& v2, const TPoint2D& v3);
    void AddLinePhotoVertex(const TPoint2D& aVertex);
    void AddMarkerPhoto(double fLat, double fLng, const std::string& msg);
    void AddLabelMarkerPhoto(double fLat, double fLng, const std::string& label_text);
    void ClearPhotos();

private:
    /// Runs the call when the page is ready; false (nothing run) otherwise.
    bool Call(const std::string& sScript);
    double ReadNumber(const std::string& Id);
    int ReadCount(const std::string& Id);
    TPoint2D ReadLatLng();
    /// Pumps events until E_Result is not 0 or the wait limit passed; answers E_Result.
    int WaitForElevationAnswer();

    IScriptHost* MainWebBrowser = nullptr;
    bool bInternetOk = false;
    TPoint2D LastMarkerPos;
    bool LastMarkerPosValid = false;
    std::string MainGoogleKey;
    bool bDefaultKey = false;
    bool bOpenGeocoder = false;
    bool bGoogleDocCompleted = false;
    std::uint16_t dGoogleGeocoderAPICount = 0;
    std::uint16_t dGoogleElevationAPICount = 0;
    std::uint16_t dGoogleStaticMapAPICount = 0;
    std::chrono::milliseconds WaitLimit = kDefaultWaitLimit;
};

} // namespace varnolt

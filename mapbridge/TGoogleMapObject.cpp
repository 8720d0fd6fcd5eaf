#include "mapbridge/TGoogleMapObject.h"

#include "core/NumberFormat.h"
#include "mapbridge/MapPageResource.h"
#include "mapbridge/ScriptText.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace varnolt {

namespace {

// The key as stored may carry blanks and control characters around it (Delphi-style trim:
// every character up to and including the space).
std::string_view TrimKey(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

std::string LatLng(double fLat, double fLng, const char* sep) { return FloatToText(fLat) + sep + FloatToText(fLng); }

// A double-quoted script string; the page gets the text as it was.
std::string Quoted(const std::string& s) { return "\"" + ScriptStringBody(s, '"') + "\""; }

// The centre is written into the page's script as a bare number, so only a number within
// range may go there; anything else (empty, or a damaged answer of the position service)
// gives the default centre. A decimal comma is accepted.
std::string CentreText(std::string_view sText, double fLimit, std::string_view sDefault)
{
    std::string s(sText);
    for (char& c : s) {
        if (c == ',') c = '.';
    }
    double f = 0.0;
    if (!TryParseDouble(s, f) || std::fabs(f) > fLimit) return std::string(sDefault);
    return FloatToText(f);
}

// The key goes into the address of the page's library element; characters other than those
// of a URL's unreserved set are percent-encoded so that no key can change the page's markup.
std::string KeyForPage(std::string_view sKey)
{
    static const char* hex = "0123456789ABCDEF";
    std::string s;
    for (const char c : sKey) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~') {
            s.push_back(c);
        } else {
            s.push_back('%');
            s.push_back(hex[u >> 4]);
            s.push_back(hex[u & 15]);
        }
    }
    return s;
}

// Differences this small are the same marker position (degrees).
constexpr double kMarkerMoveTolerance = 1e-6;

} // namespace

TGoogleMapObject::TGoogleMapObject(std::string_view GoogleKey, std::string_view sLat, std::string_view sLon,
                                   IScriptHost* pWebBrowser, bool bInternetAvailable)
{
    MainGoogleKey.clear();
    bDefaultKey = false;
    bGoogleDocCompleted = false;
    bInternetOk = bInternetAvailable;
    dGoogleGeocoderAPICount = 0;
    dGoogleElevationAPICount = 0;
    dGoogleStaticMapAPICount = 0;
    INIT(GoogleKey, sLat, sLon, pWebBrowser);
}

std::string TGoogleMapObject::BuildPage(std::string_view sKey, std::string_view sLat, std::string_view sLon)
{
    std::string s = ReplaceAll(MapPageHtml(), "#GOOGLE_KEY", KeyForPage(sKey));
    s = ReplaceAll(s, "#LATITUDE", sLat);
    return ReplaceAll(s, "#LONGITUDE", sLon);
}

void TGoogleMapObject::INIT(std::string_view GoogleKey, std::string_view sLat, std::string_view sLon, IScriptHost* pWebBrowser)
{
    bDefaultKey = false;
    MainGoogleKey = std::string(TrimKey(GoogleKey));
    if (MainGoogleKey.empty()) {
        MainGoogleKey = std::string(kBuiltInKey);
        bDefaultKey = true;
    }
    if (!bInternetOk) {
        MainWebBrowser = nullptr;
        return;
    }
    LastMarkerPosValid = false;
    LastMarkerPos = TPoint2D{0.0, 0.0};
    const std::string lat = CentreText(sLat, 90.0, kDefaultLatitude);
    const std::string lon = CentreText(sLon, 180.0, kDefaultLongitude);
    MainWebBrowser = pWebBrowser;
    bGoogleDocCompleted = false;
    if (MainWebBrowser != nullptr) MainWebBrowser->LoadHtml(BuildPage(MainGoogleKey, lat, lon));
}

void TGoogleMapObject::ResetBrowser()
{
    if (MainWebBrowser != nullptr) MainWebBrowser->LoadHtml("<!DOCTYPE html><html><body></body></html>");
    MainWebBrowser = nullptr;
    bGoogleDocCompleted = false;
}

void TGoogleMapObject::IncGoogleAPICount(int gc, int el, int sm)
{
    dGoogleGeocoderAPICount = static_cast<std::uint16_t>(dGoogleGeocoderAPICount + gc);
    dGoogleElevationAPICount = static_cast<std::uint16_t>(dGoogleElevationAPICount + el);
    dGoogleStaticMapAPICount = static_cast<std::uint16_t>(dGoogleStaticMapAPICount + sm);
}

bool TGoogleMapObject::Call(const std::string& sScript)
{
    if (!GetBrowserValid()) return false;
    MainWebBrowser->Execute(sScript);
    return true;
}

std::string TGoogleMapObject::GetIdValue(const std::string& Id)
{
    if (!GetBrowserValid()) return {};
    return MainWebBrowser->ReadField(Id);
}

double TGoogleMapObject::ReadNumber(const std::string& Id) { return ParseValue(GetIdValue(Id), 0); }

int TGoogleMapObject::ReadCount(const std::string& Id)
{
    const std::string s = GetIdValue(Id);
    for (char c : s) {
        if (c == '.' || c == ',') return static_cast<int>(ParseValue(s, 0));
    }
    return ParseInt(s);
}

TPoint2D TGoogleMapObject::ReadLatLng()
{
    const double fLat = ReadNumber("LatValue");
    const double fLng = ReadNumber("LngValue");
    return TPoint2D{fLng, fLat};
}

int TGoogleMapObject::WaitForElevationAnswer()
{
    const auto deadline = std::chrono::steady_clock::now() + WaitLimit;
    int dResult = ReadCount("E_Result");
    while (dResult == 0 && GetBrowserValid() && std::chrono::steady_clock::now() < deadline) {
        MainWebBrowser->PumpEvents();
        dResult = ReadCount("E_Result");
    }
    return dResult;
}

void TGoogleMapObject::SetMouseMode(int m_mode) { Call("setMouseMode(" + std::to_string(m_mode) + ")"); }

void TGoogleMapObject::GotoLatLng(double fLat, double fLng) { Call("GotoLatLng(" + LatLng(fLat, fLng, ",") + ")"); }

void TGoogleMapObject::GotoLatLngZoom(double fLat, double fLng, int dZoom)
{
    Call("GotoLatLngZ(" + LatLng(fLat, fLng, ",") + "," + std::to_string(dZoom) + ")");
}

void TGoogleMapObject::AddZoneVertex(double fLat, double fLng) { Call("addZoneLatLng(" + LatLng(fLat, fLng, ",") + ")"); }

void TGoogleMapObject::DeleteAllZoneVertex() { Call("deleteAllZoneVertex()"); }

void TGoogleMapObject::SetZoneVertices(const std::vector<TPoint2D>& latLngs)
{
    // One script call for the whole zone: each call is a round trip to the page.
    std::string s = "setZoneLatLngs([";
    s.reserve(s.size() + latLngs.size() * 44 + 2);
    for (std::size_t i = 0; i < latLngs.size(); ++i) {
        if (i > 0) s += ',';
        s += '[' + LatLng(latLngs[i].fY, latLngs[i].fX, ",") + ']';
    }
    s += "])";
    Call(s);
}

int TGoogleMapObject::GetZoneVertexCount() { return Call("getZoneVertexCount()") ? ReadCount("VertexCount") : 0; }

TPoint2D TGoogleMapObject::GetZoneVertex(int index)
{
    return Call("getZoneVertexLatLng(" + std::to_string(index) + ")") ? ReadLatLng() : TPoint2D{};
}

double TGoogleMapObject::GetZoneArea() { return Call("getZoneArea()") ? ReadNumber("PolyArea") : 0.0; }

int TGoogleMapObject::GetChangeCount() { return Call("getChangeCount()") ? ReadCount("ChangeCount") : 0; }

void TGoogleMapObject::ZoneOpen() { Call("PolyZoneOpen()"); }

void TGoogleMapObject::ZoneClose() { Call("PolyZoneClose()"); }

void TGoogleMapObject::SetMapType(int idx) { Call("QVSelectMapType(" + std::to_string(idx) + ")"); }

bool TGoogleMapObject::GetMapView(TPoint2D& ptLonLat, int& dZoom)
{
    if (!Call("getMapView()")) return false;
    double fLat = 0.0;
    double fLng = 0.0;
    if (!TryParseDouble(GetIdValue("ViewLat"), fLat) || !TryParseDouble(GetIdValue("ViewLng"), fLng)) return false;
    if (GetIdValue("ViewZoom").empty()) return false;
    const int dZ = ReadCount("ViewZoom");
    if (std::abs(fLat) > 90.0 || std::abs(fLng) > 180.0 || dZ < 0) return false;
    ptLonLat = TPoint2D{fLng, fLat};
    dZoom = dZ;
    return true;
}

int TGoogleMapObject::GetMapType() { return Call("getMapTypeIndex()") ? ReadCount("MapTypeIndex") : -1; }

void TGoogleMapObject::SetControlTexts(const std::string& sJsonTexts) { Call("setControlTexts(" + sJsonTexts + ")"); }

void TGoogleMapObject::SetZoneEditing(bool bOn)
{
    Call(std::string("setMouseMode(") + (bOn ? "1" : "0") + ")");
    Call(std::string("setZoneEditing(") + (bOn ? "true" : "false") + ")");
}

void TGoogleMapObject::ZoneUndo() { Call("zoneUndo()"); }

void TGoogleMapObject::ZoneRedo() { Call("zoneRedo()"); }

void TGoogleMapObject::ResetZoneHistory() { Call("zoneHistoryReset()"); }

void TGoogleMapObject::ReplaceZone(const std::vector<TPoint2D>& lonLat)
{
    std::string sPoints;
    for (const TPoint2D& p : lonLat) {
        if (!sPoints.empty()) sPoints += ',';
        sPoints += "[" + LatLng(p.fY, p.fX, ",") + "]";
    }
    Call("replaceZone([" + sPoints + "])");
}

void TGoogleMapObject::FitZone(int dMaxZoom) { Call("fitZone(" + std::to_string(dMaxZoom) + ")"); }

void TGoogleMapObject::StartProfileLine() { Call("startProfileLine()"); }

void TGoogleMapObject::EndProfileLine() { Call("endProfileLine()"); }

bool TGoogleMapObject::ParseLatLngList(std::string_view sText, std::size_t dMaxPoints, std::vector<TPoint2D>& lonLat,
                                       std::string& sError)
{
    // A generous bound on the text of dMaxPoints pairs (each number at most 25 characters).
    if (sText.size() > dMaxPoints * 52) {
        sError = "the line's text is too long (" + std::to_string(sText.size()) + " characters)";
        return false;
    }
    for (const char c : sText) {
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E' &&
            c != ',' && c != ';') {
            sError = "the line holds a character that is no part of a coordinate list";
            return false;
        }
    }
    std::vector<TPoint2D> points;
    for (std::size_t at = 0; !sText.empty();) {
        const std::size_t end = std::min(sText.find(';', at), sText.size());
        const std::string_view sPair = sText.substr(at, end - at);
        const std::size_t comma = sPair.find(',');
        double fLat = 0.0, fLng = 0.0;
        if (comma == std::string_view::npos || sPair.find(',', comma + 1) != std::string_view::npos ||
            !TryParseDouble(sPair.substr(0, comma), fLat) || !TryParseDouble(sPair.substr(comma + 1), fLng)) {
            sError = "vertex " + std::to_string(points.size() + 1) + " is not a latitude,longitude pair";
            return false;
        }
        if (std::fabs(fLat) > 90.0 || std::fabs(fLng) > 180.0) {
            sError = "vertex " + std::to_string(points.size() + 1) + " lies outside the range of latitudes and longitudes";
            return false;
        }
        if (points.size() == dMaxPoints) {
            sError = "the line has more than " + std::to_string(dMaxPoints) + " vertices";
            return false;
        }
        points.push_back(TPoint2D{fLng, fLat});
        if (end == sText.size()) break;
        at = end + 1;
    }
    lonLat = std::move(points);
    return true;
}

bool TGoogleMapObject::GetProfileLine(TPageLine& line, std::string& sError)
{
    if (!Call("getProfileLine()")) {
        sError = "the map page is not ready";
        return false;
    }
    const std::string sDone = GetIdValue("ProfileDone");
    if (sDone != "0" && sDone != "1") {
        sError = "the line's state is neither drawing nor finished";
        return false;
    }
    std::vector<TPoint2D> points;
    if (!ParseLatLngList(GetIdValue("ProfileLine"), kMaxLineVertices, points, sError)) return false;
    line.lonLat = std::move(points);
    line.bFinished = sDone == "1";
    return true;
}

void TGoogleMapObject::SetSurveyOverlay(const std::string& sJsonOverlay) { Call("setSurveyOverlay(" + sJsonOverlay + ")"); }

void TGoogleMapObject::ClearSurveyOverlay() { Call("clearSurveyOverlay()"); }

void TGoogleMapObject::ShowSurveyOverlay(bool bShow)
{
    Call(std::string("showSurveyOverlay(") + (bShow ? "true" : "false") + ")");
}

std::pair<int, int> TGoogleMapObject::GetSurveyOverlaySize()
{
    if (!Call("getSurveyOverlayCount()")) return {0, 0};
    const int dLines = ReadCount("VertexCount");
    return {dLines, ReadCount("INT_Result")};
}

void TGoogleMapObject::GotoAddress(const std::string& address)
{
    if (CHKInvalidGeocoderAPI()) return;
    Call("codeAddress('" + ScriptStringBody(address, '\'') + "')");
    IncGoogleAPICount(1, 0, 0);
}

void TGoogleMapObject::ClearMarkers() { Call("ClearMarkers()"); }

void TGoogleMapObject::AddMarker(double fLat, double fLng, const std::string& msg)
{
    Call("AddMarker(" + LatLng(fLat, fLng, ", ") + ", " + Quoted(msg) + ")");
}

void TGoogleMapObject::AllowAddMarkers(bool allowFlag) { Call(allowFlag ? "allowAddMarkers(1)" : "allowAddMarkers(0)"); }

int TGoogleMapObject::GetMarkerCount() { return Call("getMarkerCount()") ? ReadCount("VertexCount") : 0; }

TPoint2D TGoogleMapObject::GetMarkerVertex(int index)
{
    return Call("getMarkerVertex(" + std::to_string(index) + ")") ? ReadLatLng() : TPoint2D{};
}

TPoint2D TGoogleMapObject::GetLatLng() { return GetBrowserValid() ? ReadLatLng() : TPoint2D{}; }

void TGoogleMapObject::ResetMarkerPos()
{
    LastMarkerPosValid = false;
    Call("ResetMarkerPos()");
}

void TGoogleMapObject::SetMarkerPos(double fLat, double fLng)
{
    double dx = 1.0;
    double dy = 1.0;
    if (LastMarkerPosValid) {
        dx = std::fabs(LastMarkerPos.fX - fLng);
        dy = std::fabs(LastMarkerPos.fY - fLat);
    }
    LastMarkerPos = TPoint2D{fLng, fLat};
    LastMarkerPosValid = true;
    if (dx > kMarkerMoveTolerance || dy > kMarkerMoveTolerance) Call("SetMarkerPos(" + LatLng(fLat, fLng, ", ") + ")");
}

void TGoogleMapObject::SetMarkerStart(double fLat, double fLng) { Call("SetMarkerStart(" + LatLng(fLat, fLng, ", ") + ")"); }

void TGoogleMapObject::SetMarkerEnd(double fLat, double fLng) { Call("SetMarkerEnd(" + LatLng(fLat, fLng, ", ") + ")"); }

void TGoogleMapObject::SetDronePosition(const TPoint2D& ptD) { Call("SetDronePosition(" + LatLng(ptD.fY, ptD.fX, ", ") + ")"); }

void TGoogleMapObject::ResetDronePosition() { Call("ResetDronePosition()"); }

bool TGoogleMapObject::GetDronePosition(TPoint2D& ptD)
{
    if (!Call("GetDronePosition()")) return false;
    ptD = ReadLatLng();
    return ptD.fX != 0.0 && ptD.fY != 0.0;
}

bool TGoogleMapObject::GetElevationLatLng(double fLat, double fLng, double& elevation)
{
    if (CHKInvalidElevationAPI()) return false;
    if (!Call("getElevation(" + LatLng(fLat, fLng, ", ") + ")")) return false;
    const int dResult = WaitForElevationAnswer();
    elevation = ReadNumber("Elevation");
    IncGoogleAPICount(0, 1, 0);
    return dResult == 1;
}

void TGoogleMapObject::AddFlightPathVertex(double fLat, double fLng)
{
    Call("addFlightPathLatLng(" + LatLng(fLat, fLng, ",") + ")");
}

void TGoogleMapObject::DeleteFlightPathAllVertex() { Call("deleteFlightPathAllVertex()"); }

void TGoogleMapObject::NewDisableFlightPath() { Call("newDisableFlightPath()"); }

void TGoogleMapObject::AddDisableFlightPathVertex(double fLat, double fLng)
{
    Call("addDisableFlightPathLatLng(" + LatLng(fLat, fLng, ",") + ")");
}

void TGoogleMapObject::DeleteAllDisableFlightPath() { Call("deleteAllDisableFlightPath()"); }

void TGoogleMapObject::ExtractTerrainAware()
{
    if (CHKInvalidElevationAPI()) return;
    if (!Call("ExtractTerrainAware()")) return;
    WaitForElevationAnswer();
    IncGoogleAPICount(0, 1, 0);
}

void TGoogleMapObject::FreeTerrainAware() { Call("FreeTerrainAware()"); }

int TGoogleMapObject::GetTerrainAwareCount() { return Call("getTerrainAwareCount()") ? ReadCount("VertexCount") : 0; }

TPoint3D TGoogleMapObject::GetTerrainAwareVertex(int index)
{
    TPoint3D pt;
    if (!Call("getTerrainAwareVertex(" + std::to_string(index) + ")")) return pt;
    pt.fY = ReadNumber("LatValue");
    pt.fX = ReadNumber("LngValue");
    pt.fZ = ReadNumber("EleValue");
    return pt;
}

int TGoogleMapObject::InsertImage(double fLat1, double fLng1, double fLat2, double fLng2, const std::string& sFileName)
{
    std::string sName = sFileName;
    for (char& c : sName) {
        if (c == '\\') c = '/';
    }
    if (!Call("InsertImage(" + LatLng(fLat1, fLng1, ", ") + ", " + LatLng(fLat2, fLng2, ", ") + ", " + Quoted(sName) + ")"))
        return 0;
    return ReadCount("INT_Result");
}

void TGoogleMapObject::RemoveImage(int handleImg) { Call("RemoveImage(" + std::to_string(handleImg) + ")"); }

void TGoogleMapObject::DrawRectangle(const TPoint2D& ptLT, const TPoint2D& ptRB)
{
    Call("DrawRectangle(" + LatLng(ptLT.fY, ptLT.fX, ", ") + ", " + LatLng(ptRB.fY, ptRB.fX, ", ") + ")");
}

void TGoogleMapObject::DeleteRectangle() { Call("DeleteRectangle()"); }

void TGoogleMapObject::DrawTriangle(const TPoint2D& v1, const TPoint2D& v2, const TPoint2D& v3)
{
    Call("addTriangleLatLng(" + LatLng(v1.fY, v1.fX, ", ") + ", " + LatLng(v2.fY, v2.fX, ", ") + ", " +
         LatLng(v3.fY, v3.fX, ", ") + ")");
}

void TGoogleMapObject::AddLinePhotoVertex(const TPoint2D& aVertex)
{
    Call("addPhotosPathVertex(" + LatLng(aVertex.fY, aVertex.fX, ", ") + ")");
}

void TGoogleMapObject::AddMarkerPhoto(double fLat, double fLng, const std::string& msg)
{
    Call("AddMarkerPhoto(" + LatLng(fLat, fLng, ", ") + ", " + Quoted(msg) + ")");
}

void TGoogleMapObject::AddLabelMarkerPhoto(double fLat, double fLng, const std::string& label_text)
{
    Call("AddLabelMarkerPhoto(" + LatLng(fLat, fLng, ", ") + ", " + Quoted(label_text) + ")");
}

void TGoogleMapObject::ClearPhotos() { Call("ClearPhotos()"); }

} // namespace varnolt

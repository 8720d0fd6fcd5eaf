/*
 * Streams a terrain mesh, and optionally its contour lines, as a LandXML 1.2 TIN surface straight
 * into a buffered output, without building a document tree. Write emits the header first (XML
 * declaration, root element, units, coordinate system, project, application), then the surface
 * with its SourceData contours, its Pnts and its Faces, and closes every element. All text goes
 * through TXmlOut, which escapes attribute values and prints every coordinate with the header's
 * fixed number of decimals. Coordinates pass through the optional IPlaneCoordinates in batches:
 * one batch per contour, or up to kBatch mesh points at a time.
 */
#include "export/TLandXMLWriter.h"

#include "export/TBufferedOutput.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace varnolt {

namespace {

// Keeps the scratch vector in WritePoints at a fixed size, however many points the mesh has.
constexpr std::size_t kBatch = 4096; // points per call of the coordinate transform

// The names LandXML's Units element takes: szElement is the element's own name (Metric or
// Imperial), and the other fields are its attribute values.
struct TUnitSet {
    const char* szElement;
    const char* szLinear;
    const char* szArea;
    const char* szVolume;
    const char* szTemperature;
    const char* szPressure;
    const char* szDiameter;
};

// Both foot units share the imperial set and differ only in linearUnit; Metre, and any value the
// switch does not list, falls through to the metric set.
TUnitSet UnitSet(TLandXMLUnit eUnit)
{
    switch (eUnit) {
    case TLandXMLUnit::USSurveyFoot:
        return {"Imperial", "USSurveyFoot", "squareFoot", "cubicFeet", "fahrenheit", "inchHG", "inch"};
    case TLandXMLUnit::InternationalFoot: return {"Imperial", "foot", "squareFoot", "cubicFeet", "fahrenheit", "inchHG", "inch"};
    case TLandXMLUnit::Metre: break;
    }
    return {"Metric", "meter", "squareMeter", "cubicMeter", "celsius", "milliBars", "millimeter"};
}

// The current UTC date (YYYY-MM-DD) or time (hh:mm:ss).
std::string UtcNow(const char* szFormat)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    // strftime returns 0 when the text would not fit, and the string is then empty; the two
    // formats used here give 10 and 8 characters.
    const std::size_t n = std::strftime(text, sizeof text, szFormat, &tm);
    return {text, n};
}

// operator<< passes markup through unescaped, so only literal tags belong there; Attr adds the
// leading space and the quotes and escapes the value but not the name.
class TXmlOut {
public:
    TXmlOut(TBufferedOutput& out, int dDecimals) : Out(out), Decimals(dDecimals) {}

    TXmlOut& operator<<(std::string_view s)
    {
        Out.Write(s);
        return *this;
    }
    TXmlOut& Attr(std::string_view sName, std::string_view sValue)
    {
        Out.Put(' ');
        Out.Write(sName);
        Out.Write("=\"");
        Out.Write(TLandXMLWriter::Escape(sValue));
        Out.Put('"');
        return *this;
    }
    TXmlOut& Number(double x)
    {
        Out.WriteFixed(x, Decimals);
        return *this;
    }
    TXmlOut& Int(std::int64_t d)
    {
        Out.WriteInt(d);
        return *this;
    }
    // LandXML's order: northing, easting.
    TXmlOut& NorthEast(const TPoint3D& pt)
    {
        // fY is written first: a point with fX 500000 and fY 4200000 prints as "4200000.000
        // 500000.000" with three decimals.
        Number(pt.fY);
        Out.Put(' ');
        return Number(pt.fX);
    }

private:
    TBufferedOutput& Out;
    int Decimals;
};

void TransformBatch(const IPlaneCoordinates* transform, std::vector<TPoint3D>& batch)
{
    // A null transform leaves the points as they are, and an empty batch is never passed on.
    if (transform != nullptr && !batch.empty()) transform->Transform(batch);
}

void WriteHead(TXmlOut& x, const TLandXMLHeader& h)
{
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    x << "<LandXML";
    x.Attr("xmlns", "http://www.landxml.org/schema/LandXML-1.2");
    x.Attr("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    x.Attr("xsi:schemaLocation",
           "http://www.landxml.org/schema/LandXML-1.2 http://www.landxml.org/schema/LandXML-1.2/LandXML-1.2.xsd");
    x.Attr("version", "1.2");
    // An empty date or time is taken from the clock at the moment of writing, so two runs give
    // different files unless the header sets both.
    x.Attr("date", h.sDate.empty() ? UtcNow("%Y-%m-%d") : h.sDate);
    x.Attr("time", h.sTime.empty() ? UtcNow("%H:%M:%S") : h.sTime);
    x.Attr("readOnly", "false");
    x.Attr("language", "English");
    x << ">\n";

    const TUnitSet u = UnitSet(h.eUnit);
    x << "  <Units>\n    <" << u.szElement;
    x.Attr("areaUnit", u.szArea).Attr("linearUnit", u.szLinear).Attr("volumeUnit", u.szVolume);
    x.Attr("temperatureUnit", u.szTemperature).Attr("pressureUnit", u.szPressure).Attr("diameterUnit", u.szDiameter);
    x.Attr("angularUnit", "decimal degrees").Attr("directionUnit", "decimal degrees");
    x << "/>\n  </Units>\n";

    x << "  <CoordinateSystem";
    // Each coordinate-system attribute is written only when it is set; the name goes into both
    // name and projectedCoordinateSystemName.
    if (!h.sCrsName.empty()) x.Attr("name", h.sCrsName).Attr("projectedCoordinateSystemName", h.sCrsName);
    if (h.dEpsg > 0) x.Attr("epsgCode", std::to_string(h.dEpsg));
    if (!h.sHorizontalDatum.empty()) x.Attr("horizontalDatum", h.sHorizontalDatum);
    if (!h.sVerticalDatum.empty()) x.Attr("verticalDatum", h.sVerticalDatum);
    x << "/>\n";

    x << "  <Project";
    x.Attr("name", h.sProjectName);
    x << "/>\n  <Application";
    x.Attr("name", "Varnolt").Attr("desc", "Preliminary terrain survey").Attr("manufacturer", "Varnolt");
    if (!h.sApplicationVersion.empty()) x.Attr("version", h.sApplicationVersion);
    x << "/>\n";
}

void WriteContours(TXmlOut& x, const TPolylineManager& contours, const IPlaneCoordinates* transform)
{
    x << "      <SourceData>\n        <Contours>\n";
    std::vector<TPoint3D> pts;
    for (TPolyline* pl = contours.GetFirstPolyline(); pl != nullptr; pl = contours.GetNextPolyline(pl)) {
        // Two vertices at least: this also keeps pts.front() below from reading an empty vector.
        if (pl->GetVertexCount() < 2) continue;
        pts.clear();
        for (TVertex* v = pl->GetFirstVertex(); v != nullptr; v = pl->GetNextVertex(v)) pts.push_back(v->ptCoords);
        // The whole contour is transformed in one call, before its elevation is read, so elev is
        // given in output units.
        TransformBatch(transform, pts);
        x << "          <Contour elev=\"";
        // elev is the first vertex's elevation; the heights of the other vertices are lost,
        // because PntList2D holds only northing and easting.
        x.Number(pts.front().fZ) << "\"><PntList2D>";
        for (std::size_t i = 0; i < pts.size(); ++i) {
            if (i > 0) x << " ";
            x.NorthEast(pts[i]);
        }
        x << "</PntList2D></Contour>\n";
    }
    x << "        </Contours>\n      </SourceData>\n";
}

void WritePoints(TXmlOut& x, const TMeshBuilder& mesh, const IPlaneCoordinates* transform)
{
    x << "        <Pnts>\n";
    std::vector<TPoint3D> batch;
    batch.reserve(kBatch);
    const std::int32_t n = mesh.GetPointCount();
    // Ids run from 1 to n, the model's vertex numbers, in batches of kBatch: with n = 10000 the
    // batches are 1–4096, 4097–8192 and 8193–10000. When n is zero or less, no P is written and
    // Pnts stays empty.
    for (std::int32_t first = 1; first <= n; first += static_cast<std::int32_t>(kBatch)) {
        // The sum is done in 64 bits, so first + kBatch - 1 cannot overflow int32 near its
        // maximum.
        const auto last = static_cast<std::int32_t>(std::min<std::int64_t>(n, std::int64_t{first} + std::int64_t{kBatch} - 1));
        batch.clear();
        for (std::int32_t i = first; i <= last; ++i) batch.push_back(mesh.VertexAt(i).GetPoint3D());
        TransformBatch(transform, batch);
        for (std::int32_t i = first; i <= last; ++i) {
            // Index 0 of the batch holds vertex number first.
            const TPoint3D& pt = batch[static_cast<std::size_t>(i - first)];
            x << "          <P id=\"";
            x.Int(i) << "\">";
            x.NorthEast(pt) << " ";
            x.Number(pt.fZ) << "</P>\n";
        }
    }
    x << "        </Pnts>\n";
}

void WriteFaces(TXmlOut& x, const TMeshBuilder& mesh)
{
    x << "        <Faces>\n";
    const std::int32_t dPoints = mesh.GetPointCount();
    const auto valid = [dPoints](std::int32_t d) { return d >= 1 && d <= dPoints; };
    for (std::int32_t i = 1; i <= mesh.GetTriangleCount(); ++i) {
        const STriangleIndex& t = mesh.TriangleAt(i);
        // A face with any corner outside 1..point count is dropped, so every F refers only to P
        // ids written above.
        if (!valid(t.vv0) || !valid(t.vv1) || !valid(t.vv2)) continue;
        x << "          <F>";
        x.Int(t.vv0) << " ";
        x.Int(t.vv1) << " ";
        x.Int(t.vv2) << "</F>\n";
    }
    x << "        </Faces>\n";
}

} // namespace

std::string TLandXMLWriter::Escape(std::string_view sText)
{
    std::string s;
    s.reserve(sText.size());
    // Works byte by byte: bytes from 0x80 up are kept, so UTF-8 text passes unchanged.
    for (const char c : sText) {
        switch (c) {
        case '&': s += "&amp;"; break;
        case '<': s += "&lt;"; break;
        case '>': s += "&gt;"; break;
        case '"': s += "&quot;"; break;
        case '\'': s += "&apos;"; break;
        // Tab and line ends become character references, because a parser would otherwise turn
        // them into spaces inside an attribute value; "a\tb" becomes "a&#9;b".
        case '\t': s += "&#9;"; break;
        case '\n': s += "&#10;"; break;
        case '\r': s += "&#13;"; break;
        default:
            // Every other control byte below 0x20 is dropped.
            if (static_cast<unsigned char>(c) >= 0x20) s.push_back(c);
            break;
        }
    }
    return s;
}

void TLandXMLWriter::Write(TBufferedOutput& out, const TMeshBuilder& mesh, const TPolylineManager* contours,
                           const TLandXMLHeader& header, const IPlaneCoordinates* transform)
{
    TXmlOut x(out, header.dDecimals);
    WriteHead(x, header);
    x << "  <Surfaces>\n    <Surface";
    x.Attr("name", header.sSurfaceName);
    x << ">\n";
    // Written only when the manager holds at least one polyline; a manager whose polylines all
    // have fewer than two vertices still gives an empty Contours.
    if (contours != nullptr && contours->GetFirstPolyline() != nullptr) WriteContours(x, *contours, transform);
    x << "      <Definition surfType=\"TIN\">\n";
    // Points come before faces because the F entries refer to the P ids.
    WritePoints(x, mesh, transform);
    WriteFaces(x, mesh);
    x << "      </Definition>\n    </Surface>\n  </Surfaces>\n</LandXML>\n";
}

} // namespace varnolt

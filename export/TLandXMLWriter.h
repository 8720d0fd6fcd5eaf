#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "geometry/TPoint.h"

namespace varnolt {

class TBufferedOutput;
class TMeshBuilder;
class TPolylineManager;

/// Maps the survey's plane coordinates (UTM metres, elevations in metres) to the coordinates a
/// file is written in, in place and in batches, so that a projection library can take many
/// points per call. Without one, points are written as they are.
class IPlaneCoordinates {
public:
    virtual ~IPlaneCoordinates() = default;
    /// Transforms the points in place; throws TExportError when a point cannot be mapped.
    virtual void Transform(std::span<TPoint3D> points) const = 0;
};

/// The length unit of the written coordinates: LandXML names it and picks the metric or the
/// imperial unit set by it.
enum class TLandXMLUnit : std::uint8_t {
    Metre,
    USSurveyFoot,
    InternationalFoot,
};

/// What a LandXML file says about itself and its coordinates.
struct TLandXMLHeader {
    std::string sProjectName = "Survey";
    std::string sSurfaceName = "Terrain";
    std::string sCrsName;         ///< "WGS 84 / UTM zone 19N"
    std::int32_t dEpsg = 0;       ///< 0: no EPSG code written
    std::string sHorizontalDatum; ///< "WGS 84"
    std::string sVerticalDatum;   ///< "EGM96 geoid"
    TLandXMLUnit eUnit = TLandXMLUnit::Metre;
    std::string sDate; ///< YYYY-MM-DD; empty: today (UTC)
    std::string sTime; ///< hh:mm:ss; empty: now (UTC)
    std::string sApplicationVersion;
    int dDecimals = 3; ///< decimals of every coordinate
};

/// Writes a terrain model as a LandXML 1.2 TIN surface for civil-design programs, streaming
/// (no document tree is built: millions of points go straight through the buffered output).
///
///     <LandXML xmlns=... version="1.2" date=... time=...>
///       <Units><Metric linearUnit="meter" .../></Units>     (Imperial for feet)
///       <CoordinateSystem name=... epsgCode=... verticalDatum=.../>
///       <Project name=.../>
///       <Application name="Varnolt" .../>
///       <Surfaces><Surface name=...>
///         <SourceData><Contours><Contour elev="850"><PntList2D>n e n e ...</PntList2D></Contour>...
///         <Definition surfType="TIN" elevMin=... elevMax=...>
///           <Pnts><P id="1">northing easting elevation</P>...</Pnts>
///           <Faces><F>1 2 3</F>...</Faces>
///
/// Points keep the model's 1-based vertex numbers as ids; faces list their corners in the
/// model's order (clockwise seen from above). Contours are the level lines of the contour
/// manager, each with its elevation. Coordinates are absolute (no local origin): civil
/// software places the surface by them. Text is UTF-8 with LF line ends.
///
/// Throws TExportError when the output fails or a coordinate cannot be transformed.
class TLandXMLWriter {
public:
    /// contours may be nullptr; transform nullptr writes the coordinates as they are.
    static void Write(TBufferedOutput& out, const TMeshBuilder& mesh, const TPolylineManager* contours,
                      const TLandXMLHeader& header, const IPlaneCoordinates* transform = nullptr);

    /// Text as it may stand in an XML attribute or element: & < > " ' escaped, control
    /// characters other than tab and line ends dropped (XML 1.0 cannot hold them).
    static std::string Escape(std::string_view sText);
};

} // namespace varnolt

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/TPoint.h"

namespace varnolt {

class TCoordinateTransformation;

/// The coordinate system the exports are written in.
///
/// - Auto: the survey's own plane, WGS 84 / UTM of the zone and hemisphere the survey fixed.
/// - Utm: WGS 84 / UTM of a chosen zone (1..60) and hemisphere, also outside the zone's 6°.
/// - Epsg: any projected coordinate system of PROJ's database by its EPSG code: a state plane
///   in US survey feet, a national grid, ...
///
/// As text (settings, command line): "auto", "utm:<zone><N|S>" ("utm:19N"), "EPSG:<code>"
/// ("EPSG:3437"); letter case does not matter.
struct TOutputCrs {
    enum class Kind : std::uint8_t { Auto = 0, Utm = 1, Epsg = 2 };

    Kind kind = Kind::Auto;
    std::int32_t dUtmZone = 0;     ///< 1..60 for Kind::Utm
    bool bSouthHemisphere = false; ///< for Kind::Utm
    std::int32_t dEpsg = 0;        ///< for Kind::Epsg

    static TOutputCrs Utm(std::int32_t dZone, bool bSouth) { return {Kind::Utm, dZone, bSouth, 0}; }
    static TOutputCrs Epsg(std::int32_t dCode) { return {Kind::Epsg, 0, false, dCode}; }

    /// Reads the text form; false with the reason in sError when it is not one.
    /// The code of an EPSG form is checked by TCrsTransform, not here.
    static bool Parse(const std::string& sText, TOutputCrs& crs, std::string& sError);
    /// The text form ("auto", "utm:19N", "EPSG:3437").
    std::string ToString() const;
    /// The EPSG code written to the files for a survey in the plane of ctrans.
    std::int32_t EpsgCodeFor(const TCoordinateTransformation& ctrans) const;

    bool operator==(const TOutputCrs&) const = default;
};

/// One projected coordinate system of PROJ's database, as the chooser lists it.
struct TCrsListEntry {
    std::int32_t dEpsg = 0;
    std::string sName; ///< "NAD83 / New Hampshire (ftUS)"
    std::string sArea; ///< where it is meant to be used; may be empty
    bool bDeprecated = false;
};

/// The projected coordinate systems of PROJ's EPSG database whose code or name holds sFilter
/// (letter case ignored; every one for an empty filter), by code; deprecated ones left out.
/// Empty when the database cannot be read.
std::vector<TCrsListEntry> FindProjectedCrs(const std::string& sFilter);

/// The transformation from a survey's UTM plane (easting, northing in metres, WGS 84) to an
/// output coordinate system, through PROJ, with the facts the files record about it.
///
/// Positions go through the operation PROJ picks for the pair (the one `cs2cs` picks), in
/// the target's easting/northing order and unit. Heights are kept in metres, except in a
/// coordinate system whose unit is a foot, where they are given in the same foot (US survey
/// foot or international foot). For Auto, and for the survey's own UTM zone, positions pass
/// unchanged.
class TCrsTransform {
public:
    /// Throws TExportError when the code is not a projected coordinate system PROJ knows or
    /// no transformation to it exists.
    TCrsTransform(const TOutputCrs& crs, const TCoordinateTransformation& ctrans);
    ~TCrsTransform();
    TCrsTransform(const TCrsTransform&) = delete;
    TCrsTransform& operator=(const TCrsTransform&) = delete;

    /// The survey's own plane: positions pass unchanged.
    bool IsIdentity() const { return bIdentity; }
    /// A survey point (UTM metres, height in metres) in the output system; throws TExportError
    /// when PROJ cannot transform it (far outside the system's area).
    TPoint3D Apply(const TPoint3D& ptUtm) const;
    TPoint2D Apply2D(const TPoint2D& ptUtm) const;

    std::int32_t Epsg() const { return dEpsg; }
    /// "EPSG:3437"
    std::string AuthorityCode() const { return "EPSG:" + std::to_string(dEpsg); }
    /// "NAD83 / New Hampshire (ftUS)"
    const std::string& Name() const { return sName; }
    /// The unit of the plane axes as PROJ names it ("metre", "US survey foot", "foot").
    const std::string& UnitName() const { return sUnitName; }
    /// Metres per unit of the plane axes.
    double UnitToMetre() const { return fUnitToMetre; }
    /// Whether heights are written in the plane's foot.
    bool HeightsInFeet() const { return bFeet; }
    /// The unit heights are written in ("metre" or the plane's foot).
    std::string HeightUnitName() const { return bFeet ? sUnitName : "metre"; }
    /// The coordinate system in the WKT a .prj file holds (ESRI's WKT 1 dialect).
    const std::string& PrjText() const { return sPrj; }

private:
    struct TImpl;
    std::unique_ptr<TImpl> Impl;
    bool bIdentity = true;
    std::int32_t dEpsg = 0;
    std::string sName;
    std::string sUnitName = "metre";
    double fUnitToMetre = 1.0;
    bool bFeet = false;
    std::string sPrj;
};

} // namespace varnolt

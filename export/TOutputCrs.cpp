/*
 * Turns the output coordinate system setting into PROJ work. Parse and ToString convert the text
 * forms, and EpsgCodeFor picks the EPSG code. FindProjectedCrs lists PROJ's projected systems for
 * a chooser. TCrsTransform's constructor resolves the target code and reads its name, axis unit
 * and WKT. It builds a PROJ operation from the survey's UTM code only when the two codes differ.
 * After that, Apply and Apply2D transform points, throwing TExportError on failure.
 */
#include "export/TOutputCrs.h"

#include "export/TExportError.h"
#include "export/TOriginFile.h"
#include "geometry/TCoordinateTransformation.h"

#include <proj.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace varnolt {

namespace {

std::string Lower(std::string s)
{
    // The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A whole decimal number filling the text; false otherwise.
bool ParseInt(const std::string& sText, std::int32_t& dValue)
{
    if (sText.empty()) return false;
    const char* end = sText.data() + sText.size();
    // from_chars accepts a leading '-' but no '+' or spaces. The ptr == end check rejects trailing
    // text such as "19x", and an out-of-range number sets ec, so both return false.
    const auto [ptr, ec] = std::from_chars(sText.data(), end, dValue);
    return ec == std::errc{} && ptr == end;
}

// The PROJ objects of one transformation; each transformation has its own context, so that
// exports on different threads never share one.
struct TProjHandles {
    // Each object creates its own context. The destructor frees the operation and target before
    // the context they were created in.
    PJ_CONTEXT* ctx = proj_context_create();
    PJ* target = nullptr;
    PJ* operation = nullptr;

    TProjHandles() = default;
    // Copying is deleted because two copies would destroy the same PROJ objects twice.
    TProjHandles(const TProjHandles&) = delete;
    TProjHandles& operator=(const TProjHandles&) = delete;
    ~TProjHandles()
    {
        if (operation != nullptr) proj_destroy(operation);
        if (target != nullptr) proj_destroy(target);
        proj_context_destroy(ctx);
    }

    std::string LastError() const
    {
        // Reports the last error recorded on this object's context.
        const char* sz = proj_context_errno_string(ctx, proj_context_errno(ctx));
        return sz != nullptr ? sz : "unknown reason";
    }
};

} // namespace

bool TOutputCrs::Parse(const std::string& sText, TOutputCrs& crs, std::string& sError)
{
    // Matching is done on lowercase text, so "UTM:19N" and "utm:19n" are the same.
    const std::string s = Lower(sText);
    if (s == "auto") {
        crs = TOutputCrs{};
        return true;
    }
    // Needs at least one zone digit and a hemisphere letter. For "utm:19s", the last character
    // gives 's' and the text between "utm:" and it gives "19", so the result is zone 19 south.
    // Too-short text like "utm:n" falls through to the general error.
    if (s.rfind("utm:", 0) == 0 && s.size() >= 6) {
        const char cHemisphere = s.back();
        std::int32_t dZone = 0;
        if ((cHemisphere == 'n' || cHemisphere == 's') && ParseInt(s.substr(4, s.size() - 5), dZone) && dZone >= 1 &&
            dZone <= 60) {
            crs = Utm(dZone, cHemisphere == 's');
            return true;
        }
        sError = "\"" + sText + "\" is not a UTM zone: write utm:<1..60><N|S>, for example utm:19N";
        return false;
    }
    if (s.rfind("epsg:", 0) == 0) {
        std::int32_t dCode = 0;
        // Only positivity is checked here; whether PROJ knows the code is left to TCrsTransform.
        if (ParseInt(s.substr(5), dCode) && dCode > 0) {
            crs = Epsg(dCode);
            return true;
        }
        sError = "\"" + sText + "\" is not an EPSG code: write EPSG:<number>, for example EPSG:3437";
        return false;
    }
    sError = "\"" + sText + "\" is not a coordinate system: write auto, utm:<zone><N|S> or EPSG:<code>";
    return false;
}

std::string TOutputCrs::ToString() const
{
    switch (kind) {
    // Writes the hemisphere in upper case; Parse reads the result back to the same value.
    case Kind::Utm: return "utm:" + std::to_string(dUtmZone) + (bSouthHemisphere ? "S" : "N");
    case Kind::Epsg: return "EPSG:" + std::to_string(dEpsg);
    case Kind::Auto: break;
    }
    return "auto";
}

std::int32_t TOutputCrs::EpsgCodeFor(const TCoordinateTransformation& ctrans) const
{
    switch (kind) {
    case Kind::Utm: return TOriginFile::EpsgCode(dUtmZone, bSouthHemisphere);
    case Kind::Epsg: return dEpsg;
    case Kind::Auto: break;
    }
    // Auto takes the survey's own zone, giving 0 when that zone is outside 1..60.
    return TOriginFile::EpsgCode(ctrans.dFusoUTM, ctrans.bSouthHemisphere);
}

std::vector<TCrsListEntry> FindProjectedCrs(const std::string& sFilter)
{
    std::vector<TCrsListEntry> found;
    PJ_CONTEXT* ctx = proj_context_create();
    PROJ_CRS_LIST_PARAMETERS* params = proj_get_crs_list_parameters_create();
    const PJ_TYPE type = PJ_TYPE_PROJECTED_CRS;
    // The filter points at a local variable, which is valid because the query runs within this
    // scope.
    params->types = &type;
    params->typesCount = 1;
    params->allow_deprecated = 0;
    int dCount = 0;
    PROJ_CRS_INFO** list = proj_get_crs_info_list_from_database(ctx, "EPSG", params, &dCount);
    const std::string sWanted = Lower(sFilter);
    for (int i = 0; list != nullptr && i < dCount; ++i) {
        const PROJ_CRS_INFO& info = *list[i];
        TCrsListEntry e;
        // Entries whose code is not a whole number are skipped.
        if (info.code == nullptr || !ParseInt(info.code, e.dEpsg)) continue;
        e.sName = info.name != nullptr ? info.name : "";
        e.sArea = info.area_name != nullptr ? info.area_name : "";
        e.bDeprecated = info.deprecated != 0;
        // An entry is kept when the lowercase filter is part of its name, part of its code digits,
        // or exactly "epsg:<code>". For example, "3437", "epsg:3437" and "hampshire" each match
        // EPSG 3437.
        if (!sWanted.empty() && Lower(e.sName).find(sWanted) == std::string::npos &&
            std::to_string(e.dEpsg).find(sWanted) == std::string::npos && Lower("EPSG:" + std::to_string(e.dEpsg)) != sWanted) {
            continue;
        }
        found.push_back(std::move(e));
    }
    // PROJ's list, parameters and context are freed before sorting, since found holds copies of
    // the strings.
    proj_crs_info_list_destroy(list);
    proj_get_crs_list_parameters_destroy(params);
    proj_context_destroy(ctx);
    std::sort(found.begin(), found.end(), [](const TCrsListEntry& a, const TCrsListEntry& b) { return a.dEpsg < b.dEpsg; });
    return found;
}

struct TCrsTransform::TImpl : TProjHandles {};

TCrsTransform::TCrsTransform(const TOutputCrs& crs, const TCoordinateTransformation& ctrans)
    : Impl(std::make_unique<TImpl>()), dEpsg(crs.EpsgCodeFor(ctrans))
{
    const std::int32_t dSurveyEpsg = TOriginFile::EpsgCode(ctrans.dFusoUTM, ctrans.bSouthHemisphere);
    // Both codes must be valid, including the survey's own, even when the target is the same zone.
    if (dEpsg == 0 || dSurveyEpsg == 0) throw TExportError("The survey has no valid UTM zone to transform from");
    PJ_CONTEXT* ctx = Impl->ctx;
    const std::string sCode = AuthorityCode();
    Impl->target = proj_create(ctx, sCode.c_str());
    if (Impl->target == nullptr) throw TExportError("PROJ does not know the coordinate system " + sCode);
    // Geographic and other non-projected systems are refused because every export needs easting
    // and northing.
    if (proj_get_type(Impl->target) != PJ_TYPE_PROJECTED_CRS) {
        throw TExportError(sCode + " is not a projected coordinate system: exports need easting and northing");
    }
    const char* szName = proj_get_name(Impl->target);
    sName = szName != nullptr ? szName : sCode;

    PJ* cs = proj_crs_get_coordinate_system(ctx, Impl->target);
    const char* szUnit = nullptr;
    double fFactor = 1.0;
    // Only the first axis is read; its conversion factor is the number of metres per unit.
    if (cs == nullptr || !proj_cs_get_axis_info(ctx, cs, 0, nullptr, nullptr, nullptr, &fFactor, &szUnit, nullptr, nullptr)) {
        if (cs != nullptr) proj_destroy(cs);
        throw TExportError("PROJ gives no unit for the axes of " + sCode);
    }
    proj_destroy(cs);
    sUnitName = szUnit != nullptr ? szUnit : "metre";
    fUnitToMetre = fFactor;
    // Heights switch to feet when the unit name contains "foot" or "feet"; this covers both the US
    // survey foot and the international foot.
    bFeet = Lower(sUnitName).find("foot") != std::string::npos || Lower(sUnitName).find("feet") != std::string::npos;

    // ESRI's WKT 1 is tried first and GDAL's as a fallback. If neither is available the text stays
    // empty, and no .prj is written.
    const char* szPrj = proj_as_wkt(ctx, Impl->target, PJ_WKT1_ESRI, nullptr);
    if (szPrj == nullptr) szPrj = proj_as_wkt(ctx, Impl->target, PJ_WKT1_GDAL, nullptr);
    sPrj = szPrj != nullptr ? szPrj : "";

    // For the same code, no operation is built, and Apply2D returns its input.
    bIdentity = dEpsg == dSurveyEpsg;
    if (bIdentity) return;
    const std::string sSource = "EPSG:" + std::to_string(dSurveyEpsg);
    PJ* raw = proj_create_crs_to_crs(ctx, sSource.c_str(), sCode.c_str(), nullptr);
    if (raw == nullptr)
        throw TExportError("PROJ finds no transformation from " + sSource + " to " + sCode + ": " + Impl->LastError());
    // Normalization orders the output as easting then northing even for systems whose definition
    // puts northing first. It returns a new object, so the raw one is destroyed.
    Impl->operation = proj_normalize_for_visualization(ctx, raw);
    proj_destroy(raw);
    if (Impl->operation == nullptr) throw TExportError("PROJ cannot order the axes of " + sCode + " as easting, northing");
}

TCrsTransform::~TCrsTransform() = default;

TPoint2D TCrsTransform::Apply2D(const TPoint2D& ptUtm) const
{
    if (bIdentity) return ptUtm;
    PJ_COORD c = proj_coord(ptUtm.fX, ptUtm.fY, 0.0, 0.0);
    // The error state is cleared first so that a failure reported here belongs to this point.
    // Failure shows as non-finite or HUGE_VAL coordinates.
    proj_errno_reset(Impl->operation);
    c = proj_trans(Impl->operation, PJ_FWD, c);
    if (!std::isfinite(c.xy.x) || !std::isfinite(c.xy.y) || c.xy.x == HUGE_VAL) {
        throw TExportError("The point (" + std::to_string(ptUtm.fX) + ", " + std::to_string(ptUtm.fY) +
                           ") cannot be transformed to " + AuthorityCode() + " (" + sName + ")");
    }
    return {c.xy.x, c.xy.y};
}

TPoint3D TCrsTransform::Apply(const TPoint3D& ptUtm) const
{
    TPoint3D pt = ptUtm;
    pt.SetP(Apply2D(ptUtm.P()));
    // Metres become feet by dividing by metres per foot; 100 m in international feet (0.3048) is
    // 328.084. In any other unit, z stays in metres.
    if (bFeet) pt.fZ = ptUtm.fZ / fUnitToMetre;
    return pt;
}

} // namespace varnolt

/*
 * Parses the command line's analysis options into a TAnalysisOptions and later runs those analyses
 * on a built survey model. The caller picks an option out with IsAnalysisOption, asks
 * AnalysisOptionTakesValue whether a value follows, and passes both to TakeAnalysisOption.
 * TakeAnalysisOption keeps every point geographic, and RunAnalyses converts the points through the
 * document's coordinate transformation. RunAnalyses runs profiles, then cut and fill, then slopes,
 * printing the figures to out and stopping at the first failing step with that step's exit code.
 */
#include "tools/survey-cli/AnalysisOptions.h"

#include "core/NumberFormat.h"
#include "document/TMainDocument.h"
#include "document/TMissionObject.h"
#include "pipeline/TSurveyPipeline.h"
#include "tools/survey-cli/SurveyJob.h"
#include "tools/survey-cli/ZoneInput.h"

#include <ostream>
#include <sstream>

namespace varnolt {
namespace {

// Splits at every semicolon. std::getline drops a trailing empty piece, so "A;B;" gives two parts,
// "A;;B" gives three with an empty middle one, and an empty text gives none.
std::vector<std::string> SplitSemicolons(const std::string& sText)
{
    std::vector<std::string> parts;
    std::stringstream in(sText);
    std::string s;
    while (std::getline(in, s, ';')) parts.push_back(s);
    return parts;
}

// Parses one point or throws TAnalysisUsageError naming the option, the offending text and
// ParseLatLon's reason, so any malformed point stops option parsing.
TPoint2D LatLon(const std::string& sOption, const std::string& sText)
{
    TPoint2D p;
    std::string sWhy;
    if (!ParseLatLon(sText, p, sWhy)) throw TAnalysisUsageError(sOption + ": \"" + sText + "\": " + sWhy);
    return p;
}

// Appends the metre unit to the text FormatFixed makes with one decimal requested.
std::string Metres(double v) { return FormatFixed(v, 1) + " m"; }

} // namespace

bool IsAnalysisOption(const std::string& a)
{
    return a == "--profile" || a == "--profile-files" || a == "--cutfill" || a == "--slope" || a == "--slope-classes";
}

// --slope is the only analysis option without a value, and any text that is not an analysis option
// also answers false.
bool AnalysisOptionTakesValue(const std::string& a) { return IsAnalysisOption(a) && a != "--slope"; }

// An option not matched below is silently ignored. Each --profile appends another line, while a
// repeated --profile-files or --cutfill replaces the earlier value.
void TakeAnalysisOption(const std::string& a, const std::string& sValue, TAnalysisOptions& o)
{
    if (a == "--profile") {
        std::vector<TPoint2D> line;
        // Each semicolon-separated piece must parse as a point, and fewer than two pieces cannot
        // form a line, so "47.1,8.5" alone is rejected.
        for (const std::string& s : SplitSemicolons(sValue)) line.push_back(LatLon(a, s));
        if (line.size() < 2) throw TAnalysisUsageError("--profile takes two points or more: \"LAT,LON;LAT,LON\"");
        o.profiles.push_back(std::move(line));
    } else if (a == "--profile-files") {
        o.sProfilePrefix = sValue;
    } else if (a == "--cutfill") {
        TCutFillRequest r;
        double h = 0.0;
        // best-fit is tested before the number parse. A plain number such as 430 sets only the
        // height and keeps the request's default kind; anything else must be exactly three points.
        if (sValue == "best-fit") {
            r.eKind = TReferencePlane::TKind::BestFit;
        } else if (TryParseDouble(sValue, h)) {
            r.fHeight = h;
        } else {
            const std::vector<std::string> parts = SplitSemicolons(sValue);
            if (parts.size() != 3) {
                throw TAnalysisUsageError(
                    "--cutfill takes a height, best-fit, or three points \"LAT,LON,Z;LAT,LON,Z;LAT,LON,Z\"");
            }
            r.eKind = TReferencePlane::TKind::ThroughPoints;
            for (std::size_t i = 0; i < 3; ++i) {
                // The last comma separates Z, so "47.1,8.5,430" gives Z 430 and the point text
                // "47.1,8.5". A piece without a comma, or with a non-numeric tail, is rejected.
                const auto comma = parts[i].rfind(',');
                double z = 0.0;
                if (comma == std::string::npos || !TryParseDouble(parts[i].substr(comma + 1), z)) {
                    throw TAnalysisUsageError("--cutfill: \"" + parts[i] + "\" is not LAT,LON,Z");
                }
                const TPoint2D p = LatLon(a, parts[i].substr(0, comma));
                // The point keeps ParseLatLon's geographic coordinates; RunAnalyses converts it to
                // plan coordinates before the earthworks run.
                r.points[i] = {z, false, p.fX, p.fY};
            }
        }
        o.cutFill = r;
    } else if (a == "--slope") {
        o.bSlope = true;
    } else if (a == "--slope-classes") {
        std::string sError;
        // Giving class bounds also switches the slope analysis on, so --slope need not be given as
        // well.
        if (!o.classes.Parse(sValue, sError)) throw TAnalysisUsageError("--slope-classes: " + sError);
        o.bSlope = true;
    }
}

std::string AnalysisUsage()
{
    return "Analyses of the model\n"
           "  --profile \"LAT,LON;LAT,LON;...\"\n"
           "                          a profile line (repeat for several; kept in the project)\n"
           "  --profile-files PREFIX  write each profile as PREFIX<n>.csv (chainage,E,N,Z),\n"
           "                          PREFIX<n>-sheet.dxf (true scale) and PREFIX<n>-3d.dxf\n"
           "  --cutfill HEIGHT|best-fit|\"LAT,LON,Z;LAT,LON,Z;LAT,LON,Z\"\n"
           "                          cut and fill against a level plane, the best-fit plane or\n"
           "                          the plane through three points\n"
           "  --slope                 areas per slope class and per aspect\n"
           "  --slope-classes B1,B2,...\n"
           "                          class bounds in percent (default 5,10,15,25,45)\n";
}

// The first failing step returns at once, so the later analyses do not run, while files already
// written stay on disk.
int RunAnalyses(TMainDocument& doc, TMissionObject& survey, const TAnalysisOptions& o, std::ostream& out, std::ostream& err)
{
    // Maps a step's failure kind to a job exit code. Write failures and missing data have their
    // own codes, and every other failure, including a declined step or a network error, counts as
    // bad input.
    auto fail = [&err](const TStepResult& r, const std::string& sStep) {
        err << "survey-cli: " << sStep << " failed: " << r.sMessage << "\n";
        return r.failure == TStepFailure::Write ? kJobWriteFailed
                                                : (r.failure == TStepFailure::NoData ? kJobNoData : kJobBadInput);
    };
    TCoordinateTransformation& utm = *doc.CoordinateTransformationObj;
    for (const std::vector<TPoint2D>& geographic : o.profiles) {
        std::vector<TPoint2D> plan;
        for (const TPoint2D& p : geographic) plan.push_back(utm.FromLatLngToPoint(p));
        if (const TStepResult r = AddProfileLine(survey, plan); !r.Ok()) return fail(r, "profile");
        // The line just added is taken to be the last of the survey's lines, and its index is also
        // used to number the files.
        const std::size_t i = survey.Profiles.Lines().size() - 1;
        std::vector<TProfilePoint> samples;
        TProfileSummary s;
        if (const TStepResult r = SampleProfile(survey, i, samples, s); !r.Ok()) return fail(r, "profile");
        out << survey.Profiles.Lines()[i].sName << ": " << samples.size() << " samples, length " << Metres(s.fLength2D) << " (3D "
            << Metres(s.fLength3D) << (s.bHasGap ? ", partly outside the model" : "") << "), heights " << Metres(s.fZMin)
            << " .. " << Metres(s.fZMax) << ", ascent " << Metres(s.fAscent) << ", descent " << Metres(s.fDescent)
            << ", steepest grade " << FormatFixed(100.0 * s.fSteepestGrade, 1) << " %\n";
        if (o.sProfilePrefix.empty()) continue;
        // The number is the line's position in the survey counted from one, so in a survey that
        // already holds two lines, the first new profile is written as PREFIX3.csv.
        const std::string sBase = o.sProfilePrefix + std::to_string(i + 1);
        for (const auto& [kind, sSuffix] : {std::pair{TProfileFile::Csv, ".csv"}, std::pair{TProfileFile::SheetDxf, "-sheet.dxf"},
                                            std::pair{TProfileFile::Dxf3D, "-3d.dxf"}}) {
            if (const TStepResult r = ExportProfile(survey, i, kind, sBase + sSuffix); !r.Ok()) return fail(r, "profile file");
            out << WrittenConfirmation(sBase + sSuffix) << "\n";
        }
    }
    if (o.cutFill) {
        TCutFillRequest r = *o.cutFill;
        // Only a three-point plane carries geographic points that need converting; for a level or
        // best-fit plane the points are left untouched.
        for (TPoint3D& p : r.points) {
            if (r.eKind == TReferencePlane::TKind::ThroughPoints) p.SetP(utm.FromLatLngToPoint(p.P()));
        }
        if (const TStepResult res = ComputeEarthworks(survey, r); !res.Ok()) return fail(res, "cut and fill");
        const TCutFillResult& c = survey.Analysis.cutFill;
        out << "Cut and fill against the " << survey.Analysis.plane.Describe() << ": cut " << FormatFixed(c.fCut, 1) << " m3 on "
            << FormatFixed(c.fCutArea, 1) << " m2, fill " << FormatFixed(c.fFill, 1) << " m3 on " << FormatFixed(c.fFillArea, 1)
            << " m2, net " << FormatFixed(c.Net(), 1) << " m3; balanced at " << Metres(c.fBalanceC) << "\n";
    }
    if (o.bSlope) {
        if (const TStepResult res = ComputeSlopes(survey, o.classes); !res.Ok()) return fail(res, "slopes");
        const TSlopeSummary& s = survey.Analysis.slope;
        out << "Slopes: mean " << FormatFixed(s.fMeanPercent, 1) << " %, steepest triangle " << FormatFixed(s.fMaxPercent, 1)
            << " %\n";
        // Prints one area per slope class in the order of the bounds, then one area per aspect
        // sector.
        for (int i = 0; i < o.classes.Count(); ++i) {
            out << "  " << o.classes.Label(i) << ": " << FormatFixed(s.classArea[static_cast<std::size_t>(i)], 1) << " m2\n";
        }
        for (int i = 0; i < kAspectSectorCount; ++i) {
            out << "  facing " << AspectSectorName(static_cast<TAspectSector>(i)) << ": "
                << FormatFixed(s.sectorArea[static_cast<std::size_t>(i)], 1) << " m2\n";
        }
    }
    return kJobOk;
}

} // namespace varnolt

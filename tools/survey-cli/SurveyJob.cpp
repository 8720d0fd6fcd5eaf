/*
 * Runs the command-line survey job from end to end. Arguments become a TJobOptions, the zone
 * becomes geographic vertices and then a projected TZoneSummary, and a TMainDocument is then
 * filled step by step through the pipeline functions. Usage errors are thrown as TUsageError
 * anywhere in option parsing and zone reading, and are turned into kJobBadInput in one place.
 * Export formats and the output CRS are checked before any service starts or anything is fetched.
 * Each later step returns a TStepResult, and the first failure ends the job through Report, which
 * maps it to a TJobExit code.
 */
#include "tools/survey-cli/SurveyJob.h"

#include "acquisition/TGoogleStaticMapManager.h"
#include "acquisition/TSRTMTilesManager.h"
#include "core/NumberFormat.h"
#include "core/WorkingFolder.h"
#include "document/TMainDocument.h"
#include "export/TExportError.h"
#include "export/TMeshExport.h"
#include "export/TOutputCrs.h"
#include "localservice/TLocalServiceProcess.h"
#include "mapbridge/TGoogleMapObject.h"
#include "net/TCurlDownloader.h"
#include "pipeline/TSurveyPipeline.h"
#include "pipeline/TZoneFile.h"
#include "tools/survey-cli/AnalysisOptions.h"
#include "tools/survey-cli/ConsolePorts.h"
#include "tools/survey-cli/ZoneInput.h"
#include "tools/survey-cli/ZoneSummary.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

namespace varnolt {

namespace {

// One --export argument, split into its optional format name and its target file.
struct TExportRequest {
    std::string sFormat; ///< identifier or extension; empty: the file's extension
    std::string sFile;
};

struct TJobOptions {
    std::string sZoneFile;
    std::vector<std::string> vertices;
    int dPolygon = 0; ///< 1-based choice among a file's polygons; 0: the only one
    T3DModelParameters params;
    bool bContours = false;
    bool bImage = false;
    std::vector<TExportRequest> exports;
    TOutputCrs crs;
    TDXFContourOptions dxf;
    std::string sProject;
    // The defaults are the local service and the built-in map key; a --services or --key argument
    // replaces them.
    std::string sServices = "local";
    std::string sKey{TGoogleMapObject::kBuiltInKey};
    TConsoleAnswers answers = TConsoleAnswers::Ask;
    bool bListFormats = false;
    bool bHelp = false;
    TAnalysisOptions analyses;
};

// Thrown by the parsers with a message meant for the user. RunSurveyJob catches it, prints it
// after "survey-cli: " and exits with kJobBadInput.
struct TUsageError {
    std::string sWhy;
};

bool ParseNumber(const std::string& sText, double& value) { return TryParseDouble(sText, value); }

// Accepts only whole numbers of 1 or more. "3" gives 3, while "0", "2.5" or "abc" throw a
// TUsageError naming the option.
int ParsePositive(const std::string& sOption, const std::string& sText)
{
    double v = 0.0;
    if (!ParseNumber(sText, v) || v < 1.0 || v != static_cast<double>(static_cast<int>(v))) {
        throw TUsageError{sOption + " takes a whole number of 1 or more, got \"" + sText + "\""};
    }
    return static_cast<int>(v);
}

std::uint8_t ParseChoice(const std::string& sOption, const std::string& sText,
                         std::initializer_list<std::pair<const char*, std::uint8_t>> choices)
{
    // The accepted names are collected as the loop runs, so the error lists all of them, comma
    // separated, in the order given. The first name that matches wins.
    std::string sList;
    for (const auto& [name, value] : choices) {
        if (sText == name) return value;
        sList += sList.empty() ? name : std::string(", ") + name;
    }
    throw TUsageError{sOption + " takes one of " + sList + ", got \"" + sText + "\""};
}

// Works the same way as ParseChoice, but takes its names and values from the kModelSourceNames
// table, so the error lists every source.
std::uint8_t ParseSource(const std::string& sText)
{
    std::string sList;
    for (const TModelSourceName& s : kModelSourceNames) {
        if (sText == s.szName) return s.dSource;
        sList += sList.empty() ? s.szName : std::string(", ") + s.szName;
    }
    throw TUsageError{"--source takes one of " + sList + ", got \"" + sText + "\""};
}

TJobOptions ParseOptions(const std::vector<std::string>& args)
{
    TJobOptions o;
    // These defaults are set before the loop, so --source or --index-every given anywhere later
    // overrides them.
    o.params.ModelSource = MST_SRTM1; // as the window's default for a new survey
    o.params.dHighlightEvery = 10;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as this option's value and advances i past it, so the loop does
        // not see the value again. An option given as the last argument throws instead of reading
        // past the end.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw TUsageError{a + " needs a value"};
            return args[++i];
        };
        // Arguments are scanned left to right. A repeated option overwrites the earlier one,
        // except --export, which appends.
        if (a == "--help" || a == "-h") {
            o.bHelp = true;
        } else if (a == "--zone") {
            o.sZoneFile = value();
        } else if (a == "--polygon") {
            o.dPolygon = ParsePositive(a, value());
        } else if (a == "--source") {
            o.params.ModelSource = ParseSource(value());
        } else if (a == "--dem-file") {
            o.params.sDemFile = value();
        } else if (a == "--density") {
            o.params.ModelAccuracy = ParseChoice(
                a, value(),
                {{"highest", MAT_HIGEST}, {"high", MAT_HIGH}, {"mild", MAT_MILD}, {"low", MAT_LOW}, {"lowest", MAT_LOWEST}});
        } else if (a == "--contours") {
            const std::string& s = value();
            // The negated comparison also rejects NaN, because NaN > 0 is false. bContours is set
            // only once the step is valid.
            if (!ParseNumber(s, o.params.fContourLineStep) || !(o.params.fContourLineStep > 0.0)) {
                throw TUsageError{"--contours takes a step in metres above 0, got \"" + s + "\""};
            }
            o.bContours = true;
        } else if (a == "--index-every") {
            o.params.dHighlightEvery = ParsePositive(a, value());
        } else if (a == "--image") {
            o.params.ImageType =
                ParseChoice(a, value(), {{"terrain", GIT_TERRAIN}, {"satellite", GIT_SATELLITE}, {"roadmap", GIT_MAP}});
            o.bImage = true;
        } else if (a == "--image-size") {
            o.params.dImageSizeLimit = ParsePositive(a, value());
        } else if (a == "--single-image") {
            o.params.bMultiImageMosaic = false;
        } else if (a == "--export") {
            const std::string& s = value();
            const auto colon = s.find(':');
            // The text is split at the colon only when no '/' comes before it. "dxf:out/site.dxf"
            // gives format "dxf" and file "out/site.dxf", while "./a:b" or ":x" stay whole as a
            // file with the format taken from the extension.
            if (colon != std::string::npos && colon > 0 && s.find('/') > colon) {
                o.exports.push_back({s.substr(0, colon), s.substr(colon + 1)});
            } else {
                o.exports.push_back({"", s});
            }
        } else if (a == "--crs") {
            std::string sWhy;
            // TOutputCrs::Parse fills o.crs and, on failure, gives the reason that becomes the
            // usage error.
            if (!TOutputCrs::Parse(value(), o.crs, sWhy)) throw TUsageError{sWhy};
        } else if (a == "--dxf-labels") {
            o.dxf.bLabels = true;
        } else if (a == "--dxf-2d") {
            o.dxf.b2DContours = true;
        } else if (a == "--label-height" || a == "--label-spacing") {
            const std::string& s = value();
            double f = 0.0;
            // Both lengths share one check: above 0, below a million, and not NaN.
            if (!ParseNumber(s, f) || !(f > 0.0) || !(f < 1e6)) {
                throw TUsageError{a + " takes a length in ground units above 0, got \"" + s + "\""};
            }
            (a == "--label-height" ? o.dxf.fLabelHeight : o.dxf.fLabelSpacing) = f;
        } else if (a == "--absolute") {
            o.params.bLocalCoordinates = false;
        } else if (a == "--project") {
            o.sProject = value();
        } else if (a == "--services") {
            o.sServices = value();
        } else if (a == "--key") {
            o.sKey = value();
        } else if (a == "--yes") {
            o.answers = TConsoleAnswers::AllYes;
        } else if (a == "--no") {
            o.answers = TConsoleAnswers::AllNo;
        } else if (a == "--list-formats") {
            o.bListFormats = true;
        } else if (IsAnalysisOption(a)) {
            try {
                // Analysis options are handled by their own parser. A value is consumed only when
                // that option takes one, and its usage error is rethrown as a TUsageError so that
                // it exits the same way as the others.
                TakeAnalysisOption(a, AnalysisOptionTakesValue(a) ? value() : std::string(), o.analyses);
            } catch (const TAnalysisUsageError& e) {
                throw TUsageError{e.what()};
            }
        } else if (a.starts_with("--")) {
            // Any other word starting with "--" is rejected. A negative coordinate such as
            // "-33.9,18.4" has a single dash, so it falls through and is kept as a vertex.
            throw TUsageError{"unknown option " + a + " (see --help)"};
        } else {
            o.vertices.push_back(a);
        }
    }
    return o;
}

// Maps each pipeline failure to its exit code. A value outside the listed cases falls back to
// kJobBadInput.
int ExitFor(TStepFailure failure)
{
    switch (failure) {
    case TStepFailure::None: return kJobOk;
    case TStepFailure::Declined: return kJobDeclined;
    case TStepFailure::BadInput: return kJobBadInput;
    case TStepFailure::NoData: return kJobNoData;
    case TStepFailure::Network: return kJobNetwork;
    case TStepFailure::Write: return kJobWriteFailed;
    }
    return kJobBadInput;
}

// A file with no extension, ".txt" or ".TXT" is read as "latitude, longitude" text. Any other
// extension, ".Txt" included, goes to the vector-file reader.
bool IsTextZone(const std::string& sFile)
{
    const std::string ext = std::filesystem::path(sFile).extension().string();
    return ext.empty() || ext == ".txt" || ext == ".TXT";
}

// The zone's geographic vertices from the arguments, a text file or a vector file.
std::vector<TPoint2D> ReadZone(const TJobOptions& o, std::ostream& err)
{
    // The zone comes from exactly one place: vertices as arguments, or --zone. Giving both, or
    // neither, is a usage error.
    if (!o.sZoneFile.empty() && !o.vertices.empty()) throw TUsageError{"give the zone either as vertices or as --zone FILE"};
    if (o.sZoneFile.empty()) {
        if (o.vertices.empty()) throw TUsageError{"no zone: give vertices (LAT,LON ...) or --zone FILE"};
        const TZoneInput in = ReadZoneArguments(o.vertices);
        if (!in.sError.empty()) throw TUsageError{in.sError};
        return in.vertices;
    }
    if (IsTextZone(o.sZoneFile)) {
        // Binary mode passes the bytes through unchanged; ReadZoneText itself drops a trailing
        // '\r' on each line.
        std::ifstream file(o.sZoneFile, std::ios::binary);
        if (!file) throw TUsageError{"cannot read " + o.sZoneFile};
        std::ostringstream text;
        text << file.rdbuf();
        const TZoneInput in = ReadZoneText(text.str());
        if (!in.sError.empty()) throw TUsageError{o.sZoneFile + ": " + in.sError};
        return in.vertices;
    }
    const TZoneFile zones = ReadZoneFile(o.sZoneFile);
    if (!zones.sError.empty()) throw TUsageError{zones.sError};
    // With several polygons and no --polygon, the job stops and lists them numbered from 1, the
    // same numbers --polygon takes.
    if (zones.polygons.size() > 1 && o.dPolygon == 0) {
        std::string sList;
        for (std::size_t i = 0; i < zones.polygons.size(); ++i) {
            sList += "\n  " + std::to_string(i + 1) + ": " + zones.polygons[i].sName + " (" +
                     std::to_string(zones.polygons[i].vertices.size()) + " vertices)";
        }
        throw TUsageError{o.sZoneFile + " holds " + std::to_string(zones.polygons.size()) +
                          " polygons; choose one with --polygon N:" + sList};
    }
    // --polygon is 1-based and at least 1, so 0 here means no choice was made, and that is only
    // reached with a single polygon or none. For example, --polygon 3 on a file of 2 polygons
    // gives index 2, which is rejected below.
    const std::size_t dIndex = o.dPolygon == 0 ? 0 : static_cast<std::size_t>(o.dPolygon - 1);
    if (dIndex >= zones.polygons.size()) {
        throw TUsageError{"--polygon " + std::to_string(o.dPolygon) + ": " + o.sZoneFile + " holds " +
                          std::to_string(zones.polygons.size()) + " polygon(s)"};
    }
    std::vector<TPoint2D> v = zones.polygons[dIndex].vertices;
    // A polygon above the perimeter's capacity is simplified to fit rather than refused, and the
    // message goes to err so that out keeps only results.
    if (v.size() > static_cast<std::size_t>(TMissionPerimeter::kCapacity)) {
        const std::size_t dRead = v.size();
        v = SimplifyZone(v, TMissionPerimeter::kCapacity);
        err << "The zone \"" << zones.polygons[dIndex].sName << "\" has " << dRead << " vertices; a zone holds at most "
            << TMissionPerimeter::kCapacity << ", so it was simplified to " << v.size() << ".\n";
    }
    return v;
}

void ListFormats(std::ostream& out)
{
    // A default transform is enough here: the exporter is built only to read its format table.
    TCoordinateTransformation transform;
    TMeshExport exporter(transform);
    // The dialog's filter: "description|extension" pairs in table order.
    std::istringstream filter(exporter.GetExportFormat());
    out << "Export formats (--export FILE takes the first with the file's extension,\n"
           "--export ID:FILE the one named):\n";
    std::string sDescription, sExtension;
    // The loop stops at the exporter's format count or when the filter text runs out, whichever
    // comes first. Filter indices start at 1, and each pass reads one description and then its
    // extension.
    for (std::int32_t i = 1; i <= exporter.GetFormatCount() && std::getline(filter, sDescription, '|'); ++i) {
        std::getline(filter, sExtension, '|');
        std::string sId = exporter.GetFormatIDByFilterIndex(i);
        // The ID and extension are padded to 10 and 7 columns so the descriptions line up, and
        // longer values are left whole.
        sId.resize(std::max<std::size_t>(sId.size(), 10), ' ');
        std::string sExt = exporter.GetExtensionByFilterIndex(i);
        sExt.resize(std::max<std::size_t>(sExt.size(), 7), ' ');
        out << "  " << sId << " " << sExt << " " << sDescription << "\n";
    }
}

// The services the job talks to, the local one started for it when asked.
struct TServices {
    std::unique_ptr<TLocalServiceProcess> local;
    std::string sArchive;
    std::string sStaticMap;
    std::array<std::string, 3> DemBases{}; // empty: the sources' public buckets
};

// "public" uses the public archive and static-map hosts. "local" starts a service process and uses
// its base URL. Any other text is taken as a base URL laid out like the local service.
TServices StartServices(const std::string& sWhich, std::ostream& err)
{
    TServices s;
    if (sWhich == "public") {
        s.sArchive = TSRTMTilesManager::ResolveArchiveHost("");
        s.sStaticMap = TGoogleStaticMapManager::kDefaultStaticMapBase;
        return s;
    }
    std::string sBase = sWhich;
    if (sWhich == "local") {
        s.local = std::make_unique<TLocalServiceProcess>();
        // When the local service fails to start, the returned services have an empty archive host,
        // which RunSurveyJob treats as a network failure.
        if (!s.local->IsRunning()) {
            err << "The local service did not start: " << s.local->Error() << "\n";
            return s;
        }
        sBase = s.local->BaseUrl();
    }
    while (!sBase.empty() && sBase.back() == '/') sBase.pop_back();
    s.sArchive = TSRTMTilesManager::ResolveArchiveHost(sBase);
    s.sStaticMap = sBase;
    s.DemBases = {sBase + "/dem/skadi", sBase + "/dem/cop30", sBase + "/dem/cop90"};
    return s;
}

// Prints the failure and answers its exit code.
int Report(const TStepResult& r, const std::string& sStep, std::ostream& err)
{
    // A declined step gets its own wording; any other failure adds the step's message when it has
    // one.
    if (r.failure == TStepFailure::Declined) {
        err << "survey-cli: " << sStep << " stopped: a question was answered no, or the step was aborted\n";
    } else {
        err << "survey-cli: " << sStep << " failed";
        if (!r.sMessage.empty()) err << ": " << r.sMessage;
        err << "\n";
    }
    return ExitFor(r.failure);
}

} // namespace

std::string JobUsage()
{
    // One usage line per model source, indented to the option-description column, built from the
    // same table that ParseSource reads.
    std::string sSources;
    for (const TModelSourceName& s : kModelSourceNames) {
        sSources += std::string("                          ") + s.szName + ": " + s.szDescription + "\n";
    }
    return "usage: survey-cli run (LAT,LON LAT,LON LAT,LON ... | --zone FILE [--polygon N]) [options]\n"
           "\n"
           "Does the whole survey in one go: acquires the zone's terrain model, then, as asked,\n"
           "its contour lines and image, writes the exports and saves the project file.\n"
           "\n"
           "Zone\n"
           "  LAT,LON ...             3 to 511 vertices in decimal degrees (WGS84), drawing order\n"
           "  --zone FILE             a text file (one \"latitude, longitude\" a line) or a polygon\n"
           "                          in a KML, KMZ, GeoJSON, Shapefile or GeoPackage file; more\n"
           "                          than 511 vertices are simplified (a message says so)\n"
           "  --polygon N             which polygon of a file holding several (they are listed)\n"
           "Terrain model\n"
           "  --source NAME           where heights come from (default srtm1):\n" +
           sSources +
           "  --dem-file FILE         the raster file of the dem-file source\n"
           "  --density LEVEL         highest, high, mild, low, lowest (every sample, then every\n"
           "                          2nd, 3rd, 4th, 6th of a raster source)\n"
           "Contour lines\n"
           "  --contours STEP         one line every STEP metres\n"
           "  --index-every N         every Nth line is an index line (default 10)\n"
           "Image\n"
           "  --image TYPE            acquire the image: satellite, terrain or roadmap\n"
           "  --image-size PIXELS     the mosaic's size limit, as the window's \"Max image size\"\n"
           "                          (default 4096)\n"
           "  --single-image          one image instead of a mosaic\n" +
           AnalysisUsage() +
           "Results\n"
           "  --export [FORMAT:]FILE  write an export; the format is the file's extension unless\n"
           "                          named (repeat for several; --list-formats shows them all)\n"
           "  --absolute              exports in UTM coordinates (default: local origin)\n"
           "  --dxf-labels            the DXF also gets elevation labels on the index contours\n"
           "  --dxf-2d                the DXF also gets every contour as a 2D polyline at its elevation\n"
           "  --label-height H        label text height in ground units (default: scaled to the survey)\n"
           "  --label-spacing S       distance between labels along a line (default: 100 text heights)\n"
           "  --crs auto|utm:<zone><N|S>|EPSG:<code>\n"
           "                          coordinate system of the GIS files, the elevation grid and\n"
           "                          the P,N,E,Z / E,N,Z point lists (default auto: the survey's UTM)\n"
           "  --project FILE.cvf      save the survey as a project file the window opens\n"
           "Services and questions\n"
           "  --services local|public|URL\n"
           "                          local (default): the project's local service, started for\n"
           "                          the run; public: the public services; URL: every service at\n"
           "                          that address, laid out as the local service\n"
           "  --key KEY               map service key for the image (default: the built-in one)\n"
           "  --yes | --no            answer every question with yes or no (default: ask)\n"
           "\n"
           "Progress goes to standard error (a bar on a terminal), results to standard output.\n"
           "Exit codes: 0 done, 1 declined or aborted, 2 bad input, 3 network failure,\n"
           "4 write failure, 5 no data for the zone.\n"
           "\n"
           "Example:\n"
           "  survey-cli run --zone site.geojson --contours 10 --image satellite \\\n"
           "      --export site.dxf --export site.tif --project site.cvf --yes\n";
}

int RunSurveyJob(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool bTerminal)
{
    TJobOptions o;
    std::vector<TPoint2D> geographic;
    try {
        o = ParseOptions(args);
        // --help wins over --list-formats, and both answer before any zone is read, so neither
        // needs a zone.
        if (o.bHelp) {
            out << JobUsage();
            return kJobOk;
        }
        if (o.bListFormats) {
            ListFormats(out);
            return kJobOk;
        }
        geographic = ReadZone(o, err);
    } catch (const TUsageError& e) {
        err << "survey-cli: " << e.sWhy << "\n";
        return kJobBadInput;
    }

    // Every export is known before anything is fetched: a typo must not cost a download.
    TCoordinateTransformation probeTransform;
    TMeshExport probe(probeTransform);
    std::vector<std::int32_t> formats;
    // formats is filled in the same order as o.exports, so formats[i] belongs to o.exports[i] in
    // the export loop below.
    for (const TExportRequest& e : o.exports) {
        const std::string sName = e.sFormat.empty() ? std::filesystem::path(e.sFile).extension().string() : e.sFormat;
        const TExportChoice c = FindExportFormat(probe, sName);
        // A filter index of 0 means no format matched the name or extension.
        if (c.dFilterIndex == 0) {
            err << "survey-cli: no export format \"" << sName << "\" for " << e.sFile << " (see --list-formats)\n";
            return kJobBadInput;
        }
        formats.push_back(c.dFilterIndex);
    }
    if (o.crs.kind != TOutputCrs::Kind::Auto) {
        try {
            // For a non-automatic CRS, building a transform is only a check: it is discarded, and
            // a TExportError from it means the CRS cannot be used.
            const TCrsTransform check(o.crs, probeTransform);
        } catch (const TExportError& e) {
            err << "survey-cli: --crs " << o.crs.ToString() << ": " << e.what() << "\n";
            return kJobBadInput;
        }
    }

    const TZoneSummary zone = SummariseZone(geographic);
    out << "Zone: " << zone.zone.GetCount() << " vertices, UTM zone " << zone.transform.dFusoUTM
        << (zone.transform.bSouthHemisphere ? " south" : " north") << ", perimeter " << FormatFixed(zone.fPerimeter, 1) << " m\n";

    TServices services = StartServices(o.sServices, err);
    // An empty archive host, as left when the local service fails to start, ends the job as a
    // network failure before any download is tried.
    if (services.sArchive.empty()) return kJobNetwork;

    TMainDocument doc(nullptr, DefaultWorkingFolder());
    *doc.CoordinateTransformationObj = zone.transform;
    doc.SRTManager->SetArchiveHost(services.sArchive);
    // survey is the document's selected survey. It gets the projected zone and a copy of the
    // parsed parameters, which the pipeline steps below read.
    TMissionObject& survey = *doc.GetMissionSel();
    survey.MissionPerimeter->Assign(zone.zone);
    survey.FModelParameters = o.params;

    TCurlDownloader downloader;
    TConsoleProgress progress(err, bTerminal);
    TConsolePrompt prompt(err, o.answers);
    TPipelinePorts ports{progress, prompt, downloader};
    // Empty DEM bases, as left for "public", leave the sources on their public buckets.
    ports.DemBases = services.DemBases;

    // The terrain model comes first, because the counts and height limits printed next come from
    // the mesh it builds.
    if (const TStepResult r = AcquireTerrainModel(doc, survey, zone.zone, o.params, ports); !r.Ok()) {
        return Report(r, "terrain model", err);
    }
    const TMeshBuilder& mesh = *survey.MeshBuilderObj;
    double zMin = 0.0, zMax = 0.0;
    mesh.GetElevationLimits(zMin, zMax);
    out << "Terrain model: " << mesh.GetPointCount() << " points, " << mesh.GetTriangleCount() << " triangles, heights "
        << FormatFixed(zMin, 1) << " .. " << FormatFixed(zMax, 1) << " m\n";

    if (o.bContours) {
        if (const TStepResult r = BuildContours(survey, o.params, progress); !r.Ok()) return Report(r, "contour lines", err);
        out << "Contour lines: " << survey.CLManagerObj->GetPolylineCount() << " every "
            << FormatFixed(o.params.fContourLineStep, 3) << " m\n";
    }
    if (o.bImage) {
        const TImageService service{o.sKey, services.sStaticMap, DefaultWorkingFolder()};
        // The image step works on the document and the zone, using the key, the static-map base
        // and the working folder gathered into TImageService.
        if (const TStepResult r = AcquireImage(doc, zone.zone, o.params, service, ports); !r.Ok()) {
            return Report(r, "image", err);
        }
        const TPMImageObject& image = *doc.GetMissionSel()->ImageObj;
        out << "Image: " << image.GetWidth() << " x " << image.GetHeight() << " pixels\n";
    }
    // The analyses return their own exit code; anything but kJobOk ends the job with that code.
    if (const int dExit = RunAnalyses(doc, *doc.GetMissionSel(), o.analyses, out, err); dExit != kJobOk) return dExit;
    // Exports are written in command-line order, and the first failure stops the job. Files
    // already written are left in place.
    for (std::size_t i = 0; i < formats.size(); ++i) {
        std::string sWritten;
        const TStepResult r = ExportSurvey(doc, *doc.GetMissionSel(), formats[i], o.exports[i].sFile, o.params.bLocalCoordinates,
                                           progress, &sWritten, o.crs, o.dxf);
        if (!r.Ok()) return Report(r, "export to " + o.exports[i].sFile, err);
        out << WrittenConfirmation(sWritten) << "\n";
    }
    if (!o.sProject.empty()) {
        // The project file is saved last, so it holds every step that ran before it.
        if (const TStepResult r = SaveProjectFile(doc, o.sProject, progress); !r.Ok()) return Report(r, "project", err);
        out << WrittenConfirmation(o.sProject) << "\n";
    }
    return kJobOk;
}

} // namespace varnolt

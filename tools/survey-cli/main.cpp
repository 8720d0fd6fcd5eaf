// survey-cli: the survey from the command line.
//
//   survey-cli run ZONE [options]                 the whole job: model, contour lines, image,
//                                                 exports and project file (see "run --help")
//   survey-cli zone LAT,LON LAT,LON LAT,LON ...   a zone from its vertices
//   survey-cli zone --file ZONE.txt               one "latitude, longitude" per line
//   survey-cli model [--archive ADDRESS] [--yes] ZONE...
//                                                 the zone's terrain model from SRTM3
//   ... --project OUT.cvf                         (either command, at the end) also save the
//                                                 survey as a project file and load it back

#include "core/NumberFormat.h"
#include "geometry/ZoneShape.h"
#include "localservice/TLocalServiceProcess.h"
#include "terrain/ContourParameters.h"
#include "tools/survey-cli/ModelAcquisition.h"
#include "tools/survey-cli/ProjectRoundTrip.h"
#include "tools/survey-cli/SurveyJob.h"
#include "tools/survey-cli/ZoneInput.h"
#include "tools/survey-cli/ZoneSummary.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: survey-cli run (LAT,LON ... | --zone FILE) [options]   the whole job; see run --help\n"
    "       survey-cli zone LAT,LON LAT,LON LAT,LON ...\n"
    "       survey-cli zone --file ZONE.txt\n"
    "       survey-cli model [--archive ADDRESS] [--yes] [--contours STEP EVERY] (LAT,LON ... | --file ZONE.txt)\n"
    "A zone has 3 to 511 vertices in decimal degrees (WGS84), in drawing order.\n"
    "model acquires the zone's terrain from the SRTM3 archive at ADDRESS (default: the\n"
    "VARNOLT_SRTM_ARCHIVE variable, else the project's local service, started for the run),\n"
    "triangulates it and prints the model's figures; --yes answers its questions with yes;\n"
    "--contours draws contour lines every STEP metres, every EVERY-th a master line.\n"
    "Either command takes --project OUT.cvf at the end: the survey (with the model) is saved\n"
    "as a project file and loaded back.\n";

int Fail(const std::string& sMessage)
{
    std::cerr << "survey-cli: " << sMessage << "\n";
    return 2;
}

// The zone typed as arguments or read from a file; false (after the message) when malformed.
bool ReadZone(const std::vector<std::string>& args, varnolt::TZoneInput& in)
{
    if (!args.empty() && args[0] == "--file") {
        if (args.size() != 2) return Fail("--file takes one file name") == 0;
        std::ifstream file(args[1], std::ios::binary);
        if (!file) return Fail("cannot read " + args[1]) == 0;
        std::ostringstream text;
        text << file.rdbuf();
        in = varnolt::ReadZoneText(text.str());
        if (!in.sError.empty()) in.sError = args[1] + ": " + in.sError;
    } else {
        in = varnolt::ReadZoneArguments(args);
    }
    if (!in.sError.empty()) return Fail(in.sError) == 0;
    // A zone without area or with crossing edges gives no survey anyone wants: said before any work.
    if (const std::string sShape = varnolt::DescribeZoneShape(varnolt::CheckZoneShape(in.vertices, true)); !sShape.empty()) {
        return Fail(sShape) == 0;
    }
    return true;
}

// Takes "--project FILE" off the end of the arguments; the file name, or empty.
std::string TakeProjectOption(std::vector<std::string>& args)
{
    if (args.size() < 2 || args[args.size() - 2] != "--project") return {};
    std::string sFile = args.back();
    args.resize(args.size() - 2);
    return sFile;
}

int RunZone(std::vector<std::string> args)
{
    const std::string sProject = TakeProjectOption(args);
    varnolt::TZoneInput in;
    if (!ReadZone(args, in)) return 2;
    const varnolt::TZoneSummary summary = varnolt::SummariseZone(in.vertices);
    varnolt::PrintZoneSummary(std::cout, summary);
    if (!sProject.empty() && !varnolt::SaveAndReloadProject(summary, nullptr, sProject, std::cout)) return 1;
    return 0;
}

int RunModel(std::vector<std::string> args)
{
    varnolt::TModelOptions options;
    options.sProjectFile = TakeProjectOption(args);
    while (!args.empty() && (args[0] == "--archive" || args[0] == "--yes" || args[0] == "--contours")) {
        if (args[0] == "--contours") {
            // Checked before any work: the step and the interval themselves here, the number of
            // levels once the model's height range is known.
            if (args.size() < 3) return Fail("--contours takes a step in metres and a master-line interval");
            options.bContours = true;
            if (!varnolt::TryParseDouble(args[1], options.fContourStep)) options.fContourStep = 0.0;
            const std::string& sEvery = args[2];
            const auto [end, ec] = std::from_chars(sEvery.data(), sEvery.data() + sEvery.size(), options.dHighlightEvery);
            if (ec != std::errc() || end != sEvery.data() + sEvery.size()) options.dHighlightEvery = 0;
            const varnolt::TContourParamCheck check =
                varnolt::CheckContourParameters(options.fContourStep, options.dHighlightEvery, 0.0, 0.0);
            if (!check) return Fail(varnolt::ContourParamMessage(check, options.fContourStep));
            args.erase(args.begin(), args.begin() + 3);
        } else if (args[0] == "--yes") {
            options.bAssumeYes = true;
            args.erase(args.begin());
        } else {
            if (args.size() < 2) return Fail("--archive takes an address");
            options.sArchive = args[1];
            args.erase(args.begin(), args.begin() + 2);
        }
    }
    varnolt::TZoneInput in;
    if (!ReadZone(args, in)) return 2;
    varnolt::TZoneSummary summary = varnolt::SummariseZone(in.vertices);
    varnolt::PrintZoneSummary(std::cout, summary);
    return varnolt::AcquireAndPrintModel(std::cout, summary, options);
}

} // namespace

int main(int argc, char** argv)
{
    // Interrupted or terminated, the command takes the local service it started down with it.
    varnolt::TLocalServiceProcess::StopServicesOnSignals();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "run") return varnolt::RunSurveyJob({args.begin() + 1, args.end()}, std::cout, std::cerr, isatty(2) != 0);
    if (args[0] == "zone") return RunZone({args.begin() + 1, args.end()});
    if (args[0] == "model") return RunModel({args.begin() + 1, args.end()});
    std::cerr << "survey-cli: unknown command \"" << args[0] << "\"\n" << kUsage;
    return 2;
}

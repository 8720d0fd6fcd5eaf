// survey-cli: the survey's core steps from the command line.
//
//   survey-cli zone LAT,LON LAT,LON LAT,LON ...   a zone from its vertices
//   survey-cli zone --file ZONE.txt               one "latitude, longitude" per line
//   ... --project OUT.cvf                         also save the survey as a project file and
//                                                 load it back

#include "tools/survey-cli/ProjectRoundTrip.h"
#include "tools/survey-cli/ZoneInput.h"
#include "tools/survey-cli/ZoneSummary.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: survey-cli zone LAT,LON LAT,LON LAT,LON ...\n"
    "       survey-cli zone --file ZONE.txt\n"
    "Either form takes --project OUT.cvf at the end: the survey is saved as a project file\n"
    "and loaded back.\n"
    "A zone has 3 to 511 vertices in decimal degrees (WGS84), in drawing order.\n";

int Fail(const std::string& sMessage)
{
    std::cerr << "survey-cli: " << sMessage << "\n";
    return 2;
}

int RunZone(std::vector<std::string> args)
{
    std::string sProject;
    if (args.size() >= 2 && args[args.size() - 2] == "--project") {
        sProject = args.back();
        args.resize(args.size() - 2);
    }
    varnolt::TZoneInput in;
    if (!args.empty() && args[0] == "--file") {
        if (args.size() != 2) return Fail("--file takes one file name");
        std::ifstream file(args[1], std::ios::binary);
        if (!file) return Fail("cannot read " + args[1]);
        std::ostringstream text;
        text << file.rdbuf();
        in = varnolt::ReadZoneText(text.str());
        if (!in.sError.empty()) in.sError = args[1] + ": " + in.sError;
    } else {
        in = varnolt::ReadZoneArguments(args);
    }
    if (!in.sError.empty()) return Fail(in.sError);
    const varnolt::TZoneSummary summary = varnolt::SummariseZone(in.vertices);
    varnolt::PrintZoneSummary(std::cout, summary);
    if (!sProject.empty() && !varnolt::SaveAndReloadProject(summary, nullptr, sProject, std::cout)) return 1;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "zone") return RunZone({args.begin() + 1, args.end()});
    std::cerr << "survey-cli: unknown command \"" << args[0] << "\"\n" << kUsage;
    return 2;
}

// project-damage: measures how project files stand up to damage, on genuine projects made from
// a real SRTM3 tile.
//
//   project-damage flips TILE.hgt FLIPS [SEED]
//       A project with a terrain model of a 200 x 200 sample window, its contour lines and a
//       256 x 256 picture; FLIPS single-bit flips at random positions, each loaded as the user
//       would (damage refused) and again as "open anyway". A flipped file that loads without
//       a word must hold exactly the original content.
//   project-damage kills TILE.hgt FOLDER KILLS [SEED]
//       The whole tile's terrain model saved again and again onto one file, each save killed
//       (SIGKILL) at a random point: after every kill the file must load without damage and
//       hold the previous or the new content, and after the next finished save no partial
//       file may be left.
// Both print their figures and exit with 1 when a rule was broken.

#include "document/TMainDocument.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace varnolt;
namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

constexpr int kTileSide = 1201;

struct TNoQuestions final : IUserPrompt {
    TAnswer AskYesNo(int, const std::string&) override { return TAnswer::No; }
    TAnswer AskYesNoCancel(int, const std::string&) override { return TAnswer::No; }
    void ShowError(int, const std::string&) override {}
};

// Reads an SRTM3 tile as 1201 x 1201 big-endian signed 16-bit samples, row by row from the north
// edge, and returns an empty vector when the file holds fewer bytes than that, which main turns
// into exit code 2.
std::vector<std::int16_t> ReadTile(const std::string& sPath)
{
    std::ifstream in(sPath, std::ios::binary);
    std::vector<unsigned char> raw(static_cast<std::size_t>(kTileSide) * kTileSide * 2);
    in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
    if (in.gcount() != static_cast<std::streamsize>(raw.size())) return {};
    std::vector<std::int16_t> h(raw.size() / 2);
    // The first byte of each pair is the high byte: bytes 0x01 0x2C give 300 metres.
    for (std::size_t i = 0; i < h.size(); ++i) h[i] = static_cast<std::int16_t>(raw[2 * i] << 8 | raw[2 * i + 1]);
    return h;
}

// The survey of a window of the tile N44W072 (rows from the north edge), in the UTM zone of
// its first sample, with contour lines every 10 m; with bPicture a picture over the window.
bool FillSurvey(TMainDocument& doc, const std::vector<std::int16_t>& tile, int dRows, int dCols, bool bPicture)
{
    TMissionObject& m = *doc.GetMissionSel();
    m.SetName("Gorham");
    doc.ResetCalcUTMParams();
    TMeshBuilder& mesh = *m.MeshBuilderObj;
    for (int r = 0; r < dRows; ++r) {
        for (int c = 0; c < dCols; ++c) {
            // Row r, column c sits 1/1200 degree apart, so r = 1200, c = 1200 maps to longitude
            // -71, latitude 44; samples of -32768 (SRTM voids) get no terrain point.
            const std::int16_t z = tile[static_cast<std::size_t>(r) * kTileSide + static_cast<std::size_t>(c)];
            if (z <= -32768) continue;
            const TPoint2D p = doc.FromLatLngToPoint(TPoint2D{-72.0 + c / 1200.0, 45.0 - r / 1200.0});
            mesh.AddPoint(p.fX, p.fY, z, false);
        }
    }
    TNullProgress progress;
    TNoQuestions prompt;
    mesh.Build(progress, prompt);
    // The window corners in the order north-west, north-east, south-east, south-west use dCols - 1
    // and dRows - 1 because the last sample index is one less than the count: a 200-sample window
    // spans 199/1200 degree.
    const TPoint2D corners[] = {doc.FromLatLngToPoint({-72.0, 45.0}), doc.FromLatLngToPoint({-72.0 + (dCols - 1) / 1200.0, 45.0}),
                                doc.FromLatLngToPoint({-72.0 + (dCols - 1) / 1200.0, 45.0 - (dRows - 1) / 1200.0}),
                                doc.FromLatLngToPoint({-72.0, 45.0 - (dRows - 1) / 1200.0})};
    for (const TPoint2D& p : corners) m.MissionPerimeter->AddPoint(p);
    mesh.BuildCDL(10.0, 5, *m.CLManagerObj, progress);
    if (bPicture) {
        constexpr int kSide = 256;
        if (!m.ImageObj->NewImage(kSide, kSide) || !m.ImageObj->ConvertTo24Bit()) return false;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // Nearest-sample scaling of the window onto 256 pixels: with dCols = 200, pixel x
                // = 255 reads column 255 * 200 / 256 = 199, so the picture never reads outside the
                // window.
                const int z =
                    tile[static_cast<std::size_t>(y * dRows / kSide) * kTileSide + static_cast<std::size_t>(x * dCols / kSide)];
                // Height over 8, cut to a byte, gives red; 800 m gives 100, so green is 155; blue
                // is x ^ y, which stays below 256.
                const auto v = static_cast<std::uint8_t>(z / 8);
                m.ImageObj->SetPixelColor(
                    static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                    TPMImageObject::TColor{v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(x ^ y), 0});
            }
        }
        // Square pixels as wide as the window's east-west extent over 256; the y scale is negative
        // because rows run south, and the origin is the north-west corner.
        const double fPixel = (corners[1].fX - corners[0].fX) / kSide;
        m.ImageObj->GetWorldFileObject().SetWParams(fPixel, 0.0, 0.0, -fPixel, corners[0].fX, corners[0].fY);
    }
    // False when every sample was a void, which the callers report as exit code 2.
    return mesh.GetPointCount() > 0;
}

// Serialises the whole project into memory so that two projects can be compared byte for byte.
std::string SaveToBytes(TMainDocument& doc)
{
    std::ostringstream out(std::ios::binary);
    TNullProgress progress;
    doc.SaveProjectToStream(out, progress);
    return out.str();
}

bool LoadFromBytes(TMainDocument& doc, const std::string& sBytes, bool bOpenDamaged)
{
    std::istringstream in(sBytes, std::ios::binary);
    TNullProgress progress;
    return doc.LoadProjectFromStream(in, static_cast<std::int64_t>(sBytes.size()), progress, bOpenDamaged);
}

// Returns 2 for an empty survey, 1 when the genuine project does not re-save identically or when
// any flip loads silently with changed content, and 0 otherwise; the "open anyway" counts are only
// reported.
int RunFlips(const std::vector<std::int16_t>& tile, long dFlips, unsigned dSeed)
{
    TMainDocument doc(nullptr);
    if (!FillSurvey(doc, tile, 200, 200, true)) return 2;
    const std::string good = SaveToBytes(doc);
    {
        // A fresh document already has a selected mission (FillSurvey relies on one), so it is
        // emptied first, leaving only what the bytes load.
        TMainDocument again(nullptr);
        again.DeleteAllMission();
        // Every later comparison against good is meaningful only if the undamaged bytes load and
        // re-save to exactly themselves.
        if (!LoadFromBytes(again, good, false) || SaveToBytes(again) != good) {
            std::cerr << "project-damage: the genuine project does not load back to itself\n";
            return 1;
        }
    }
    std::cout << "project: " << good.size() << " bytes, " << doc.GetMissionSel()->MeshBuilderObj->GetPointCount()
              << " terrain points, " << doc.GetMissionSel()->CLManagerObj->GetPolylineCount()
              << " contour lines, a 256 x 256 picture\n";
    std::mt19937_64 random(dSeed);
    long dDamaged = 0, dRefused = 0, dSilentSame = 0, dSilentChanged = 0;
    long dAnywayRefused = 0, dAnywaySame = 0, dAnywayChanged = 0;
    for (long i = 0; i < dFlips; ++i) {
        // A uniform bit index over the whole file: bit 8195 flips mask 0x08 in byte 1024;
        // positions may repeat across flips.
        const std::uint64_t bit = random() % (good.size() * 8);
        std::string bad = good;
        bad[bit / 8] = static_cast<char>(bad[bit / 8] ^ (1 << (bit % 8)));
        {
            TMainDocument loaded(nullptr);
            loaded.DeleteAllMission();
            // A silent load passes only if its re-save equals the original bytes; a refusal is
            // counted as damage when the document reports it found damage, and otherwise as an
            // invalid file.
            if (LoadFromBytes(loaded, bad, false)) {
                if (SaveToBytes(loaded) == good) {
                    ++dSilentSame;
                } else {
                    ++dSilentChanged;
                    std::cout << "  flip of bit " << bit << " loaded silently with changed content\n";
                }
            } else if (loaded.LastLoadFoundDamage()) {
                ++dDamaged;
            } else {
                ++dRefused;
            }
        }
        // The same flipped bytes again with bOpenDamaged set, kept apart from the counts above.
        TMainDocument anyway(nullptr);
        anyway.DeleteAllMission();
        if (!LoadFromBytes(anyway, bad, true)) {
            ++dAnywayRefused;
        } else if (SaveToBytes(anyway) == good) {
            ++dAnywaySame;
        } else {
            ++dAnywayChanged;
        }
    }
    std::cout << "flips: " << dFlips << " (seed " << dSeed << ")\n"
              << "  as the user opens a file: reported damaged " << dDamaged << ", refused as invalid " << dRefused
              << ", loaded unchanged " << dSilentSame << ", loaded silently with changed content " << dSilentChanged << "\n"
              << "  opened anyway: refused by the value checks " << dAnywayRefused << ", loaded unchanged " << dAnywaySame
              << ", loaded with changed content " << dAnywayChanged << "\n";
    // Refusals of any kind are acceptable; only a silent load of different content breaks the
    // rule.
    return dSilentChanged == 0 ? 0 : 1;
}

// Names in the folder itself, not its subfolders, that contain ".partial-".
std::vector<fs::path> PartialFiles(const fs::path& folder)
{
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().filename().string().find(".partial-") != std::string::npos) found.push_back(e.path());
    }
    return found;
}

// The name of the survey in the file, or "" when the file does not load without a word.
std::string LoadedName(const fs::path& file)
{
    TMainDocument doc(nullptr);
    doc.DeleteAllMission();
    TNullProgress progress;
    // A load that succeeds but leaves remarks also counts as not loading without a word, and
    // yields "", which never equals any expected name.
    if (!doc.LoadProject(file.string(), progress) || !doc.GetLoadRemarks().empty()) {
        std::cout << "  the file does not load: " << doc.GetLastFileError() << "\n";
        return {};
    }
    return doc.GetMissionSel()->GetName();
}

// Returns 2 when the survey is empty or the first save fails, 1 when any check after a kill or the
// final save fails or partial files remain, and 0 otherwise.
int RunKills(const std::vector<std::int16_t>& tile, const fs::path& folder, int dKills, unsigned dSeed)
{
    fs::create_directories(folder);
    const fs::path file = folder / "whole-tile.cvf";
    TMainDocument doc(nullptr);
    if (!FillSurvey(doc, tile, kTileSide, kTileSide, false)) return 2;
    TNullProgress progress;
    doc.GetMissionSel()->SetName("save 0");
    // The time of one real save sets the kill range: with dSaveMs = 2000 the delay is drawn from 0
    // to 2200 ms, so some kills land after the save has finished.
    const auto t0 = TClock::now();
    if (!doc.SaveProject(file.string(), progress)) {
        std::cerr << "project-damage: " << doc.GetLastFileError() << "\n";
        return 2;
    }
    const auto dSaveMs = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - t0).count();
    std::cout << "whole tile: " << doc.GetMissionSel()->MeshBuilderObj->GetPointCount() << " terrain points, file "
              << fs::file_size(file) << " bytes, one save " << dSaveMs << " ms\n";
    std::mt19937 random(dSeed);
    std::string sCommitted = "save 0";
    int dBroken = 0, dFinishedBeforeKill = 0, dPartialsAfterKill = 0;
    for (int k = 1; k <= dKills; ++k) {
        const std::string sNew = "save " + std::to_string(k);
        doc.GetMissionSel()->SetName(sNew);
        // Empties the stdout buffer before fork so the child's copy holds nothing pending.
        std::cout.flush();
        const pid_t child = ::fork();
        // The child saves its inherited copy of the document under the new name and leaves with
        // _exit, skipping destructors and atexit handlers; 3 marks a failed save.
        if (child == 0) {
            TNullProgress quiet;
            ::_exit(doc.SaveProject(file.string(), quiet) ? 0 : 3);
        }
        const long dDelayMs = std::uniform_int_distribution<long>(0, dSaveMs * 11 / 10)(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(dDelayMs));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Only a normal exit with status 0 counts as a finished save and makes the new name the
        // content the file must hold; a killed child has no exit status.
        const bool bFinished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (bFinished) {
            ++dFinishedBeforeKill;
            sCommitted = sNew;
        }
        // Summed over all kills, so a leftover file that survives several kills is counted each
        // time.
        dPartialsAfterKill += static_cast<int>(PartialFiles(folder).size());
        const std::string sName = LoadedName(file);
        const bool bOk = sName == sCommitted;
        std::cout << "  kill " << k << " after " << dDelayMs << " ms: " << (bFinished ? "save finished" : "save killed")
                  << ", file holds \"" << sName << "\"" << (bOk ? "" : " - WRONG") << "\n";
        if (!bOk) ++dBroken;
    }
    // The next save that finishes clears what the killed ones left.
    doc.GetMissionSel()->SetName("final");
    // The final save must succeed and load back as "final"; afterwards no partial file may remain.
    if (!doc.SaveProject(file.string(), progress) || LoadedName(file) != "final") ++dBroken;
    const std::size_t dLeft = PartialFiles(folder).size();
    std::cout << "kills: " << dKills << " (seed " << dSeed << "), saves that finished before the kill " << dFinishedBeforeKill
              << ", partial files seen after the kills " << dPartialsAfterKill
              << ", files that did not hold the last finished save " << dBroken << ", partial files after the next save " << dLeft
              << "\n";
    // Only the project file is removed; the folder and any partial files stay.
    fs::remove(file);
    return dBroken == 0 && dLeft == 0 ? 0 : 1;
}

} // namespace

// Dispatches on the first argument; the seed defaults to 1, and a non-numeric count or seed throws
// from std::stol, std::stoi or std::stoul, ending the program.
int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 3 && args[0] == "flips") {
        const auto tile = ReadTile(args[1]);
        if (tile.empty()) return 2;
        return RunFlips(tile, std::stol(args[2]), args.size() > 3 ? static_cast<unsigned>(std::stoul(args[3])) : 1U);
    }
    if (args.size() >= 4 && args[0] == "kills") {
        const auto tile = ReadTile(args[1]);
        if (tile.empty()) return 2;
        return RunKills(tile, args[2], std::stoi(args[3]), args.size() > 4 ? static_cast<unsigned>(std::stoul(args[4])) : 1U);
    }
    std::cerr << "usage: project-damage flips TILE.hgt FLIPS [SEED]\n"
                 "       project-damage kills TILE.hgt FOLDER KILLS [SEED]\n";
    return 2;
}

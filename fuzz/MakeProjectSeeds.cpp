// Writes genuine project files to start the fuzzers from:
//   make_project_seeds FOLDER [PICTURE_FOLDER TILE.hgt]
// into FOLDER an empty document, a survey with one of everything, two surveys with the second
// selected and, given the tile, a survey of a 60 x 60 sample window of it with its contour
// lines and a 128 x 96 picture; into PICTURE_FOLDER the picture blocks of such surveys.

#include "core/TBlockFile.h"
#include "document/TMainDocument.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace varnolt;

TPoint3D Xyz(double x, double y, double z)
{
    TPoint3D p;
    p.fX = x;
    p.fY = y;
    p.fZ = z;
    return p;
}

// The triangulation's questions (none arise for these points) answered with no.
struct TNoToEverything final : IUserPrompt {
    // Every question gets No and errors are swallowed, so the build never waits for input.
    TAnswer AskYesNo(int, const std::string&) override { return TAnswer::No; }
    TAnswer AskYesNoCancel(int, const std::string&) override { return TAnswer::No; }
    void ShowError(int, const std::string&) override {}
};

void FillSurvey(TMissionObject& m)
{
    // Counter i gives corners (0,0), (50,0), (0,40) and (50,40) from (300000, 4900000): i % 2
    // steps east and i / 2 steps north, so the points zigzag rather than go round.
    for (int i = 0; i < 4; ++i) m.MissionPerimeter->AddPoint(TPoint2D{300000.0 + 50.0 * (i % 2), 4900000.0 + 40.0 * (i / 2)});
    m.MarkersManager->Add(TPoint2D{300010.0, 4900010.0});
    m.Waypoint3DManager->Add3DLevel(Xyz(1.0, 2.0, 3.0), 2);
    m.MissionParams.sDroneNameSel = "Ala";
    for (int k = 0; k < 2; ++k) {
        TPolyline* pl = m.CLManagerObj->NewPolyline();
        // Two three-vertex polylines; the second is highlighted and lies 1 m north and 10 m higher
        // than the first.
        pl->bHighlight = k == 1;
        for (int i = 0; i < 3; ++i) pl->AddVertex(Xyz(300000.0 + i, 4900000.0 + k, 100.0 + 10 * k));
    }
    const double xy[5][3] = {{0, 0, 10}, {30, 0, 12}, {0, 30, 14}, {30, 30, 11}, {15, 12, 20}};
    // The points are the four corners of a 30 m square plus an interior point at (15, 12), which
    // is also the highest.
    for (const auto& p : xy) m.MeshBuilderObj->AddPoint(300000.0 + p[0], 4900000.0 + p[1], p[2], false);
    TNullProgress progress;
    TNoToEverything prompt;
    m.MeshBuilderObj->Build(progress, prompt);
    // The pixel and world file are set only if both the 3 x 2 image and its 24-bit conversion
    // succeed. With 10 m pixels and a y step of −10, the two rows run south from 4900030.
    if (m.ImageObj->NewImage(3, 2) && m.ImageObj->ConvertTo24Bit()) {
        m.ImageObj->SetPixelColor(1, 1, TPMImageObject::TColor{200, 100, 50, 0});
        m.ImageObj->GetWorldFileObject().SetWParams(10.0, 0.0, 0.0, -10.0, 300000.0, 4900030.0);
    }
}

// A window of the SRTM3 tile N44W072 from its north-west corner, with a picture shaded by height.
bool FillFromTile(TMissionObject& m, TMainDocument& doc, const std::string& sTile, int dSide, int dPictureW, int dPictureH)
{
    constexpr int kTileSide = 1201;
    std::ifstream in(sTile, std::ios::binary);
    std::vector<char> raw(static_cast<std::size_t>(kTileSide) * kTileSide * 2);
    // A full tile holds 1201 x 1201 16-bit samples, 2 884 802 bytes; a shorter file fails the
    // read, and the function returns false.
    if (!in.read(raw.data(), static_cast<std::streamsize>(raw.size()))) return false;
    const auto height = [&raw](int r, int c) {
        const std::size_t i = 2 * (static_cast<std::size_t>(r) * kTileSide + static_cast<std::size_t>(c));
        // The high byte comes first; the cast to int16 keeps negative heights negative.
        return static_cast<std::int16_t>(static_cast<unsigned char>(raw[i]) << 8 | static_cast<unsigned char>(raw[i + 1]));
    };
    doc.ResetCalcUTMParams();
    for (int r = 0; r < dSide; ++r) {
        for (int c = 0; c < dSide; ++c) {
            // Sample column c lies c/1200 degree east of 72° W, and row r lies r/1200 degree south
            // of 45° N, so the window starts at the tile's north-west corner.
            const TPoint2D p = doc.FromLatLngToPoint(TPoint2D{-72.0 + c / 1200.0, 45.0 - r / 1200.0});
            m.MeshBuilderObj->AddPoint(p.fX, p.fY, height(r, c), false);
        }
    }
    TNullProgress progress;
    TNoToEverything prompt;
    m.MeshBuilderObj->Build(progress, prompt);
    m.MeshBuilderObj->BuildCDL(5.0, 5, *m.CLManagerObj, progress);
    const TPoint2D nw = doc.FromLatLngToPoint(TPoint2D{-72.0, 45.0});
    const TPoint2D se = doc.FromLatLngToPoint(TPoint2D{-72.0 + (dSide - 1) / 1200.0, 45.0 - (dSide - 1) / 1200.0});
    // The perimeter runs NW, NE, SE, SW around the sampled window.
    for (const TPoint2D& p : {nw, TPoint2D{se.fX, nw.fY}, se, TPoint2D{nw.fX, se.fY}}) m.MissionPerimeter->AddPoint(p);
    if (!m.ImageObj->NewImage(dPictureW, dPictureH) || !m.ImageObj->ConvertTo24Bit()) return false;
    for (int y = 0; y < dPictureH; ++y) {
        for (int x = 0; x < dPictureW; ++x) {
            // The red channel is the height divided by 8, cast to a byte. Picture coordinates
            // scale onto the window: picture column 64 of 128 reads sample column 30 of 60.
            const auto v = static_cast<std::uint8_t>(height(y * dSide / dPictureH, x * dSide / dPictureW) / 8);
            m.ImageObj->SetPixelColor(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                      TPMImageObject::TColor{v, static_cast<std::uint8_t>(x * 2),
                                                             static_cast<std::uint8_t>((x * 7919 + y * 104729) % 251), 0});
        }
    }
    // Pixels are square, sized from the window's east-west extent over the picture width; the
    // northern edge is pinned to the window's north-west corner.
    const double fPixel = (se.fX - nw.fX) / dPictureW;
    m.ImageObj->GetWorldFileObject().SetWParams(fPixel, 0.0, 0.0, -fPixel, nw.fX, nw.fY);
    return true;
}

// The picture block of a survey, as the project file holds it.
bool SavePicture(const TPMImageObject& image, const std::string& sPath)
{
    std::ostringstream bytes(std::ios::binary);
    TBlockWriter writer(bytes, nullptr, 0);
    image.SaveToFile(writer);
    std::ofstream out(sPath, std::ios::binary | std::ios::trunc);
    out << bytes.str();
    return static_cast<bool>(out);
}

bool Save(TMainDocument& doc, const std::string& sPath)
{
    std::ofstream out(sPath, std::ios::binary | std::ios::trunc);
    TNullProgress progress;
    doc.SaveProjectToStream(out, progress);
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    // One argument writes only the documents; three also write the picture blocks and the tile
    // window; any other count exits with 2.
    if (argc != 2 && argc != 4) {
        std::cerr << "usage: make_project_seeds FOLDER [PICTURE_FOLDER TILE.hgt]\n";
        return 2;
    }
    const std::string sFolder = argv[1];
    bool bOk = true;
    {
        TMainDocument doc(nullptr);
        // Each call comes before && bOk, so every seed is attempted even after an earlier failure;
        // any failure makes the exit code 1.
        bOk = Save(doc, sFolder + "/empty-survey.cvf") && bOk;
    }
    {
        TMainDocument doc(nullptr);
        FillSurvey(*doc.GetMissionSel());
        bOk = Save(doc, sFolder + "/one-of-everything.cvf") && bOk;
        if (argc == 4) bOk = SavePicture(*doc.GetMissionSel()->ImageObj, std::string(argv[2]) + "/small.bin") && bOk;
    }
    if (argc == 4) {
        TMainDocument doc(nullptr);
        TMissionObject& m = *doc.GetMissionSel();
        bOk = FillFromTile(m, doc, argv[3], 60, 128, 96) && bOk;
        bOk = Save(doc, sFolder + "/tile-window.cvf") && bOk;
        bOk = SavePicture(*m.ImageObj, std::string(argv[2]) + "/tile-window.bin") && bOk;
        // A survey created fresh and never filled gives the block for the no-picture case.
        TMissionObject empty("no picture", &doc);
        bOk = SavePicture(*empty.ImageObj, std::string(argv[2]) + "/no-picture.bin") && bOk;
    }
    {
        TMainDocument doc(nullptr);
        // Automatic zone choice is turned off and zone 19 set before filling, so this seed carries
        // a fixed zone.
        doc.SetUTMAuto(false);
        doc.SetFusoUTM(19);
        FillSurvey(*doc.GetMissionSel());
        doc.NewMission("second");
        // After NewMission the second survey is the selected one, and it gets a single perimeter
        // point.
        doc.GetMissionSel()->MissionPerimeter->AddPoint(TPoint2D{1.0, 2.0});
        bOk = Save(doc, sFolder + "/two-surveys.cvf") && bOk;
    }
    return bOk ? 0 : 1;
}

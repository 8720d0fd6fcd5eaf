// Writes small genuine project files into the folder given as the only argument: an empty
// document, a survey with one of everything, and two surveys with the second selected.

#include "document/TMainDocument.h"

#include <fstream>
#include <iostream>
#include <string>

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

void FillSurvey(TMissionObject& m)
{
    for (int i = 0; i < 4; ++i) m.MissionPerimeter->AddPoint(TPoint2D{300000.0 + 50.0 * (i % 2), 4900000.0 + 40.0 * (i / 2)});
    m.MarkersManager->Add(TPoint2D{300010.0, 4900010.0});
    m.Waypoint3DManager->Add3DLevel(Xyz(1.0, 2.0, 3.0), 2);
    m.MissionParams.sDroneNameSel = "Ala";
    for (int k = 0; k < 2; ++k) {
        TPolyline* pl = m.CLManagerObj->NewPolyline();
        pl->bHighlight = k == 1;
        for (int i = 0; i < 3; ++i) pl->AddVertex(Xyz(300000.0 + i, 4900000.0 + k, 100.0 + 10 * k));
    }
    const double xy[5][3] = {{0, 0, 10}, {30, 0, 12}, {0, 30, 14}, {30, 30, 11}, {15, 12, 20}};
    for (const auto& p : xy) m.MeshBuilderObj->AddPoint(300000.0 + p[0], 4900000.0 + p[1], p[2], false);
    TNullProgress progress;
    struct TYes final : IUserPrompt {
        TAnswer AskYesNo(int, const std::string&) override { return TAnswer::No; }
        TAnswer AskYesNoCancel(int, const std::string&) override { return TAnswer::No; }
        void ShowError(int, const std::string&) override {}
    } prompt;
    m.MeshBuilderObj->Build(progress, prompt);
    if (m.ImageObj->NewImage(3, 2) && m.ImageObj->ConvertTo24Bit()) {
        m.ImageObj->SetPixelColor(1, 1, TPMImageObject::TColor{200, 100, 50, 0});
        m.ImageObj->GetWorldFileObject().SetWParams(10.0, 0.0, 0.0, -10.0, 300000.0, 4900030.0);
    }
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
    if (argc != 2) {
        std::cerr << "usage: make_project_seeds FOLDER\n";
        return 2;
    }
    const std::string sFolder = argv[1];
    bool bOk = true;
    {
        TMainDocument doc(nullptr);
        bOk = Save(doc, sFolder + "/empty-survey.cvf") && bOk;
    }
    {
        TMainDocument doc(nullptr);
        FillSurvey(*doc.GetMissionSel());
        bOk = Save(doc, sFolder + "/one-of-everything.cvf") && bOk;
    }
    {
        TMainDocument doc(nullptr);
        doc.SetUTMAuto(false);
        doc.SetFusoUTM(19);
        FillSurvey(*doc.GetMissionSel());
        doc.NewMission("second");
        doc.GetMissionSel()->MissionPerimeter->AddPoint(TPoint2D{1.0, 2.0});
        bOk = Save(doc, sFolder + "/two-surveys.cvf") && bOk;
    }
    return bOk ? 0 : 1;
}

/*
 * Checks that a zone, its projection and an optional terrain model survive a trip through a
 * project file. One document is filled and saved, and a second, emptied document loads the file.
 * The two are then compared on the survey count, perimeter, UTM zone, hemisphere and mesh counts,
 * with every outcome written to out.
 */
#include "tools/survey-cli/ProjectRoundTrip.h"

#include "document/TMainDocument.h"

#include <filesystem>
#include <ostream>

namespace varnolt {

bool SaveAndReloadProject(const TZoneSummary& zone, const TMeshBuilder* pMesh, const std::string& sPath, std::ostream& out)
{
    TNullProgress progress;
    TMainDocument doc(nullptr);
    *doc.CoordinateTransformationObj = zone.transform;
    doc.GetMissionPerimeter()->Assign(zone.zone);
    if (pMesh) **doc.GetMeshBuilderObjSel() = *pMesh;
    if (!doc.SaveProject(sPath, progress)) {
        out << "Project: cannot save " << sPath << ": " << doc.GetLastFileError() << "\n";
        return false;
    }
    // With an error code, file_size does not throw, so a size that cannot be read is printed as
    // the all-ones value instead of ending the run.
    std::error_code ec;
    out << "Project: saved " << sPath << " (" << std::filesystem::file_size(sPath, ec) << " bytes)\n";

    TMainDocument loaded(nullptr);
    // The loaded document is emptied first, so the count of exactly one survey checked below can
    // only come from the file.
    loaded.DeleteAllMission();
    if (!loaded.LoadProject(sPath, progress)) {
        out << "Project: cannot load it back: " << loaded.GetLastFileError() << "\n";
        return false;
    }
    const TMeshBuilder& a = **doc.GetMeshBuilderObjSel();
    const TMeshBuilder& b = **loaded.GetMeshBuilderObjSel();
    // The meshes are compared by point, triangle and edge counts only, not by coordinates. Without
    // pMesh, the saved document's mesh is left as a new document has it.
    const bool bSame = loaded.GetMissionCount() == 1 && loaded.GetMissionPerimeter()->IsEqual(zone.zone) &&
                       loaded.GetFusoUTM() == zone.transform.dFusoUTM &&
                       loaded.GetSouthHemisphere() == zone.transform.bSouthHemisphere && a.GetPointCount() == b.GetPointCount() &&
                       a.GetTriangleCount() == b.GetTriangleCount() && a.GetEdgeCount() == b.GetEdgeCount();
    out << "Project: loaded back survey \"" << loaded.GetMissionSel()->GetName() << "\" with a zone of "
        << loaded.GetMissionPerimeter()->GetCount() << " vertices and " << b.GetPointCount() << " terrain points, "
        << b.GetTriangleCount() << " triangles: " << (bSame ? "identical" : "DIFFERENT") << "\n";
    return bSame;
}

} // namespace varnolt

#pragma once

#include "core/CListLink.h"
#include "document/TMissionPlanningObjects.h"
#include "document/TModelParameters.h"
#include "document/TSurveyAnalysis.h"
#include "document/TSurveyProfiles.h"
#include "geometry/TMissionPerimeter.h"
#include "geometry/TWaypointManager.h"
#include "imagery/TPMImageObject.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"

#include <memory>
#include <string>

namespace varnolt {

class TMainDocument;

// Slots. A survey holds each of its objects in a slot; whoever needs a survey's object keeps a
// pointer to the slot (PPMImageObject* and so on) and reads it at each use, so a replaced
// object is seen by every holder.
using PMissionPerimeter = std::unique_ptr<TMissionPerimeter>;
using PWaypointManager = std::unique_ptr<TWaypointManager>;
using PPolylineManager = std::unique_ptr<TPolylineManager>;
using PMeshBuilder = std::unique_ptr<TMeshBuilder>;
using PPhotosManager = std::unique_ptr<TPhotosManager>;
using P3DModelParameters = T3DModelParameters*;
using PMissionCalcParams = TMissionCalcParams*;

/// One survey: its zone, point lists, parameters, contour lines, terrain model and image. Every
/// member exists for the survey's whole life; a survey without model, contour lines or image
/// has empty ones.
class TMissionObject : public CListLinkObject {
public:
    /// A survey named sName with empty members and default parameters; mDoc is the document it
    /// belongs to (not owned, may be null for a survey outside a document).
    TMissionObject(std::string sName, TMainDocument* mDoc);

    const std::string& GetName() const { return sMissionName; }
    void SetName(const std::string& sName) { sMissionName = sName; }
    TMainDocument* GetMainDoc() const { return MainDoc; }

    PMissionPerimeter* GetMissionPerimeterPtr() { return &MissionPerimeter; }
    PMeshBuilder* GetMeshBuilderObjPtr() { return &MeshBuilderObj; }
    PPhotosManager* GetPhotosObjectPtr() { return &Photos; }
    PMissionCalcParams GetMissionCalcParamsPtr() { return &MissionParams; }

    std::string sMissionName;
    TMainDocument* MainDoc = nullptr;
    TMissionCalcParams MissionParams;
    PMissionPerimeter MissionPerimeter;
    PWaypointManager MarkersManager;
    PWaypointManager WaypointManager;
    PWaypointManager Waypoint3DManager;
    PWaypointManager WaypointAwareManager;
    T3DModelParameters FModelParameters;
    PPMImageObject ImageObj;
    PPhotosManager Photos;
    PPolylineManager CLManagerObj;
    PMeshBuilder MeshBuilderObj;
    TSurveyProfiles Profiles; ///< the profile lines drawn on the model
    TSurveyAnalysis Analysis; ///< earthworks and slopes last computed on the model
};

using PMissionObject = TMissionObject*;

} // namespace varnolt

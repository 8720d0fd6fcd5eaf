/*
 * Builds a survey whose slots each hold a new, empty object from construction on, while
 * MissionParams, FModelParameters, Profiles and Analysis take their own defaults.
 */
#include "document/TMissionObject.h"

#include <utility>

namespace varnolt {

// mDoc is only stored, never dereferenced here, so it may be null.
TMissionObject::TMissionObject(std::string sName, TMainDocument* mDoc)
    : sMissionName(std::move(sName)), MainDoc(mDoc), MissionPerimeter(std::make_unique<TMissionPerimeter>()),
      MarkersManager(std::make_unique<TWaypointManager>()), WaypointManager(std::make_unique<TWaypointManager>()),
      Waypoint3DManager(std::make_unique<TWaypointManager>()), WaypointAwareManager(std::make_unique<TWaypointManager>()),
      ImageObj(std::make_unique<TPMImageObject>()), Photos(std::make_unique<TPhotosManager>()),
      CLManagerObj(std::make_unique<TPolylineManager>()), MeshBuilderObj(std::make_unique<TMeshBuilder>())
{
}

} // namespace varnolt

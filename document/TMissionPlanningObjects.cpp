#include "document/TMissionPlanningObjects.h"

namespace varnolt {

void TCameraManager::AddDefaultPresets()
{
    // A common 1-inch-sensor survey camera and a common 1/2.3-inch action camera.
    Presets.push_back({"1 inch 20 MP", 13.2, 8.8, 8.8, 5472, 3648});
    Presets.push_back({"1/2.3 inch 12 MP", 6.17, 4.55, 4.5, 4000, 3000});
}

} // namespace varnolt

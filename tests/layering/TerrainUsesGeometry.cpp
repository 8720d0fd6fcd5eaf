// Compiled with the terrain library's include folder only; geometry is below terrain.
#include "geometry/TPoint.h"
#include "terrain/TMeshBuilder.h"

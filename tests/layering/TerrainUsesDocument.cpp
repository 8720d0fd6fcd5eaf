// Compiled with the terrain library's include folder only; the document is above terrain, so
// its header must not be found.
#include "document/TMainDocument.h"

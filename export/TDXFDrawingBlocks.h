#pragma once

#include <string>
#include <string_view>

#include "geometry/TPoint.h"

namespace varnolt {

class TDXFWriter;
struct TImageSize;

/// The two constant parts of an exported drawing, generated record by record: everything
/// before the entities (header variables of a metric AC1018 drawing, classes, symbol tables,
/// blocks, the opening of the entities section) and everything after them (the objects
/// section with the dictionaries, layouts, styles and the raster image definition, then EOF).
///
/// The entities the writer adds refer to fixed handles of these blocks: "1F" the model-space
/// block record, "740" the image definition, "744" its reactor. No object of the blocks uses a
/// handle at or above hexadecimal 11345, where the entity handles begin.
///
/// Computed places: the extents and the active view's centre in the header block, the handle
/// seed; the image definition (file name, size, pixel size) in the closing block, left out
/// for a drawing without image. The rest never changes. Units are metres ($INSUNITS 6, raster
/// units 3).
class TDXFDrawingBlocks {
public:
    /// ptMin, ptMax: the drawing extents, already local. sHandSeed: the first free handle.
    /// bFeet: drawing units feet instead of metres. bContourExtras: the layers of elevation
    /// labels and 2D contours are declared too.
    static void WriteHeaderBlock(TDXFWriter& w, const TPoint3D& ptMin, const TPoint3D& ptMax, std::string_view sHandSeed,
                                 bool bFeet = false, bool bContourExtras = false);
    /// imgSize: the raster image in pixels; sRelFileName: its path relative to the drawing,
    /// empty for a drawing without image (no image definition, an empty image dictionary);
    /// pixelSize: the size of one pixel in metres.
    static void WriteClosingBlock(TDXFWriter& w, const TImageSize& imgSize, const std::string& sRelFileName,
                                  const TPoint2D& pixelSize);
};

} // namespace varnolt

#pragma once

#include "acquisition/TGoogleStaticMapManager.h"
#include "geometry/TCoordinateTransformation.h"
#include "geometry/TGeoPoint.h"
#include "geometry/TMissionPerimeter.h"
#include "imagery/TPMImageObject.h"

#include <cstdint>
#include <memory>

namespace varnolt {

/// What an image acquisition brought.
struct TStaticImageResult {
    std::unique_ptr<TPMImageObject> image; ///< nullptr when no image arrived
    std::int32_t dImagesRead = 0;          ///< static-map images downloaded (for the map host's counter)
    TGeoPoint ptNW;                        ///< the picture's north-west corner
    TGeoPoint ptSE;                        ///< the picture's south-east corner
};

/// The body of the survey's image acquisition: the zone's box and centre in degrees, the zoom
/// that fits the box into one 1280 x 1280 image, then one image (when bSingleImage, or when the
/// box fits one image at zoom 19) or a mosaic of at most imgMaxSize pixels a side (exceeded
/// only where zoom 0 cannot meet it), georeferenced in UTM through ct.
///
/// The zone box in degrees encloses all four corners of the zone's UTM box, so the picture
/// covers the whole zone although the UTM grid is turned against the meridians.
///
/// The world file is the affine map fitted to the picture's pixel positions converted to UTM
/// (TMercatorImageFrame::FitWorldParams): with the grid's convergence the picture is not
/// north-up in UTM, and a world file from two corners without rotation terms would misplace
/// it by tens of metres over a few kilometres.
///
/// Nothing happens (empty result) without a perimeter. mapType: 0 terrain, 1 satellite, 2 road
/// map.
TStaticImageResult DownloadGoogleStaticImage(TGoogleStaticMapManager& manager, bool bSingleImage,
                                             const TMissionPerimeter* perimeter, TCoordinateTransformation& ct,
                                             std::uint8_t mapType, std::int32_t imgMaxSize);

} // namespace varnolt

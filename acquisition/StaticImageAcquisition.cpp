/*
 * Turns a mission perimeter into a georeferenced map picture. It converts the zone's UTM box to a
 * degree box and centre, picks a zoom, and asks the manager for one image or a mosaic. It then
 * attaches a world file fitted through the coordinate transformation. The corners that the
 * download calls leave in SWPointLL and NEPointLL, together with the image size, feed the frame
 * that georeferences the picture.
 */
#include "acquisition/StaticImageAcquisition.h"

#include "acquisition/TMercatorImageFrame.h"

#include <algorithm>

namespace varnolt {

TStaticImageResult DownloadGoogleStaticImage(TGoogleStaticMapManager& manager, bool bSingleImage,
                                             const TMissionPerimeter* perimeter, TCoordinateTransformation& ct,
                                             std::uint8_t mapType, std::int32_t imgMaxSize)
{
    TStaticImageResult result;
    if (perimeter == nullptr) return result;

    // Bounds are computed on a local zone because the caller's perimeter is const.
    TMissionPerimeter zone;
    zone.Assign(*perimeter);
    zone.CalcBounds();
    const TPoint2D ptCenterLL = ct.FromPointToLatLng(zone.CalcCenter());
    const TPoint2D bmin = zone.GetBoundsMin();
    const TPoint2D bmax = zone.GetBoundsMax();
    // The degree box starts at the converted minimum corner and is widened over all four UTM
    // corners. Since fX is longitude and fY latitude, the minima give the south-west corner and
    // the maxima the north-east.
    TPoint2D SWPointLL = ct.FromPointToLatLng(bmin);
    TPoint2D NEPointLL = SWPointLL;
    for (const TPoint2D& corner : {bmin, TPoint2D{bmax.fX, bmin.fY}, bmax, TPoint2D{bmin.fX, bmax.fY}}) {
        const TPoint2D ll = ct.FromPointToLatLng(corner);
        SWPointLL = {std::min(SWPointLL.fX, ll.fX), std::min(SWPointLL.fY, ll.fY)};
        NEPointLL = {std::max(NEPointLL.fX, ll.fX), std::max(NEPointLL.fY, ll.fY)};
    }

    const double dScale = TGoogleStaticMapManager::kScale;
    const std::int32_t dSize = TGoogleStaticMapManager::kImageSize;
    const std::int32_t zoom = TGoogleStaticMapManager::CalcZoomLevel(ptCenterLL, SWPointLL, NEPointLL, dScale, dSize, dSize);

    std::int32_t imgWidth = dSize;
    std::int32_t imgHeight = dSize;
    // A zoom above 18 means the box already fits one image, so no mosaic is built.
    if (bSingleImage || zoom > 18) {
        result.image = manager.DownloadSingleImage(mapType, ptCenterLL, dScale, zoom, SWPointLL, NEPointLL, imgWidth, imgHeight);
        if (result.image) result.dImagesRead = 1;
    } else {
        std::int32_t imgRead = 0;
        result.image = manager.DownloadImageGrid(mapType, SWPointLL, NEPointLL, dScale, imgMaxSize, imgWidth, imgHeight, imgRead);
        // dImagesRead stays 0 when the grid download returns no image, whatever imgRead holds.
        if (result.image) result.dImagesRead = imgRead;
    }
    if (result.image) {
        // SWPointLL and NEPointLL now hold the picture's north-west and south-east corners.
        result.ptNW = TGeoPoint::FromLonLat(SWPointLL);
        result.ptSE = TGeoPoint::FromLonLat(NEPointLL);
        const TMercatorImageFrame frame(result.ptNW, result.ptSE, imgWidth, imgHeight);
        frame.FitWorldParams(ct).AssignTo(result.image.get());
    }
    return result;
}

} // namespace varnolt

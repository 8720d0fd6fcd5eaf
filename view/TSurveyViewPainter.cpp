#include "view/TSurveyViewPainter.h"

#include "geometry/TMissionPerimeter.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"
#include "view/TAnalysisLayer.h"
#include "view/TImageViewObject.h"

namespace varnolt {

void TSurveyViewPainter::Paint(IPainter& DC, std::int32_t dWidth, std::int32_t dHeight) const
{
    DC.FillHatch(-2, -2, dWidth + 4, dHeight + 4, kBackgroundColor);
    if (View == nullptr) return;
    if (bShowImage) {
        if (Analysis != nullptr && !Analysis->Empty()) {
            Analysis->Draw(DC, *View);
        } else {
            View->Draw(DC);
        }
    }
    if (bShowZone && Zone != nullptr) Zone->Draw(DC, CoordTrans, View);
    if (bShowTIN && Mesh != nullptr) Mesh->Draw(DC, CoordTrans, View);
    if (bShowCDL && Contours != nullptr) Contours->Draw(DC, CoordTrans, View);
}

void TSurveyViewPainter::RefreshPixelCaches() const
{
    if (View == nullptr) return;
    if (Contours != nullptr) Contours->CalcPixelCoords(CoordTrans, View);
    if (Mesh != nullptr) Mesh->CalcPixelCoords(CoordTrans, View);
}

} // namespace varnolt

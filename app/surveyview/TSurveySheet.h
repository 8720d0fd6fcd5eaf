#pragma once

#include "imagery/TPMImageObject.h"
#include "view/TAnalysisLayer.h"

#include <QPageSize>
#include <QRectF>

#include <string>
#include <vector>

class QPainter;

namespace varnolt {

class TCoordinateTransformation;
class TImageViewObject;
class TMeshBuilder;
class TMissionPerimeter;
class TPolylineManager;

/// Everything a printed survey sheet shows. The sheet draws from it and keeps nothing.
struct TSurveySheetContent {
    // The map.
    const PPMImageObject* pImageSlot = nullptr;            ///< the survey's picture (with georeference)
    const TCoordinateTransformation* pTransform = nullptr; ///< the survey's UTM zone
    const TMissionPerimeter* pZone = nullptr;
    TMeshBuilder* pMesh = nullptr;             ///< drawn only when bShowTIN
    TPolylineManager* pContours = nullptr;     ///< index contours are labelled with their height
    const TAnalysisLayer* pAnalysis = nullptr; ///< the chosen colour layer, or null
    bool bShowTIN = false;

    // The title block.
    std::string sProject, sSurvey, sDate, sSource, sDatum;
    std::string sLegendTitle; ///< heading of the analysis layer's legend

    /// The report, one line each (bold lines are headings).
    struct TLine {
        std::string sText;
        bool bBold = false;
    };
    std::vector<TLine> report;
};

/// The paper of a sheet.
struct TSheetPaper {
    QPageSize::PageSizeId eSize = QPageSize::A4;
    bool bLandscape = true;
};

/// The height of every index contour as a label on its middle vertex, in the painter's font,
/// placed through the view (window units of the painter). Answers the boxes drawn.
std::vector<QRectF> PaintIndexContourLabels(QPainter& painter, const TImageViewObject& view, const TPolylineManager& contours);

/// The grid convergence at a plane point: the angle (degrees) from grid north to true north,
/// clockwise, from two points 0.01° apart on the meridian through it. Positive: true north lies
/// east of grid north (east of the zone's central meridian in the north).
double GridConvergenceDegrees(const TCoordinateTransformation& transform, const TPoint2D& ptPlane);

/// Paints the sheet onto `page` (device units of the painter): the map of the survey with its
/// picture or analysis layer, zone, contour lines (index contours labelled), a frame with
/// coordinate ticks, north arrow (grid north, convergence stated) and scale bar; beside it the
/// legend, the title block and the report.
void PaintSurveySheet(QPainter& painter, const QRectF& page, const TSurveySheetContent& content);

/// Writes the sheet as a one-page PDF (300 dpi) through Qt's PDF writer. False with a reason
/// when the file cannot be written or there is no picture to show.
bool WriteSurveySheetPdf(const std::string& sFile, const TSheetPaper& paper, const TSurveySheetContent& content,
                         std::string& sError);

} // namespace varnolt

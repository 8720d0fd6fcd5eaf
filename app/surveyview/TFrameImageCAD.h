#pragma once

#include "view/TImageViewObject.h"
#include "view/TSurveyViewPainter.h"

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QToolButton;

namespace varnolt {

class TCoordinateTransformation;
class TMeshBuilder;
class TMissionPerimeter;
class TPolylineManager;
class TFrameImageCAD;

/// Where the survey view draws its scale bar and what it says.
struct TScaleBarInfo {
    QRect Bar;      ///< the bar in panel pixels; empty when there is none
    QString sLabel; ///< "200 m"
};

/// The drawing area of the survey view: paints the survey and hands mouse, wheel and size
/// events to its frame.
class TImagePanelView final : public QWidget {
    Q_OBJECT
public:
    explicit TImagePanelView(TFrameImageCAD& frame, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TFrameImageCAD& FFrame;
};

/// The survey view: a bar with the coordinate read-out under the mouse (image pixel, UTM and
/// geographic), the survey's coordinate system, the layer switches and the fit and back
/// buttons, above the panel that shows the survey's image with its zone, mesh and contour
/// lines and a scale bar. A survey without an image shows its zone and model over the
/// hatched background. Pans with the middle mouse button, zooms with the wheel; "fit" frames
/// the zone and the model.
///
/// The frame holds references only; the document owns the view state and the survey data.
class TFrameImageCAD final : public QWidget {
    Q_OBJECT
public:
    explicit TFrameImageCAD(QWidget* parent = nullptr);

    /// What the view shows: the document's view state and transformation and the current
    /// survey's image slot, zone, mesh and contour lines (each may be null).
    void SetSurvey(TImageViewObject* view, const TCoordinateTransformation* coordTrans, const PPMImageObject* imageSlot,
                   const TMissionPerimeter* zone, TMeshBuilder* mesh, TPolylineManager* contours);

    /// Frames the survey's zone and model (over its image, or over a grid of the view's own
    /// when it has none), recomputes the pixel caches of contour lines and mesh, shows the
    /// coordinate system and repaints.
    void RefreshView();
    /// The scale bar the view draws now (empty without a georeference).
    TScaleBarInfo ScaleBar() const;
    /// Shows an analysis colour layer in the picture's place with its legend (null: the plain
    /// picture); the layer stays the caller's.
    void SetAnalysisLayer(const TAnalysisLayer* layer, const QString& sLegendTitle = {});
    /// Profile lines drawn over the survey (plane metres) and the marker of a profile chart's
    /// cursor (none: nullopt).
    void SetProfileLines(std::vector<std::vector<TPoint2D>> lines);
    void SetProfileMarker(std::optional<TPoint2D> ptAt);
    /// Drawing a profile line: left clicks add vertices (plane metres) until FinishProfile
    /// (a double click, which adds its own point first) or CancelProfile. Either way OnProfileDrawn is called with the line:
    /// empty when cancelled, the vertices clicked (repeats dropped) when finished.
    void StartProfile();
    void FinishProfile();
    void CancelProfile();
    bool DrawingProfile() const { return bDrawingProfile; }
    const std::vector<TPoint2D>& ProfileDraft() const { return FProfileDraft; }
    std::function<void(const std::vector<TPoint2D>&)> OnProfileDrawn;
    /// Picking points: while on, each left click hands its map point (plane metres) to
    /// OnPointPicked; a profile being drawn is dropped first.
    void StartPicking();
    void StopPicking();
    bool Picking() const { return bPicking; }
    std::function<void(const TPoint2D&)> OnPointPicked;
    /// Points drawn as numbered markers (1, 2, …) over the survey (plane metres); none: empty.
    void SetPickedPoints(std::vector<TPoint2D> points);
    /// Where the last paint put its labels and symbols over the survey (index contour heights,
    /// north arrow, legend; not the scale bar, see ScaleBar).
    const QRegion& Decorations() const { return FDecorations; }

    /// Called with the map point (UTM metres) under the mouse as it moves over the view.
    std::function<void(const TPoint2D&)> OnCursorAt;
    /// Called when the mouse leaves the view: there is no point under it any more.
    std::function<void()> OnCursorLeft;

    // Event handlers of the panel (window pixels of the panel).
    void ImagePaintBoxViewPaint(QPainter& painter);
    void ImagePaintBoxViewMouseDown(Qt::MouseButton button, int X, int Y);
    void ImagePaintBoxViewMouseMove(int X, int Y);
    void ImagePaintBoxViewMouseUp();
    void ImagePaintBoxViewDoubleClick(int X, int Y);
    /// The mouse left the panel: the cursor read-outs are cleared.
    void ImagePaintBoxViewMouseLeave();
    void ImagePaintBoxViewWheel(int dDelta, int X, int Y);
    void ImagePanelViewResize(int dWidth, int dHeight);
    void btnCADImageFitClick();
    void ckShowCDLClick();

    TImagePanelView* ImagePanelView = nullptr;
    QLabel* lbImagePixelX = nullptr;
    QLabel* lbImagePixelY = nullptr;
    QLabel* lbImagePixelX_UTM = nullptr;
    QLabel* lbImagePixelY_UTM = nullptr;
    QLabel* lbImagePixelX_WGS = nullptr;
    QLabel* lbImagePixelY_WGS = nullptr;
    QCheckBox* ckShowZone = nullptr;
    QCheckBox* ckShowImage = nullptr;
    QCheckBox* ckShowTIN = nullptr;
    QCheckBox* ckShowCDL = nullptr;
    QToolButton* btnCADImageFit = nullptr;
    /// Does nothing here; the main window connects its own action.
    QToolButton* btnGoBack = nullptr;
    QLabel* lbTitlePixel = nullptr;
    QLabel* lbTitleUTM = nullptr;
    QLabel* lbTitleWGS = nullptr;
    /// The survey's coordinate system ("UTM 19N, WGS 84 (EPSG:32619)").
    QLabel* lbCrs = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// A language switch sets the texts again in the new language.
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();

    void PaintScaleBar(QPainter& painter) const;
    /// Grid north at the top right; the analysis layer's legend at the top left.
    void PaintNorthArrowAndLegend(QPainter& painter) const;
    QString sLegendTitle;
    void PaintProfiles(QPainter& painter) const;
    std::vector<std::vector<TPoint2D>> FProfileLines;
    std::optional<TPoint2D> FProfileMarker;
    bool bDrawingProfile = false;
    std::vector<TPoint2D> FProfileDraft;
    void EndProfile(std::vector<TPoint2D> line);
    bool bPicking = false;
    std::vector<TPoint2D> FPickedPoints;
    mutable QRegion FDecorations;

    TSurveyViewPainter FPainter;
    TImageViewObject* FView = nullptr;
    const PPMImageObject* FImageSlot = nullptr;
    bool bImagePan = false;
    QPoint PtImageOrigin;
    QWidget* FTopBar = nullptr;
};

} // namespace varnolt

/*
 * Shows a survey picture in a panel beneath a bar of cursor readouts, layer switches and two
 * buttons. TImagePanelView only forwards its Qt events to the frame's handlers. These move the
 * TImageViewObject given by SetSurvey (pan, zoom, fit, window size) and paint with a copy of
 * FPainter that carries the switch states, then draw contour labels, profiles, scale bar, north
 * arrow and legend over it. Handlers that need the view do nothing while none is set. Left clicks
 * feed either profile drawing or point picking, and starting one mode ends the other; results
 * leave through the On… callbacks, and the middle button pans.
 */
#include "app/surveyview/TFrameImageCAD.h"

#include "app/adapters/TQtPainter.h"
#include "app/surveyview/MapReadouts.h"
#include "app/surveyview/TSurveySheet.h"
#include "geometry/TMissionPerimeter.h"
#include "terrain/TMeshBuilder.h"
#include "view/TAnalysisLayer.h"
#include "core/NumberFormat.h"
#include "geometry/TCoordinateTransformation.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace varnolt {

TImagePanelView::TImagePanelView(TFrameImageCAD& frame, QWidget* parent) : QWidget(parent), FFrame(frame)
{
    setObjectName("ImagePanelView");
    // Mouse tracking delivers moves without a pressed button, so the readouts follow the cursor.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent); // the background hatch covers every pixel
}

void TImagePanelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FFrame.ImagePaintBoxViewPaint(painter);
}

void TImagePanelView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    FFrame.ImagePaintBoxViewMouseDown(event->button(), p.x(), p.y());
}

void TImagePanelView::mouseMoveEvent(QMouseEvent* event)
{
    // Hovering takes the keyboard focus, so keys reach the panel without a click first.
    if (!hasFocus()) setFocus();
    const QPoint p = event->position().toPoint();
    FFrame.ImagePaintBoxViewMouseMove(p.x(), p.y());
}

void TImagePanelView::mouseReleaseEvent(QMouseEvent*) { FFrame.ImagePaintBoxViewMouseUp(); }

void TImagePanelView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) FFrame.ImagePaintBoxViewDoubleClick(p.x(), p.y());
}

void TImagePanelView::leaveEvent(QEvent*) { FFrame.ImagePaintBoxViewMouseLeave(); }

void TImagePanelView::wheelEvent(QWheelEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Only the vertical wheel turn counts; accepting the event keeps parent widgets from handling
    // it as well.
    FFrame.ImagePaintBoxViewWheel(event->angleDelta().y(), p.x(), p.y());
    event->accept();
}

void TImagePanelView::resizeEvent(QResizeEvent*) { FFrame.ImagePanelViewResize(width(), height()); }

namespace {

QLabel* ValueLabel(const char* name, QWidget* parent)
{
    // Starts at "0" and at least 150 pixels wide, which keeps each readout column from shrinking
    // below that as the texts change.
    auto* label = new QLabel("0", parent);
    label->setObjectName(name);
    label->setMinimumWidth(150);
    return label;
}

QLabel* TitleLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font("Tahoma");
    font.setPixelSize(13);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QCheckBox* LayerBox(const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    // Every layer starts shown.
    box->setChecked(true);
    return box;
}

} // namespace

TFrameImageCAD::TFrameImageCAD(QWidget* parent) : QWidget(parent)
{
    setObjectName("FrameImageCAD");
    FTopBar = new QWidget(this);
    FTopBar->setFixedHeight(54);
    FTopBar->installEventFilter(this);

    lbImagePixelX = ValueLabel("lbImagePixelX", FTopBar);
    lbImagePixelY = ValueLabel("lbImagePixelY", FTopBar);
    lbImagePixelX_UTM = ValueLabel("lbImagePixelX_UTM", FTopBar);
    lbImagePixelY_UTM = ValueLabel("lbImagePixelY_UTM", FTopBar);
    lbImagePixelX_WGS = ValueLabel("lbImagePixelX_WGS", FTopBar);
    lbImagePixelY_WGS = ValueLabel("lbImagePixelY_WGS", FTopBar);
    ckShowZone = LayerBox("ckShowZone", FTopBar);
    ckShowImage = LayerBox("ckShowImage", FTopBar);
    ckShowTIN = LayerBox("ckShowTIN", FTopBar);
    ckShowCDL = LayerBox("ckShowCDL", FTopBar);
    // All four switches only trigger a repaint: the paint handler reads their states each time it
    // runs.
    for (QCheckBox* box : {ckShowZone, ckShowImage, ckShowTIN, ckShowCDL})
        connect(box, &QCheckBox::clicked, this, [this] { ckShowCDLClick(); });

    btnCADImageFit = new QToolButton(FTopBar);
    btnCADImageFit->setObjectName("btnCADImageFit");
    btnCADImageFit->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
    connect(btnCADImageFit, &QToolButton::clicked, this, [this] { btnCADImageFitClick(); });
    btnGoBack = new QToolButton(FTopBar);
    btnGoBack->setObjectName("btnGoBack");
    btnGoBack->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));

    // Grid: columns 0 to 2 hold the pixel, UTM and geographic readouts under their titles; columns
    // 3 and 4 hold the switches, with the CRS label spanning above them; column 5 stretches to
    // push the two buttons, each spanning both rows, to the right.
    auto* grid = new QGridLayout(FTopBar);
    grid->setContentsMargins(8, 2, 8, 2);
    grid->setVerticalSpacing(0);
    lbTitlePixel = TitleLabel(FTopBar);
    lbTitleUTM = TitleLabel(FTopBar);
    lbTitleWGS = TitleLabel(FTopBar);
    grid->addWidget(lbTitlePixel, 0, 0);
    grid->addWidget(lbImagePixelX, 1, 0);
    grid->addWidget(lbImagePixelY, 2, 0);
    grid->addWidget(lbTitleUTM, 0, 1);
    grid->addWidget(lbImagePixelX_UTM, 1, 1);
    grid->addWidget(lbImagePixelY_UTM, 2, 1);
    grid->addWidget(lbTitleWGS, 0, 2);
    lbCrs = new QLabel(FTopBar);
    lbCrs->setObjectName("lbCrs");
    grid->addWidget(lbCrs, 0, 3, 1, 3);
    grid->addWidget(lbImagePixelX_WGS, 1, 2);
    grid->addWidget(lbImagePixelY_WGS, 2, 2);
    grid->addWidget(ckShowZone, 1, 3);
    grid->addWidget(ckShowImage, 2, 3);
    grid->addWidget(ckShowTIN, 1, 4);
    grid->addWidget(ckShowCDL, 2, 4);
    grid->setColumnStretch(5, 1);
    grid->addWidget(btnCADImageFit, 1, 6, 2, 1);
    grid->addWidget(btnGoBack, 1, 7, 2, 1);

    ImagePanelView = new TImagePanelView(*this, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(FTopBar);
    column->addWidget(ImagePanelView, 1);
    // Sets the texts once here; changeEvent repeats this on each language change.
    RetranslateUi();
}

void TFrameImageCAD::RetranslateUi()
{
    lbTitlePixel->setText(tr("Pixel"));
    lbTitleUTM->setText(tr("UTM"));
    lbTitleWGS->setText(tr("Geographic"));
    ckShowZone->setText(tr("Show Zone"));
    ckShowImage->setText(tr("Show Image"));
    ckShowTIN->setText(tr("Show TIN"));
    ckShowCDL->setText(tr("Show CDL"));
    btnCADImageFit->setToolTip(tr("Fit the zone and the model"));
    btnGoBack->setToolTip(tr("Go back"));
}

void TFrameImageCAD::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    QWidget::changeEvent(event);
}

// The view is told the panel's present size because resize events before this call found no view
// to pass it to.
void TFrameImageCAD::SetSurvey(TImageViewObject* view, const TCoordinateTransformation* coordTrans,
                               const PPMImageObject* imageSlot, const TMissionPerimeter* zone, TMeshBuilder* mesh,
                               TPolylineManager* contours)
{
    FView = view;
    FImageSlot = imageSlot;
    FPainter.View = view;
    FPainter.CoordTrans = coordTrans;
    FPainter.Zone = zone;
    FPainter.Mesh = mesh;
    FPainter.Contours = contours;
    if (FView != nullptr) FView->SetWindowSize(ImagePanelView->width(), ImagePanelView->height());
}

void TFrameImageCAD::RefreshView()
{
    if (FView != nullptr) {
        // The extent of the zone and the model together.
        TPoint2D lo{1e300, 1e300}, hi{-1e300, -1e300};
        const auto take = [&](double x, double y) {
            lo = {std::min(lo.fX, x), std::min(lo.fY, y)};
            hi = {std::max(hi.fX, x), std::max(hi.fY, y)};
        };
        if (FPainter.Zone != nullptr) {
            for (std::int32_t i = 0; i < FPainter.Zone->GetCount(); ++i)
                take(FPainter.Zone->GetPointAt(i).fX, FPainter.Zone->GetPointAt(i).fY);
        }
        if (FPainter.Mesh != nullptr) {
            // Mesh vertices are numbered from 1 to GetPointCount.
            for (std::int32_t i = 1; i <= FPainter.Mesh->GetPointCount(); ++i)
                take(FPainter.Mesh->VertexAt(i).x, FPainter.Mesh->VertexAt(i).y);
        }
        FView->SetSurveyExtent(lo, hi);
        FView->SetImageParams(FImageSlot);
        // The pixel caches are rebuilt after the view has its new extent and image.
        FPainter.RefreshPixelCaches();
    }
    // The CRS label is refreshed even without a view, and is cleared when there is no
    // transformation.
    lbCrs->setText(FPainter.CoordTrans != nullptr ? QString::fromStdString(FPainter.CoordTrans->CrsLabel()) : QString());
    ImagePanelView->update();
}

TScaleBarInfo TFrameImageCAD::ScaleBar() const
{
    TScaleBarInfo info;
    if (FView == nullptr || !FView->HasGeoreference()) return info;
    // At most a quarter of the panel's width, in its bottom left corner.
    constexpr int kMargin = 16;
    // Example: an 800 by 600 panel allows 200 pixels; the bar lies 16 pixels from the left edge,
    // and its 6-pixel height ends 16 pixels above the bottom, at y 578.
    const TScaleBar bar = ChooseScaleBar(FView->MetresPerWindowPixel(), ImagePanelView->width() / 4.0);
    // A bar under one pixel wide is dropped, and the empty info makes PaintScaleBar draw nothing.
    if (bar.fPixels < 1.0) return info;
    info.Bar = QRect(kMargin, ImagePanelView->height() - kMargin - 6, static_cast<int>(std::lround(bar.fPixels)), 6);
    info.sLabel = bar.sLabel;
    return info;
}

void TFrameImageCAD::PaintScaleBar(QPainter& painter) const
{
    const TScaleBarInfo info = ScaleBar();
    if (info.Bar.isEmpty()) return;
    // Black and white halves on a white box, readable over any picture.
    const QFontMetrics metrics(painter.font());
    const QRect text = metrics.boundingRect(info.sLabel);
    // The white box reaches 6 pixels past the bar on the left and right, 4 below, and far enough
    // above to hold the label; a label wider than the bar widens the box to the label's width plus
    // 6.
    const QRect box = info.Bar.adjusted(-6, -text.height() - 6, std::max(0, text.width() - info.Bar.width()) + 6, 4);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawRect(box);
    const int half = info.Bar.width() / 2;
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::black);
    // Width and height lose one pixel because a rectangle drawn with a 1-pixel pen covers one
    // pixel more to the right and below.
    painter.drawRect(QRect(info.Bar.left(), info.Bar.top(), half, info.Bar.height() - 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(info.Bar.left() + half, info.Bar.top(), info.Bar.width() - half - 1, info.Bar.height() - 1));
    // The label's baseline sits 4 pixels above the bar.
    painter.drawText(QPoint(info.Bar.left(), info.Bar.top() - 4), info.sLabel);
    painter.restore();
}

void TFrameImageCAD::ImagePaintBoxViewPaint(QPainter& painter)
{
    // A copy carries the checkbox states, so FPainter itself never records them.
    TSurveyViewPainter layers = FPainter;
    layers.bShowZone = ckShowZone->isChecked();
    layers.bShowImage = ckShowImage->isChecked();
    layers.bShowTIN = ckShowTIN->isChecked();
    layers.bShowCDL = ckShowCDL->isChecked();
    {
        // The adapter lives only inside this block, which ends before the overlays draw on the
        // QPainter directly.
        TQtPainter dc(painter);
        layers.Paint(dc, ImagePanelView->width(), ImagePanelView->height());
    }
    // On each paint FDecorations is rebuilt from scratch, collecting the rectangles covered by
    // contour labels, the north arrow box and the legend, each padded by one pixel.
    FDecorations = QRegion();
    if (layers.bShowCDL && FPainter.Contours != nullptr && FView != nullptr) {
        for (const QRectF& box : PaintIndexContourLabels(painter, *FView, *FPainter.Contours))
            FDecorations += box.toAlignedRect().adjusted(-1, -1, 1, 1);
    }
    // Later overlays draw on top of earlier ones: profiles first, then the scale bar, then the
    // north arrow and legend.
    PaintProfiles(painter);
    PaintScaleBar(painter);
    PaintNorthArrowAndLegend(painter);
}

void TFrameImageCAD::SetProfileLines(std::vector<std::vector<TPoint2D>> lines)
{
    FProfileLines = std::move(lines);
    ImagePanelView->update();
}

void TFrameImageCAD::SetProfileMarker(std::optional<TPoint2D> ptAt)
{
    FProfileMarker = ptAt;
    ImagePanelView->update();
}

void TFrameImageCAD::PaintProfiles(QPainter& painter) const
{
    if (FView == nullptr || !FView->HasGeoreference()) return;
    // Real coordinates go through image pixels to whole window pixels; a point that either step
    // cannot convert yields false.
    const auto toWindow = [this](const TPoint2D& p, QPointF& out) {
        TFloatPoint2D px;
        std::int32_t x = 0, y = 0;
        if (!FView->RealToImagePixel(p, px) || !FView->ImagePixelToWindow(px.fX, px.fY, x, y)) return false;
        out = QPointF(x, y);
        return true;
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 90, 255), 2));
    for (const std::vector<TPoint2D>& line : FProfileLines) {
        QPointF a, b;
        for (std::size_t i = 1; i < line.size(); ++i) {
            // A segment is drawn only when both its ends convert, so a point that cannot be
            // converted leaves a gap on each side.
            if (toWindow(line[i - 1], a) && toWindow(line[i], b)) painter.drawLine(a, b);
        }
    }
    // The draft in progress is drawn dashed in orange once it has at least one segment.
    if (FProfileDraft.size() > 1) {
        painter.setPen(QPen(QColor(255, 140, 0), 2, Qt::DashLine));
        QPointF a, b;
        for (std::size_t i = 1; i < FProfileDraft.size(); ++i) {
            if (toWindow(FProfileDraft[i - 1], a) && toWindow(FProfileDraft[i], b)) painter.drawLine(a, b);
        }
    }
    QPointF m;
    if (FProfileMarker && toWindow(*FProfileMarker, m)) {
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(QColor(220, 0, 0));
        painter.drawEllipse(m, 6, 6);
    }
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    for (std::size_t i = 0; i < FPickedPoints.size(); ++i) {
        if (!toWindow(FPickedPoints[i], m)) continue;
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(QColor(128, 0, 160));
        painter.drawEllipse(m, 9, 9);
        painter.setPen(Qt::white);
        // Picked points are numbered from 1 in list order, centred in their 18-pixel circle.
        painter.drawText(QRectF(m.x() - 9, m.y() - 9, 18, 18), Qt::AlignCenter, QString::number(i + 1));
    }
    painter.restore();
}

void TFrameImageCAD::SetAnalysisLayer(const TAnalysisLayer* layer, const QString& sTitle)
{
    FPainter.Analysis = layer;
    sLegendTitle = sTitle;
    ImagePanelView->update();
}

void TFrameImageCAD::PaintNorthArrowAndLegend(QPainter& painter) const
{
    if (FView == nullptr || !FView->HasGeoreference()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The picture is north-up in the plane: grid north is straight up.
    const QPointF tip(ImagePanelView->width() - 24, 12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 220));
    const QRectF arrowBox(tip.x() - 14, tip.y() - 4, 28, 46);
    painter.drawRect(arrowBox);
    FDecorations += arrowBox.toAlignedRect().adjusted(-1, -1, 1, 1);
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(tip + QPointF(8, 24));
    arrow.lineTo(tip + QPointF(0, 18));
    arrow.lineTo(tip + QPointF(-8, 24));
    arrow.closeSubpath();
    painter.setBrush(Qt::black);
    painter.drawPath(arrow);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(tip.x() - 14, tip.y() + 24, 28, 16), Qt::AlignCenter, QStringLiteral("N"));
    if (FPainter.Analysis != nullptr && !FPainter.Analysis->Empty()) {
        const QFontMetrics metrics(painter.font());
        const int dRow = metrics.height() + 2;
        // The legend width fits the title and each label plus the 22 pixels of swatch and gap; the
        // rows are the entries plus one for the title.
        int dWidth = metrics.horizontalAdvance(sLegendTitle);
        for (const TLegendEntry& e : FPainter.Analysis->Legend())
            dWidth = std::max(dWidth, 22 + metrics.horizontalAdvance(QString::fromStdString(e.sLabel)));
        const int dRows = static_cast<int>(FPainter.Analysis->Legend().size()) + 1;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 225));
        // The legend box starts 8 pixels in from the top left corner.
        painter.drawRect(QRect(8, 8, dWidth + 12, dRows * dRow + 8));
        FDecorations += QRect(7, 7, dWidth + 14, dRows * dRow + 10);
        painter.setPen(Qt::black);
        int y = 12;
        QFont bold = painter.font();
        bold.setBold(true);
        painter.save();
        painter.setFont(bold);
        painter.drawText(QRect(14, y, dWidth, dRow), Qt::AlignLeft | Qt::AlignVCenter, sLegendTitle);
        painter.restore();
        for (const TLegendEntry& e : FPainter.Analysis->Legend()) {
            y += dRow;
            painter.setBrush(QColor(e.color.Red, e.color.Green, e.color.Blue));
            // Each swatch is outlined with the black pen set above and is 6 pixels shorter than
            // its row.
            painter.drawRect(QRect(14, y + 3, 16, dRow - 6));
            painter.drawText(QRect(36, y, dWidth, dRow), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(e.sLabel));
        }
    }
    painter.restore();
}

void TFrameImageCAD::StartProfile()
{
    // Starting a profile ends picking and throws away any earlier draft.
    bPicking = false;
    bDrawingProfile = true;
    FProfileDraft.clear();
    ImagePanelView->setCursor(Qt::CrossCursor);
    ImagePanelView->update();
}

void TFrameImageCAD::FinishProfile()
{
    // EndProfile takes its line by value, so the draft is copied before EndProfile clears it.
    if (bDrawingProfile) EndProfile(FProfileDraft);
}

void TFrameImageCAD::CancelProfile()
{
    // A cancelled profile is reported as an empty line.
    if (bDrawingProfile) EndProfile({});
}

void TFrameImageCAD::EndProfile(std::vector<TPoint2D> line)
{
    bDrawingProfile = false;
    FProfileDraft.clear();
    ImagePanelView->unsetCursor();
    ImagePanelView->update();
    // The state is cleared before the callback runs, so the callback sees no profile in progress
    // and may start a new one.
    if (OnProfileDrawn) OnProfileDrawn(line);
}

void TFrameImageCAD::StartPicking()
{
    // A profile in progress is cancelled first, which reports an empty line through
    // OnProfileDrawn.
    CancelProfile();
    bPicking = true;
    ImagePanelView->setCursor(Qt::CrossCursor);
}

void TFrameImageCAD::StopPicking()
{
    bPicking = false;
    ImagePanelView->unsetCursor();
}

void TFrameImageCAD::SetPickedPoints(std::vector<TPoint2D> points)
{
    FPickedPoints = std::move(points);
    ImagePanelView->update();
}

void TFrameImageCAD::ImagePaintBoxViewDoubleClick(int X, int Y)
{
    // The second press of a double click arrives as the double click: its point is the last.
    if (!bDrawingProfile) return;
    // Example: a click at A, then a double click at B: the double click's first press adds B, this
    // second press is skipped as equal to it, and the profile ends as A, B.
    ImagePaintBoxViewMouseDown(Qt::LeftButton, X, Y);
    FinishProfile();
}

void TFrameImageCAD::ImagePaintBoxViewMouseDown(Qt::MouseButton button, int X, int Y)
{
    // Left presses go to picking first, then to profile drawing; only the middle button starts
    // panning, and other buttons do nothing.
    if (button == Qt::LeftButton && bPicking && FView != nullptr) {
        TPoint2D ptReal;
        // A press whose pixel does not convert to real coordinates is ignored.
        if (FView->ImagePixelToReal(FView->GetImgPixelCoordScreen(X, Y), ptReal) && OnPointPicked) OnPointPicked(ptReal);
        return;
    }
    if (button == Qt::LeftButton && bDrawingProfile && FView != nullptr) {
        TPoint2D ptReal;
        if (!FView->ImagePixelToReal(FView->GetImgPixelCoordScreen(X, Y), ptReal)) return;
        // The press of a double click lands where the click before it did.
        if (FProfileDraft.empty() || FProfileDraft.back().fX != ptReal.fX || FProfileDraft.back().fY != ptReal.fY) {
            FProfileDraft.push_back(ptReal);
            ImagePanelView->update();
        }
        return;
    }
    if (button != Qt::MiddleButton) return;
    bImagePan = true;
    // The pan origin is the press point, and moves are measured from it until the release.
    PtImageOrigin = QPoint(X, Y);
}

void TFrameImageCAD::ImagePaintBoxViewMouseMove(int X, int Y)
{
    if (FView == nullptr) return;
    if (bImagePan) {
        // The offset is the origin minus the cursor: dragging 10 pixels right and 5 down gives
        // (-10, -5).
        FView->SetOffset(PtImageOrigin.x() - X, PtImageOrigin.y() - Y);
        ImagePanelView->update();
    }
    // The readouts update while panning as well. The pixel ones always change. The UTM ones change
    // only when the pixel converts, and the geographic ones and OnCursorAt also need a
    // transformation. Otherwise the earlier texts stay.
    const TPoint pixel = FView->GetImgPixelCoordScreen(X, Y);
    lbImagePixelX->setText(QString::number(pixel.X));
    lbImagePixelY->setText(QString::number(pixel.Y));
    TPoint2D ptReal;
    if (!FView->ImagePixelToReal(pixel, ptReal)) return;
    lbImagePixelX_UTM->setText(PlaneReadout("E", ptReal.fX));
    lbImagePixelY_UTM->setText(PlaneReadout("N", ptReal.fY));
    if (FPainter.CoordTrans == nullptr) return;
    const TPoint2D lonLat = FPainter.CoordTrans->FromPointToLatLng(ptReal);
    lbImagePixelX_WGS->setText(QStringLiteral("Lon %1°").arg(
        QString::fromStdString(FormatFixed(TCoordinateTransformation::NormalizeLongitude(lonLat.fX), 7))));
    lbImagePixelY_WGS->setText(QStringLiteral("Lat %1°").arg(QString::fromStdString(FormatFixed(lonLat.fY, 7))));
    if (OnCursorAt) OnCursorAt(ptReal);
}

void TFrameImageCAD::ImagePaintBoxViewMouseLeave()
{
    for (QLabel* label :
         {lbImagePixelX, lbImagePixelY, lbImagePixelX_UTM, lbImagePixelY_UTM, lbImagePixelX_WGS, lbImagePixelY_WGS}) {
        label->clear();
    }
    if (OnCursorLeft) OnCursorLeft();
}

void TFrameImageCAD::ImagePaintBoxViewMouseUp()
{
    // Any button's release ends a pan, and ConfirmOffset is called once for it.
    if (!bImagePan) return;
    bImagePan = false;
    if (FView != nullptr) FView->ConfirmOffset();
}

void TFrameImageCAD::ImagePaintBoxViewWheel(int dDelta, int X, int Y)
{
    if (FView == nullptr) return;
    // A wheel turned toward the user, or a zero delta, zooms in around the cursor; a turn away
    // from the user zooms out.
    if (dDelta <= 0) {
        FView->ZoomIn(X, Y);
    } else {
        FView->ZoomOut(X, Y);
    }
    ImagePanelView->update();
}

void TFrameImageCAD::ImagePanelViewResize(int dWidth, int dHeight)
{
    // Keeps the view's window size equal to the panel's; before SetSurvey there is no view to
    // tell.
    if (FView != nullptr) FView->SetWindowSize(dWidth, dHeight);
    ImagePanelView->update();
}

void TFrameImageCAD::btnCADImageFitClick()
{
    if (FView != nullptr) FView->Fit();
    ImagePanelView->update();
}

void TFrameImageCAD::ckShowCDLClick() { ImagePanelView->update(); }

bool TFrameImageCAD::eventFilter(QObject* watched, QEvent* event)
{
    // Any press on the top bar, not only one on a switch, repaints the panel; the event still goes
    // on to its target.
    if (watched == FTopBar && event->type() == QEvent::MouseButtonPress) ckShowCDLClick();
    return QWidget::eventFilter(watched, event);
}

} // namespace varnolt

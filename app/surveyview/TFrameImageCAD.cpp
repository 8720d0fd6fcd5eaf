#include "app/surveyview/TFrameImageCAD.h"

#include "app/adapters/TQtPainter.h"
#include "core/NumberFormat.h"
#include "geometry/TCoordinateTransformation.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace varnolt {

TImagePanelView::TImagePanelView(TFrameImageCAD& frame, QWidget* parent) : QWidget(parent), FFrame(frame)
{
    setObjectName("ImagePanelView");
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);  // the background hatch covers every pixel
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
    if (!hasFocus()) setFocus();
    const QPoint p = event->position().toPoint();
    FFrame.ImagePaintBoxViewMouseMove(p.x(), p.y());
}

void TImagePanelView::mouseReleaseEvent(QMouseEvent*) { FFrame.ImagePaintBoxViewMouseUp(); }

void TImagePanelView::wheelEvent(QWheelEvent* event)
{
    const QPoint p = event->position().toPoint();
    FFrame.ImagePaintBoxViewWheel(event->angleDelta().y(), p.x(), p.y());
    event->accept();
}

void TImagePanelView::resizeEvent(QResizeEvent*) { FFrame.ImagePanelViewResize(width(), height()); }

namespace {

QLabel* ValueLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel("0", parent);
    label->setObjectName(name);
    label->setMinimumWidth(110);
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
    for (QCheckBox* box : {ckShowZone, ckShowImage, ckShowTIN, ckShowCDL})
        connect(box, &QCheckBox::clicked, this, [this] { ckShowCDLClick(); });

    btnCADImageFit = new QToolButton(FTopBar);
    btnCADImageFit->setObjectName("btnCADImageFit");
    btnCADImageFit->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
    connect(btnCADImageFit, &QToolButton::clicked, this, [this] { btnCADImageFitClick(); });
    btnGoBack = new QToolButton(FTopBar);
    btnGoBack->setObjectName("btnGoBack");
    btnGoBack->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));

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
    btnCADImageFit->setToolTip(tr("Fit"));
    btnGoBack->setToolTip(tr("Go back"));
}

void TFrameImageCAD::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    QWidget::changeEvent(event);
}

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
    if (FView != nullptr && FImageSlot != nullptr && *FImageSlot && (*FImageSlot)->GetFIBitmapPtr() != nullptr) {
        FView->SetImageParams(FImageSlot);
        FPainter.RefreshPixelCaches();
    }
    ImagePanelView->update();
}

void TFrameImageCAD::ImagePaintBoxViewPaint(QPainter& painter)
{
    TSurveyViewPainter layers = FPainter;
    layers.bShowZone = ckShowZone->isChecked();
    layers.bShowImage = ckShowImage->isChecked();
    layers.bShowTIN = ckShowTIN->isChecked();
    layers.bShowCDL = ckShowCDL->isChecked();
    TQtPainter dc(painter);
    layers.Paint(dc, ImagePanelView->width(), ImagePanelView->height());
}

void TFrameImageCAD::ImagePaintBoxViewMouseDown(Qt::MouseButton button, int X, int Y)
{
    if (button != Qt::MiddleButton) return;
    bImagePan = true;
    PtImageOrigin = QPoint(X, Y);
}

void TFrameImageCAD::ImagePaintBoxViewMouseMove(int X, int Y)
{
    if (FView == nullptr) return;
    if (bImagePan) {
        FView->SetOffset(PtImageOrigin.x() - X, PtImageOrigin.y() - Y);
        ImagePanelView->update();
    }
    const TPoint pixel = FView->GetImgPixelCoordScreen(X, Y);
    lbImagePixelX->setText(QString::number(pixel.X));
    lbImagePixelY->setText(QString::number(pixel.Y));
    if (FImageSlot == nullptr || !*FImageSlot || FView->GetImageSlot() == nullptr) return;
    TPoint2D ptReal;
    if (!(*FImageSlot)->GetRealCoordsFromPixel(pixel, ptReal)) return;
    lbImagePixelX_UTM->setText(QString::fromStdString(FormatFixed(ptReal.fX, 7)));
    lbImagePixelY_UTM->setText(QString::fromStdString(FormatFixed(ptReal.fY, 7)));
    if (FPainter.CoordTrans == nullptr) return;
    const TPoint2D lonLat = FPainter.CoordTrans->FromPointToLatLng(ptReal);
    lbImagePixelX_WGS->setText(QString::fromStdString(FormatFixed(lonLat.fX, 7)));
    lbImagePixelY_WGS->setText(QString::fromStdString(FormatFixed(lonLat.fY, 7)));
}

void TFrameImageCAD::ImagePaintBoxViewMouseUp()
{
    if (!bImagePan) return;
    bImagePan = false;
    if (FView != nullptr) FView->ConfirmOffset();
}

void TFrameImageCAD::ImagePaintBoxViewWheel(int dDelta, int X, int Y)
{
    if (FView == nullptr) return;
    if (dDelta <= 0) {
        FView->ZoomIn(X, Y);
    } else {
        FView->ZoomOut(X, Y);
    }
    ImagePanelView->update();
}

void TFrameImageCAD::ImagePanelViewResize(int dWidth, int dHeight)
{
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
    if (watched == FTopBar && event->type() == QEvent::MouseButtonPress) ckShowCDLClick();
    return QWidget::eventFilter(watched, event);
}

} // namespace varnolt

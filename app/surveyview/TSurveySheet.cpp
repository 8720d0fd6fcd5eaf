/*
 * Draws a one-page survey sheet with any QPainter and writes it as a PDF. WriteSurveySheetPdf
 * checks that there is a picture, sets up a 300 dpi page with no margins and calls
 * PaintSurveySheet. PaintSurveySheet splits the page into a map rectangle and a side column
 * according to orientation. PaintMap fits a fresh view to the zone's bounding box and lets
 * TSurveyViewPainter draw the layers, then overlays contour labels, frame ticks, a scale bar and a
 * north arrow. PaintLines flows the title block, the legend heading and the report through boxes.
 * Every size is a multiple of fPt, one point in device units, so the layout scales with the device
 * resolution.
 */
#include "app/surveyview/TSurveySheet.h"

#include "app/adapters/TQtPainter.h"
#include "app/surveyview/MapReadouts.h"
#include "core/NumberFormat.h"
#include "geometry/TCoordinateTransformation.h"
#include "geometry/TMissionPerimeter.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolyline.h"
#include "terrain/TPolylineManager.h"
#include "terrain/TVertex.h"
#include "view/TImageViewObject.h"
#include "view/TSurveyViewPainter.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace varnolt {
namespace {

// Converts with QString::fromStdString, which reads the bytes as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// A round step (1, 2 or 5 times a power of ten) of at least fMin.
double RoundStep(double fMin)
{
    // p is the power of ten at or below fMin. For fMin = 3400, log10 is 3.53, so p = 1000; 1000
    // and 2000 are too small and 5000 is chosen.
    const double p = std::pow(10.0, std::floor(std::log10(fMin)));
    for (double m : {1.0, 2.0, 5.0}) {
        if (m * p >= fMin) return m * p;
    }
    // Reached when fMin is above 5p; for example 7000 gives 10000.
    return 10.0 * p;
}

// The map: the survey view painted into `frame` (device units), with its frame, ticks, index
// contour labels, scale bar and north arrow.
void PaintMap(QPainter& painter, const QRectF& frame, const TSurveySheetContent& c, double fPt)
{
    // The view's window is the frame's size in device units, so after the translation below,
    // window pixels and painter units coincide.
    TImageViewObject view;
    view.SetWindowSize(static_cast<std::int32_t>(frame.width()), static_cast<std::int32_t>(frame.height()));
    // The first zone vertex replaces both sentinels. With a null or empty zone, these extreme
    // values are passed to SetSurveyExtent unchanged.
    TPoint2D lo{1e300, 1e300}, hi{-1e300, -1e300};
    if (c.pZone != nullptr) {
        for (std::int32_t i = 0; i < c.pZone->GetCount(); ++i) {
            const TPoint2D p = c.pZone->GetPointAt(i);
            lo = {std::min(lo.fX, p.fX), std::min(lo.fY, p.fY)};
            hi = {std::max(hi.fX, p.fX), std::max(hi.fY, p.fY)};
        }
    }
    view.SetSurveyExtent(lo, hi);
    view.SetImageParams(c.pImageSlot);

    TSurveyViewPainter layers;
    layers.View = &view;
    layers.CoordTrans = c.pTransform;
    layers.Zone = c.pZone;
    layers.Mesh = c.pMesh;
    layers.Contours = c.pContours;
    layers.Analysis = c.pAnalysis;
    layers.bShowTIN = c.bShowTIN;
    layers.RefreshPixelCaches();

    // The translation and clip put the frame's corner at the origin and keep layers and contour
    // labels inside the frame. The restore below returns to page coordinates before the frame is
    // drawn.
    painter.save();
    painter.translate(frame.topLeft());
    painter.setClipRect(QRectF(0, 0, frame.width(), frame.height()));
    {
        // The block ends the adapter's lifetime before the painter's font is changed directly.
        TQtPainter dc(painter);
        layers.Paint(dc, static_cast<std::int32_t>(frame.width()), static_cast<std::int32_t>(frame.height()));
    }
    QFont small = painter.font();
    small.setPointSizeF(6.5);
    painter.setFont(small);
    if (c.pContours != nullptr) PaintIndexContourLabels(painter, view, *c.pContours);
    painter.restore();

    // Frame and coordinate ticks every round distance, labelled in metres.
    painter.save();
    painter.setPen(QPen(Qt::black, fPt * 0.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    TPoint2D tl, br;
    // Maps the window's corners back to plane coordinates.
    const TPoint pTl = view.GetImgPixelCoord(0, 0);
    const TPoint pBr = view.GetImgPixelCoord(static_cast<std::int32_t>(frame.width()), static_cast<std::int32_t>(frame.height()));
    // Ticks are drawn only when both conversions succeed and east grows rightward and north
    // upward. This also keeps the divisors used below from being zero.
    if (view.ImagePixelToReal(pTl, tl) && view.ImagePixelToReal(pBr, br) && br.fX > tl.fX && tl.fY > br.fY) {
        QFont tick = painter.font();
        tick.setPointSizeF(6.0);
        painter.setFont(tick);
        // Aims at about six ticks across. A 2400 m wide map gives 400, which rounds up to a 500 m
        // step.
        const double step = RoundStep((br.fX - tl.fX) / 6.0);
        const double len = 2.5 * fPt;
        // Starts at the first multiple of the step at or east of the left edge. With a left edge
        // at E 500120 and a 500 m step, the first tick is at 500500.
        for (double e = std::ceil(tl.fX / step) * step; e <= br.fX; e += step) {
            const double x = frame.left() + (e - tl.fX) / (br.fX - tl.fX) * frame.width();
            painter.drawLine(QPointF(x, frame.top()), QPointF(x, frame.top() + len));
            painter.drawLine(QPointF(x, frame.bottom()), QPointF(x, frame.bottom() - len));
            painter.drawText(QPointF(x - 14 * fPt, frame.bottom() + 8 * fPt), QStringLiteral("E %1").arg(e, 0, 'f', 0));
        }
        // Runs from the first multiple at or above the bottom edge up to the top edge.
        for (double n = std::ceil(br.fY / step) * step; n <= tl.fY; n += step) {
            // Measured down from the top, because north is up on the map.
            const double y = frame.top() + (tl.fY - n) / (tl.fY - br.fY) * frame.height();
            painter.drawLine(QPointF(frame.left(), y), QPointF(frame.left() + len, y));
            painter.drawLine(QPointF(frame.right(), y), QPointF(frame.right() - len, y));
            painter.save();
            // The rotation makes the northing label read bottom to top along the outside of the
            // left edge.
            painter.translate(frame.left() - 2.5 * fPt, y + 16 * fPt);
            painter.rotate(-90);
            painter.drawText(QPointF(0, 0), QStringLiteral("N %1").arg(n, 0, 'f', 0));
            painter.restore();
        }
    }
    painter.restore();

    // Scale bar, bottom left inside the frame.
    const double fMetresPerUnit = view.MetresPerWindowPixel();
    // Asks for a bar of about a quarter of the frame's width. A bar under one device unit is left
    // out.
    const TScaleBar bar = ChooseScaleBar(fMetresPerUnit, frame.width() / 4.0);
    if (bar.fPixels >= 1.0) {
        const QRectF b(frame.left() + 8 * fPt, frame.bottom() - 10 * fPt, bar.fPixels, 2.0 * fPt);
        // A translucent white backing for the bar and its label, padded beyond the bar on every
        // side and widened to the right.
        painter.fillRect(b.adjusted(-4 * fPt, -9 * fPt, 4 * fPt + 20 * fPt, 4 * fPt), QColor(255, 255, 255, 220));
        painter.setPen(QPen(Qt::black, 0.5 * fPt));
        painter.setBrush(Qt::black);
        // The bar is two halves, black then white, with the label above its left end.
        painter.drawRect(QRectF(b.left(), b.top(), b.width() / 2, b.height()));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(b.left() + b.width() / 2, b.top(), b.width() / 2, b.height()));
        QFont f = painter.font();
        f.setPointSizeF(7.0);
        painter.setFont(f);
        painter.drawText(QPointF(b.left(), b.top() - 2 * fPt), bar.sLabel);
    }

    // North arrow (grid north: the picture's top), top right inside the frame.
    const QPointF tip(frame.right() - 14 * fPt, frame.top() + 8 * fPt);
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(tip + QPointF(5 * fPt, 16 * fPt));
    arrow.lineTo(tip + QPointF(0, 12 * fPt));
    arrow.lineTo(tip + QPointF(-5 * fPt, 16 * fPt));
    arrow.closeSubpath();
    painter.fillRect(QRectF(tip.x() - 9 * fPt, tip.y() - 3 * fPt, 18 * fPt, 30 * fPt), QColor(255, 255, 255, 220));
    painter.setPen(QPen(Qt::black, 0.5 * fPt));
    painter.setBrush(Qt::black);
    painter.drawPath(arrow);
    QFont f = painter.font();
    f.setPointSizeF(7.0);
    f.setBold(true);
    painter.setFont(f);
    painter.drawText(QRectF(tip.x() - 9 * fPt, tip.y() + 16 * fPt, 18 * fPt, 10 * fPt), Qt::AlignCenter, QStringLiteral("N"));
}

// Lines of text from the top of the first box down, wrapped at its width, flowing on into the
// next box when one is full; answers the height used in the last box written to.
double PaintLines(QPainter& painter, const std::vector<QRectF>& boxes, const std::vector<TSurveySheetContent::TLine>& lines,
                  double fSize)
{
    QFont plain = painter.font();
    plain.setPointSizeF(fSize);
    plain.setBold(false);
    QFont bold = plain;
    bold.setBold(true);
    std::size_t b = 0;
    // Text starts at the top of the first box. With no boxes, the loop breaks at once and 0 is
    // returned.
    double y = boxes.empty() ? 0.0 : boxes[0].top();
    for (const auto& line : lines) {
        if (b >= boxes.size()) break;
        painter.setFont(line.bBold ? bold : plain);
        // The metrics use the paint device, so heights come out in the same device units the boxes
        // use.
        const QFontMetricsF metrics(painter.font(), painter.device());
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        const QString text = Q(line.sText);
        // This is the wrapped height at the box's width. It is never less than one line spacing,
        // so an empty line still takes a line.
        double h =
            std::max(metrics.lineSpacing(), metrics.boundingRect(QRectF(0, 0, boxes[b].width(), 1e6), flags, text).height());
        // A line that does not fit moves to the top of the next box and is measured again, since
        // that box may be narrower. It is not checked against the new box's bottom.
        if (y + h > boxes[b].bottom()) {
            // Once the boxes run out, the remaining lines are not drawn.
            if (++b >= boxes.size()) break;
            y = boxes[b].top();
            h = std::max(metrics.lineSpacing(), metrics.boundingRect(QRectF(0, 0, boxes[b].width(), 1e6), flags, text).height());
        }
        painter.drawText(QRectF(boxes[b].left(), y, boxes[b].width(), h), flags, text);
        y += h;
    }
    // The min guards the case where b ran past the last box. For example, text written down to y =
    // 160 in a box whose top is 100 gives 60.
    return boxes.empty() ? 0.0 : y - boxes[std::min(b, boxes.size() - 1)].top();
}

} // namespace

std::vector<QRectF> PaintIndexContourLabels(QPainter& painter, const TImageViewObject& view, const TPolylineManager& contours)
{
    std::vector<QRectF> boxes;
    // Save and restore keep the label pen from reaching the caller's painter.
    painter.save();
    const QFontMetricsF metrics(painter.font(), painter.device());
    for (TPolyline* pl = contours.GetFirstPolyline(); pl != nullptr; pl = contours.GetNextPolyline(pl)) {
        // Only highlighted polylines with at least four vertices get a label.
        if (!pl->bHighlight || pl->GetVertexCount() < 4) continue;
        // The label sits on the line's middle vertex.
        TVertex* v = pl->GetFirstVertex();
        // Steps count/2 times from the first vertex. Seven vertices give three steps, landing on
        // the fourth vertex.
        for (std::int32_t i = 0; v != nullptr && i < pl->GetVertexCount() / 2; ++i) v = pl->GetNextVertex(v);
        if (v == nullptr) continue;
        TFloatPoint2D px;
        std::int32_t x = 0, y = 0;
        // Goes from plane to image pixel to window. A vertex that either conversion rejects gets
        // no label.
        if (!view.RealToImagePixel(v->ptCoords.P(), px) || !view.ImagePixelToWindow(px.fX, px.fY, x, y)) continue;
        // The label is the vertex height with no decimals.
        const QString s = QString::number(v->ptCoords.fZ, 'f', 0);
        const QRectF text = metrics.boundingRect(s);
        // The box is centred on the vertex, with 2 units of padding left and right and 1 unit
        // above and below.
        const QRectF box(x - text.width() / 2 - 2, y - text.height() / 2 - 1, text.width() + 4, text.height() + 2);
        painter.fillRect(box, QColor(255, 255, 255, 200));
        painter.setPen(QColor(160, 0, 0));
        painter.drawText(box, Qt::AlignCenter, s);
        boxes.push_back(box);
    }
    painter.restore();
    return boxes;
}

double GridConvergenceDegrees(const TCoordinateTransformation& transform, const TPoint2D& ptPlane)
{
    // The conversions run on a local copy, so the caller's transformation is left as it was.
    TCoordinateTransformation t = transform;
    const TPoint2D ll = t.FromPointToLatLng(ptPlane);
    // A point 0.01° further north on the same meridian, using fY as the latitude.
    const TPoint2D north = t.FromLatLngToPoint({ll.fX, ll.fY + 0.01});
    const TPoint2D here = t.FromLatLngToPoint(ll);
    // The meridian's direction in the grid: east of grid north by this angle.
    return std::atan2(north.fX - here.fX, north.fY - here.fY) * 180.0 / std::numbers::pi;
}

void PaintSurveySheet(QPainter& painter, const QRectF& page, const TSurveySheetContent& c)
{
    // One typographic point in device units.
    const double fPt = painter.device()->logicalDpiY() / 72.0;
    const double m = 14 * fPt;
    const QRectF inner = page.adjusted(m, m, -m, -m);
    const bool bLandscape = page.width() > page.height();
    // Landscape puts the map in 66% of the width on the left; portrait puts it across the full
    // width in the top 58%. In both, 10 pt is left on the left for the rotated northing labels.
    // Landscape also keeps 12 pt below for the easting labels.
    const QRectF map = bLandscape ? QRectF(inner.left() + 10 * fPt, inner.top(), inner.width() * 0.66, inner.height() - 12 * fPt)
                                  : QRectF(inner.left() + 10 * fPt, inner.top(), inner.width() - 10 * fPt, inner.height() * 0.58);
    // The side column is to the right of the map in landscape, and below the map's tick labels in
    // portrait.
    const QRectF side =
        bLandscape ? QRectF(map.right() + 12 * fPt, inner.top(), inner.right() - map.right() - 12 * fPt, inner.height())
                   : QRectF(inner.left(), map.bottom() + 16 * fPt, inner.width(), inner.bottom() - map.bottom() - 16 * fPt);
    // The page is filled white before anything is drawn on it.
    painter.fillRect(page, Qt::white);
    PaintMap(painter, map, c, fPt);

    // The title block at the bottom of the side column (right half of it when portrait).
    TPoint2D centre;
    if (c.pZone != nullptr && c.pZone->GetCount() > 0) centre = c.pZone->CalcCenter();
    // Without a transformation the convergence is 0, and the title reads 0.000° east.
    const double fConvergence = c.pTransform != nullptr ? GridConvergenceDegrees(*c.pTransform, centre) : 0.0;
    std::vector<TSurveySheetContent::TLine> title{
        {c.sSurvey, true},
        {"Project: " + c.sProject},
        {"Date: " + c.sDate},
        {"Source: " + c.sSource},
        {"Heights: " + (c.sDatum.empty() ? std::string("as the source gives them") : c.sDatum)},
        {"Plane: " + (c.pTransform != nullptr ? c.pTransform->CrsLabel() : std::string())},
        {"North arrow: grid north; true north lies " + FormatFixed(std::abs(fConvergence), 3) + "\u00b0 " +
         (fConvergence >= 0.0 ? "east" : "west") + " of it (grid convergence)"},
    };
    // In portrait the side is split: 55% for the report, and the rest, less a 10 pt gap, for the
    // legend and the title. In landscape both columns are the whole side.
    const QRectF columnA = bLandscape ? side : QRectF(side.left(), side.top(), side.width() * 0.55, side.height());
    const QRectF columnB =
        bLandscape ? side : QRectF(columnA.right() + 10 * fPt, side.top(), side.width() * 0.45 - 10 * fPt, side.height());
    // Room for nine 11 pt lines plus 8 pt of padding. The title has seven entries, so wrapped
    // entries can use the spare space, and anything past that is dropped by PaintLines.
    const double fTitleHeight = 9 * 11 * fPt + 8 * fPt;
    const QRectF titleBox(columnB.left(), columnB.bottom() - fTitleHeight, columnB.width(), fTitleHeight);
    painter.setPen(QPen(Qt::black, 0.8 * fPt));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(titleBox);
    // The title text is inset 4 pt from its frame.
    PaintLines(painter, {titleBox.adjusted(4 * fPt, 4 * fPt, -4 * fPt, -4 * fPt)}, title, 7.5);

    // The legend above the title block.
    double y = columnB.top();
    // The legend is drawn only when an analysis layer with legend entries is present.
    if (c.pAnalysis != nullptr && !c.pAnalysis->Legend().empty()) {
        // The heading gets a 40 pt box. Its used height plus 2 pt moves y down to the first
        // swatch.
        y += PaintLines(painter, {QRectF(columnB.left(), y, columnB.width(), 40 * fPt)}, {{c.sLegendTitle, true}}, 8.0) + 2 * fPt;
        QFont f = painter.font();
        f.setPointSizeF(7.5);
        f.setBold(false);
        painter.setFont(f);
        for (const TLegendEntry& e : c.pAnalysis->Legend()) {
            const QRectF swatch(columnB.left(), y + 2 * fPt, 14 * fPt, 7 * fPt);
            painter.fillRect(swatch, QColor(e.color.Red, e.color.Green, e.color.Blue));
            painter.setPen(QPen(Qt::black, 0.3 * fPt));
            painter.drawRect(swatch);
            painter.drawText(QRectF(swatch.right() + 4 * fPt, y, columnB.width() - 18 * fPt, 11 * fPt),
                             Qt::AlignLeft | Qt::AlignVCenter, Q(e.sLabel));
            // Each legend entry takes one 11 pt row.
            y += 11 * fPt;
        }
        y += 8 * fPt;
    }
    // The report fills the rest of its column, in two narrower columns when it is long.
    const QRectF reportBox = bLandscape ? QRectF(columnA.left(), y, columnA.width(), titleBox.top() - y - 8 * fPt) : columnA;
    // Two half-width boxes with an 8 pt gutter. PaintLines fills the left one, then the right, and
    // drops whatever is left over.
    const double fHalf = (reportBox.width() - 8 * fPt) / 2.0;
    PaintLines(painter,
               {QRectF(reportBox.left(), reportBox.top(), fHalf, reportBox.height()),
                QRectF(reportBox.left() + fHalf + 8 * fPt, reportBox.top(), fHalf, reportBox.height())},
               c.report, 6.0);
}

bool WriteSurveySheetPdf(const std::string& sFile, const TSheetPaper& paper, const TSurveySheetContent& content,
                         std::string& sError)
{
    // Requires a slot, a non-null object in it, and a bitmap behind that object.
    if (content.pImageSlot == nullptr || !*content.pImageSlot || (*content.pImageSlot)->GetFIBitmapPtr() == nullptr) {
        sError = "the survey has no picture to print";
        return false;
    }
    {
        // The writer and the painter are destroyed at the end of this block, before the file is
        // checked below.
        QPdfWriter writer(Q(sFile));
        writer.setResolution(300);
        writer.setPageSize(QPageSize(paper.eSize));
        writer.setPageOrientation(paper.bLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        // Zero margins make the painting area the whole sheet.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(Q(content.sSurvey));
        writer.setCreator(QStringLiteral("Varnolt"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            sError = "cannot write " + sFile;
            return false;
        }
        // The page rectangle is the writer's size in its device units, at the 300 dpi resolution
        // set above.
        PaintSurveySheet(painter, QRectF(0, 0, writer.width(), writer.height()), content);
        if (!painter.end()) {
            sError = "cannot write " + sFile;
            return false;
        }
    }
    // Besides the painter's result, a missing or empty file also counts as a failure.
    if (!QFile::exists(Q(sFile)) || QFile(Q(sFile)).size() == 0) {
        sError = "cannot write " + sFile;
        return false;
    }
    return true;
}

} // namespace varnolt

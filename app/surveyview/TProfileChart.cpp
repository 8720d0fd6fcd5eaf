/*
 * Draws a height profile and tracks a cursor along it. SetProfile stores the samples and rounds
 * the height range zLo..zHi out to grid steps. Plot turns that range, the widget size and the
 * chosen exaggeration into the drawing rectangle, and fX/fY map chainage and height into it.
 * paintEvent draws the title, the exaggeration, the grid, the ground stretches split at gaps and
 * the cursor. Mouse moves turn x back into a chainage and pass it through ShowCursorAt, which
 * repaints and hands CursorPoint to OnCursorAt.
 */
#include "app/surveyview/TProfileChart.h"

#include "core/NumberFormat.h"
#include "export/TProfileExport.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace varnolt {
namespace {

// Pixel margins around the plot: room for height labels on the left, the title and exaggeration
// lines on top, and chainage labels with the axis title below.
constexpr double kLeft = 64, kRight = 16, kTop = 40, kBottom = 36;

} // namespace

TProfileChart::TProfileChart(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setMinimumSize(420, 220);
    setWindowTitle(QStringLiteral("Profile"));
}

void TProfileChart::SetProfile(std::vector<TProfilePoint> samples, const QString& sTitle)
{
    FSamples = std::move(samples);
    FTitle = sTitle;
    // A chainage from an earlier profile may not fit this one.
    FCursor.reset();
    zLo = 0.0;
    zHi = 1.0;
    if (!FSamples.empty()) {
        const auto [lo, hi] = std::minmax_element(FSamples.begin(), FSamples.end(),
                                                  [](const TProfilePoint& a, const TProfilePoint& b) { return a.fZ < b.fZ; });
        // The span is taken as at least 1 m, so a flat profile still gets a grid step. If GridStep
        // returned 10 for heights 103..147, the range would become 100..150.
        const double dz = TProfileExport::GridStep(std::max(hi->fZ - lo->fZ, 1.0), 5);
        zLo = std::floor(lo->fZ / dz) * dz;
        // zHi stays at least one step above zLo, so fY and Exaggeration never divide by zero.
        zHi = std::max(std::ceil(hi->fZ / dz) * dz, zLo + dz);
    }
    update();
}

void TProfileChart::SetExaggeration(double fTimes)
{
    // Non-finite, zero or negative values fall back to 0, the fit-to-height mode.
    FExaggeration = std::isfinite(fTimes) && fTimes > 0.0 ? fTimes : 0.0;
    update();
}

QRectF TProfileChart::Plot() const
{
    // Each side is at least 10 px, so a tiny widget cannot give a negative plot.
    const QRectF all(kLeft, kTop, std::max(10.0, width() - kLeft - kRight), std::max(10.0, height() - kTop - kBottom));
    if (FExaggeration <= 0.0 || FSamples.empty()) return all;
    // A chosen exaggeration sets the plot's height from its width (at most the space there is).
    const double fLength = std::max(FSamples.back().fChainage, 1.0);
    // The height is the horizontal pixels per metre times the exaggeration times the height span.
    // For a 500 px width over 1000 m, ×2 and a 50 m span, that gives 0.5 × 2 × 50 = 50 px. The
    // result is capped by the space there is and kept at the bottom.
    const double h = std::min(all.height(), all.width() / fLength * FExaggeration * (zHi - zLo));
    return QRectF(all.left(), all.bottom() - h, all.width(), h);
}

double TProfileChart::Exaggeration() const
{
    if (FSamples.empty()) return 1.0;
    const QRectF p = Plot();
    const double fLength = std::max(FSamples.back().fChainage, 1.0);
    // The exaggeration is vertical pixels per metre over horizontal pixels per metre. When Plot
    // caps the height, this is less than the value set.
    return (p.height() / (zHi - zLo)) / (p.width() / fLength);
}

double TProfileChart::fX(double fChainage) const
{
    const QRectF p = Plot();
    const double fLength = FSamples.empty() ? 1.0 : std::max(FSamples.back().fChainage, 1.0);
    // The last sample's chainage sets the full width, taken as at least 1 m.
    return p.left() + fChainage / fLength * p.width();
}

double TProfileChart::fY(double fZ) const
{
    const QRectF p = Plot();
    // Screen y grows downward, so higher ground gets a smaller y.
    return p.bottom() - (fZ - zLo) / (zHi - zLo) * p.height();
}

void TProfileChart::ShowCursorAt(std::optional<double> fChainage)
{
    FCursor = fChainage;
    update();
    // The callback also gets nullopt when the cursor is hidden or lies in a gap.
    if (OnCursorAt) OnCursorAt(CursorPoint());
}

std::optional<TProfilePoint> TProfileChart::CursorPoint() const
{
    if (!FCursor || FSamples.size() < 2) return std::nullopt;
    const double c = *FCursor;
    for (std::size_t i = 1; i < FSamples.size(); ++i) {
        const TProfilePoint& a = FSamples[i - 1];
        const TProfilePoint& b = FSamples[i];
        // A segment whose end follows a gap spans no ground, so a cursor there finds nothing. With
        // a at 100 m, 50 m height and b at 120 m, 54 m height, c = 105 gives t = 0.25 and a height
        // of 51.
        if (b.bAfterGap || c < a.fChainage || c > b.fChainage) continue;
        const double t = b.fChainage > a.fChainage ? (c - a.fChainage) / (b.fChainage - a.fChainage) : 0.0;
        return TProfilePoint{c, a.fX + t * (b.fX - a.fX), a.fY + t * (b.fY - a.fY), a.fZ + t * (b.fZ - a.fZ), false};
    }
    return std::nullopt;
}

QString TProfileChart::CursorText() const
{
    const std::optional<TProfilePoint> p = CursorPoint();
    if (!p) return {};
    double fGrade = 0.0;
    for (std::size_t i = 1; i < FSamples.size(); ++i) {
        const TProfilePoint& a = FSamples[i - 1];
        const TProfilePoint& b = FSamples[i];
        // At a shared vertex the earlier segment's grade wins. Zero-length segments are skipped,
        // and the grade stays 0 if none matches.
        if (!b.bAfterGap && p->fChainage >= a.fChainage && p->fChainage <= b.fChainage && b.fChainage > a.fChainage) {
            fGrade = (b.fZ - a.fZ) / (b.fChainage - a.fChainage);
            break;
        }
    }
    return QStringLiteral("%1 m, %2 m, %3 %")
        .arg(QString::fromStdString(FormatFixed(p->fChainage, 1)), QString::fromStdString(FormatFixed(p->fZ, 1)),
             QString::fromStdString(FormatFixed(100.0 * fGrade, 1)));
}

void TProfileChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF p = Plot();
    const QFontMetrics metrics(painter.font());
    painter.setPen(Qt::black);
    painter.drawText(QRectF(kLeft, 4, width() - kLeft - kRight, 18), Qt::AlignLeft | Qt::AlignVCenter, FTitle);
    if (FSamples.empty()) return;
    const double fLength = std::max(FSamples.back().fChainage, 1.0);
    painter.drawText(QRectF(kLeft, 20, width() - kLeft - kRight, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("vertical exaggeration \u00d7%1").arg(Exaggeration(), 0, 'f', 1));

    // Grid and its values.
    painter.setPen(QPen(QColor(210, 210, 210), 1));
    const double dx = TProfileExport::GridStep(fLength, 10), dz = TProfileExport::GridStep(zHi - zLo, 5);
    // The 1e-9 tolerance keeps the last grid line at the full length despite rounding in the sum.
    // Labels get one decimal when the step is below 1.
    for (double c = 0.0; c <= fLength + 1e-9; c += dx) {
        painter.setPen(QPen(QColor(210, 210, 210), 1));
        painter.drawLine(QPointF(fX(c), p.top()), QPointF(fX(c), p.bottom()));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(fX(c) - 40, p.bottom() + 4, 80, 16), Qt::AlignCenter, QString::number(c, 'f', dx < 1 ? 1 : 0));
    }
    for (double z = zLo; z <= zHi + 1e-9; z += dz) {
        painter.setPen(QPen(QColor(210, 210, 210), 1));
        painter.drawLine(QPointF(p.left(), fY(z)), QPointF(p.right(), fY(z)));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, fY(z) - 8, kLeft - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(z, 'f', dz < 1 ? 1 : 0));
    }
    painter.drawText(QRectF(p.left(), height() - 16, p.width(), 16), Qt::AlignCenter,
                     QStringLiteral("distance along the line (m)"));

    // The ground, stretch by stretch, filled below.
    std::size_t b = 0;
    // i runs up to size so the last stretch is closed too. Each sample marked bAfterGap starts a
    // new stretch. The stretch is filled down to the plot's bottom, and its edge is drawn over the
    // fill.
    for (std::size_t i = 1; i <= FSamples.size(); ++i) {
        if (i < FSamples.size() && !FSamples[i].bAfterGap) continue;
        QPainterPath ground;
        ground.moveTo(fX(FSamples[b].fChainage), p.bottom());
        for (std::size_t k = b; k < i; ++k) ground.lineTo(fX(FSamples[k].fChainage), fY(FSamples[k].fZ));
        ground.lineTo(fX(FSamples[i - 1].fChainage), p.bottom());
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(222, 200, 160));
        painter.drawPath(ground);
        painter.setPen(QPen(QColor(110, 70, 20), 2));
        for (std::size_t k = b + 1; k < i; ++k) {
            painter.drawLine(QPointF(fX(FSamples[k - 1].fChainage), fY(FSamples[k - 1].fZ)),
                             QPointF(fX(FSamples[k].fChainage), fY(FSamples[k].fZ)));
        }
        b = i;
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(p);

    if (const std::optional<TProfilePoint> c = CursorPoint()) {
        painter.setPen(QPen(QColor(200, 0, 0), 1));
        painter.drawLine(QPointF(fX(c->fChainage), p.top()), QPointF(fX(c->fChainage), p.bottom()));
        painter.setBrush(QColor(200, 0, 0));
        painter.drawEllipse(QPointF(fX(c->fChainage), fY(c->fZ)), 4, 4);
        const QString s = CursorText();
        const double w = metrics.horizontalAdvance(s) + 10;
        // The read-out box is pulled left to stay inside the plot's right edge.
        const double x = std::min(fX(c->fChainage) + 6, p.right() - w);
        painter.fillRect(QRectF(x, p.top() + 4, w, 18), QColor(255, 255, 255, 230));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x, p.top() + 4, w, 18), Qt::AlignCenter, s);
    }
}

void TProfileChart::mouseMoveEvent(QMouseEvent* event)
{
    const QRectF p = Plot();
    const double x = event->position().x();
    if (FSamples.empty() || x < p.left() || x > p.right()) {
        ShowCursorAt(std::nullopt);
        return;
    }
    // This inverts fX: the fraction across the plot times the profile length.
    ShowCursorAt((x - p.left()) / p.width() * std::max(FSamples.back().fChainage, 1.0));
}

void TProfileChart::leaveEvent(QEvent*) { ShowCursorAt(std::nullopt); }

} // namespace varnolt

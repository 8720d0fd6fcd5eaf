#include "export/TContourLabels.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace varnolt {

namespace {

// A polyline measured along its length.
class TMeasuredLine {
public:
    explicit TMeasuredLine(std::span<const TPoint2D> line) : Pts(line)
    {
        Along.reserve(line.size());
        double s = 0.0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i > 0) s += std::hypot(line[i].fX - line[i - 1].fX, line[i].fY - line[i - 1].fY);
            Along.push_back(s);
        }
    }
    double Length() const { return Along.empty() ? 0.0 : Along.back(); }

    // The point at distance s from the start (clamped to the line).
    TPoint2D At(double s) const
    {
        if (s <= 0.0) return Pts.front();
        if (s >= Length()) return Pts.back();
        const auto it = std::upper_bound(Along.begin(), Along.end(), s);
        const auto i = static_cast<std::size_t>(it - Along.begin()); // Along[i - 1] <= s < Along[i]
        const double fSeg = Along[i] - Along[i - 1];
        const double t = fSeg > 0.0 ? (s - Along[i - 1]) / fSeg : 0.0;
        return {Pts[i - 1].fX + t * (Pts[i].fX - Pts[i - 1].fX), Pts[i - 1].fY + t * (Pts[i].fY - Pts[i - 1].fY)};
    }

private:
    std::span<const TPoint2D> Pts;
    std::vector<double> Along;
};

// How straight the line runs over [s - half, s + half]: the chord over the arc, 1 when straight.
double Straightness(const TMeasuredLine& line, double s, double half)
{
    const TPoint2D a = line.At(s - half), b = line.At(s + half);
    return std::hypot(b.fX - a.fX, b.fY - a.fY) / (2.0 * half);
}

// The largest of 1, 2, 2.5 and 5 times a power of ten not above x (x > 0).
double RoundDownNicely(double x)
{
    const double p = std::pow(10.0, std::floor(std::log10(x)));
    double best = p;
    for (const double m : {2.0, 2.5, 5.0}) {
        if (m * p <= x * (1.0 + 1e-12)) best = m * p;
    }
    return best;
}

} // namespace

double TContourLabels::ReadableAngle(double fDeg)
{
    double a = std::fmod(fDeg, 360.0);
    if (a <= -180.0) a += 360.0;
    if (a > 180.0) a -= 360.0;
    if (a > 90.0) a -= 180.0;
    if (a <= -90.0) a += 180.0;
    return a;
}

std::string TContourLabels::ElevationText(double fElevation)
{
    char text[48];
    const double fRounded = std::round(fElevation * 100.0) / 100.0;
    auto res = std::to_chars(text, text + sizeof text, fRounded == 0.0 ? 0.0 : fRounded, std::chars_format::fixed, 2);
    char* end = res.ptr;
    while (end > text && end[-1] == '0') --end;
    if (end > text && end[-1] == '.') --end;
    return {text, end};
}

TContourLabelStyle TContourLabels::StyleFor(double fDiagonal)
{
    TContourLabelStyle style;
    style.fHeight = fDiagonal > 0.0 ? std::max(0.5, RoundDownNicely(fDiagonal / 500.0)) : 0.5;
    style.fSpacing = 100.0 * style.fHeight;
    return style;
}

std::vector<TContourLabel> TContourLabels::Place(std::span<const TPoint2D> line, double fElevation,
                                                 const TContourLabelStyle& style)
{
    std::vector<TContourLabel> labels;
    if (line.size() < 2 || !(style.fHeight > 0.0) || !(style.fSpacing > 0.0)) return labels;
    const TMeasuredLine measured(line);
    const double fTotal = measured.Length();
    const std::string sText = ElevationText(fElevation);
    const double fLabel = LabelLength(sText.size(), style.fHeight);
    const double half = fLabel / 2.0;
    if (fTotal < 2.0 * fLabel) return labels;

    // Evenly spread nominal places, about one spacing apart, each free to move a quarter of the
    // spacing (and no closer than half a label to an end) to the straightest stretch nearby.
    const auto n = static_cast<std::size_t>(std::max(1.0, std::floor(fTotal / style.fSpacing)));
    const double fStep = fTotal / static_cast<double>(n);
    const double fReach = std::min(style.fSpacing, fStep) / 4.0;
    const double fProbe = std::max(fLabel / 4.0, fReach / 20.0);
    for (std::size_t k = 0; k < n; ++k) {
        const double fNominal = (static_cast<double>(k) + 0.5) * fStep;
        const double lo = std::max(half, fNominal - fReach), hi = std::min(fTotal - half, fNominal + fReach);
        double fBest = std::clamp(fNominal, half, fTotal - half);
        double fBestScore = -1.0;
        for (double s = lo; s <= hi + 1e-9; s += fProbe) {
            // Straightness first; among equally straight places the one nearer the nominal.
            const double fScore = Straightness(measured, s, half) - 0.02 * std::fabs(s - fNominal) / fReach;
            if (fScore > fBestScore) {
                fBestScore = fScore;
                fBest = s;
            }
        }
        const TPoint2D a = measured.At(fBest - half), b = measured.At(fBest + half);
        TContourLabel label;
        label.ptAt = measured.At(fBest);
        label.fAngleDeg = ReadableAngle(std::atan2(b.fY - a.fY, b.fX - a.fX) * 180.0 / M_PI);
        label.sText = sText;
        labels.push_back(std::move(label));
    }
    return labels;
}

} // namespace varnolt

/*
 * Turns a sampled profile into CSV text or into one of two DXF drawings, and commits each to disk
 * through a file set. Each DXF builder finds the extents, splits the samples into gap-free
 * stretches, reserves the exact number of handles its entities use, attaches a string stream, then
 * writes the header, the entities and the footer. The public Write functions only hand finished
 * text to Commit, so a throw while building writes nothing.
 */
#include "export/TProfileExport.h"

#include "export/TDXFWriter.h"
#include "export/TExportError.h"
#include "export/TExportFileSet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace varnolt {
namespace {

// The model-space block record of the constant drawing blocks: the owner of every entity.
constexpr std::string_view kModelSpace = "1F";

std::string Fixed(double v, int dDecimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", dDecimals, v);
    return buf;
}

// The covered stretches of a profile: runs of samples not broken by a gap.
std::vector<std::pair<std::size_t, std::size_t>> Stretches(const std::vector<TProfilePoint>& samples)
{
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    std::size_t dStart = 0;
    // Runs are half-open [start, end) pairs; a bAfterGap sample opens a new run, and the last step
    // (i == size) closes the final one. For example, four samples with the third after a gap give
    // [0,2) and [2,4). An empty list gives no run, and the first sample's flag is never looked at.
    for (std::size_t i = 1; i <= samples.size(); ++i) {
        if (i == samples.size() || samples[i].bAfterGap) {
            runs.emplace_back(dStart, i);
            dStart = i;
        }
    }
    return runs;
}

void WriteText(TDXFWriter& w, const TPoint2D& at, double fHeight, const std::string& sText)
{
    w.WriteGroup(0, "TEXT");
    w.WriteGroup(5, w.NewHandle());
    w.WriteGroup(330, kModelSpace);
    w.WriteGroup(100, "AcDbEntity");
    w.WriteGroup(8, "0");
    w.WriteGroup(100, "AcDbText");
    w.WriteGroupFixed(10, at.fX, 3);
    w.WriteGroupFixed(20, at.fY, 3);
    w.WriteGroupFixed(30, 0.0, 3);
    w.WriteGroupFixed(40, fHeight, 3);
    w.WriteGroupText(1, sText);
    w.WriteGroup(100, "AcDbText");
}

void WriteSegment(TDXFWriter& w, const TPoint2D& a, const TPoint2D& b)
{
    w.WritePolyLine(0);
    w.WriteVertex({0.0, false, a.fX, a.fY});
    w.WriteVertex({0.0, false, b.fX, b.fY});
    w.ClosePolyLine();
}

// One polyline per covered stretch, each sample placed by `place`.
template <class TPlace>
void WriteStretches(TDXFWriter& w, const std::vector<TProfilePoint>& samples,
                    const std::vector<std::pair<std::size_t, std::size_t>>& runs, TPlace place)
{
    for (const auto& [b, e] : runs) {
        w.WritePolyLine(0);
        for (std::size_t i = b; i < e; ++i) w.WriteVertex(place(samples[i]));
        w.ClosePolyLine();
    }
}

// Ends the entities and closes the drawing (no image); answers its text.
std::string Finish(TDXFWriter& w, std::ostringstream& text)
{
    w.EndEntity();
    w.WriteFooter({}, "");
    w.CloseDXFFile();
    return text.str();
}

void Commit(const std::string& sPath, std::string bytes)
{
    TExportFileSet files;
    files.Add(sPath, std::move(bytes));
    files.Commit();
}

} // namespace

double TProfileExport::GridStep(double span, int lines)
{
    // The negated test also catches a NaN span. Example: span 730 over 10 lines gives raw 73 and
    // power 10, and the first multiple reaching 73 is 10·10 = 100.
    if (!(span > 0.0) || lines < 1) return 1.0;
    const double fRaw = span / lines;
    const double fPow = std::pow(10.0, std::floor(std::log10(fRaw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * fPow >= fRaw) return m * fPow;
    }
    return 10.0 * fPow;
}

std::string TProfileExport::CsvText(const std::vector<TProfilePoint>& samples)
{
    std::string out = "chainage,E,N,Z\r\n";
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const TProfilePoint& p = samples[i];
        // A gap becomes one empty line before the first sample of the new stretch; the first
        // sample never gets one.
        if (i > 0 && p.bAfterGap) out += "\r\n";
        out += Fixed(p.fChainage, 3) + "," + Fixed(p.fX, 3) + "," + Fixed(p.fY, 3) + "," + Fixed(p.fZ, 3) + "\r\n";
    }
    return out;
}

void TProfileExport::WriteCsv(const std::string& sPath, const std::vector<TProfilePoint>& samples)
{
    Commit(sPath, CsvText(samples));
}

std::string TProfileExport::SheetDxfText(const std::vector<TProfilePoint>& samples, const std::string& sTitle)
{
    if (samples.empty()) throw TExportError("the profile has no sample on the model: nothing to draw");
    double zMin = samples.front().fZ, zMax = zMin;
    for (const TProfilePoint& p : samples) {
        zMin = std::min(zMin, p.fZ);
        zMax = std::max(zMax, p.fZ);
    }
    const double fLength = samples.back().fChainage;
    const double dx = GridStep(fLength, 10), dz = GridStep(std::max(zMax - zMin, 1.0), 6);
    // Heights snap outward to multiples of dz. When the top equals the snapped bottom, one step is
    // added so the grid has height: a flat profile at 100 m gets dz 0.2 and a grid from 100 to
    // 100.2.
    const double z0 = std::floor(zMin / dz) * dz, z1 = std::ceil(zMax / dz) * dz + (zMax == z0 ? dz : 0.0);
    const double x1 = std::ceil(fLength / dx) * dx;
    const double fText = std::min(dz / 2.0, dx / 4.0); // labels fit between the grid lines

    const auto runs = Stretches(samples);
    const auto nVert = static_cast<std::int64_t>(std::llround(x1 / dx)) + 1;
    const auto nHoriz = static_cast<std::int64_t>(std::llround((z1 - z0) / dz)) + 1;
    // This must match the handles written below. A polyline costs one handle per vertex plus two,
    // so each two-point grid segment costs four; each text costs one.
    std::int64_t dHandles = 4 * (nVert + nHoriz) + nVert + nHoriz + 1; // grid lines, their labels, the title
    for (const auto& [b, e] : runs) dHandles += static_cast<std::int64_t>(e - b) + 2;

    std::ostringstream text;
    TDXFWriter w;
    w.ReserveHandles(dHandles);
    w.AttachStream(text);
    TPoint3D lo, hi;
    // The west margin makes room for the height labels, which start six text heights left of x =
    // 0.
    lo.fX = -2.0 * fText * 6.0;
    lo.fY = z0 - 3.0 * fText;
    hi.fX = x1;
    hi.fY = z1 + 3.0 * fText;
    w.WriteHeader(lo, hi);
    for (std::int64_t i = 0; i < nVert; ++i) {
        const double x = static_cast<double>(i) * dx;
        WriteSegment(w, {x, z0}, {x, z1});
        // One decimal appears only for steps under a metre: dx 0.5 labels 1.5, while dx 20 labels
        // 40.
        WriteText(w, {x, z0 - 1.5 * fText}, fText, Fixed(x, dx < 1.0 ? 1 : 0));
    }
    for (std::int64_t j = 0; j < nHoriz; ++j) {
        const double z = z0 + static_cast<double>(j) * dz;
        WriteSegment(w, {0.0, z}, {x1, z});
        WriteText(w, {-fText * 6.0, z}, fText, Fixed(z, dz < 1.0 ? 1 : 0));
    }
    WriteText(w, {0.0, z1 + 1.5 * fText}, fText, sTitle);
    // TPoint3D's braces fill z, a flag, x, then y (see the min/max pairs in PolylineDxfText), so
    // the sheet lies flat at z 0, with chainage as x and height as y.
    WriteStretches(w, samples, runs, [](const TProfilePoint& p) { return TPoint3D{0.0, false, p.fChainage, p.fZ}; });
    return Finish(w, text);
}

void TProfileExport::WriteSheetDxf(const std::string& sPath, const std::vector<TProfilePoint>& samples, const std::string& sTitle)
{
    Commit(sPath, SheetDxfText(samples, sTitle));
}

std::string TProfileExport::PolylineDxfText(const std::vector<TProfilePoint>& samples)
{
    if (samples.empty()) throw TExportError("the profile has no sample on the model: nothing to draw");
    // Both corners start at the first sample and widen field by field, giving the 3D bounding box
    // of all samples.
    TPoint3D lo = {samples.front().fZ, false, samples.front().fX, samples.front().fY}, hi = lo;
    for (const TProfilePoint& p : samples) {
        lo = {std::min(lo.fZ, p.fZ), false, std::min(lo.fX, p.fX), std::min(lo.fY, p.fY)};
        hi = {std::max(hi.fZ, p.fZ), false, std::max(hi.fX, p.fX), std::max(hi.fY, p.fY)};
    }
    const auto runs = Stretches(samples);
    std::int64_t dHandles = 0;
    for (const auto& [b, e] : runs) dHandles += static_cast<std::int64_t>(e - b) + 2;
    std::ostringstream text;
    TDXFWriter w;
    w.ReserveHandles(dHandles);
    w.AttachStream(text);
    w.WriteHeader(lo, hi);
    WriteStretches(w, samples, runs, [](const TProfilePoint& p) { return TPoint3D{p.fZ, false, p.fX, p.fY}; });
    return Finish(w, text);
}

void TProfileExport::WritePolylineDxf(const std::string& sPath, const std::vector<TProfilePoint>& samples)
{
    Commit(sPath, PolylineDxfText(samples));
}

} // namespace varnolt

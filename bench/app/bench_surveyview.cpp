// Repainting the survey view at 1920 × 1080 with the TIN and the 10 m contour lines of a whole
// tile: the real 3" tile (1201 × 1201 samples) and a 1" tile (3601 × 3601 samples, 12.96 M
// points, the size of a 30 m tile) resampled from it. Frames go through the survey view's
// drawing code on a QPainter; for the 3" tile, side by side with QPainter drawing the very same
// window segments in one batched call per pen.
//
// With VARNOLT_BENCH_FRAMES=<folder> the per-zoom run also writes the frames at the fitted
// view, a middle and the closest step as PNG files, each drawn twice: as a frame is drawn
// (<tile>-step<k>.png) and with every line drawn (<tile>-step<k>-lines.png).

#include "app/adapters/TQtPainter.h"
#include "core/ports/IProgressSink.h"
#include "core/ports/IUserPrompt.h"
#include "geometry/TCoordinateTransformation.h"
#include "view/TImageViewObject.h"
#include "view/TSurveyViewPainter.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"

#include <QDir>
#include <QImage>
#include <QLine>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace varnolt;

constexpr int kWinWidth = 1920;
constexpr int kWinHeight = 1080;

class TNoPrompt final : public IUserPrompt {
public:
    TAnswer AskYesNo(int, const std::string&) override { return TAnswer::No; }
    TAnswer AskYesNoCancel(int, const std::string&) override { return TAnswer::No; }
    void ShowError(int, const std::string&) override {}
};

/// Collects the window segments that the drawing code hands to the surface, per pen.
class TSegmentCollector final : public IPainter {
public:
    TPaintPen GetPen() const override { return FPen; }
    void SetPen(const TPaintPen& pen) override { FPen = pen; }
    void MoveTo(std::int32_t x, std::int32_t y) override { FAt = {x, y}; }
    void LineTo(std::int32_t x, std::int32_t y) override
    {
        Add({FAt.x(), FAt.y(), x, y});
        FAt = {x, y};
    }
    void DrawSegments(const TPaintSegment* p, std::size_t n) override
    {
        for (std::size_t i = 0; i < n; ++i) Add(p[i]);
    }
    void FillHatch(std::int32_t, std::int32_t, std::int32_t, std::int32_t, const TPaintColor&) override {}
    void StretchBitmap(const TPaintBitmap&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       std::int32_t, std::int32_t) override
    {
    }
    void BlendShares(const std::uint8_t*, std::int32_t, std::int32_t, std::int32_t, std::int32_t w, std::int32_t h,
                     const TPaintColor&) override
    {
        dSharedPixels += static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    }
    std::size_t dSharedPixels = 0;

    /// In drawing order: the pen and its lines.
    std::vector<std::pair<TPaintPen, std::vector<QLine>>> groups;

private:
    void Add(const TPaintSegment& s)
    {
        if (groups.empty() || groups.back().first != FPen) groups.push_back({FPen, {}});
        groups.back().second.emplace_back(s.X1, s.Y1, s.X2, s.Y2);
    }
    TPaintPen FPen;
    QPoint FAt;
};

struct TSurvey {
    TCoordinateTransformation utm;
    TMeshBuilder mesh;
    TPolylineManager contours;
    PPMImageObject image;
    TImageViewObject view;
    TSurveyViewPainter painter;
    std::vector<std::pair<TPaintPen, std::vector<QLine>>> groups;
    std::size_t dSegments = 0;
    bool bReady = false;
};

/// The real 3" tile, or the 1" tile bilinearly resampled from it.
enum TTile : int { kTile3 = 0, kTile1 = 1 };
const char* TileName(int tile) { return tile == kTile3 ? "3sec" : "1sec"; }

TSurvey& Survey(int tile)
{
    static TSurvey surveys[2];
    TSurvey& s = surveys[tile];
    if (s.bReady) return s;
    const char* env = std::getenv("VARNOLT_TEST_DATA");
    const std::string dir = env != nullptr ? env : VARNOLT_BENCH_DATA;
    std::ifstream in(dir + "/srtm/N44W072.hgt", std::ios::binary);
    const std::vector<unsigned char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr int kSide = 1201;
    if (raw.size() != static_cast<std::size_t>(kSide) * kSide * 2) return s;
    const auto height = [&](int r, int c) {
        const std::size_t at = (static_cast<std::size_t>(r) * kSide + static_cast<std::size_t>(c)) * 2;
        return static_cast<double>(static_cast<std::int16_t>((raw[at] << 8) | raw[at + 1]));
    };
    const int dFactor = tile == kTile3 ? 1 : 3;
    const int dSide = (kSide - 1) * dFactor + 1;
    double xMin = 1e300, yMin = 1e300, xMax = -1e300, yMax = -1e300;
    for (int r = 0; r < dSide; ++r) {
        for (int c = 0; c < dSide; ++c) {
            const int r0 = std::min(r / dFactor, kSide - 2), c0 = std::min(c / dFactor, kSide - 2);
            const double fr = static_cast<double>(r) / dFactor - r0, fc = static_cast<double>(c) / dFactor - c0;
            const double h = (1 - fr) * ((1 - fc) * height(r0, c0) + fc * height(r0, c0 + 1)) +
                             fr * ((1 - fc) * height(r0 + 1, c0) + fc * height(r0 + 1, c0 + 1));
            const double step = 1.0 / (dSide - 1);
            const TPoint2D p = s.utm.FromLatLngToPoint({-72.0 + c * step, 45.0 - r * step});
            s.mesh.AddPoint(p.fX, p.fY, h, false);
            xMin = std::min(xMin, p.fX);
            yMin = std::min(yMin, p.fY);
            xMax = std::max(xMax, p.fX);
            yMax = std::max(yMax, p.fY);
        }
    }
    TNullProgress progress;
    TNoPrompt prompt;
    s.mesh.Build(progress, prompt);
    s.mesh.BuildCDL(10.0, 5, s.contours, progress);

    // A 2048 × 2048 picture over the tile's extent, fitted into the window.
    constexpr int kImageSide = 2048;
    s.image = std::make_unique<TPMImageObject>();
    s.image->NewImage(kImageSide, kImageSide);
    const double px = std::max(xMax - xMin, yMax - yMin) / (kImageSide - 1);
    s.image->GetWorldFileObject().SetWParams(px, 0, 0, -px, xMin, yMax);
    s.view.SetWindowSize(kWinWidth, kWinHeight);
    s.view.SetImageParams(&s.image);
    s.painter.View = &s.view;
    s.painter.CoordTrans = &s.utm;
    s.painter.Mesh = &s.mesh;
    s.painter.Contours = &s.contours;
    s.painter.RefreshPixelCaches();

    if (tile == kTile3) {
        TSegmentCollector collector;
        s.mesh.Draw(collector, &s.utm, &s.view);
        s.contours.Draw(collector, &s.utm, &s.view);
        s.groups = std::move(collector.groups);
        for (const auto& g : s.groups) s.dSegments += g.second.size();
    }
    s.bReady = true;
    return s;
}

double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

QPen ToQPen(const TPaintPen& pen)
{
    return QPen(QColor(pen.Color.Red, pen.Color.Green, pen.Color.Blue), pen.dWidth <= 1 ? 0 : pen.dWidth, Qt::SolidLine,
                Qt::FlatCap, Qt::MiterJoin);
}

void Counters(benchmark::State& state, const TSurvey& s)
{
    state.counters["edges"] = static_cast<double>(s.mesh.GetEdgeCount());
    state.counters["contour_lines"] = static_cast<double>(s.contours.GetPolylineCount());
    state.counters["segments"] = static_cast<double>(s.dSegments);
}

// The view's own drawing: mesh and contour lines from the pixel caches, through TQtPainter.
void BM_RepaintTinAndContours(benchmark::State& state)
{
    TSurvey& s = Survey(kTile3);
    if (!s.bReady) {
        state.SkipWithError("tile fixture missing");
        return;
    }
    QImage frame(kWinWidth, kWinHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        frame.fill(Qt::white);
        QPainter p(&frame);
        TQtPainter dc(p);
        s.mesh.Draw(dc, &s.utm, &s.view);
        s.contours.Draw(dc, &s.utm, &s.view);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    Counters(state, s);
}

// The reference: the same window segments, ready in memory, one drawLines call per pen.
void BM_QPainterBatchedSameSegments(benchmark::State& state)
{
    TSurvey& s = Survey(kTile3);
    if (!s.bReady) {
        state.SkipWithError("tile fixture missing");
        return;
    }
    QImage frame(kWinWidth, kWinHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        frame.fill(Qt::white);
        QPainter p(&frame);
        for (const auto& [pen, lines] : s.groups) {
            p.setPen(ToQPen(pen));
            p.drawLines(lines.data(), static_cast<int>(lines.size()));
        }
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    Counters(state, s);
    state.counters["pen_groups"] = static_cast<double>(s.groups.size());
}

// A whole repaint as the panel does it: hatch, image, TIN and contour lines.
void BM_RepaintWholeFrame(benchmark::State& state)
{
    TSurvey& s = Survey(kTile3);
    if (!s.bReady) {
        state.SkipWithError("tile fixture missing");
        return;
    }
    QImage frame(kWinWidth, kWinHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&frame);
        TQtPainter dc(p);
        s.painter.Paint(dc, kWinWidth, kWinHeight);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    Counters(state, s);
}

// What a view or data change costs once: placing every mesh point and contour vertex in the image.
void BM_RefreshPixelCaches(benchmark::State& state)
{
    TSurvey& s = Survey(kTile3);
    if (!s.bReady) {
        state.SkipWithError("tile fixture missing");
        return;
    }
    for (auto _ : state) s.painter.RefreshPixelCaches();
    state.counters["points"] = static_cast<double>(s.mesh.GetPointCount());
}

// Wheel steps from the fitted view inwards, at the window's centre, each followed by a pan
// step; prints per zoom the median frame time (whole repaint, as the panel does it), the
// lines drawn and the pixels drawn as mesh ink. The goal is 50 ms per frame at every zoom.
void BM_FramePerZoomStep(benchmark::State& state)
{
    const int tile = static_cast<int>(state.range(0));
    TSurvey& s = Survey(tile);
    if (!s.bReady) {
        state.SkipWithError("tile fixture missing");
        return;
    }
    const char* frames = std::getenv("VARNOLT_BENCH_FRAMES");
    QImage frame(kWinWidth, kWinHeight, QImage::Format_RGB32);
    auto paint = [&](const TSurveyViewPainter& painter) {
        QPainter p(&frame);
        TQtPainter dc(p);
        painter.Paint(dc, kWinWidth, kWinHeight);
    };
    // Median of three frames: wall-clock time, and the CPU time of the process, every thread
    // (what the frame costs when the machine is shared).
    auto frameMs = [&] {
        std::vector<double> wall, cpu;
        for (int i = 0; i < 3; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = ProcessCpuMs();
            paint(s.painter);
            cpu.push_back(ProcessCpuMs() - c0);
            wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        std::sort(wall.begin(), wall.end());
        std::sort(cpu.begin(), cpu.end());
        return std::pair{wall[1], cpu[1]};
    };
    constexpr int kFirst = -3, kLast = 12;
    for (auto _ : state) {
        std::printf("\n%s tile, %d points, %d edges, %d contour lines\n", TileName(tile), s.mesh.GetPointCount(),
                    s.mesh.GetEdgeCount(), s.contours.GetPolylineCount());
        std::printf("%-5s %-9s %21s %21s %9s %11s\n", "step", "zoom", "wheel ms (wall/cpu)", "pan ms (wall/cpu)", "lines",
                    "ink pixels");
        double worst = 0.0, worstCpu = 0.0;
        // Step 0 is the fitted view; negative steps look wider (more image per window pixel),
        // positive steps look closer.
        for (int step = kFirst; step <= kLast; ++step) {
            s.view.Fit();
            for (int i = 0; i < std::abs(step); ++i) {
                if (step < 0) {
                    s.view.ZoomIn(kWinWidth / 2, kWinHeight / 2);
                } else {
                    s.view.ZoomOut(kWinWidth / 2, kWinHeight / 2);
                }
            }
            const auto wheel = frameMs();
            if (frames != nullptr && (step == 0 || step == kLast / 2 || step == kLast)) {
                const QString base = QDir(frames).filePath(QString("%1-step%2").arg(TileName(tile)).arg(step));
                frame.save(base + ".png");
                TSurveyViewPainter lines = s.painter;
                lines.dMaxFrameEdges = std::numeric_limits<std::size_t>::max();
                lines.dMaxFrameContourVertices = std::numeric_limits<std::size_t>::max();
                lines.dMaxFrameLines = std::numeric_limits<std::size_t>::max();
                paint(lines);
                frame.save(base + "-lines.png");
            }
            s.view.SetOffset(37, -23);
            const auto pan = frameMs();
            s.view.SetOffset(0, 0);
            TSegmentCollector collector;
            s.painter.Paint(collector, kWinWidth, kWinHeight);
            std::size_t n = 0;
            for (const auto& g : collector.groups) n += g.second.size();
            std::printf("%-5d %-9.4f %10.1f /%9.1f %10.1f /%9.1f %9zu %11zu\n", step, s.view.GetZoomFactor(), wheel.first,
                        wheel.second, pan.first, pan.second, n, collector.dSharedPixels);
            worst = std::max({worst, wheel.first, pan.first});
            worstCpu = std::max({worstCpu, wheel.second, pan.second});
        }
        state.counters["worst_frame_ms"] = worst;
        state.counters["worst_frame_cpu_ms"] = worstCpu;
        s.view.Fit();
    }
}

} // namespace

BENCHMARK(BM_FramePerZoomStep)->Arg(kTile1)->Arg(kTile3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RepaintTinAndContours)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QPainterBatchedSameSegments)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RepaintWholeFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RefreshPixelCaches)->Unit(benchmark::kMillisecond)->MinTime(1.0);

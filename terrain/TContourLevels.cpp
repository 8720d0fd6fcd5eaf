#include "terrain/TContourLevels.h"

#include "terrain/TContourChainer.h"
#include "terrain/TContourSlicer.h"
#include "terrain/TPolylineManager.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace varnolt {
namespace {

// With worker threads, the two bands in hand hold at most this many segments (64 bytes each).
constexpr std::size_t kSegmentsInHand = 4000000;
// On the calling thread alone, a band holds at most this many: its fresh pages cost more than
// the extra passes over the triangles of smaller bands.
constexpr std::size_t kSegmentsInBand = 1000000;
// Below this many segments in all, the calling thread does the work alone: starting threads
// would cost more than it saves.
constexpr std::size_t kThreadedFrom = 400000;
// While waiting for a level, the calling thread reports progress this often.
constexpr std::chrono::milliseconds kProgressPeriod{50};

int Percent(std::size_t done, std::size_t total)
{
    return total == 0 ? 100 : static_cast<int>(std::min<std::size_t>(100, done * 100 / total));
}

// The segments of the i-th level of a band sliced by SliceBand.
std::span<const TContourSegment> LevelOf(const std::vector<TContourSegment>& flat, const std::vector<std::size_t>& starts,
                                         std::size_t i)
{
    return {flat.data() + starts[i], starts[i + 1] - starts[i]};
}

struct TBand {
    std::size_t kBegin, kEnd;
};

// Neighbouring levels grouped so that each group's segments stay below dLimit (a level above
// it is a group of its own).
std::vector<TBand> CutBands(const TContourSlicer& slicer, std::size_t dLimit)
{
    std::vector<TBand> bands;
    const std::size_t K = slicer.GetLevelCount();
    for (std::size_t k = 0; k < K;) {
        std::size_t end = k + 1;
        std::size_t dReach = slicer.GetReachCount(k);
        while (end < K && dReach + slicer.GetReachCount(end) <= dLimit) dReach += slicer.GetReachCount(end++);
        bands.push_back({k, end});
        k = end;
    }
    return bands;
}

// Where the bands start, and where the last one ends.
std::vector<std::size_t> BandBounds(const std::vector<TBand>& bands)
{
    std::vector<std::size_t> bounds;
    for (const TBand& band : bands) bounds.push_back(band.kBegin);
    if (!bands.empty()) bounds.push_back(bands.back().kEnd);
    return bounds;
}

void ChainOnThisThread(const TContourSlicer& slicer, const std::vector<TBand>& bands, double clStep, std::int32_t highlightEvery,
                       TPolylineManager& PLManager, IProgressSink& progress)
{
    const std::size_t K = slicer.GetLevelCount();
    TContourChainer chainer;
    std::vector<TContourSegment> flat;
    std::vector<std::size_t> starts;
    // With several bands, each passes over its own triangles only.
    const bool bIndexed = bands.size() > 1;
    const TContourSlicer::TBandTriangles bandTriangles =
        bIndexed ? slicer.IndexBands(BandBounds(bands)) : TContourSlicer::TBandTriangles{};
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const TBand& band = bands[b];
        if (progress.Progress(Percent(band.kBegin + 1, K), "")) return;
        if (bIndexed) {
            slicer.SliceBand(band.kBegin, band.kEnd, bandTriangles.Of(b), flat, starts);
        } else {
            slicer.SliceBand(band.kBegin, band.kEnd, flat, starts);
        }
        for (std::size_t k = band.kBegin; k < band.kEnd; ++k) {
            if (k > band.kBegin && progress.Progress(Percent(k + 1, K), "")) return;
            const bool bMaster = TContourSlicer::IsMasterLevel(slicer.GetLevel(k), clStep, highlightEvery);
            chainer.Chain(LevelOf(flat, starts, k - band.kBegin), bMaster, PLManager);
        }
    }
}

// The shared state of the worker threads and the calling thread.
//
// The workers take tasks in list order: per band, slicing each part of the slicer's triangles
// into the band's buffer, then chaining each of its levels. Two buffers take the bands in turn.
// A task waits only for tasks before it in the list (chaining waits for its band's slicing;
// slicing waits for the buffer, freed when the band two before is chained), and the earliest
// unfinished task never waits, so the work always moves on.
class TLevelWork {
public:
    TLevelWork(const TContourSlicer& slicerIn, std::vector<TBand> bandsIn, double clStepIn, std::int32_t highlightEveryIn)
        : slicer(slicerIn), bands(std::move(bandsIn)), clStep(clStepIn), highlightEvery(highlightEveryIn),
          levels(slicerIn.GetLevelCount()), levelDone(slicerIn.GetLevelCount(), 0), slicesLeft(bands.size()),
          chainsLeft(bands.size()), prepared(bands.size(), 0)
    {
        for (auto& level : levels) level = std::make_unique<TPolylineManager>();
        const std::size_t nParts = slicer.GetPartCount();
        for (std::size_t b = 0; b < bands.size(); ++b) {
            for (std::size_t part = 0; part < nParts; ++part) tasks.push_back({b, true, part});
            for (std::size_t k = bands[b].kBegin; k < bands[b].kEnd; ++k) tasks.push_back({b, false, k});
            slicesLeft[b] = nParts;
            chainsLeft[b] = bands[b].kEnd - bands[b].kBegin;
        }
        for (std::size_t b = 0; b < std::min<std::size_t>(2, bands.size()); ++b) Prepare(b);
    }

    // A worker: takes the next task until none is left or the work is stopped.
    void Work()
    {
        try {
            TContourChainer chainer;
            for (;;) {
                const std::size_t i = nextTask.fetch_add(1);
                if (i >= tasks.size() || bStop.load()) return;
                const TTask& task = tasks[i];
                const TBand& band = bands[task.band];
                TBuffer& buffer = buffers[task.band % 2];
                if (task.bSlice) {
                    if (!WaitUntil([&] { return prepared[task.band] != 0; })) return;
                    slicer.SliceBandPart(band.kBegin, band.kEnd, task.index, buffer.flat, buffer.starts);
                    const std::lock_guard<std::mutex> hold(lock);
                    if (--slicesLeft[task.band] == 0) changed.notify_all();
                    continue;
                }
                if (!WaitUntil([&] { return slicesLeft[task.band] == 0; })) return;
                const std::size_t k = task.index;
                const bool bMaster = TContourSlicer::IsMasterLevel(slicer.GetLevel(k), clStep, highlightEvery);
                chainer.Chain(LevelOf(buffer.flat, buffer.starts, k - band.kBegin), bMaster, *levels[k]);
                bool bBufferFree = false;
                {
                    const std::lock_guard<std::mutex> hold(lock);
                    levelDone[k] = 1;
                    bBufferFree = --chainsLeft[task.band] == 0;
                    changed.notify_all();
                }
                if (bBufferFree && task.band + 2 < bands.size()) Prepare(task.band + 2);
            }
        } catch (...) {
            const std::lock_guard<std::mutex> hold(lock);
            if (!failure) failure = std::current_exception();
            bStop.store(true);
            changed.notify_all();
        }
    }

    // The calling thread: hands the levels over in order, asking progress before each and
    // while it waits.
    void HandOver(TPolylineManager& PLManager, IProgressSink& progress)
    {
        const std::size_t K = levels.size();
        for (std::size_t k = 0; k < K; ++k) {
            if (progress.Progress(Percent(k + 1, K), "")) break;
            std::unique_lock<std::mutex> hold(lock);
            bool bAborted = false;
            while (!levelDone[k] && !failure) {
                if (changed.wait_for(hold, kProgressPeriod) == std::cv_status::timeout) {
                    hold.unlock();
                    bAborted = progress.Progress(Percent(k + 1, K), "");
                    hold.lock();
                    if (bAborted) break;
                }
            }
            if (bAborted || failure) break;
            hold.unlock();
            CListLink& from = levels[k]->PolylineList;
            while (PCListLinkObject p = from.First()) {
                from.Extract(p);
                PLManager.AddPolyline(CListLink::At<TPolyline>(p));
            }
            levels[k].reset();
        }
        Stop();
    }

    void Stop()
    {
        const std::lock_guard<std::mutex> hold(lock);
        bStop.store(true);
        changed.notify_all();
    }
    std::exception_ptr Failure() const { return failure; }

private:
    struct TTask {
        std::size_t band;
        bool bSlice;       ///< slicing a part of the band, or chaining a level
        std::size_t index; ///< the part, or the level
    };
    struct TBuffer {
        std::vector<TContourSegment> flat;
        std::vector<std::size_t> starts;
    };

    // Waits until ready() holds; false when the work stopped first.
    template <class TReady>
    bool WaitUntil(TReady&& ready)
    {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return ready() || bStop.load(); });
        return !bStop.load();
    }

    // Sizes band b's buffer, which no task uses until this is done.
    void Prepare(std::size_t b)
    {
        TBuffer& buffer = buffers[b % 2];
        slicer.PrepareBand(bands[b].kBegin, bands[b].kEnd, buffer.flat, buffer.starts);
        const std::lock_guard<std::mutex> hold(lock);
        prepared[b] = 1;
        changed.notify_all();
    }

    const TContourSlicer& slicer;
    const std::vector<TBand> bands;
    const double clStep;
    const std::int32_t highlightEvery;
    std::vector<TTask> tasks;
    TBuffer buffers[2];

    std::vector<std::unique_ptr<TPolylineManager>> levels; ///< per level, filled by a worker
    std::vector<std::uint8_t> levelDone;                   ///< guarded by lock
    std::vector<std::size_t> slicesLeft, chainsLeft;       ///< per band, guarded by lock
    std::vector<std::uint8_t> prepared;                    ///< per band, guarded by lock
    std::exception_ptr failure;                            ///< guarded by lock
    std::atomic<std::size_t> nextTask{0};
    std::atomic<bool> bStop{false};
    std::mutex lock;
    std::condition_variable changed;
};

} // namespace

void ChainContourLevels(const TContourSlicer& slicer, double clStep, std::int32_t highlightEvery, TPolylineManager& PLManager,
                        IProgressSink& progress, unsigned dThreads)
{
    const std::size_t K = slicer.GetLevelCount();
    std::size_t dTotal = 0;
    for (std::size_t k = 0; k < K; ++k) dTotal += slicer.GetReachCount(k);

    unsigned dWorkers = dThreads;
    if (dWorkers == 0) dWorkers = dTotal < kThreadedFrom ? 1U : std::max(1U, std::thread::hardware_concurrency());
    if (dWorkers <= 1 || K <= 1) {
        ChainOnThisThread(slicer, CutBands(slicer, kSegmentsInBand), clStep, highlightEvery, PLManager, progress);
        return;
    }

    // Two bands in flight share the segments in hand.
    TLevelWork work(slicer, CutBands(slicer, kSegmentsInHand / 2), clStep, highlightEvery);
    std::vector<std::thread> threads;
    // However the hand-over ends, the workers stop and are joined before the work goes.
    struct TJoin {
        TLevelWork& work;
        std::vector<std::thread>& threads;
        ~TJoin()
        {
            work.Stop();
            for (std::thread& t : threads) t.join();
        }
    } join{work, threads};
    threads.reserve(dWorkers);
    for (unsigned i = 0; i < dWorkers; ++i) threads.emplace_back([&work] { work.Work(); });
    work.HandOver(PLManager, progress);
    for (std::thread& t : threads) t.join();
    threads.clear();
    if (work.Failure()) std::rethrow_exception(work.Failure());
}

} // namespace varnolt

// Repaint and append costs of the live plot at the size the device page can reach: 8 series of
// 100,000 samples on a 1280 x 720 plot rendered into an image. Each repaint case is timed after
// the change it stands for: one new sample per series with the ring unwrapped and wrapped (the
// block summaries only stand in while the ring is unwrapped), a crosshair move over unchanged
// data (cached paths) and series whose x goes back and forth (triangle thinning). Appends are
// timed in ring mode, with the allocations they make counted. Each repaint is given as wall time
// and as the CPU time of the process, which a busy machine inflates less.
#include "fluentqt/charts/realtimeplotwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>

namespace {

std::atomic<long long> allocations{0};

constexpr int kSeries = 8;
constexpr int kSamples = 100000;
constexpr double kBudgetMs = 16.0;

// A smooth wave with deterministic noise, so that block extremes sit anywhere in a block.
double sampleValue(int series, long long i)
{
    const unsigned long long h = (unsigned long long)(i + 1) * 6364136223846793005ULL + (unsigned long long)series * 1442695040888963407ULL;
    const double noise = double((h >> 33) % 2001) / 1000.0 - 1.0;
    return 40.0 * std::sin(double(i) / (700.0 + 90.0 * series) + series) + 6.0 * noise + 10.0 * series;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// CPU time of the whole process, the painter's helper threads included.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Repaint
{
    double wall = 0;
    double cpu = 0;
};

struct Figures
{
    double wallMax = 0;
    double cpuMax = 0;
};

Figures report(const char *name, const std::vector<Repaint> &repaints)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (const Repaint &r : repaints) {
        wall.push_back(r.wall);
        cpu.push_back(r.cpu);
    }
    const Figures f{*std::max_element(wall.cbegin(), wall.cend()), *std::max_element(cpu.cbegin(), cpu.cend())};
    std::printf("  %-44s wall median %6.2f max %6.2f | cpu median %6.2f max %6.2f ms\n", name, median(wall), f.wallMax,
                median(cpu), f.cpuMax);
    return f;
}

Repaint renderOnce(FluentQt::RealtimePlotWidget &plot, QImage &image)
{
    const double cpu = cpuMs();
    QElapsedTimer timer;
    timer.start();
    plot.render(&image);
    return {double(timer.nsecsElapsed()) / 1e6, cpuMs() - cpu};
}

// The plot as the bench draws it: every sample of the window visible, drawn at 1280 x 720.
void setUp(FluentQt::RealtimePlotWidget &plot, int capacity)
{
    plot.resize(1280, 720);
    plot.setCapacity(capacity);
    plot.clearSeries();
    for (int s = 0; s < kSeries; ++s)
        plot.addSeries(QStringLiteral("S%1").arg(s + 1));
    plot.setMaximumVisiblePoints(kSamples);
}

void fill(FluentQt::RealtimePlotWidget &plot, long long from, long long to)
{
    for (long long i = from; i < to; ++i)
        for (int s = 0; s < kSeries; ++s)
            plot.appendPoint(s, double(i), sampleValue(s, i));
}

// Repaints after one new sample per series, the live case: every path is rebuilt.
Figures liveRepaints(const char *name, FluentQt::RealtimePlotWidget &plot, QImage &image, long long next, int runs)
{
    renderOnce(plot, image);
    std::vector<Repaint> repaints;
    for (int r = 0; r < runs; ++r, ++next) {
        for (int s = 0; s < kSeries; ++s)
            plot.appendPoint(s, double(next), sampleValue(s, next));
        repaints.push_back(renderOnce(plot, image));
    }
    return report(name, repaints);
}

struct Verdict
{
    bool wall = true;
    bool cpu = true;

    void add(const Figures &f)
    {
        wall = wall && f.wallMax < kBudgetMs;
        cpu = cpu && f.cpuMax < kBudgetMs;
    }
};

} // namespace

void *operator new(std::size_t size)
{
    ++allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    std::printf("realtime_plot: %d series x %d samples, 1280 x 720 into an image, %d repaints per case, budget %.0f ms\n",
                kSeries, kSamples, runs, kBudgetMs);

    QImage image(1280, 720, QImage::Format_ARGB32_Premultiplied);
    Verdict verdict;

    {
        FluentQt::RealtimePlotWidget plot;
        setUp(plot, 120000);
        fill(plot, 0, kSamples);
        verdict.add(liveRepaints("new sample, ring unwrapped", plot, image, kSamples, runs));

        // Crosshair moves over unchanged data reuse every cached path.
        std::vector<Repaint> repaints;
        for (int r = 0; r < runs; ++r) {
            const QPointF pos(100 + (r * 37) % 1000, 120 + (r * 53) % 500);
            QMouseEvent move(QEvent::MouseMove, pos, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&plot, &move);
            repaints.push_back(renderOnce(plot, image));
        }
        verdict.add(report("crosshair move, unchanged data", repaints));
    }
    {
        FluentQt::RealtimePlotWidget plot;
        setUp(plot, kSamples);
        fill(plot, 0, kSamples * 3 / 2);
        verdict.add(liveRepaints("new sample, ring wrapped (150,000 appended)", plot, image, kSamples * 3 / 2, runs));

        // Appends into the full ring: O(1), no allocation.
        constexpr long long kAppends = 2000000;
        const long long before = allocations.load();
        QElapsedTimer timer;
        timer.start();
        long long next = kSamples * 3 / 2 + runs;
        for (long long i = 0; i < kAppends / kSeries; ++i, ++next)
            for (int s = 0; s < kSeries; ++s)
                plot.appendPoint(s, double(next), sampleValue(s, next));
        const double ns = double(timer.nsecsElapsed()) / double(kAppends);
        const long long made = allocations.load() - before;
        std::printf("  %-44s %7.1f ns per append, %lld allocations in %lld appends\n", "append, ring mode", ns, made,
                    kAppends);
    }
    {
        FluentQt::RealtimePlotWidget plot;
        setUp(plot, 120000);
        // One older x makes every series non-monotonic: drawn whole, thinned by triangles.
        for (int s = 0; s < kSeries; ++s)
            plot.appendPoint(s, 1.0, sampleValue(s, 1));
        fill(plot, 0, kSamples - 1);
        verdict.add(liveRepaints("new sample, non-monotonic series", plot, image, kSamples - 1, runs));
    }
    {
        FluentQt::RealtimePlotWidget plot;
        setUp(plot, 0);
        constexpr long long kAppends = 800000;
        QElapsedTimer timer;
        timer.start();
        fill(plot, 0, kAppends / kSeries);
        std::printf("  %-44s %7.1f ns per append\n", "append, unbounded mode", double(timer.nsecsElapsed()) / kAppends);
    }
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("every repaint under %.0f ms: wall %s, cpu %s (load average %.1f on %d processors)\n", kBudgetMs,
                verdict.wall ? "yes" : "no", verdict.cpu ? "yes" : "no", load[0], QThread::idealThreadCount());
    return verdict.wall ? 0 : 1;
}

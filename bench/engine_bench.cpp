// MinDraw per course against a floor that does only the steps, extents, curve trigonometry
// and shoelace sums its answer needs, the report lines against the three report commands, and
// lot-file reading and writing, on generated lots of 1,000 and 100,000 courses.

#include "engine/course_table.h"
#include "engine/min_draw.h"
#include "engine/reports.h"
#include "io/map_file.h"
#include "lot_generator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace terrion::bench {
namespace {

class QuietSink : public EngineSink {
public:
    void message(const std::string&) override {}
};

// Items and time per course.
void perCourse(benchmark::State& st, int n) {
    st.SetItemsProcessed(st.iterations() * n);
    st.counters["ns_per_course"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// A lot drawn with the area and perimeter on, as the report commands draw it.
struct DrawSetup {
    CourseGrid grid;
    EngineState s;
    QuietSink sink;
    NullSurface map{kMapWidthTwips, kMapHeightTwips};
};

CourseGrid gridOf(int n);

std::unique_ptr<DrawSetup> drawSetup(int n) {
    auto d = std::make_unique<DrawSetup>();
    d->grid = gridOf(n);
    d->s.AreaOn = 1;
    d->s.PerimeterOn = 1;
    return d;
}

CourseGrid gridOf(int n) {
    CourseGrid g;
    auto rows = GenerateLot(n);
    rows.emplace_back();
    g.assignRows(std::move(rows));
    return g;
}

void BM_MinDraw(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    auto d = drawSetup(n);
    for (auto _ : st) {
        MinDraw(d->s, d->grid, {d->map}, d->sink);
        benchmark::DoNotOptimize(d->s.AreaSum);
    }
    perCourse(st, n);
}

// The same with one cell changed before every draw, so each draw reads the whole grid again.
void BM_MinDrawRebuild(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    auto d = drawSetup(n);
    int flip = 0;
    for (auto _ : st) {
        d->grid.setCell(d->grid.rowCount() - 1, ColPOB, (++flip & 1) ? " " : "");
        MinDraw(d->s, d->grid, {d->map}, d->sink);
        benchmark::DoNotOptimize(d->s.AreaSum);
    }
    perCourse(st, n);
}

// The table build alone: every cell of every course read and parsed.
void BM_TableBuild(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    auto d = drawSetup(n);
    for (auto _ : st) {
        BuildCourseTable(d->s, d->grid, d->sink);
        benchmark::DoNotOptimize(d->s.CourseTable.data());
    }
    perCourse(st, n);
}

// The least work MinDraw's answer needs on an unchanged grid, whose directions' sines and
// cosines it keeps from the table build: the layout pass a step and the lot's extent a course,
// the drawing pass a step and a shoelace step a course, and for a curve the trigonometry of
// its centre (two more sines and cosines, an arctangent and a square root). The sines and
// cosines of the directions are taken once, before timing, as the table keeps them.
void BM_Floor(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    std::vector<double> cosA(static_cast<size_t>(n)), sinA(static_cast<size_t>(n));
    std::vector<float> dirs(static_cast<size_t>(n)), lens(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        dirs[i] = static_cast<float>(i * 360.0 / n - 90);
        lens[i] = 50;
        const double a = dirs[i] * 3.14159265 / 180;
        cosA[i] = std::cos(a);
        sinA[i] = std::sin(a);
    }
    for (auto _ : st) {
        double lx = 0, ly = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (int i = 0; i < n; ++i) {
            lx += cosA[i] * lens[i];
            ly += sinA[i] * lens[i];
            minX = std::min(minX, lx), maxX = std::max(maxX, lx);
            minY = std::min(minY, ly), maxY = std::max(maxY, ly);
        }
        double x = 0, y = 0, area = 0;
        for (int i = 0; i < n; ++i) {
            double dx = cosA[i] * lens[i], dy = sinA[i] * lens[i];
            if (i % 10 == 9) {
                const double a = dirs[i] * 3.14159265 / 180;
                const double u = 3.14159265 - a;
                const double phi = std::atan(std::sqrt(lens[i] + 1.0) / 25);
                dx += 1e-9 * std::cos(u - phi);
                dy += 1e-9 * std::sin(u - phi);
            }
            const double nx = x + dx, ny = y + dy;
            area += (x * ny - nx * y) / 2;
            x = nx, y = ny;
        }
        benchmark::DoNotOptimize(area + minX + maxX + minY + maxY);
    }
    perCourse(st, n);
}

// The command line's three report lines from a drawn lot: ReportLines, against the area,
// perimeter and gap commands one after another (the baseline), on a closed lot.
void reportLines(benchmark::State& st, bool oneCall) {
    const int n = static_cast<int>(st.range(0));
    const CourseGrid grid = gridOf(n);
    EngineState s;
    QuietSink sink;
    CountingSurface map{kMapWidthTwips, kMapHeightTwips};
    MinDraw(s, grid, {map}, sink);
    for (auto _ : st) {
        if (oneCall) {
            benchmark::DoNotOptimize(ReportLines(s, grid, map, sink, false));
        } else {
            const DrawTargets t{map};
            benchmark::DoNotOptimize(AcresCommand(s, grid, t, sink));
            benchmark::DoNotOptimize(PerimeterCommand(s, grid, t, sink));
            benchmark::DoNotOptimize(GapCommand(s, grid, t, sink));
        }
    }
    perCourse(st, n);
}
void BM_ReportLines(benchmark::State& st) { reportLines(st, true); }
void BM_ReportCommands(benchmark::State& st) { reportLines(st, false); }

void BM_WriteMapFile(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    auto rows = GenerateLot(n);
    for (auto _ : st) {
        auto t = FormatMapFile(rows, "Generated lot", LotUnit::Feet, "Standard");
        benchmark::DoNotOptimize(t.bytes.data());
    }
    st.SetItemsProcessed(st.iterations() * n);
}

void BM_ReadMapFile(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    const std::string bytes =
        FormatMapFile(GenerateLot(n), "Generated lot", LotUnit::Feet, "Standard").bytes;
    for (auto _ : st) {
        auto c = ParseMapFile(bytes);
        benchmark::DoNotOptimize(c.rows.size());
    }
    st.SetItemsProcessed(st.iterations() * n);
}

BENCHMARK(BM_Floor)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinDraw)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableBuild)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinDrawRebuild)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReportCommands)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReportLines)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteMapFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadMapFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace terrion::bench

BENCHMARK_MAIN();

// The graphics window's redraw work for a large part, natively: transforming
// every visible entity into the window, clipping it and sorting it by colour
// (BuildDrawList), which is what the window does before handing the lists to
// GDI. Prints figures; nothing here passes or fails on speed. bench/README.md.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

#include "simhost/part/PartModel.h"
#include "simhost/part/Viewport.h"

namespace {

constexpr std::size_t kEntities = 1'000'000;
constexpr int kLevels = 100;

// 1,000,000 entities: 70% lines, 20% arcs, 10% points, on 100 levels, in 16
// colours, spread over a 1000 x 1000 square; a tenth of them selected.
const Part& BenchPart()
{
    static const Part part = [] {
        Part p;
        p.Reserve(kEntities);
        std::mt19937 random(12345);
        std::uniform_real_distribution<double> coordinate(0.0, 1000.0);
        std::uniform_real_distribution<double> offset(-5.0, 5.0);
        for (std::size_t i = 0; i < kEntities; ++i) {
            const int level = static_cast<int>(i % kLevels);
            const auto colour = static_cast<std::uint8_t>(i % 16);
            const p_3d a{coordinate(random), coordinate(random), 0.0};
            const int kind = static_cast<int>(i % 10);
            if (kind < 7) {
                p.AddLine(level, colour, a, {a.x + offset(random), a.y + offset(random), 0.0});
            } else if (kind < 9) {
                arc_3d arc;
                arc.centre = a;
                arc.radius = 1.0 + (i % 5);
                arc.startAngle = static_cast<double>(i % 360);
                arc.sweep = 90.0 + (i % 270);
                p.AddArc(level, colour, arc);
            } else {
                p.AddPoint(level, colour, a);
            }
            if (i % 10 == 3) p.SetEntityBits(i, SEL_BIT_PART | SEL_BIT_SELECTED);
        }
        return p;
    }();
    return part;
}

Viewport FittedView()
{
    Viewport v(800, 600);
    v.Fit(0.0, 0.0, 1000.0, 1000.0);
    return v;
}

std::size_t CountPoints(const DrawList& list)
{
    std::size_t n = 0;
    for (const auto& b : list.buckets) n += b.points.size() / 2 + b.dots.size() / 2;
    return n;
}

// The whole part fitted into an 800 x 600 window, seen from the top.
void BM_DrawListFitted(benchmark::State& state)
{
    const Part& part = BenchPart();
    const Viewport view = FittedView();
    DrawList list;
    for (auto _ : state) {
        BuildDrawList(part, matrix_33{}, view, list);
        benchmark::DoNotOptimize(list.drawnEntities);
    }
    state.counters["drawn"] = static_cast<double>(list.drawnEntities);
    state.counters["points"] = static_cast<double>(CountPoints(list));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(part.Size()));
}

// The same seen in the isometric view (every coordinate counts).
void BM_DrawListIsometric(benchmark::State& state)
{
    const Part& part = BenchPart();
    Viewport view = FittedView();
    view.Set({0.0, 0.0, 0.0}, 1400.0);
    const matrix_33 iso = StandardViewMatrix(VIEW_ISO);
    DrawList list;
    for (auto _ : state) {
        BuildDrawList(part, iso, view, list);
        benchmark::DoNotOptimize(list.drawnEntities);
    }
    state.counters["drawn"] = static_cast<double>(list.drawnEntities);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(part.Size()));
}

// Zoomed in on a 50 x 50 corner: most entities are rejected by clipping.
void BM_DrawListZoomedIn(benchmark::State& state)
{
    const Part& part = BenchPart();
    Viewport view(800, 600);
    view.Set({25.0, 25.0, 0.0}, 50.0);
    DrawList list;
    for (auto _ : state) {
        BuildDrawList(part, matrix_33{}, view, list);
        benchmark::DoNotOptimize(list.drawnEntities);
    }
    state.counters["drawn"] = static_cast<double>(list.drawnEntities);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(part.Size()));
}

} // namespace

BENCHMARK(BM_DrawListFitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawListIsometric)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawListZoomedIn)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("part of %zu entities on %d levels; goal: a redraw's draw list under 200 ms\n", BenchPart().Size(),
                kLevels);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Rigwright's capture of a component's geometry, from the host's answer to
// the geometry selection to the dialog resumed, over the simulated host's
// part: the selection applied (select_ents), the selected entities walked
// with get_ent and their distinct levels collected, the component updated,
// its levels coloured and every component's levels shown again. The window
// side (suspending and resuming the dialog) is left out: it is two window
// calls. See bench/README.md.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "library/Fixture.h"
#include "bench/BenchPart.h"
#include "rigwright/authoring/AuthoringRules.h"
#include "simhost/part/HostPart.h"

namespace {

constexpr std::size_t kEntities = 1000000;
constexpr int kLevels = 100;
constexpr int kSelectedLevels = 10;
constexpr long kGeometryMask = 0x1F1FFF;

// The user's answer: every entity on levels 1 to 10, a tenth of the part.
std::vector<std::size_t> Answer()
{
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < kEntities; ++i)
        if (static_cast<int>(i % kLevels) < kSelectedLevels) chosen.push_back(i);
    return chosen;
}

// What SelectComponentGeometry does once select_ents has the answer.
void Capture(Fixture& fixture, const CString& name)
{
    bool ok = false;
    select_ents(u"Select the geometry", kGeometryMask, &ok, 0, nullptr, nullptr, true);
    ent entity{};
    DB_LIST_ENT* iterator = db_start;
    DB_LIST_ENT* previous = nullptr;
    const std::vector<std::int32_t> levels = CollectLevels([&](std::int32_t& level) {
        bool found = false;
        get_ent(&iterator, &previous, &entity, 4, kGeometryMask, &found);
        level = entity.level;
        return found;
    });
    Component record;
    fixture.GetComponent(name, record);
    record.levels = levels;
    fixture.UpdateComponent(record);

    sel_mask_type mask;
    mask.Clear();
    mask.useLevels = true;
    for (std::int32_t level : levels) mask.levelMask.Add(level);
    set_clr_sel_bits_all_sm(4, 0, 0, 0, &mask, true, false);

    for (const Component& component : fixture) {
        for (std::int32_t level : component.levels) set_level_visible(level, true);
        repaint_graphics();
        UpdateLevelsManagerAndCounts();
    }
}

void BM_CaptureTenLevels(benchmark::State& state)
{
    const std::vector<std::size_t> answer = Answer();
    SetEntityChooser([&answer](const Part&, const CString&) { return std::optional(answer); });
    Fixture fixture;
    const CString name(u"Component 1");
    fixture.AddComponent(Component(name));
    for (auto _ : state) {
        Capture(fixture, name);
        benchmark::ClobberMemory();
    }
    Component captured;
    fixture.GetComponent(name, captured);
    if (captured.levels.size() != kSelectedLevels) state.SkipWithError("the capture did not find the ten levels");
    state.counters["selected"] = static_cast<double>(CurrentPart().CountWithBits(SEL_BIT_SELECTED));
    state.counters["levels"] = static_cast<double>(captured.levels.size());
}

BENCHMARK(BM_CaptureTenLevels)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CurrentPart() = MakeBenchPart(kEntities, kLevels);
    std::printf("part of %zu entities on %d levels; the answer selects levels 1 to %d\n", CurrentPart().Size(), kLevels,
                kSelectedLevels);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

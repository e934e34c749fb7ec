// Benchmarks of the simulated host's part: the selection-bit passes, the
// selection by level, translation, a merge-and-move undo step and the
// bounding box, over a part of 1,000,000 entities. See bench/README.md.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/BenchPart.h"
#include "simhost/part/HostPart.h"

namespace {

// Entity i of MakeBenchPart sits on level i % 100 + 1, so each of the 100 levels holds 10,000 of
// the 1,000,000 entities.
constexpr std::size_t kEntities = 1000000;
constexpr int kLevels = 100;
constexpr long kPluginMask = 0x19058F;

// Levels 1 to 10: a tenth of the entities.
sel_mask_type TenthMask()
{
    // The mask is cleared first so that it carries only levels 1 to 10. Those levels hold the
    // entities with i % 100 from 0 to 9, which is 100,000 entities, a tenth of the part.
    sel_mask_type mask;
    mask.Clear();
    mask.useLevels = true;
    for (int level = 1; level <= kLevels / 10; ++level) mask.levelMask.Add(level);
    return mask;
}

// This is called once, from main, before any benchmark runs. Every benchmark then works on this
// one part, so what one leaves in the selection bits or entity count is what the next one starts
// from.
void Prepare() { CurrentPart() = MakeBenchPart(kEntities, kLevels); }

void BM_ClearSelection(benchmark::State& state)
{
    for (auto _ : state) {
        // With clearMatched and clearOthers both 4, bit 4 is cleared whatever match finds. Each
        // iteration repeats the same pass over all 1,000,000 entities.
        set_clr_sel_bits_all(0, 4, 4, 129, kPluginMask, false, false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(CurrentPart().Size()));
}

void BM_TagBeforeMerge(benchmark::State& state)
{
    for (auto _ : state) {
        // Sets 1024 on what matches 1 and clears 4 everywhere. After the first iteration the bits
        // no longer change, so the later iterations time identical passes.
        set_clr_sel_bits_all(1024, 4, 4, 1, kPluginMask, false, false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(CurrentPart().Size()));
}

void BM_UnselectTagged(benchmark::State& state)
{
    for (auto _ : state) {
        set_clr_sel_bits_all(0, 4, 0, 1024, kPluginMask, false, false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(CurrentPart().Size()));
}

void BM_SelectTenthByLevel(benchmark::State& state)
{
    sel_mask_type mask = TenthMask();
    long selected = 0;
    for (auto _ : state) {
        // Only the last pass's return value is kept, and it is reported as the "selected" counter.
        selected = set_clr_sel_bits_all_sm(4, 0, 0, 1, mask, false, false);
        benchmark::ClobberMemory();
    }
    state.counters["selected"] = static_cast<double>(selected);
}

void BM_TranslateTenth(benchmark::State& state)
{
    sel_mask_type mask = TenthMask();
    // Clear, then select levels 1 to 10 once, outside the loop, so the timed work is the move
    // alone.
    set_clr_sel_bits_all(0, 4, 4, 0, kPluginMask, false, false);
    set_clr_sel_bits_all_sm(4, 0, 0, 1, mask, false, false);
    double step = 1;
    for (auto _ : state) {
        // Inside a transaction, so the previous positions are recorded as for
        // an undo step; terminated so that no step piles up.
        UndoTransStart();
        translate_silent(nullptr, true, 0, {0, 0, 0}, {step, 0, 0}, 1, VIEW_TOP, nullptr);
        UndoTransTerminate();
        // The sign alternates, so the selection moves +1, then -1, and so on. After an even number
        // of iterations the entities are back where they started; after an odd number they sit 1
        // further along X.
        step = -step;
        benchmark::ClobberMemory();
    }
    state.counters["moved"] = static_cast<double>(CurrentPart().CountWithBits(SEL_BIT_SELECTED));
    // The selection is cleared again so that the benchmarks after this one do not start with the
    // tenth still selected.
    set_clr_sel_bits_all(0, 4, 4, 0, kPluginMask, false, false);
}

// Rigdrop's merge of a 100,000-entity fixture into the 1,000,000-entity part,
// with one component of a tenth of its levels moved, committed as one step,
// then the undo. The fixture part is in memory (no file reading).
void BM_MergeMoveUndo(benchmark::State& state)
{
    // The fixture has 100,000 entities and is shifted 2000 along X, so it lies beside the part's 0
    // to 999 grid rather than on top of it.
    const Part fixture = MakeBenchPart(kEntities / 10, kLevels, 2000);
    Part& part = CurrentPart();
    // The starting size, 1,000,000, against which each undo is checked.
    const std::size_t size = part.Size();
    sel_mask_type mask = TenthMask();
    for (auto _ : state) {
        UndoTransStart();
        // The existing entities are tagged with 1024 before the append, so the appended ones are
        // the only ones without the tag.
        set_clr_sel_bits_all(1024, 4, 4, 1, kPluginMask, false, false);
        part.Append(fixture);
        set_clr_sel_bits_all_sm(4, 0, 0, 1, mask, false, false);
        // With match 1024, this clears 4 from the tagged, original entities. The level selection
        // above then keeps only the fixture's entities on levels 1 to 10 before they are moved 10
        // along Z.
        set_clr_sel_bits_all(0, 4, 0, 1024, kPluginMask, false, false);
        translate_silent(nullptr, true, 0, {0, 0, 0}, {0, 0, 10}, 1, VIEW_TOP, nullptr);
        set_clr_sel_bits_all(0, 12, 12, 4, kPluginMask, false, false);
        UndoTransCommit();
        // If the undo fails or leaves the part grown, the loop stops, since every later iteration
        // would append onto the larger part.
        if (!DoUndo() || part.Size() != size) {
            state.SkipWithError("the undo did not restore the part");
            break;
        }
    }
}

void BM_UndoOnly(benchmark::State& state)
{
    const Part fixture = MakeBenchPart(kEntities / 10, kLevels, 2000);
    Part& part = CurrentPart();
    sel_mask_type mask = TenthMask();
    for (auto _ : state) {
        // The whole merge and move is built with timing paused, so only DoUndo is measured.
        state.PauseTiming();
        UndoTransStart();
        set_clr_sel_bits_all(1024, 4, 4, 1, kPluginMask, false, false);
        part.Append(fixture);
        set_clr_sel_bits_all_sm(4, 0, 0, 1, mask, false, false);
        set_clr_sel_bits_all(0, 4, 0, 1024, kPluginMask, false, false);
        translate_silent(nullptr, true, 0, {0, 0, 0}, {0, 0, 10}, 1, VIEW_TOP, nullptr);
        UndoTransCommit();
        state.ResumeTiming();
        DoUndo();
    }
}

void BM_BoundingBox(benchmark::State& state)
{
    // The parameters are zeroed and then given the three flags, as the header describes the
    // plug-ins doing. No entity array is passed, since allEntities is set.
    BBOX_PARAMS params{};
    params.allEntities = true;
    params.visibleOnly = true;
    params.inGraphicsView = true;
    // The box is taken in the isometric graphics view. The top view is restored afterwards so the
    // view does not carry over to a later run.
    Planes.SetActivePlane(PLANE_GVIEW, VIEW_ISO);
    double out[6];
    for (auto _ : state) {
        MakeBoundingBoxRectangular(&params, out, nullptr, 0, true);
        benchmark::DoNotOptimize(out);
    }
    Planes.SetActivePlane(PLANE_GVIEW, VIEW_TOP);
}

BENCHMARK(BM_ClearSelection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TagBeforeMerge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnselectTagged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectTenthByLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslateTenth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeMoveUndo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoundingBox)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The part is built after the flags are parsed, so a bad argument exits without building it.
    Prepare();
    std::printf("part of %zu entities on %d levels\n", CurrentPart().Size(), kLevels);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

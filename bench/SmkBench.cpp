// Speed of `smk pack` reading its JSON: the document `smk dump` prints for a
// fixture of n components, read back into a record (FixtureFromJson), in
// memory. The time should grow in proportion to n.
//
// Usage: smk_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <string>

#include "framework/TextEncoding.h"
#include "tools/smk/FixtureFromJson.h"
#include "tools/smk/FixtureJson.h"

namespace {

std::string DocumentWithComponents(int count)
{
    StoredFixture stored;
    stored.fixture.name = FromUtf8("Bench");
    stored.fixture.partName = FromUtf8("bench");
    for (int i = 0; i < count; ++i) {
        Component component;
        component.name = FromUtf8("Component " + std::to_string(i + 1));
        component.placement = i % 10;
        component.x = i * 0.5;
        component.y = -i * 0.25;
        component.levels = {i % 100 + 1, i % 100 + 101};
        stored.components.push_back(component);
    }
    return FixtureToJson(stored);
}

void BM_PackJson(benchmark::State& state)
{
    const std::string document = DocumentWithComponents(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        StoredFixture stored = FixtureFromJson(document);
        benchmark::DoNotOptimize(stored);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(document.size()));
}
BENCHMARK(BM_PackJson)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

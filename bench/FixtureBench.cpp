// Speed of the fixture file format and of the component-list lookups.
//
// Reading and writing go through CMemFile and a CArchive with the 4096-byte
// buffer that the file commands use, so that only the file system is left
// out. A plain memcpy of the same bytes is measured beside them as the upper
// bound; after the usual table the program prints each direction in MB/s
// (10^6 bytes per second) and as a fraction of that bound.
//
// Usage: fixture_bench [Google Benchmark flags], e.g.
//   fixture_bench --benchmark_repetitions=5
// With repetitions the summary uses the medians.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/CArchive.h"
#include "framework/CMemFile.h"
#include "library/Fixture.h"

namespace {

// The fixture of the read and write benchmarks.
constexpr int kFileComponents = 10'000;
constexpr int kLevelsPerComponent = 8;
constexpr int kComponentNameLength = 20;
// One component entry: wide tag and one-byte length, the name, placement,
// x, y, the level count and the levels.
constexpr std::size_t kComponentEntryBytes = 4 + 2 * kComponentNameLength + 4 + 8 + 8 + 8 + 4 * kLevelsPerComponent;

// The archive buffer of the file commands.
constexpr int kArchiveBuffer = 4096;

Fixture MakeFileFixture()
{
    Fixture fixture;
    fixture.name = WIDE("Bench vice");
    fixture.partName = WIDE("bench_vice_part");
    fixture.zOffset = 12.5;
    fixture.rangeMin = -40.0;
    fixture.rangeMax = 40.0;
    for (int i = 0; i < kFileComponents; ++i) {
        Component component;
        component.name.Format(WIDE("Component %010d"), i); // 10 + 10 characters
        for (int level = 0; level < kLevelsPerComponent; ++level) component.AddLevel(i % 1000 + level * 1000);
        component.x = 0.25 * i;
        component.y = -0.5 * i;
        component.placement = i % 9;
        fixture.AddComponent(component);
    }
    return fixture;
}

std::vector<std::uint8_t> Store(Fixture& fixture)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store, kArchiveBuffer);
    fixture.Serialize(ar);
    ar.Close();
    return file.Bytes();
}

// Built once, shared by the read, write and memcpy benchmarks.
struct FileData {
    Fixture fixture = MakeFileFixture();
    std::vector<std::uint8_t> bytes = Store(fixture);
    std::string problem = Check();

    std::string Check()
    {
        std::size_t header =
            4 + (4 + 2 * fixture.name.GetLength()) + (4 + 2 * fixture.partName.GetLength()) + 4 + 8 + 1 + 8 + 8 + 8;
        if (bytes.size() != header + kFileComponents * kComponentEntryBytes)
            return "the stored fixture does not have the expected size";
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load, kArchiveBuffer);
        Fixture loaded;
        loaded.Serialize(ar);
        if (!(loaded == fixture)) return "the fixture read back differs from the one written";
        return {};
    }
};

const FileData& Data()
{
    static const FileData data;
    return data;
}

bool Ready(benchmark::State& state)
{
    if (Data().problem.empty()) return true;
    state.SkipWithError(Data().problem.c_str());
    return false;
}

void BM_ReadFixture(benchmark::State& state)
{
    if (!Ready(state)) return;
    CMemFile file(Data().bytes);
    for (auto _ : state) {
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load, kArchiveBuffer);
        Fixture fixture;
        fixture.Serialize(ar);
        benchmark::DoNotOptimize(fixture);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Data().bytes.size()));
}

void BM_WriteFixture(benchmark::State& state)
{
    if (!Ready(state)) return;
    Fixture fixture = Data().fixture;
    // The file already has its final size, so that the benchmark measures
    // the archive and not the growth of the memory file's vector.
    CMemFile file(std::vector<std::uint8_t>(Data().bytes.size()));
    for (auto _ : state) {
        file.SeekToBegin();
        CArchive ar(&file, CArchive::store, kArchiveBuffer);
        fixture.Serialize(ar);
        ar.Close();
        benchmark::ClobberMemory();
    }
    if (file.Bytes() != Data().bytes) state.SkipWithError("the written bytes differ");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Data().bytes.size()));
}

void BM_MemcpyFixtureBytes(benchmark::State& state)
{
    if (!Ready(state)) return;
    const std::vector<std::uint8_t>& source = Data().bytes;
    std::vector<std::uint8_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}

BENCHMARK(BM_MemcpyFixtureBytes);
BENCHMARK(BM_ReadFixture);
BENCHMARK(BM_WriteFixture);

// A fixture with components named "Component 1" to "Component n", as the
// authoring dialog names them.
Fixture MakeNamedFixture(int count)
{
    Fixture fixture;
    for (int i = 1; i <= count; ++i) {
        Component component;
        component.name.Format(WIDE("Component %i"), i);
        component.levels = {i};
        fixture.AddComponent(component);
    }
    return fixture;
}

// Argument: number of components. The name looked up is the last one, so
// every lookup compares every name.
void BM_FindComponentLast(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const Fixture fixture = MakeNamedFixture(count);
    CString name;
    name.Format(WIDE("Component %i"), count);
    for (auto _ : state) {
        auto found = fixture.FindComponent(name);
        benchmark::DoNotOptimize(found);
    }
    state.counters["names_compared"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
}

// Argument: number of components. A name that no component has.
void BM_FindComponentMissing(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const Fixture fixture = MakeNamedFixture(count);
    const CString name = WIDE("Component 0");
    for (auto _ : state) {
        auto found = fixture.FindComponent(name);
        benchmark::DoNotOptimize(found);
    }
    state.counters["names_compared"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
}

// Argument: number of components. Every number from 1 to n is taken, so the
// answer is "Component n+1", after n+1 names formatted and lookups of
// 1 + 2 + ... + n + n names compared.
void BM_NewComponentName(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const Fixture fixture = MakeNamedFixture(count);
    CString expected;
    expected.Format(WIDE("Component %i"), count + 1);
    for (auto _ : state) {
        CString name = fixture.NewComponentName();
        benchmark::DoNotOptimize(name);
        if (name != expected) {
            state.SkipWithError("NewComponentName gave an unexpected name");
            break;
        }
    }
    const double compared = static_cast<double>(count) * (count + 1) / 2 + count;
    state.counters["names_compared"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * compared, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_FindComponentLast)->Arg(100)->Arg(1000);
BENCHMARK(BM_FindComponentMissing)->Arg(1000);
BENCHMARK(BM_NewComponentName)->Arg(100)->Arg(1000);

// The console table, followed by the read and write speeds in MB/s and as a
// fraction of the memcpy bound.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred) continue;
            auto counter = run.counters.find("bytes_per_second");
            if (counter == run.counters.end()) continue;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            Speed& speed = m_speeds[run.run_name.function_name];
            if (median || !speed.median) speed = {counter->second.value, median};
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::ostream& out = GetOutputStream();
        auto bound = m_speeds.find("BM_MemcpyFixtureBytes");
        out << '\n'
            << Printf("Fixture of %d components, %d levels each, names of %d characters: %zu bytes\n", kFileComponents,
                      kLevelsPerComponent, kComponentNameLength, Data().bytes.size())
            << Printf("%-24s %12s %12s %12s\n", "", "MB/s", "of memcpy", "goal MB/s")
            << Line("memcpy (bound)", bound, bound, 0)
            << Line("read (Serialize, load)", m_speeds.find("BM_ReadFixture"), bound, 500)
            << Line("write (Serialize, store)", m_speeds.find("BM_WriteFixture"), bound, 1000);
        out.flush();
    }

private:
    struct Speed {
        double bytesPerSecond = 0;
        bool median = false;
    };
    using Speeds = std::map<std::string, Speed>;

    template <typename... Args>
    static std::string Printf(const char* format, Args... args)
    {
        char text[256];
        std::snprintf(text, sizeof text, format, args...);
        return text;
    }

    // One line of the summary; empty when the benchmark was filtered out or failed.
    std::string Line(const char* label, Speeds::const_iterator speed, Speeds::const_iterator bound, double goal) const
    {
        if (speed == m_speeds.end()) return {};
        double mbps = speed->second.bytesPerSecond / 1e6;
        std::string line = Printf("%-24s %12.0f", label, mbps);
        if (bound != m_speeds.end() && bound->second.bytesPerSecond > 0)
            line += Printf(" %11.1f%%", 100.0 * speed->second.bytesPerSecond / bound->second.bytesPerSecond);
        else
            line += Printf(" %12s", "-");
        if (goal > 0) line += Printf(" %12.0f  %s", goal, mbps >= goal ? "met" : "missed");
        return line + "\n";
    }

    Speeds m_speeds;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                   : benchmark::ConsoleReporter::OO_None);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

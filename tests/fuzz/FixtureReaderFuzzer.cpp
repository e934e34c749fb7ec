// libFuzzer target for the fixture file reader.
//
// Each input is read as a fixture file, through a memory file and a loading
// archive with a 4096-byte buffer, as the plug-ins read a file from disk. The
// run aborts (a finding, saved by libFuzzer) when
//   - reading crashes, trips a sanitizer, or raises anything other than the
//     archive's error or the out-of-memory error;
//   - any single allocation while handling the input is larger than
//     4 bytes per input byte plus 64 KiB. A narrow string doubles in size when
//     it becomes UTF-16, and the component list reserves about three bytes per
//     input byte, so a larger allocation means that a length or count from
//     the file was trusted;
//   - a fixture that was read does not survive a round trip: writing it gives
//     bytes B1, reading B1 must succeed and give the same fixture, and writing
//     that again must give B1 exactly.
#include <sanitizer/allocator_interface.h>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/CArchive.h"
#include "framework/CMemFile.h"
#include "framework/Exceptions.h"
#include "library/Fixture.h"

namespace {

constexpr std::size_t kAllocationSlack = 64 * 1024;
constexpr std::size_t kBytesPerInputByte = 4;

// Largest allocation allowed right now; 0 while no input is being handled
// (libFuzzer's own allocations are not checked).
std::atomic<std::size_t> g_allocationLimit{0};
std::atomic<std::size_t> g_largestAllocation{0};

// Figures printed when the fuzzer exits.
struct Figures {
    std::uint64_t inputs = 0;
    std::uint64_t read = 0;
    std::uint64_t endOfFile = 0;
    std::uint64_t outOfMemory = 0;
    std::uint64_t components = 0;
    std::size_t largestAllocation = 0;      // largest single allocation while reading an input
    std::size_t largestAllocationInput = 0; // the size of that input
};
Figures g_figures;

void WriteStderr(const char* text)
{
    std::size_t length = std::strlen(text);
    while (length > 0) {
        ssize_t done = write(STDERR_FILENO, text, length);
        if (done <= 0) return;
        text += done;
        length -= static_cast<std::size_t>(done);
    }
}

[[noreturn]] void Fail(const char* message)
{
    g_allocationLimit = 0;
    WriteStderr("FixtureReaderFuzzer: ");
    WriteStderr(message);
    WriteStderr("\n");
    std::abort();
}

void OnMalloc(const volatile void*, std::size_t size)
{
    std::size_t limit = g_allocationLimit.load(std::memory_order_relaxed);
    if (limit == 0) return;
    if (size > g_largestAllocation.load(std::memory_order_relaxed)) g_largestAllocation = size;
    if (size > limit) {
        g_allocationLimit = 0; // printing below may allocate
        char message[160];
        std::snprintf(message, sizeof message,
                      "FixtureReaderFuzzer: allocation of %zu bytes exceeds the limit of %zu bytes for this input\n",
                      size, limit);
        WriteStderr(message);
        __sanitizer_print_stack_trace();
        std::abort();
    }
}

void OnFree(const volatile void*) {}

std::size_t LimitFor(std::size_t inputSize) { return kBytesPerInputByte * inputSize + kAllocationSlack; }

void PrintFigures()
{
    std::fprintf(stderr,
                 "FixtureReaderFuzzer figures: %llu inputs, %llu read completely (%llu components), "
                 "%llu ended early (end of file), %llu too large (out of memory); "
                 "largest allocation while reading: %zu bytes, for an input of %zu bytes (limit %zu)\n",
                 static_cast<unsigned long long>(g_figures.inputs), static_cast<unsigned long long>(g_figures.read),
                 static_cast<unsigned long long>(g_figures.components),
                 static_cast<unsigned long long>(g_figures.endOfFile),
                 static_cast<unsigned long long>(g_figures.outOfMemory), g_figures.largestAllocation,
                 g_figures.largestAllocationInput, LimitFor(g_figures.largestAllocationInput));
}

// Reads one fixture from bytes. Returns false when the read failed with one of
// the errors a damaged file may raise; anything else escapes.
bool ReadFixture(const std::uint8_t* data, std::size_t size, Fixture& fixture, bool& outOfMemory)
{
    outOfMemory = false;
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load, 4096);
    try {
        fixture.Serialize(ar);
    } catch (const CArchiveException& e) {
        if (e.m_cause != CArchiveException::endOfFile) Fail("reading raised an archive error other than end of file");
        if (e.m_offset > size) Fail("the end-of-file error names an offset beyond the input");
        return false;
    } catch (const CMemoryException&) {
        outOfMemory = true;
        return false;
    }
    return true;
}

std::vector<std::uint8_t> WriteFixture(Fixture& fixture)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store, 4096);
    fixture.Serialize(ar);
    ar.Close();
    return file.Bytes();
}

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Field by field, doubles by their bits (a NaN read from a file must come back
// as the same NaN).
bool SameFixture(const Fixture& a, const Fixture& b)
{
    if (a.reserved != b.reserved || !SameBits(a.zOffset, b.zOffset) || a.zOffsetLocked != b.zOffsetLocked ||
        a.name != b.name || a.partName != b.partName || !SameBits(a.rangeMin, b.rangeMin) ||
        !SameBits(a.rangeMax, b.rangeMax) || a.Components().size() != b.Components().size())
        return false;
    for (std::size_t i = 0; i < a.Components().size(); ++i) {
        const Component& ca = a.Components()[i];
        const Component& cb = b.Components()[i];
        if (ca.name != cb.name || ca.levels != cb.levels || !SameBits(ca.x, cb.x) || !SameBits(ca.y, cb.y) ||
            !SameBits(ca.z, cb.z) || ca.placement != cb.placement)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!__sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree)) Fail("cannot install the allocation hook");
    std::atexit(PrintFigures);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ++g_figures.inputs;
    g_largestAllocation = 0;
    g_allocationLimit = LimitFor(size);

    Fixture fixture;
    bool outOfMemory = false;
    bool complete = ReadFixture(data, size, fixture, outOfMemory);
    std::size_t largestWhileReading = g_largestAllocation.load();

    if (!complete) {
        ++(outOfMemory ? g_figures.outOfMemory : g_figures.endOfFile);
    } else {
        ++g_figures.read;
        g_figures.components += fixture.Components().size();
        for (const Component& component : fixture.Components()) {
            if (component.z != 0.0) Fail("a component read from a file has a z other than 0");
        }

        // Written bytes: the writer produces wide strings, so at most about
        // twice the input; the output buffer at most doubles that.
        std::vector<std::uint8_t> first = WriteFixture(fixture);

        // Reading the written bytes is held to the same rule, measured
        // against their own size.
        g_allocationLimit = LimitFor(first.size());
        Fixture again;
        bool againOutOfMemory = false;
        if (!ReadFixture(first.data(), first.size(), again, againOutOfMemory))
            Fail("a written fixture cannot be read back");
        if (!SameFixture(fixture, again)) Fail("a written fixture reads back different from the one written");

        g_allocationLimit = LimitFor(size);
        std::vector<std::uint8_t> second = WriteFixture(again);
        if (first != second) Fail("writing a fixture read from written bytes gives different bytes");
    }

    g_allocationLimit = 0;
    if (largestWhileReading > g_figures.largestAllocation) {
        g_figures.largestAllocation = largestWhileReading;
        g_figures.largestAllocationInput = size;
    }
    return 0;
}

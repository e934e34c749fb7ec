#include "rigdrop/placement/HoldReader.h"

#include <algorithm>

#include "library/DeviceName.h"
#include "library/FixtureFileAccess.h"
#include "library/LibraryPaths.h"
#include "rigdrop/placement/StockHold.h"

namespace {

// Reading a file is mostly waiting for the file system: a few readers side
// by side, whatever the number of processors.
constexpr unsigned kWorkers = 4;

HoldState ReadHold(const CString& setupDirectory, const CString& name, const StockCopy& stock)
{
    // A device name ("aux") would open the device: never read.
    if (IsWindowsDeviceName(name)) return HoldState::unreadable;
    const FixtureReadResult read = ReadFixtureFile(FixtureFilePathIn(setupDirectory, name));
    if (!read) return HoldState::unreadable;
    return HoldsAtSomeTurn({read.fixture->rangeMin, read.fixture->rangeMax}, stock) ? HoldState::holds
                                                                                    : HoldState::doesNotHold;
}

} // namespace

HoldReader::HoldReader(const CString& setupDirectory, std::vector<CString> names, const StockCopy& stock)
    : m_setupDirectory(setupDirectory), m_names(std::move(names)), m_stock(stock),
      m_holds(m_names.size(), HoldState::unknown)
{
    const size_t workers = std::min<size_t>(kWorkers, m_names.size());
    try {
        for (size_t i = 0; i < workers; ++i) m_workers.emplace_back([this] { Work(); });
    } catch (...) {
        // A thread that could not be started: those that were are stopped
        // before the error goes on, since a running thread must not outlive us.
        m_stopping = true;
        for (std::thread& worker : m_workers) worker.join();
        throw;
    }
}

HoldReader::~HoldReader()
{
    m_stopping = true;
    for (std::thread& worker : m_workers) worker.join();
}

bool HoldReader::WaitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    return m_allRead.wait_for(lock, timeout, [this] { return m_read.load() == m_names.size(); });
}

void HoldReader::Work() noexcept
{
    for (;;) {
        if (m_stopping) return;
        const size_t index = m_next.fetch_add(1);
        if (index >= m_names.size()) return;
        HoldState hold = HoldState::unreadable;
        try {
            hold = ReadHold(m_setupDirectory, m_names[index], m_stock);
        } catch (...) {
            // Out of memory while reading one record: that file is not counted as holding.
        }
        m_holds[index] = hold;
        // Under the lock, so that a wait cannot miss the last one.
        std::lock_guard lock(m_mutex);
        if (m_read.fetch_add(1) + 1 == m_names.size()) m_allRead.notify_all();
    }
}

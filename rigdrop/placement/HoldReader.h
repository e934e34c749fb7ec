#pragma once
// Reads what the records of many fixtures say about one stock, on worker
// threads: a large library, or one on a slow share, never holds up the
// dialog for longer than it chooses to wait, and the files are read side by
// side. Nothing thrown leaves a worker: a file that cannot be read counts as
// unreadable.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/CString.h"
#include "rigdrop/placement/ShownFixtures.h"
#include "rigdrop/placement/StockTarget.h"

class HoldReader {
public:
    // Starts reading the fixture files of these names in the setup directory.
    HoldReader(const CString& setupDirectory, std::vector<CString> names, const StockCopy& stock);
    // Stops: the files being read are finished, no other is started.
    ~HoldReader();
    HoldReader(const HoldReader&) = delete;
    HoldReader& operator=(const HoldReader&) = delete;

    // Waits at most `timeout` for every file to be read; true when all are.
    bool WaitFor(std::chrono::milliseconds timeout);
    size_t ReadSoFar() const { return m_read.load(); }
    // What each file said, in the order of the names; only once WaitFor said
    // all are read.
    const std::vector<HoldState>& Holds() const { return m_holds; }

private:
    void Work() noexcept;

    const CString m_setupDirectory;
    const std::vector<CString> m_names;
    const StockCopy m_stock;
    std::vector<HoldState> m_holds; // each written by the one worker that took its name
    std::atomic<size_t> m_next{0};
    std::atomic<size_t> m_read{0};
    std::atomic<bool> m_stopping{false};
    std::mutex m_mutex;
    std::condition_variable m_allRead;
    std::vector<std::thread> m_workers;
};

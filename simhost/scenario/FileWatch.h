#pragma once
// Which files a run created or changed below the folders a scenario watches:
// a snapshot of every file's size and modification time before the run,
// compared with the files afterwards.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace scenario {

class FileWatch {
public:
    // Records the files below folder now (a missing folder holds none yet).
    void Watch(const std::filesystem::path& folder);
    // The files below the watched folders that are new or whose size or
    // modification time differ from the snapshot, sorted, as UTF-8 paths.
    std::vector<std::string> Changes() const;
    const std::vector<std::filesystem::path>& Folders() const { return m_folders; }

private:
    struct Stamp {
        uintmax_t size = 0;
        std::filesystem::file_time_type time{};
    };
    static std::map<std::filesystem::path, Stamp> Snapshot(const std::filesystem::path& folder);

    std::vector<std::filesystem::path> m_folders;
    std::map<std::filesystem::path, Stamp> m_before;
};

// A path as UTF-8 text, in the system's own form.
std::string PathText(const std::filesystem::path& path);

} // namespace scenario

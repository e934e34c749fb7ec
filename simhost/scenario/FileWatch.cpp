/*
 * Detects files created or modified under the watched folders by comparing each regular file's
 * size and last write time with the baseline taken in Watch. Watch must run before the work it
 * observes. Changes rescans every folder but never updates the baseline, so each call compares
 * against the same snapshot.
 */
#include "simhost/scenario/FileWatch.h"

#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace scenario {

std::string PathText(const fs::path& path)
{
    auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::map<fs::path, FileWatch::Stamp> FileWatch::Snapshot(const fs::path& folder)
{
    std::map<fs::path, Stamp> files;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return files;
    // Denied folders are skipped, and the first iteration error ends the walk with a partial
    // snapshot instead of a failure; a file whose size or time cannot be read is left out.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
    for (; !error && it != end; it.increment(error)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        Stamp stamp;
        stamp.size = it->file_size(fileError);
        if (fileError) continue;
        stamp.time = it->last_write_time(fileError);
        if (fileError) continue;
        files[it->path().lexically_normal()] = stamp;
    }
    return files;
}

void FileWatch::Watch(const fs::path& folder)
{
    m_folders.push_back(folder);
    for (auto& [path, stamp] : Snapshot(folder)) m_before[path] = stamp;
}

std::vector<std::string> FileWatch::Changes() const
{
    std::set<std::string> changed; // a file below two watched folders counts once
    for (const auto& folder : m_folders) {
        for (const auto& [path, stamp] : Snapshot(folder)) {
            auto before = m_before.find(path);
            // Only files present now are compared, so a file deleted since Watch is never listed.
            if (before == m_before.end() || before->second.size != stamp.size || before->second.time != stamp.time)
                changed.insert(PathText(path));
        }
    }
    return {changed.begin(), changed.end()};
}

} // namespace scenario

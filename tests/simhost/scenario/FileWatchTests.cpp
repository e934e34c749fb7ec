/*
 * Tests FileWatch, which takes note of the files below each folder passed to Watch; later, Changes
 * returns the normalized paths of files created or modified since then. Each test runs in its own
 * temporary folder holding a "sub" subfolder, which teardown removes. A file counts as changed
 * when its size or its last write time differs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "simhost/scenario/FileWatch.h"

using namespace scenario;
namespace fs = std::filesystem;

namespace {

class FileWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        // A random suffix keeps tests that run side by side from sharing a folder.
        m_folder = fs::temp_directory_path() / ("korvo-filewatch-" + std::to_string(random()));
        fs::create_directories(m_folder / "sub");
    }
    void TearDown() override
    {
        std::error_code error;
        // The error_code overload keeps teardown from throwing if removal fails.
        fs::remove_all(m_folder, error);
    }
    void Write(const fs::path& path, const std::string& text)
    {
        // Truncating makes a rewrite replace the old contents, so "abc" changes the size of a file
        // that held "a".
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    fs::path m_folder;
};

} // namespace

TEST_F(FileWatchTest, ReportsNewAndChangedFilesOnly)
{
    Write(m_folder / "same.txt", "same");
    Write(m_folder / "grows.txt", "a");
    Write(m_folder / "sub" / "touched.txt", "t");
    FileWatch watch;
    watch.Watch(m_folder);
    // Files present when Watch is called are not reported.
    EXPECT_TRUE(watch.Changes().empty());

    Write(m_folder / "grows.txt", "abc");
    Write(m_folder / "sub" / "new.smk", "x");
    auto touched = m_folder / "sub" / "touched.txt";
    // The size stays the same; only the moved write time reveals the change, while unchanged
    // same.txt is left out.
    fs::last_write_time(touched, fs::last_write_time(touched) + std::chrono::seconds(5));

    auto changes = watch.Changes();
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0], PathText((m_folder / "grows.txt").lexically_normal()));
    EXPECT_EQ(changes[1], PathText((m_folder / "sub" / "new.smk").lexically_normal()));
    EXPECT_EQ(changes[2], PathText(touched.lexically_normal()));
}

TEST_F(FileWatchTest, AFolderMadeDuringTheRunIsWatchedToo)
{
    auto later = m_folder / "later";
    FileWatch watch;
    // The folder does not exist yet when watched.
    watch.Watch(later);
    fs::create_directories(later);
    Write(later / "a.png", "png");
    auto changes = watch.Changes();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], PathText((later / "a.png").lexically_normal()));
}

TEST_F(FileWatchTest, AFileBelowTwoWatchedFoldersCountsOnce)
{
    FileWatch watch;
    watch.Watch(m_folder);
    watch.Watch(m_folder / "sub");
    Write(m_folder / "sub" / "x.txt", "x");
    // Overlapping folders report the file once but are both kept.
    EXPECT_EQ(watch.Changes().size(), 1u);
    EXPECT_EQ(watch.Folders().size(), 2u);
}

TEST_F(FileWatchTest, ADeletedFileIsNotWritten)
{
    Write(m_folder / "gone.txt", "g");
    FileWatch watch;
    watch.Watch(m_folder);
    fs::remove(m_folder / "gone.txt");
    // A file removed after Watch is not reported.
    EXPECT_TRUE(watch.Changes().empty());
}

#pragma once
// Shared helpers of the part tests: a fresh current part for every test,
// sample paths, whole-part comparison.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "framework/TextEncoding.h"
#include "simhost/part/HostPart.h"

inline CString SamplePart(const char* name) { return FromUtf8(std::string(KORVO_SAMPLE_PARTS) + "/" + name); }

inline CString ToCString(const std::filesystem::path& path)
{
#ifdef _WIN32
    return CString(path.native());
#else
    return FromUtf8(path.native());
#endif
}

// Resets the current part and the interactive answerers around each test.
class CurrentPartTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        CurrentPart() = Part();
        SetEntityChooser(nullptr);
        SetPointPicker(nullptr);
        SetCommandRunner(nullptr);
    }
    static void LoadCurrent(const char* sample)
    {
        std::string error;
        ASSERT_TRUE(CurrentPart().Load(SamplePart(sample), &error)) << error;
    }
};

// A folder of its own under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path() /
            ("korvo-part-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             std::to_string(++counter) + "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    CString File(const char* name) const { return ToCString(m_path / name); }

private:
    std::filesystem::path m_path;
};

inline bool SameEntities(const Part& a, const Part& b)
{
    return a.Size() == b.Size() &&
        (a.Size() == 0 || std::memcmp(a.Entities().data(), b.Entities().data(), a.Size() * sizeof(Entity)) == 0);
}

inline bool SameLevels(const Part& a, const Part& b)
{
    if (a.Levels().size() != b.Levels().size()) return false;
    auto i = a.Levels().begin();
    for (auto j = b.Levels().begin(); j != b.Levels().end(); ++i, ++j)
        if (i->first != j->first || i->second.visible != j->second.visible || i->second.name != j->second.name)
            return false;
    return true;
}

// Positions of the entities on a level, in database order.
inline std::vector<std::size_t> OnLevel(const Part& part, int level)
{
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < part.Size(); ++i)
        if (part.At(i).level == level) out.push_back(i);
    return out;
}

// The library settings and paths, against the real shell folder lookup and
// private-profile functions (Windows builds, run under Wine).
//
// Every test points the Common Documents folder at a fresh temporary folder
// of its own and puts the previous setting back afterwards, so that no test
// sees another's fixtures.ini and none touches the real library.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "library/LibrarySettings.h"
#include "tests/support/TestPrinting.h"

namespace {

constexpr const wchar_t* kShellFoldersKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const wchar_t* kUserShellFoldersKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr const wchar_t* kCommonDocumentsValue = L"Common Documents";
// The system's own setting, which Wine's prefixes have too.
constexpr const wchar_t* kDefaultCommonDocuments = L"%PUBLIC%\\Documents";
// Start of the names of the temporary folders made here.
constexpr const wchar_t* kTemporaryFolderPrefix = L"\\korvo-settings-";

// One registry value as it was before a test changed it.
class SavedRegistryValue {
public:
    SavedRegistryValue(HKEY root, const wchar_t* keyPath, const wchar_t* valueName)
        : m_root(root), m_keyPath(keyPath), m_valueName(valueName)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(m_root, m_keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return;
        DWORD size = 0;
        if (RegQueryValueExW(key, m_valueName, nullptr, &m_type, nullptr, &size) == ERROR_SUCCESS) {
            m_data.resize(size);
            if (RegQueryValueExW(key, m_valueName, nullptr, &m_type, m_data.data(), &size) == ERROR_SUCCESS) {
                m_data.resize(size);
                m_present = true;
            }
        }
        RegCloseKey(key);
    }

    // The value if it is a string, else nothing.
    std::optional<std::wstring> String() const
    {
        if (!m_present || (m_type != REG_SZ && m_type != REG_EXPAND_SZ)) return std::nullopt;
        std::wstring text(reinterpret_cast<const wchar_t*>(m_data.data()), m_data.size() / sizeof(wchar_t));
        text.resize(std::wcslen(text.c_str()));
        return text;
    }

    // Makes Restore put this string back instead.
    void Replace(DWORD type, const std::wstring& text)
    {
        const auto* bytes = reinterpret_cast<const BYTE*>(text.c_str());
        m_data.assign(bytes, bytes + (text.size() + 1) * sizeof(wchar_t));
        m_type = type;
        m_present = true;
    }

    // Puts the value back as it was, or removes it if there was none.
    LSTATUS Restore() const
    {
        HKEY key = nullptr;
        LSTATUS status = RegCreateKeyExW(m_root, m_keyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
        if (status != ERROR_SUCCESS) return status;
        if (m_present)
            status = RegSetValueExW(key, m_valueName, 0, m_type, m_data.data(), static_cast<DWORD>(m_data.size()));
        else
            status = RegDeleteValueW(key, m_valueName);
        RegCloseKey(key);
        return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
    }

private:
    HKEY m_root;
    const wchar_t* m_keyPath;
    const wchar_t* m_valueName;
    bool m_present = false;
    DWORD m_type = REG_NONE;
    std::vector<BYTE> m_data;
};

LSTATUS SetExpandString(const wchar_t* keyPath, const wchar_t* valueName, const std::wstring& text)
{
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) return status;
    status = RegSetValueExW(key, valueName, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return status;
}

// The shell's answer, asked the way the library asks it.
std::wstring ShellCommonDocuments()
{
    wchar_t buffer[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_COMMON_DOCUMENTS, nullptr, 0, buffer);
    return buffer;
}

// A new, empty folder below the temporary folder, without trailing backslash.
std::wstring MakeTemporaryFolder()
{
    wchar_t temp[MAX_PATH + 1] = {};
    DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    std::wstring base(temp, length);
    if (!base.empty() && base.back() == L'\\') base.pop_back();
    for (unsigned attempt = 0;; ++attempt) {
        std::wstring folder = base + kTemporaryFolderPrefix + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(attempt);
        if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
}

CString Text(const std::wstring& text) { return CString(text.c_str()); }

// Points Common Documents at a fresh temporary folder for one test.
class LibrarySettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The setting already names a temporary folder of these tests: a
        // run killed before its TearDown left it (the folder is gone), or
        // another run uses this prefix at the same time. Either way the
        // system's setting is what must be put back.
        auto previous = m_userShellFolders.String();
        if (previous && previous->find(kTemporaryFolderPrefix) != std::wstring::npos) {
            bool running = GetFileAttributesW(previous->c_str()) != INVALID_FILE_ATTRIBUTES;
            std::printf("Common Documents names %s; %%PUBLIC%%\\Documents is put back afterwards\n",
                        running ? "the folder of another run that is using this prefix now"
                                : "the folder of a run that was interrupted");
            m_userShellFolders.Replace(REG_EXPAND_SZ, kDefaultCommonDocuments);
        }
        m_documents = MakeTemporaryFolder();
        ASSERT_FALSE(m_documents.empty()) << "no temporary folder, error " << GetLastError();
        ASSERT_EQ(SetExpandString(kUserShellFoldersKey, kCommonDocumentsValue, m_documents), ERROR_SUCCESS);
        m_redirected = true;
        // The shell reads the value afresh at every lookup.
        ASSERT_EQ(ShellCommonDocuments(), m_documents);
        ASSERT_EQ(GetCommonDocumentsFolder(), Text(m_documents));
    }

    void TearDown() override
    {
        if (m_redirected) {
            // The shell copies what it finds in "User Shell Folders",
            // expanded, into "Shell Folders"; both are put back.
            EXPECT_EQ(m_userShellFolders.Restore(), ERROR_SUCCESS);
            EXPECT_EQ(m_shellFolders.Restore(), ERROR_SUCCESS);
            EXPECT_NE(ShellCommonDocuments(), m_documents);
        }
        if (!m_documents.empty()) {
            std::error_code error;
            std::filesystem::remove_all(std::filesystem::path(m_documents), error);
            EXPECT_FALSE(error) << error.message();
        }
    }

    std::wstring Documents() const { return m_documents; }
    std::wstring KorvoFolder() const { return m_documents + L"\\Korvo"; }
    std::wstring SettingsFile() const { return KorvoFolder() + L"\\fixtures.ini"; }
    std::wstring DefaultDirectory() const { return KorvoFolder() + L"\\fixtures"; }

    // Writes one key of fixtures.ini as the settings dialog does.
    void WriteSetting(const wchar_t* section, const wchar_t* key, const std::wstring& value) const
    {
        CreateDirectoryW(KorvoFolder().c_str(), nullptr);
        ASSERT_TRUE(WritePrivateProfileStringW(section, key, value.c_str(), SettingsFile().c_str()))
            << "error " << GetLastError();
    }

    // Replaces "{default}" at the start of an expected path with the default
    // library directory of this test's Common Documents folder.
    CString Expand(const std::wstring& expected) const
    {
        static const std::wstring token = L"{default}";
        if (expected.starts_with(token)) return Text(DefaultDirectory() + expected.substr(token.size()));
        return Text(expected);
    }

private:
    // Taken before SetUp changes anything.
    SavedRegistryValue m_userShellFolders{HKEY_LOCAL_MACHINE, kUserShellFoldersKey, kCommonDocumentsValue};
    SavedRegistryValue m_shellFolders{HKEY_LOCAL_MACHINE, kShellFoldersKey, kCommonDocumentsValue};
    std::wstring m_documents;
    bool m_redirected = false;
};

constexpr const wchar_t* kSetupSection = L"setup directory";
constexpr const wchar_t* kPartsSection = L"parts directory";

// One key written into fixtures.ini.
struct Setting {
    const wchar_t* section;
    const wchar_t* key;
    std::wstring value;
};

// A directory of length characters (at least 11).
std::wstring LongValue(size_t length = 300)
{
    std::wstring value = L"D:\\Library\\";
    for (int i = 0; value.size() < length; ++i) value += static_cast<wchar_t>(L'a' + i % 26);
    return value;
}

// ---------------------------------------------------------------------------
// Where the settings file lies and the two directories it gives.

TEST_F(LibrarySettings, SettingsFileLiesInTheKorvoFolderOfCommonDocuments)
{
    EXPECT_EQ(GetSettingsFilePath(), Text(Documents() + L"\\Korvo\\fixtures.ini"));
}

TEST_F(LibrarySettings, LookupsCreateNoFolderAndNoFile)
{
    GetSettingsFilePath();
    GetSetupDirectory();
    GetPartsDirectory();
    GetFixtureFilePath(WIDE("Vice"));
    GetThumbnailPath(WIDE("Vice"));
    GetFixtureSearchPattern();
    GetPartFilePath(WIDE("Vice"), WIDE(".part"));
    EXPECT_EQ(GetFileAttributesW(KorvoFolder().c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(Documents())));
}

struct DirectoryCase {
    const char* name;
    std::vector<Setting> settings; // none: no fixtures.ini at all
    std::wstring setup;            // "{default}" stands for the default directory
    std::wstring parts;
};

void PrintTo(const DirectoryCase& test, std::ostream* out) { *out << test.name; }

class LibraryDirectories : public LibrarySettings, public ::testing::WithParamInterface<DirectoryCase> {};

TEST_P(LibraryDirectories, AreReadFromTheSettingsFile)
{
    for (const Setting& setting : GetParam().settings) WriteSetting(setting.section, setting.key, setting.value);
    ASSERT_EQ(GetFileAttributesW(SettingsFile().c_str()) != INVALID_FILE_ATTRIBUTES, !GetParam().settings.empty());

    EXPECT_EQ(GetSetupDirectory(), Expand(GetParam().setup));
    EXPECT_EQ(GetPartsDirectory(), Expand(GetParam().parts));
}

std::vector<DirectoryCase> DirectoryCases()
{
    const std::wstring longValue = LongValue();
    return {
        {"NoSettingsFile", {}, L"{default}", L"{default}"},
        {"OnlySetupSection", {{kSetupSection, L"dir", L"D:\\Fixtures\\Setup"}}, L"D:\\Fixtures\\Setup", L"{default}"},
        {"OnlyPartsSection", {{kPartsSection, L"dir", L"D:\\Fixtures\\Parts"}}, L"{default}", L"D:\\Fixtures\\Parts"},
        {"BothSections",
         {{kSetupSection, L"dir", L"D:\\Fixtures\\Setup"}, {kPartsSection, L"dir", L"E:\\Parts"}},
         L"D:\\Fixtures\\Setup",
         L"E:\\Parts"},
        {"SectionWithoutDirKey", {{kSetupSection, L"folder", L"D:\\Elsewhere"}}, L"{default}", L"{default}"},
        {"EmptySetupValue", {{kSetupSection, L"dir", L""}}, L"", L"{default}"},
        {"EmptyValuesInBoth", {{kSetupSection, L"dir", L""}, {kPartsSection, L"dir", L""}}, L"", L""},
        {"TrailingBackslashIsKept", {{kSetupSection, L"dir", L"D:\\Fixtures\\"}}, L"D:\\Fixtures\\", L"{default}"},
        {"RelativeValueIsKept", {{kPartsSection, L"dir", L"parts"}}, L"{default}", L"parts"},
        {"ValueOf300CharactersIsWhole",
         {{kSetupSection, L"dir", longValue}, {kPartsSection, L"dir", longValue}},
         longValue,
         longValue},
        {"ValueOf260CharactersIsWhole", {{kSetupSection, L"dir", LongValue(260)}}, LongValue(260), L"{default}"},
        {"ValueOf5000CharactersIsWhole", {{kPartsSection, L"dir", LongValue(5000)}}, L"{default}", LongValue(5000)},
        {"ValueOf259CharactersIsWhole",
         {{kSetupSection, L"dir", longValue.substr(0, 259)}},
         longValue.substr(0, 259),
         L"{default}"},
    };
}

INSTANTIATE_TEST_SUITE_P(Settings, LibraryDirectories, ::testing::ValuesIn(DirectoryCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The library paths built from the directories.

enum class PathKind { FixtureFile, Thumbnail, SearchPattern, PartFile };

struct PathCase {
    const char* name;
    std::vector<Setting> settings;
    PathKind kind;
    const wchar_t* fixtureOrPartName; // unused for the search pattern
    const wchar_t* partFileSuffix;    // part files only
    std::wstring expected;            // "{default}" stands for the default directory
};

void PrintTo(const PathCase& test, std::ostream* out) { *out << test.name; }

CString LibraryPath(const PathCase& test)
{
    switch (test.kind) {
    case PathKind::FixtureFile: return GetFixtureFilePath(test.fixtureOrPartName);
    case PathKind::Thumbnail: return GetThumbnailPath(test.fixtureOrPartName);
    case PathKind::SearchPattern: return GetFixtureSearchPattern();
    case PathKind::PartFile: return GetPartFilePath(test.fixtureOrPartName, test.partFileSuffix);
    }
    return CString();
}

class LibraryPaths : public LibrarySettings, public ::testing::WithParamInterface<PathCase> {};

TEST_P(LibraryPaths, AreTheDirectoryFollowedByTheName)
{
    for (const Setting& setting : GetParam().settings) WriteSetting(setting.section, setting.key, setting.value);
    EXPECT_EQ(LibraryPath(GetParam()), Expand(GetParam().expected));
}

std::vector<PathCase> PathCases()
{
    const std::vector<Setting> configured = {
        {kSetupSection, L"dir", L"D:\\Fixtures\\Setup"},
        {kPartsSection, L"dir", L"D:\\Fixtures\\Parts"},
    };
    const std::vector<Setting> emptySetup = {{kSetupSection, L"dir", L""}};
    const std::vector<Setting> emptyParts = {{kPartsSection, L"dir", L""}};
    using enum PathKind;
    return {
        {"FixtureFileInDefaultDirectory", {}, FixtureFile, L"Vice", nullptr, L"{default}\\Vice.smk"},
        {"ThumbnailInDefaultDirectory", {}, Thumbnail, L"Vice", nullptr, L"{default}\\Vice.png"},
        {"SearchPatternInDefaultDirectory", {}, SearchPattern, nullptr, nullptr, L"{default}\\*.smk"},
        {"PartFileInDefaultDirectory", {}, PartFile, L"Vice", L".part", L"{default}\\Vice.part"},
        {"FixtureFileInSetupDirectory", configured, FixtureFile, L"Vice", nullptr, L"D:\\Fixtures\\Setup\\Vice.smk"},
        {"ThumbnailInSetupDirectory", configured, Thumbnail, L"Vice", nullptr, L"D:\\Fixtures\\Setup\\Vice.png"},
        {"SearchPatternInSetupDirectory", configured, SearchPattern, nullptr, nullptr, L"D:\\Fixtures\\Setup\\*.smk"},
        {"PartFileInPartsDirectory", configured, PartFile, L"Vice part", L".part",
         L"D:\\Fixtures\\Parts\\Vice part.part"},
        {"FixtureFileOfNameWithDot", configured, FixtureFile, L"Vice 6.5", nullptr,
         L"D:\\Fixtures\\Setup\\Vice 6.5.smk"},
        {"ThumbnailOfNameWithDot", configured, Thumbnail, L"Vice 6.5", nullptr, L"D:\\Fixtures\\Setup\\Vice 6.5.png"},
        {"FixtureFileOfNameEndingInSmk", configured, FixtureFile, L"Vice.smk", nullptr,
         L"D:\\Fixtures\\Setup\\Vice.smk.smk"},
        {"PartFileOfNameWithDot", configured, PartFile, L"Vice 6.5", L".part", L"D:\\Fixtures\\Parts\\Vice 6.5.part"},
        {"PartFileWithoutSuffix", configured, PartFile, L"Vice", L"", L"D:\\Fixtures\\Parts\\Vice"},
        {"FixtureFileWithEmptySetupDirectory", emptySetup, FixtureFile, L"Vice", nullptr, L"\\Vice.smk"},
        {"ThumbnailWithEmptySetupDirectory", emptySetup, Thumbnail, L"Vice", nullptr, L"\\Vice.png"},
        {"SearchPatternWithEmptySetupDirectory", emptySetup, SearchPattern, nullptr, nullptr, L"\\*.smk"},
        {"PartFileWithEmptySetupDirectory", emptySetup, PartFile, L"Vice", L".part", L"{default}\\Vice.part"},
        {"PartFileWithEmptyPartsDirectory", emptyParts, PartFile, L"Vice", L".part", L"\\Vice.part"},
        {"FixtureFileWithEmptyPartsDirectory", emptyParts, FixtureFile, L"Vice", nullptr, L"{default}\\Vice.smk"},
    };
}

INSTANTIATE_TEST_SUITE_P(Settings, LibraryPaths, ::testing::ValuesIn(PathCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A directory too long for the platform: never another folder, and a message.

// A value cut to what a MAX_PATH buffer holds (259 characters) can name
// another existing folder, from which the library would be listed and placed.
TEST_F(LibrarySettings, ALongSetupDirectoryDoesNotNameTheFolderOfItsFirst259Characters)
{
    std::wstring chosen = Documents() + L"\\";
    while (chosen.size() < 300) chosen += L"x";
    const std::wstring cut = chosen.substr(0, 259);
    ASSERT_TRUE(CreateDirectoryW(cut.c_str(), nullptr)) << "error " << GetLastError();
    WriteSetting(kSetupSection, L"dir", chosen);

    EXPECT_EQ(GetSetupDirectory(), Text(chosen));
    EXPECT_EQ(GetFixtureSearchPattern(), Text(chosen + L"\\*.smk"));
    EXPECT_NE(GetFixtureFilePath(WIDE("Vice")), Text(cut + L"\\Vice.smk"));
    EXPECT_FALSE(GetLibraryDirectoryProblem().IsEmpty());
}

struct ProblemCase {
    const char* name;
    std::vector<Setting> settings;
    const wchar_t* named; // the setting the message names; null: no message
};

void PrintTo(const ProblemCase& test, std::ostream* out) { *out << test.name; }

class LibraryDirectoryProblem : public LibrarySettings, public ::testing::WithParamInterface<ProblemCase> {};

TEST_P(LibraryDirectoryProblem, NamesTheSettingThatIsTooLong)
{
    for (const Setting& setting : GetParam().settings) WriteSetting(setting.section, setting.key, setting.value);
    const std::wstring problem = GetLibraryDirectoryProblem().GetString();
    if (!GetParam().named) {
        EXPECT_EQ(problem, L"");
        return;
    }
    EXPECT_NE(problem.find(GetParam().named), std::wstring::npos) << ::testing::PrintToString(Text(problem));
    EXPECT_NE(problem.find(SettingsFile()), std::wstring::npos) << ::testing::PrintToString(Text(problem));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LibraryDirectoryProblem,
    ::testing::Values(
        ProblemCase{"NoSettingsFile", {}, nullptr},
        ProblemCase{"LongestUsableDirectories",
                    {{kSetupSection, L"dir", LongValue(kLongestLibraryDirectory)},
                     {kPartsSection, L"dir", LongValue(kLongestLibraryDirectory)}},
                    nullptr},
        ProblemCase{"SetupDirectoryOneTooLong",
                    {{kSetupSection, L"dir", LongValue(kLongestLibraryDirectory + 1)}},
                    L"setup directory is 248 characters long"},
        ProblemCase{"PartsDirectoryOf300", {{kPartsSection, L"dir", LongValue(300)}},
                    L"parts directory is 300 characters long"},
        ProblemCase{"BothTooLongNamesTheSetupDirectory",
                    {{kSetupSection, L"dir", LongValue(400)}, {kPartsSection, L"dir", LongValue(300)}},
                    L"setup directory is 400 characters long"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Nothing is cached: every call reads fixtures.ini again.

TEST_F(LibrarySettings, ChangesToTheSettingsFileAreSeenAtTheNextCall)
{
    EXPECT_EQ(GetSetupDirectory(), Text(DefaultDirectory()));
    EXPECT_EQ(GetFixtureFilePath(WIDE("Vice")), Text(DefaultDirectory() + L"\\Vice.smk"));

    WriteSetting(kSetupSection, L"dir", L"D:\\First");
    EXPECT_EQ(GetSetupDirectory(), CString(WIDE("D:\\First")));
    EXPECT_EQ(GetFixtureFilePath(WIDE("Vice")), CString(WIDE("D:\\First\\Vice.smk")));

    WriteSetting(kSetupSection, L"dir", L"D:\\Second");
    EXPECT_EQ(GetSetupDirectory(), CString(WIDE("D:\\Second")));
    EXPECT_EQ(GetThumbnailPath(WIDE("Vice")), CString(WIDE("D:\\Second\\Vice.png")));
    EXPECT_EQ(GetFixtureSearchPattern(), CString(WIDE("D:\\Second\\*.smk")));

    WriteSetting(kPartsSection, L"dir", L"D:\\Parts");
    EXPECT_EQ(GetPartFilePath(WIDE("Vice"), WIDE(".part")), CString(WIDE("D:\\Parts\\Vice.part")));

    ASSERT_TRUE(DeleteFileW(SettingsFile().c_str()));
    EXPECT_EQ(GetSetupDirectory(), Text(DefaultDirectory()));
    EXPECT_EQ(GetPartsDirectory(), Text(DefaultDirectory()));
}

TEST_F(LibrarySettings, AMovedCommonDocumentsFolderIsSeenAtTheNextCall)
{
    WriteSetting(kSetupSection, L"dir", L"D:\\Configured");
    ASSERT_EQ(GetSetupDirectory(), CString(WIDE("D:\\Configured")));

    // Another Common Documents folder has no fixtures.ini, so the defaults apply there.
    std::wstring other = MakeTemporaryFolder();
    ASSERT_FALSE(other.empty());
    ASSERT_EQ(SetExpandString(kUserShellFoldersKey, kCommonDocumentsValue, other), ERROR_SUCCESS);
    EXPECT_EQ(GetSettingsFilePath(), Text(other + L"\\Korvo\\fixtures.ini"));
    EXPECT_EQ(GetSetupDirectory(), Text(other + L"\\Korvo\\fixtures"));

    ASSERT_EQ(SetExpandString(kUserShellFoldersKey, kCommonDocumentsValue, Documents()), ERROR_SUCCESS);
    EXPECT_EQ(GetSetupDirectory(), CString(WIDE("D:\\Configured")));
    EXPECT_TRUE(RemoveDirectoryW(other.c_str()));
}

// What the shell gives when the Common Documents setting names no usable
// folder. The lookup's result is not examined: Wine's shell reports a folder
// that does not exist as not found but still fills in its path, and an empty
// setting leaves the folder empty, so that the library paths start at the
// root of the current drive.
struct UnusableFolderCase {
    const char* name;
    std::wstring setting; // "{docs}" stands for this test's Common Documents folder
    std::wstring folder;  // what GetCommonDocumentsFolder gives
};

void PrintTo(const UnusableFolderCase& test, std::ostream* out) { *out << test.name; }

class UnusableCommonDocuments : public LibrarySettings, public ::testing::WithParamInterface<UnusableFolderCase> {
protected:
    std::wstring Resolve(const std::wstring& text) const
    {
        static const std::wstring token = L"{docs}";
        return text.starts_with(token) ? Documents() + text.substr(token.size()) : text;
    }
};

TEST_P(UnusableCommonDocuments, GivesPathsBelowWhatTheShellReturns)
{
    const std::wstring folder = Resolve(GetParam().folder);
    ASSERT_EQ(SetExpandString(kUserShellFoldersKey, kCommonDocumentsValue, Resolve(GetParam().setting)), ERROR_SUCCESS);

    EXPECT_EQ(GetCommonDocumentsFolder(), Text(folder));
    EXPECT_EQ(GetSettingsFilePath(), Text(folder + L"\\Korvo\\fixtures.ini"));
    EXPECT_EQ(GetSetupDirectory(), Text(folder + L"\\Korvo\\fixtures"));
    EXPECT_EQ(GetFixtureFilePath(WIDE("Vice")), Text(folder + L"\\Korvo\\fixtures\\Vice.smk"));
}

INSTANTIATE_TEST_SUITE_P(Settings, UnusableCommonDocuments,
                         ::testing::Values(UnusableFolderCase{"EmptySetting", L"", L""},
                                           UnusableFolderCase{"FolderThatDoesNotExist", L"{docs}\\missing",
                                                              L"{docs}\\missing"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

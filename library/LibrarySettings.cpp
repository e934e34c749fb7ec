#include "library/LibrarySettings.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

namespace {

constexpr int kPathBufferLength = MAX_PATH;
constexpr const wchar_t* kSetupSection = L"setup directory";
constexpr const wchar_t* kPartsSection = L"parts directory";

CString SettingsFileIn(const CString& commonDocuments) { return commonDocuments + L"\\Korvo\\fixtures.ini"; }

// The whole value, however long: the profile function cuts what does not fit
// and then returns the buffer's length less one, so the buffer grows until
// the value is shorter than that.
CString ReadProfileString(PCXSTR section, PCXSTR key, const CString& defaultValue, const CString& file)
{
    std::vector<wchar_t> buffer(kPathBufferLength);
    for (;;) {
        const DWORD length = GetPrivateProfileStringW(section, key, defaultValue, buffer.data(),
                                                      static_cast<DWORD>(buffer.size()), file);
        if (length + 1 < buffer.size()) return CString(buffer.data(), static_cast<int>(length));
        buffer.assign(buffer.size() * 2, L'\0');
    }
}

CString ReadDirectory(PCXSTR section)
{
    CString commonDocuments = GetCommonDocumentsFolder();
    return ReadProfileString(section, L"dir", commonDocuments + L"\\Korvo\\fixtures", SettingsFileIn(commonDocuments));
}

// What is wrong with directory for the platform's file functions; empty when nothing is.
CString DirectoryProblem(const CString& directory, PCXSTR section)
{
    const CString tooLong = DescribeTooLongDirectory(directory);
    if (tooLong.IsEmpty()) return CString();
    return CString(L"The ") + section + L" " + tooLong + L". Choose a folder with a shorter path in the settings (" +
        GetSettingsFilePath() + L").";
}

} // namespace

CString DescribeTooLongDirectory(const CString& directory)
{
    if (directory.GetLength() <= kLongestLibraryDirectory) return CString();
    CString words; // Format takes numbers only
    words.Format(L"is %d characters long; Windows cannot use a folder longer than %d characters", directory.GetLength(),
                 kLongestLibraryDirectory);
    return words;
}

CString GetCommonDocumentsFolder()
{
    // The shell's result is not examined: what it left in the buffer is used,
    // and an empty folder makes the library paths start at the drive's root.
    wchar_t buffer[kPathBufferLength] = {};
    SHGetFolderPathW(nullptr, CSIDL_COMMON_DOCUMENTS, nullptr, 0, buffer);
    return CString(buffer);
}

CString GetSettingsFilePath() { return SettingsFileIn(GetCommonDocumentsFolder()); }

CString GetSetupDirectory() { return ReadDirectory(kSetupSection); }

CString GetPartsDirectory() { return ReadDirectory(kPartsSection); }

CString GetLibraryDirectoryProblem()
{
    CString problem = DirectoryProblem(GetSetupDirectory(), kSetupSection);
    return problem.IsEmpty() ? DirectoryProblem(GetPartsDirectory(), kPartsSection) : problem;
}

CString GetFixtureFilePath(const CString& fixtureName) { return FixtureFilePathIn(GetSetupDirectory(), fixtureName); }

CString GetThumbnailPath(const CString& fixtureName) { return GetSetupDirectory() + L"\\" + fixtureName + L".png"; }

CString GetFixtureSearchPattern() { return GetSetupDirectory() + L"\\*.smk"; }

CString GetPartFilePath(const CString& partName, const CString& partFileSuffix)
{
    return GetPartsDirectory() + L"\\" + partName + partFileSuffix;
}

#include "library/LibrarySettings.h"

#include <windows.h>
#include <shlobj.h>

namespace {

constexpr int kPathBufferLength = MAX_PATH;

CString SettingsFileIn(const CString& commonDocuments) { return commonDocuments + L"\\Korvo\\fixtures.ini"; }

CString ReadDirectory(PCXSTR section)
{
    CString commonDocuments = GetCommonDocumentsFolder();
    CString defaultDirectory = commonDocuments + L"\\Korvo\\fixtures";
    wchar_t buffer[kPathBufferLength] = {};
    GetPrivateProfileStringW(section, L"dir", defaultDirectory, buffer, kPathBufferLength,
                             SettingsFileIn(commonDocuments));
    return CString(buffer);
}

} // namespace

CString GetCommonDocumentsFolder()
{
    // The shell's result is not examined: what it left in the buffer is used,
    // and an empty folder makes the library paths start at the drive's root.
    wchar_t buffer[kPathBufferLength] = {};
    SHGetFolderPathW(nullptr, CSIDL_COMMON_DOCUMENTS, nullptr, 0, buffer);
    return CString(buffer);
}

CString GetSettingsFilePath() { return SettingsFileIn(GetCommonDocumentsFolder()); }

CString GetSetupDirectory() { return ReadDirectory(L"setup directory"); }

CString GetPartsDirectory() { return ReadDirectory(L"parts directory"); }

CString GetFixtureFilePath(const CString& fixtureName) { return GetSetupDirectory() + L"\\" + fixtureName + L".smk"; }

CString GetThumbnailPath(const CString& fixtureName) { return GetSetupDirectory() + L"\\" + fixtureName + L".png"; }

CString GetFixtureSearchPattern() { return GetSetupDirectory() + L"\\*.smk"; }

CString GetPartFilePath(const CString& partName, const CString& partFileSuffix)
{
    return GetPartsDirectory() + L"\\" + partName + partFileSuffix;
}

#pragma once
// Where the fixture library lives: the settings file under the shared
// Common Documents folder, the setup and parts directories it names, and the
// paths of every library file. Everything is read afresh at each call.
// The directories are read whole, however long the values are: a cut value
// could name another existing folder.
#include "framework/CString.h"
#include "library/LibraryPaths.h"

// The longest folder path the platform's file functions take (MAX_PATH less
// room for an 8.3 file name and the terminating null).
constexpr int kLongestLibraryDirectory = 247;

// Why directory cannot hold the library, as "is 300 characters long; Windows
// cannot use a folder longer than 247 characters"; empty when it can.
CString DescribeTooLongDirectory(const CString& directory);

CString GetCommonDocumentsFolder();
CString GetSettingsFilePath();
CString GetSetupDirectory();
CString GetPartsDirectory();
// A message for the user when the setup or parts directory cannot be used
// (longer than kLongestLibraryDirectory); empty when both can. Both
// plug-ins' dialogs show it when they open; Rigdrop then lists nothing.
CString GetLibraryDirectoryProblem();

CString GetFixtureFilePath(const CString& fixtureName);
CString GetThumbnailPath(const CString& fixtureName);
CString GetFixtureSearchPattern();
// partFileSuffix: the host's current part-file suffix, as the host gives it.
CString GetPartFilePath(const CString& partName, const CString& partFileSuffix);

#pragma once
// Where the fixture library lives: the settings file under the shared
// Common Documents folder, the setup and parts directories it names, and the
// paths of every library file. Everything is read afresh at each call.
#include "framework/CString.h"

CString GetCommonDocumentsFolder();
CString GetSettingsFilePath();
CString GetSetupDirectory();
CString GetPartsDirectory();

CString GetFixtureFilePath(const CString& fixtureName);
CString GetThumbnailPath(const CString& fixtureName);
CString GetFixtureSearchPattern();
// partFileSuffix: the host's current part-file suffix, as the host gives it.
CString GetPartFilePath(const CString& partName, const CString& partFileSuffix);

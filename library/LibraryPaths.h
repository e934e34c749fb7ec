#pragma once
// How a library file's path is made from its folder: portable, so that code
// which reads many fixture files from one folder builds and is tested
// everywhere.
#include "framework/CString.h"

// The fixture file of that name in the setup directory: folder + "\" + name + ".smk".
CString FixtureFilePathIn(const CString& setupDirectory, const CString& fixtureName);

/*
 * Builds fixture file paths with a backslash separator on every platform.
 */
#include "library/LibraryPaths.h"

CString FixtureFilePathIn(const CString& setupDirectory, const CString& fixtureName)
{
    return setupDirectory + WIDE("\\") + fixtureName + WIDE(".smk");
}

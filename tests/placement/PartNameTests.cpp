// The part name of a fixture must stay inside the parts directory.
#include "rigdrop/placement/PartName.h"

#include <gtest/gtest.h>

namespace {

bool Plain(const CString& name) { return IsPlainPartName(name); }

TEST(IsPlainPartName, AcceptsBaseNames)
{
    EXPECT_TRUE(Plain(WIDE("vice-150")));
    EXPECT_TRUE(Plain(WIDE("Vice 150")));
    EXPECT_TRUE(Plain(WIDE("Vice 6.5")));          // a dot inside the name is no extension to us
    EXPECT_TRUE(Plain(WIDE("..vice")));            // starts with dots, but is no step up
    EXPECT_TRUE(Plain(WIDE("vice..")));
    EXPECT_TRUE(Plain(WIDE("...")));
    EXPECT_TRUE(Plain(WIDE("Spannpratze \u00fc\u00df")));
    EXPECT_TRUE(Plain(WIDE(" x ")));
}

TEST(IsPlainPartName, RefusesTheEmptyName)
{
    EXPECT_FALSE(Plain(CString()));
}

TEST(IsPlainPartName, RefusesTheFolderAndItsParent)
{
    EXPECT_FALSE(Plain(WIDE(".")));
    EXPECT_FALSE(Plain(WIDE("..")));
}

TEST(IsPlainPartName, RefusesFolderSteps)
{
    EXPECT_FALSE(Plain(WIDE("..\\vice")));
    EXPECT_FALSE(Plain(WIDE("../vice")));
    EXPECT_FALSE(Plain(WIDE("sub\\vice")));
    EXPECT_FALSE(Plain(WIDE("sub/vice")));
    EXPECT_FALSE(Plain(WIDE("vice\\")));
    EXPECT_FALSE(Plain(WIDE("vice/")));
}

TEST(IsPlainPartName, RefusesAbsolutePaths)
{
    EXPECT_FALSE(Plain(WIDE("\\vice")));
    EXPECT_FALSE(Plain(WIDE("/tmp/vice")));
    EXPECT_FALSE(Plain(WIDE("C:\\parts\\vice")));
    EXPECT_FALSE(Plain(WIDE("C:vice")));                 // relative to drive C's current folder
    EXPECT_FALSE(Plain(WIDE("\\\\server\\share\\vice"))); // network share
    EXPECT_FALSE(Plain(WIDE("\\\\?\\C:\\vice")));
    EXPECT_FALSE(Plain(WIDE("vice:stream")));            // an alternate data stream
}

TEST(IsPlainPartName, RefusesControlCharacters)
{
    EXPECT_FALSE(Plain(WIDE("vice\t150")));
    EXPECT_FALSE(Plain(WIDE("vice\n")));
    EXPECT_FALSE(Plain(CString(WIDE("vi\0ce"), 5)));
    EXPECT_FALSE(Plain(WIDE("vice\x7f")));
}

} // namespace

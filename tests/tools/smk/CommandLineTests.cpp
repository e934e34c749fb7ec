// Arguments and file names on their way through the command-line parser.
#include <gtest/gtest.h>

#include "framework/TextEncoding.h"
#include "tests/tools/smk/SmkTestSupport.h"
#include "tools/smk/CommandLine.h"

using namespace smktest;

TEST(PathFromArgument, NamesTheFileThatTheArgumentNamed)
{
    ScratchFolder folder;
    const std::u16string name = u"Spannpratze \u00E4 \xD83D\xDE00.smk";
    // The file is created under its UTF-16 name. The argument spells the same name as WTF-8 text,
    // which PathFromArgument must turn back into that file's path.
    WriteText(folder / PathOf(name), "x");
#ifdef _WIN32
    const std::string argument = ToWtf8(CString(folder.Path().wstring())) + "\\" + ToWtf8(Units(name));
#else
    const std::string argument = folder.Path().string() + "/" + ToWtf8(Units(name));
#endif
    EXPECT_TRUE(std::filesystem::exists(PathFromArgument(argument))) << argument;
}

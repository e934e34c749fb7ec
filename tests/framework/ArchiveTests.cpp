#include <gtest/gtest.h>

#include "framework/CArchive.h"
#include "framework/CMemFile.h"
#include "framework/Exceptions.h"

TEST(Archive, RoundTripsValues)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << std::int32_t{7} << 2.5 << CString(WIDE("Vice"));
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    std::int32_t i = 0;
    double d = 0;
    CString s;
    ar >> i >> d >> s;
    EXPECT_EQ(i, 7);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(s, CString(WIDE("Vice")));
}

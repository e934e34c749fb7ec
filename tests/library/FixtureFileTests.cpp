#include <gtest/gtest.h>

#include "framework/CArchive.h"
#include "framework/CMemFile.h"
#include "library/Fixture.h"

TEST(FixtureFile, Placeholder)
{
    Fixture fixture;
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    fixture.Serialize(ar);
    ar.Close();
    EXPECT_EQ(file.Bytes().size(), 53u - 4u);
}

#include "data/Archive.h"
#include "data/Checksum.h"

#include <gtest/gtest.h>

TEST(EntryChecksum, Basics)
{
    EXPECT_EQ(wob::EntryChecksum(nullptr, 0), 0);
}

// The file service.
#include <gtest/gtest.h>

#include "core/FileIO.h"
#include "support/TestSupport.h"

TEST(FileIO, OpenSeekTellAndErrors) {
    testsupport::ScopedTempDir dir;
    FileIO* io = FileIO::getInstance();
    EXPECT_EQ(io->open("missing.txt", "r"), nullptr);

    FileHandle* file = io->open("data.txt", "w+");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(io->printf(file, "%s %d\n", "line", 7), 7);
    EXPECT_EQ(io->seek(file, 0, FileIO::SEEK_FROM_END), 0);
    EXPECT_EQ(io->tell(file), 7);
    EXPECT_EQ(io->seek(file, 0, FileIO::SEEK_FROM_START), 0);
    char buffer[16];
    ASSERT_NE(io->gets(buffer, sizeof(buffer), file), nullptr);
    EXPECT_STREQ(buffer, "line 7\n");
    EXPECT_EQ(io->gets(buffer, sizeof(buffer), file), nullptr);
    EXPECT_NE(io->eof(file), 0);
    EXPECT_EQ(io->close(file), 0);

    EXPECT_EQ(io->rename("data.txt", "moved.txt"), 0);
    EXPECT_EQ(io->remove("moved.txt"), 0);
    EXPECT_EQ(io->remove("moved.txt"), -1);
    EXPECT_EQ(io->close(nullptr), EOF);
}

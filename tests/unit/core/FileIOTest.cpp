// The file service.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// Writes past the limit fail with EFBIG while it is held; SIGXFSZ is ignored meanwhile.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldSignal_);
    }

private:
    struct rlimit old_;
    void (*oldSignal_)(int);
};

void writeText(const char* name, const char* text) {
    FILE* f = std::fopen(name, "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
}

// The names in the working folder.
std::set<std::string> names() {
    std::set<std::string> out;
    DIR* dir = opendir(".");
    while (struct dirent* entry = dir ? readdir(dir) : nullptr) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            out.insert(entry->d_name);
        }
    }
    if (dir) {
        closedir(dir);
    }
    return out;
}

const std::string kReport(300, 'r');

} // namespace

// A file a command writes: a failed write or close removes the file the run made (created or emptied),
// keeps one it appended to, and the run opens that name no more.
TEST(OutputFile, AFailedWriteLeavesNoFileTheRunMade) {
    const std::string held = "held\n";
    struct Case {
        const char* what;
        bool there;     // "held\n" was there before
        bool truncate;
        rlim_t limit;   // 0: none
        bool written;   // what the command tells finish
        int result;
        bool kept;
        std::string after;
    };
    const Case cases[] = {
        {"made, written whole", false, false, 0, true, 0, true, kReport},
        {"appended to, written whole", true, false, 0, true, 0, true, held + kReport},
        {"made, cut by the limit", false, false, 100, true, -1, false, ""},
        {"emptied, cut by the limit", true, true, 100, true, -1, false, ""},
        {"appended to, cut by the limit", true, false, 100, true, -1, true, held + kReport.substr(0, 95)},
        {"made, a failure the command saw", false, true, 0, false, -1, false, ""},
        {"appended to, a failure the command saw", true, false, 0, false, -1, true, held + kReport},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScopedTempDir dir;
        if (c.there) {
            writeText("out.txt", held.c_str());
        }
        OutputFile out;
        FileHandle* file = out.open("out.txt", c.truncate);
        ASSERT_NE(file, nullptr);
        {
            std::unique_ptr<FileSizeLimit> limit(c.limit ? new FileSizeLimit(c.limit) : nullptr);
            FileIO::getInstance()->printf(file, "%s", kReport.c_str());
            EXPECT_EQ(out.finish(c.written), c.result);
        }
        if (c.kept) {
            EXPECT_EQ(testsupport::readFile("out.txt"), c.after);
        } else {
            EXPECT_EQ(names(), std::set<std::string>());
        }
        EXPECT_EQ(out.finish(), 0);
        // A name that failed is not opened again in the run.
        OutputFile again;
        EXPECT_EQ(again.open("out.txt", false) == nullptr, c.result != 0);
    }
}

// A file the run made for one controller is still the run's when a later one appends to it.
TEST(OutputFile, AnAppendToTheRunsOwnFileFailsItWhole) {
    testsupport::ScopedTempDir dir;
    OutputFile first;
    ASSERT_NE(first.open("sum.txt", true), nullptr);
    FileIO::getInstance()->printf(first.handle(), "%s", kReport.c_str());
    ASSERT_EQ(first.finish(), 0);
    OutputFile second;
    ASSERT_NE(second.open("sum.txt", false), nullptr);
    FileSizeLimit limit(400);
    FileIO::getInstance()->printf(second.handle(), "%s", kReport.c_str());
    EXPECT_EQ(second.finish(), -1);
    EXPECT_EQ(names(), std::set<std::string>());
}

// A file written whole or not at all: the old file stays until the new one is complete, and nothing
// else is left beside it.
TEST(ReplacingFile, TheNameChangesOnlyWhenTheFileIsWhole) {
    struct Case {
        const char* what;
        bool there;     // "old\n" was there before, with mode 0640
        rlim_t limit;   // 0: none
        bool commit;
        int result;
        std::string after; // empty: no file
    };
    const Case cases[] = {
        {"made", false, 0, true, 0, kReport},
        {"replaced", true, 0, true, 0, kReport},
        {"made, cut by the limit", false, 100, true, -1, ""},
        {"replaced, cut by the limit", true, 100, true, -1, "old\n"},
        {"replaced, given up", true, 0, false, 0, "old\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScopedTempDir dir;
        if (c.there) {
            writeText("c.bin", "old\n");
            chmod("c.bin", 0640);
        }
        {
            ReplacingFile save;
            FileHandle* file = save.open("c.bin");
            ASSERT_NE(file, nullptr);
            std::unique_ptr<FileSizeLimit> limit(c.limit ? new FileSizeLimit(c.limit) : nullptr);
            FileIO::getInstance()->write(kReport.data(), 1, kReport.size(), file);
            if (c.commit) {
                EXPECT_EQ(save.commit(), c.result);
            }
        }
        if (c.after.empty()) {
            EXPECT_EQ(names(), std::set<std::string>());
            continue;
        }
        EXPECT_EQ(names(), std::set<std::string>{"c.bin"});
        EXPECT_EQ(testsupport::readFile("c.bin"), c.after);
        struct stat info;
        ASSERT_EQ(lstat("c.bin", &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.there ? 0640u : 0600u);
    }
}

// What is at the name must be a regular file or nothing; anything else is refused and kept.
TEST(ReplacingFile, RefusesWhatIsNoRegularFile) {
    testsupport::ScopedTempDir dir;
    writeText("target", "keep\n");
    ASSERT_EQ(symlink("target", "link"), 0);
    ASSERT_EQ(symlink("nowhere", "dangling"), 0);
    ASSERT_EQ(mkdir("folder", 0700), 0);
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    for (const char* name : {"link", "dangling", "folder", "fifo", "missing/c.bin"}) {
        SCOPED_TRACE(name);
        ReplacingFile save;
        EXPECT_EQ(save.open(name), nullptr);
        EXPECT_EQ(save.commit(), -1);
    }
    EXPECT_EQ(names(), (std::set<std::string>{"target", "link", "dangling", "folder", "fifo"}));
    EXPECT_EQ(testsupport::readFile("target"), "keep\n");
}

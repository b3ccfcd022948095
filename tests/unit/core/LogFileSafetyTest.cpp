// Log and copy files planted as links or FIFOs: the target is never touched and nothing blocks.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/CoreTestUtil.h"
#include "core/FileIO.h"
#include "core/KrPrint.h"
#include "core/Log.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

namespace {

using coretest::readFile;

// Uses lstat, so a dangling link counts as existing; stat would follow it and report nothing
// there.
bool exists(const std::string& name) {
    struct stat info;
    return lstat(name.c_str(), &info) == 0;
}

// The type of the name itself, links not followed, or 0 when there is no such name. 0 equals none
// of the types the tests compare with.
mode_t typeOf(const std::string& name) {
    struct stat info;
    return lstat(name.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

void writeText(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

// One writer of a log or copy file, run in a child process.
struct Writer {
    const char* label;
    // The name that write ends up using. Tests plant an entry here before the run and look at it
    // afterwards, so it has to match what the function below sets or leaves as the default.
    const char* file;
    // Runs in the child only, so the modes and names it sets do not reach the next writer. The
    // console copies have no new-file mode and ignore the argument.
    std::function<void(bool newFile)> write;
};

// The rotation tests take kWriters[0] for the writer of Karvo.log, so the application log has to
// stay first.
const Writer kWriters[] = {
    {"application log", "Karvo.log",
     [](bool newFile) {
         setAppLogMode(newFile ? LOG_MODE_NEW_FILE : LOG_MODE_APPEND);
         appLog("t.cpp", 1, LOG_MOD_COMMAND_TOOL, LOG_ERROR, "line");
     }},
    {"renamed application log", "run.log",
     [](bool newFile) {
         setAppLogFile("run.log");
         setAppLogMode(newFile ? LOG_MODE_NEW_FILE : LOG_MODE_APPEND);
         appLog("t.cpp", 1, LOG_MOD_COMMAND_TOOL, LOG_ERROR, "line");
     }},
    {"debug log", "KrDbg.log",
     [](bool newFile) {
         setDebugLogMode(newFile ? LOG_MODE_NEW_FILE : LOG_MODE_APPEND);
         debugLogById("t.cpp", 1, LOG_MOD_COMMAND_TOOL, LOG_FATAL, 0x003);
     }},
    {"console copy", "QuelSAS.log",
     [](bool) {
         KrPrint::getInstance()->setMode(KrPrint::MODE_FILE_COPY);
         KrPrint::getInstance()->print("line\n");
         // print only holds the text; the flush is what opens and writes the copy file, which is
         // the step under test.
         flushConsoleCopy();
     }},
    {"renamed console copy", "copy.log",
     [](bool) {
         KrPrint::getInstance()->setFileName("copy.log");
         KrPrint::getInstance()->setMode(KrPrint::MODE_FILE_COPY);
         KrPrint::getInstance()->print("line\n");
         flushConsoleCopy();
     }},
};

class LogFileSafety : public ::testing::Test {
protected:
    // Every writer in both modes, each in its own child.
    void writeAll(const std::function<void(const Writer&, bool)>& check) {
        // Five writers in two modes make ten calls of check. The same name comes up again in the
        // next mode, so each check has to remove what it planted or the next symlink, mkfifo or
        // mkdir fails.
        for (const Writer& writer : kWriters) {
            for (bool newFile : {false, true}) {
                SCOPED_TRACE(std::string(writer.label) + (newFile ? ", new-file mode" : ", append mode"));
                check(writer, newFile);
            }
        }
    }
    void run(const Writer& writer, bool newFile) {
        // A blocked open would hang the whole test program, so the write happens in a child with a
        // time limit. A failed ASSERT here leaves only this function; the calling test goes on
        // with its own checks.
        testsupport::ChildResult result = testsupport::runInChild([&] { writer.write(newFile); }, 5);
        ASSERT_FALSE(result.timedOut) << "the write blocked";
        EXPECT_EQ(result.exitCode, 0);
    }
    testsupport::ScopedTempDir dir;
};

} // namespace

// The target has text of its own, so both an append and a truncation through the link would show.
// The link must also still be a link afterwards, not replaced by a regular file.
TEST_F(LogFileSafety, LinkToAFileLeavesTheTargetAlone) {
    writeAll([&](const Writer& writer, bool newFile) {
        writeText("target", "keep\n");
        ASSERT_EQ(symlink("target", writer.file), 0);
        run(writer, newFile);
        EXPECT_EQ(readFile("target"), "keep\n");
        EXPECT_EQ(typeOf(writer.file), static_cast<mode_t>(S_IFLNK));
        unlink(writer.file);
    });
}

// An open that creates files would follow the link and make "nowhere", although no such file was
// there before.
TEST_F(LogFileSafety, DanglingLinkCreatesNothing) {
    writeAll([&](const Writer& writer, bool newFile) {
        ASSERT_EQ(symlink("nowhere", writer.file), 0);
        run(writer, newFile);
        EXPECT_FALSE(exists("nowhere"));
        EXPECT_EQ(typeOf(writer.file), static_cast<mode_t>(S_IFLNK));
        unlink(writer.file);
    });
}

// Opening a FIFO for writing normally waits until somebody reads it. Nobody does here, so a plain
// open would run into the child's time limit.
TEST_F(LogFileSafety, FifoWithoutReaderDoesNotBlock) {
    writeAll([&](const Writer& writer, bool newFile) {
        ASSERT_EQ(mkfifo(writer.file, 0600), 0);
        run(writer, newFile);
        EXPECT_EQ(typeOf(writer.file), static_cast<mode_t>(S_IFIFO));
        unlink(writer.file);
    });
}

// With a reader the open succeeds, so only the type check keeps the line out of the FIFO.
TEST_F(LogFileSafety, FifoWithReaderGetsNothing) {
    writeAll([&](const Writer& writer, bool newFile) {
        ASSERT_EQ(mkfifo(writer.file, 0600), 0);
        // Non-blocking, since a plain open for reading would itself wait for a writer. It comes
        // before the run so that the writer finds a reader.
        int reader = open(writer.file, O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        run(writer, newFile);
        char buffer[64];
        // The writer has ended by now: an empty FIFO gives 0 or an error, and a single byte that
        // got in would give 1 or more.
        EXPECT_LE(read(reader, buffer, sizeof buffer), 0);
        close(reader);
        unlink(writer.file);
    });
}

TEST_F(LogFileSafety, DirectoryIsLeftAlone) {
    writeAll([&](const Writer& writer, bool newFile) {
        ASSERT_EQ(mkdir(writer.file, 0700), 0);
        run(writer, newFile);
        EXPECT_EQ(typeOf(writer.file), static_cast<mode_t>(S_IFDIR));
        // rmdir removes only an empty folder, so its success also proves that no file was made
        // inside.
        EXPECT_EQ(rmdir(writer.file), 0) << "nothing was written into it";
    });
}

TEST_F(LogFileSafety, NewFilesAreTheOwnersOnly) {
    // With no bits masked, the 0600 found below can only come from the mode the writers themselves
    // ask for. The child inherits this mask.
    mode_t old = umask(0);
    writeAll([&](const Writer& writer, bool newFile) {
        run(writer, newFile);
        struct stat info;
        ASSERT_EQ(stat(writer.file, &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        // Shows that each writer really writes to its name when nothing is in the way. Without
        // this, the tests with planted entries would also pass for a writer that does nothing.
        EXPECT_FALSE(readFile(writer.file).empty());
        unlink(writer.file);
    });
    // The mask belongs to the whole process, so later tests would otherwise create files with it.
    umask(old);
}

namespace {

// 512 KiB, a size at which the application log is moved to Karvo.log.1 before the next line is
// written.
const std::string kFull(524288, 'x');

} // namespace

// The older name is a planted link: the link is replaced, its target is not written.
TEST_F(LogFileSafety, RotationReplacesALinkAtTheOlderName) {
    // Rotation is expected in both modes: new-file mode must also keep the full log under the
    // older name before it starts afresh.
    for (bool newFile : {false, true}) {
        SCOPED_TRACE(newFile ? "new-file mode" : "append mode");
        writeText("target", "keep\n");
        writeText("Karvo.log", kFull);
        ASSERT_EQ(symlink("target", "Karvo.log.1"), 0);
        run(kWriters[0], newFile);
        EXPECT_EQ(readFile("target"), "keep\n");
        // A regular file here means the rename took the place of the link. Had the old text been
        // copied to that name instead, it would have gone through the link into "target".
        EXPECT_EQ(typeOf("Karvo.log.1"), static_cast<mode_t>(S_IFREG));
        EXPECT_EQ(readFile("Karvo.log.1"), kFull);
        // The new log holds just what this run wrote, far less than the 524288 bytes moved away.
        EXPECT_LT(readFile("Karvo.log").size(), 200u);
        unlink("Karvo.log");
        unlink("Karvo.log.1");
    }
}

// A link at the log's own name is neither rotated nor written through.
TEST_F(LogFileSafety, LinkToAFullFileIsNotRotated) {
    for (bool newFile : {false, true}) {
        SCOPED_TRACE(newFile ? "new-file mode" : "append mode");
        writeText("target", kFull);
        ASSERT_EQ(symlink("target", "Karvo.log"), 0);
        run(kWriters[0], newFile);
        EXPECT_EQ(readFile("target"), kFull);
        EXPECT_EQ(typeOf("Karvo.log"), static_cast<mode_t>(S_IFLNK));
        // Renaming the link would leave it at the older name, so nothing may be there, even though
        // the file it points to has reached the size for rotation.
        EXPECT_FALSE(exists("Karvo.log.1"));
        unlink("Karvo.log");
    }
}

TEST(FileIOLog, OpenLogModesAndRefusals) {
    testsupport::ScopedTempDir dir;
    FileIO* io = FileIO::getInstance();
    struct Case {
        const char* label;
        bool truncate;
        const char* expect;
    } cases[] = {
        {"append", false, "old\nnew\n"},
        {"truncate", true, "new\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeText("log", "old\n");
        FileHandle* file = io->openLog("log", c.truncate);
        ASSERT_NE(file, nullptr);
        // The handle is cast to the C library variant to get at its stream, as the flags checked
        // next belong to the descriptor below it.
        int fd = fileno(static_cast<FileHandleLibStdC*>(file)->stream);
        EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "the file stays with this process";
        EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "writes block as usual once open";
        io->printf(file, "new\n");
        io->close(file);
        EXPECT_EQ(readFile("log"), c.expect);
    }

    ASSERT_EQ(mkdir("folder", 0700), 0);
    // A folder, a name in a missing folder and a null name all give a null handle, which callers
    // have to expect.
    EXPECT_EQ(io->openLog("folder", false), nullptr);
    EXPECT_EQ(io->openLog("missing/log", false), nullptr);
    EXPECT_EQ(io->openLog(nullptr, false), nullptr);
}

// Every stdio mode that writes goes through the safe open; only reading follows a link.
TEST(FileIOWrite, WritingModesRefusePlantedNames) {
    testsupport::ScopedTempDir dir;
    FileIO* io = FileIO::getInstance();
    struct Mode {
        const char* mode;
        // r+ writes from the start without truncating. "new\n" is as long as "old\n", four bytes,
        // so it covers the old text fully and leaves the same result as w.
        const char* expect; // "old\n" was there, then "new\n" is written
    } modes[] = {{"w", "new\n"},       {"wb", "new\n"},      {"w+", "new\n"}, {"a", "old\nnew\n"},
                 {"ab", "old\nnew\n"}, {"a+", "old\nnew\n"}, {"r+", "new\n"}};
    struct PlantedName {
        const char* label;
        std::function<void()> make;
    } plants[] = {
        {"link", [] { ASSERT_EQ(symlink("target", "out"), 0); }},
        {"dangling link", [] { ASSERT_EQ(symlink("nowhere", "out"), 0); }},
        {"FIFO", [] { ASSERT_EQ(mkfifo("out", 0600), 0); }},
        {"directory", [] { ASSERT_EQ(mkdir("out", 0700), 0); }},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.mode);
        writeText("out", "old\n");
        FileHandle* file = io->open("out", m.mode);
        ASSERT_NE(file, nullptr);
        int fd = fileno(static_cast<FileHandleLibStdC*>(file)->stream);
        EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
        EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
        io->printf(file, "new\n");
        EXPECT_EQ(io->close(file), 0);
        EXPECT_EQ(readFile("out"), m.expect);
        unlink("out");
        for (const PlantedName& plant : plants) {
            SCOPED_TRACE(plant.label);
            writeText("target", "keep\n");
            plant.make();
            // In a child again, because a mode that blocks on the FIFO would stop the test. The
            // exit code carries the answer back: 0 when the open was refused, 1 when it gave a
            // handle.
            testsupport::ChildResult result = testsupport::runInChild(
                [&] { _exit(FileIO::getInstance()->open("out", m.mode) == nullptr ? 0 : 1); }, 5);
            ASSERT_FALSE(result.timedOut) << "the open blocked";
            EXPECT_EQ(result.exitCode, 0) << "the name was opened";
            EXPECT_EQ(readFile("target"), "keep\n");
            EXPECT_FALSE(exists("nowhere"));
            // rmdir works for the planted folder only; it fails on a link or a FIFO, which unlink
            // then removes. The name must be free for the next plant.
            if (rmdir("out") != 0) {
                unlink("out");
            }
        }
    }
    // The mask is cleared around this one open, so that 0600 is the mode asked for and not what a
    // mask left over.
    mode_t old = umask(0);
    FileHandle* fresh = io->open("fresh", "wb");
    umask(old);
    ASSERT_NE(fresh, nullptr);
    io->close(fresh);
    struct stat info;
    ASSERT_EQ(lstat("fresh", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(io->open("missing", "r+"), nullptr) << "r+ makes no file";
    EXPECT_FALSE(exists("missing"));

    writeText("target", "keep\n");
    ASSERT_EQ(symlink("target", "link"), 0);
    FileHandle* read = io->open("link", "r");
    ASSERT_NE(read, nullptr) << "a file read may be reached through a link";
    io->close(read);
}

TEST(FileIOLog, SizeOnlyOfRegularFiles) {
    testsupport::ScopedTempDir dir;
    FileIO* io = FileIO::getInstance();
    writeText("log", "12345");
    ASSERT_EQ(symlink("log", "link"), 0);
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    ASSERT_EQ(mkdir("folder", 0700), 0);
    EXPECT_EQ(io->logSize("log"), 5);
    // The link leads to a log of 5 bytes, yet the answer is about the link itself. Whatever is not
    // a regular file gives -1, as do a missing and a null name.
    EXPECT_EQ(io->logSize("link"), -1);
    EXPECT_EQ(io->logSize("fifo"), -1);
    EXPECT_EQ(io->logSize("folder"), -1);
    EXPECT_EQ(io->logSize("missing"), -1);
    EXPECT_EQ(io->logSize(nullptr), -1);
}

namespace {

// Plants one kind of entry at a name in the working directory.
struct Plant {
    const char* label;
    std::function<void(const std::string& name)> make;
};

// The link targets are relative, and a relative target is resolved from the link's own folder. A
// link planted in another folder therefore points to the "target" beside it.
const Plant kPlants[] = {
    {"link", [](const std::string& name) { (void)symlink("target", name.c_str()); }},
    {"dangling link", [](const std::string& name) { (void)symlink("nowhere", name.c_str()); }},
    {"FIFO", [](const std::string& name) { (void)mkfifo(name.c_str(), 0600); }},
    {"directory", [](const std::string& name) { (void)mkdir(name.c_str(), 0700); }},
};

} // namespace

// The program with all three file names planted runs as it does in a clean folder (commands that
// print no clock time, so the two outputs compare).
TEST(LogFileSafetyProgram, PlantedLogNamesChangeNothing) {
    testsupport::ScopedTempDir dir;
    // The third command renames the application log to copy.log, which is why that name is planted
    // too. Four commands with four plants give 16 pairs of runs.
    const std::vector<std::vector<std::string>> commands = {{"-AdpCount"},
                                                            {"-AdpCount", "-NewFile"},
                                                            {"-AdpCount", "-AppLogFile", "copy.log"},
                                                            {"/c0/bbu", "show"}};
    for (const Plant& plant : kPlants) {
        for (const std::vector<std::string>& command : commands) {
            SCOPED_TRACE(std::string(plant.label) + ": " + command[0] + " " + command.back());
            std::string clean = dir.file("clean"), planted = dir.file("planted");
            // mkdir fails on an existing folder, so both are deleted at the end of each round.
            ASSERT_EQ(mkdir(clean.c_str(), 0700), 0);
            ASSERT_EQ(mkdir(planted.c_str(), 0700), 0);
            writeText(planted + "/target", "keep\n");
            for (const char* name : {"Karvo.log", "KrDbg.log", "QuelSAS.log", "copy.log"}) {
                plant.make(planted + "/" + name);
            }
            std::vector<std::string> args{testsupport::buildDir() + "/arcocli"};
            args.insert(args.end(), command.begin(), command.end());
            // Each run gets a state file in its own folder, so nothing the first run stores can
            // change what the second one prints.
            testsupport::ChildResult expected =
                testsupport::runProgram(args, clean, {"ARDSIM_STATE=" + clean + "/state.json"});
            testsupport::ChildResult got =
                testsupport::runProgram(args, planted, {"ARDSIM_STATE=" + planted + "/state.json"});
            ASSERT_FALSE(expected.timedOut);
            ASSERT_FALSE(got.timedOut) << "the program blocked";
            EXPECT_EQ(got.out, expected.out);
            EXPECT_EQ(got.exitCode, expected.exitCode);
            EXPECT_EQ(readFile(planted + "/target"), "keep\n");
            EXPECT_FALSE(exists(planted + "/nowhere"));
            (void)std::system(("rm -rf '" + clean + "' '" + planted + "'").c_str());
        }
    }
}

// The console printer: paging, modes and the copy file, its held texts and where they are written.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "core/CoreTestUtil.h"
#include "core/FileIO.h"
#include "core/KrPrint.h"
#include "core/Log.h"
#include "core/json/Output.h"
#include "ctrl/System.h"
#include "support/TestSupport.h"
#include "support/TimeLimit.h"

namespace {

using coretest::readFile;

// Console printer with a known state; standard input comes from a file of the test's keys.
class KrPrintTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override {
        reset();
        ASSERT_NE(freopen("/dev/null", "r", stdin), nullptr);
    }
    void reset() {
        KrPrint* printer = KrPrint::getInstance();
        printer->setMode(KrPrint::MODE_CONSOLE);
        printer->setPageLines(0);
        printer->setLineCount(0);
        printer->setFileName("QuelSAS.log");
        setOutputMode(OUTPUT_MODE_TEXT);
    }
    void keys(const std::string& text) {
        { std::ofstream("keys.txt", std::ios::binary) << text; }
        ASSERT_NE(freopen("keys.txt", "r", stdin), nullptr);
    }
    std::string printed(const std::string& text) {
        testing::internal::CaptureStdout();
        KrPrint::getInstance()->print(text);
        return testing::internal::GetCapturedStdout();
    }
    testsupport::ScopedTempDir dir;
};

const char* const kPrompt = "Press <ENTER> to continue....\n";

} // namespace

TEST_F(KrPrintTest, PagesAndKeepsTheLineCount) {
    keys("\n\n\n");
    KrPrint* printer = KrPrint::getInstance();
    printer->setPageLines(3);
    EXPECT_EQ(printed("1\n2\n3\n4\n5\n"), std::string("1\n2\n3\n") + kPrompt + "4\n5\n");
    EXPECT_EQ(printer->getLineCount(), 2u);
    EXPECT_EQ(printed("no line feed"), "no line feed");
    EXPECT_EQ(printer->getLineCount(), 2u);
    EXPECT_EQ(printed("6\n7\n"), std::string("6\n") + kPrompt + "7\n");
    // One key was read per prompt.
    EXPECT_EQ(fgetc(stdin), '\n');
}

TEST_F(KrPrintTest, EndOfInputDoesNotHang) {
    keys("");
    KrPrint::getInstance()->setPageLines(1);
    EXPECT_EQ(printed("a\nb\n"), std::string("a\n") + kPrompt + "b\n" + kPrompt);
}

TEST_F(KrPrintTest, ModesSelectConsoleAndCopy) {
    KrPrint* printer = KrPrint::getInstance();
    printer->setMode(KrPrint::MODE_FILE_COPY);
    EXPECT_EQ(printed("copied\n"), "");
    flushConsoleCopy();
    EXPECT_EQ(readFile("QuelSAS.log"), "copied\n");
    printer->setMode(0);
    EXPECT_EQ(printed("nowhere\n"), "");
    printer->setMode(3);
    printer->setFileName("other.log");
    EXPECT_EQ(printed("both\n"), "both\n");
    flushConsoleCopy();
    EXPECT_EQ(readFile("other.log"), "both\n");
    EXPECT_EQ(readFile("QuelSAS.log"), "copied\n");
}

TEST_F(KrPrintTest, UnwritableCopyFileIsSkipped) {
    KrPrint* printer = KrPrint::getInstance();
    printer->setMode(3);
    printer->setFileName("missing-dir/QuelSAS.log");
    EXPECT_EQ(printed("still shown\n"), "still shown\n");
}

// While standard output carries a JSON document the console goes to standard error; the copy file
// takes the text in both modes.
TEST_F(KrPrintTest, ConsoleStandsBesideAJsonDocument) {
    KrPrint* printer = KrPrint::getInstance();
    printer->setMode(3);
    setOutputMode(OUTPUT_MODE_JSON);
    testing::internal::CaptureStderr();
    EXPECT_EQ(printed("beside\n"), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "beside\n");
    setOutputMode(OUTPUT_MODE_TEXT);
    testing::internal::CaptureStderr();
    EXPECT_EQ(printed("text\n"), "text\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    flushConsoleCopy();
    EXPECT_EQ(readFile("QuelSAS.log"), "beside\ntext\n");
}

namespace {

bool exists(const std::string& name) {
    struct stat info;
    return lstat(name.c_str(), &info) == 0;
}

// The copy's texts are held until a point where the file may be read or written by other means.
struct FlushPoint {
    const char* label;
    std::function<void()> reach;
};

const FlushPoint kFlushPoints[] = {
    {"another copy file name", [] { KrPrint::getInstance()->setFileName("other.log"); }},
    {"the copy switched off", [] { KrPrint::getInstance()->setMode(KrPrint::MODE_CONSOLE); }},
    {"a file opened through the file service",
     [] {
         FileIO* io = FileIO::getInstance();
         FileHandle* file = io->open("report.txt", "w");
         ASSERT_NE(file, nullptr);
         io->close(file);
     }},
    {"a line of the application log",
     [] { appLog("t.cpp", 1, LOG_MOD_COMMAND_TOOL, LOG_ERROR, "line"); }},
    {"a wait of the run", [] { System::getInstance()->sleepSeconds(0); }},
    {"the legacy paging prompt",
     [] {
         KrPrint::getInstance()->setMode(KrPrint::MODE_CONSOLE | KrPrint::MODE_FILE_COPY);
         KrPrint::getInstance()->setPageLines(1);
         testing::internal::CaptureStdout();
         KrPrint::getInstance()->print("paged\n");
         testing::internal::GetCapturedStdout();
     }},
    {"the object-syntax pager",
     [] {
         setObjectPageLength(1);
         outputText() = "paged\n";
         testing::internal::CaptureStdout();
         emitOutput();
         testing::internal::GetCapturedStdout();
         setObjectPageLength(0);
         outputText().clear();
     }},
};

// The outcome of a child process: its exit code, or the signal that ended it.
struct Ending {
    int exitCode = -1;
    int signal = 0;
};

Ending runChild(const std::function<void()>& work) {
    flushConsoleCopy();
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    Ending ending;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
        ending.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ending.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return ending;
}

void printLate() {
    KrPrint::getInstance()->print("late\n");
}

bool ignored(int signal) {
    struct sigaction current;
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

} // namespace

TEST_F(KrPrintTest, HeldTextsAreWrittenAtEachFlushPoint) {
    for (const FlushPoint& point : kFlushPoints) {
        SCOPED_TRACE(point.label);
        keys("\n\n");
        KrPrint* printer = KrPrint::getInstance();
        printer->setMode(KrPrint::MODE_FILE_COPY);
        printer->print("held\n");
        printer->print("");
        EXPECT_FALSE(exists("QuelSAS.log"));
        point.reach();
        EXPECT_EQ(readFile("QuelSAS.log"), "held\n");
        flushConsoleCopy();
        reset();
        unlink("QuelSAS.log");
    }
}

TEST_F(KrPrintTest, SixtyFourKiBAreWrittenInOneAndTheRestHeld) {
    KrPrint* printer = KrPrint::getInstance();
    printer->setMode(KrPrint::MODE_FILE_COPY);
    const std::string line(1023, 'x');
    for (int i = 0; i < 64; ++i) {
        printer->print(line + "\n");
    }
    EXPECT_EQ(readFile("QuelSAS.log").size(), 65536u);
    printer->print("ab");
    EXPECT_EQ(readFile("QuelSAS.log").size(), 65536u);
    flushConsoleCopy();
    EXPECT_EQ(readFile("QuelSAS.log").size(), 65538u);
    // A text longer than the buffer goes out in full.
    printer->print(std::string(200000, 'y'));
    flushConsoleCopy();
    std::string expected;
    for (int i = 0; i < 64; ++i) {
        expected += line + "\n";
    }
    EXPECT_EQ(readFile("QuelSAS.log"), expected + "ab" + std::string(200000, 'y'));
}

// Runs that share the copy file interleave its writes: each write carries whole texts, so after every
// print the file holds the first texts whole, and in the end all of them in order.
TEST_F(KrPrintTest, EveryWriteOfTheCopyEndsAtTheEndOfAText) {
    const size_t kBuffer = 64 * 1024;
    struct Case {
        const char* label;
        std::vector<size_t> sizes;
        std::vector<int> written; // texts in the file after each print
    };
    const Case cases[] = {
        {"one that fits exactly", {kBuffer}, {1}},
        {"one a byte over", {kBuffer + 1}, {1}},
        {"one longer than the buffer", {3 * kBuffer + 5}, {1}},
        {"held, then one that fills the rest exactly", {100, kBuffer - 100}, {0, 2}},
        {"held, then one a byte over the rest", {100, kBuffer - 99, 100}, {0, 1, 2}},
        {"held, then one longer than the buffer", {100, kBuffer + 1, 10}, {0, 2, 2}},
        {"two that do not fit together", {40000, 40000, 40000}, {0, 1, 2}},
    };
    KrPrint* printer = KrPrint::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        printer->setMode(KrPrint::MODE_FILE_COPY);
        std::vector<std::string> texts;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            texts.push_back(std::string(c.sizes[i] - 1, char('a' + i)) + "\n");
        }
        // How many texts the copy holds, whole and in order; -1 when it holds anything else.
        auto textsIn = [&](const std::string& copy) {
            size_t at = 0;
            for (size_t count = 0;; ++count) {
                if (at == copy.size()) {
                    return int(count);
                }
                if (count == texts.size() || copy.compare(at, texts[count].size(), texts[count]) != 0) {
                    return -1;
                }
                at += texts[count].size();
            }
        };
        for (size_t i = 0; i < texts.size(); ++i) {
            printer->print(texts[i]);
            EXPECT_EQ(textsIn(readFile("QuelSAS.log")), c.written[i]) << "after text " << i;
        }
        flushConsoleCopy();
        EXPECT_EQ(textsIn(readFile("QuelSAS.log")), int(texts.size()));
        reset();
        unlink("QuelSAS.log");
    }
}

// A text without bytes makes the file, as its own open did; an unopenable copy is skipped.
TEST_F(KrPrintTest, EmptyTextMakesTheFileAndUnopenableNamesAreSkipped) {
    KrPrint* printer = KrPrint::getInstance();
    printer->setMode(KrPrint::MODE_FILE_COPY);
    printer->print("");
    flushConsoleCopy();
    EXPECT_TRUE(exists("QuelSAS.log"));
    EXPECT_EQ(readFile("QuelSAS.log"), "");
    printer->setFileName(std::string(5000, 'n'));
    printer->print("too long a name\n");
    printer->setFileName("missing-dir/copy.log");
    printer->print("no folder\n");
    printer->setFileName("QuelSAS.log");
    printer->print("kept\n");
    flushConsoleCopy();
    EXPECT_EQ(readFile("QuelSAS.log"), "kept\n");
}

// The exit and the end signals write the held texts; a signal ignored from the start stays ignored.
TEST_F(KrPrintTest, TheRunsEndWritesTheHeldTexts) {
    struct Case {
        const char* label;
        int signal;
        std::function<void()> end;
        Ending expected;
        const char* copy;
    };
    const Case cases[] = {
        {"exit", 0,
         [] {
             atexit(printLate);
             KrPrint::getInstance()->print("held\n");
             exit(3);
         },
         {3, 0}, "held\nlate\n"},
        {"SIGTERM", SIGTERM, [] { raise(SIGTERM); }, {-1, SIGTERM}, "held\n"},
        {"SIGINT", SIGINT, [] { raise(SIGINT); }, {-1, SIGINT}, "held\n"},
        {"SIGHUP", SIGHUP, [] { raise(SIGHUP); }, {-1, SIGHUP}, "held\n"},
        {"SIGPIPE", SIGPIPE,
         [] {
             int ends[2];
             if (pipe(ends) == 0) {
                 close(ends[0]);
                 (void)!write(ends[1], "x", 1);
             }
         },
         {-1, SIGPIPE}, "held\n"},
        {"SIGINT ignored", 0,
         [] {
             signal(SIGINT, SIG_IGN);
             KrPrint::getInstance()->print("held\n");
             raise(SIGINT);
             _exit(5);
         },
         {5, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.signal && ignored(c.signal)) {
            // Ignored by whoever started the tests: the run leaves it so.
            continue;
        }
        Ending ending = runChild([&] {
            KrPrint::getInstance()->setMode(KrPrint::MODE_FILE_COPY);
            if (c.signal) {
                KrPrint::getInstance()->print("held\n");
            }
            c.end();
        });
        EXPECT_EQ(ending.exitCode, c.expected.exitCode);
        EXPECT_EQ(ending.signal, c.expected.signal);
        if (c.copy) {
            EXPECT_EQ(readFile("QuelSAS.log"), c.copy);
        } else {
            EXPECT_FALSE(exists("QuelSAS.log"));
        }
        unlink("QuelSAS.log");
    }
}

namespace {

// Armed, the first write to the copy file writes half its bytes, has an end signal taken on another
// thread meanwhile, and comes back short; the writer then writes the rest. Unarmed it only forwards.
struct WriteTrap {
    std::atomic<bool> armed{false};
    dev_t device = 0;
    ino_t inode = 0;
    pthread_t other;
    std::atomic<long> otherThread{0}; // its thread id, once it runs
    int signal = 0;
    std::atomic<int> handlerSleeps{0};     // of the other thread's handler, waiting for the write
    std::chrono::milliseconds patience{0}; // how long the write waits for them: a time limit
};

WriteTrap writeTrap;

void* waitForSignals(void*) {
    writeTrap.otherThread = syscall(SYS_gettid);
    for (;;) {
        pause();
    }
    return nullptr;
}

} // namespace

// Stands in for the C library's write in this program, so that a signal lands inside the flush's write.
extern "C" ssize_t write(int fd, const void* bytes, size_t length) {
    struct stat info;
    if (writeTrap.armed.load() && fstat(fd, &info) == 0 && info.st_dev == writeTrap.device &&
        info.st_ino == writeTrap.inode && writeTrap.armed.exchange(false)) {
        const long half = syscall(SYS_write, fd, bytes, length / 2);
        pthread_kill(writeTrap.other, writeTrap.signal);
        // This write lasts until the handler, however late the other thread gets the processor, found
        // the texts claimed and slept 100 of the 2000 times it waits for them at the most (of 1 ms
        // each or longer, so the rest has 1.9 s). A handler that writes them again, or ends the run
        // sooner, ends it here.
        const auto deadline = std::chrono::steady_clock::now() + writeTrap.patience;
        while (writeTrap.handlerSleeps < 100 && std::chrono::steady_clock::now() < deadline) {
            usleep(1000);
        }
        return half;
    }
    return syscall(SYS_write, fd, bytes, length);
}

// Stands in for the C library's nanosleep in this program, so that the trap counts the sleeps of the
// handler on the other thread.
extern "C" int nanosleep(const struct timespec* wait, struct timespec* left) {
    if (writeTrap.otherThread.load() == syscall(SYS_gettid)) {
        ++writeTrap.handlerSleeps;
    }
    const int error = clock_nanosleep(CLOCK_REALTIME, 0, wait, left);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}

// An end signal taken on another thread while this one writes the held texts finds them claimed: it
// ends the run after that write, and the texts are in the copy once.
TEST_F(KrPrintTest, AnEndSignalOnAnotherThreadDuringTheFlushWritesTheTextsOnce) {
    if (ignored(SIGTERM)) {
        GTEST_SKIP() << "SIGTERM is ignored by whoever started the tests";
    }
    writeTrap.patience = testsupport::limit(std::chrono::seconds(5));
    const struct timespec outlive = {testsupport::limitSeconds(5), 0};
    Ending ending = runChild([&] {
        KrPrint* printer = KrPrint::getInstance();
        printer->setMode(KrPrint::MODE_FILE_COPY);
        printer->print("first\n");
        printer->print("second\n");
        // Made before it is armed, so that the trap knows the copy file.
        { std::ofstream("QuelSAS.log"); }
        struct stat info;
        if (stat("QuelSAS.log", &info) != 0 ||
            pthread_create(&writeTrap.other, nullptr, waitForSignals, nullptr) != 0) {
            _exit(2);
        }
        // Running, so that the trap can tell when it takes the signal.
        while (writeTrap.otherThread == 0) {
            usleep(1000);
        }
        writeTrap.device = info.st_dev;
        writeTrap.inode = info.st_ino;
        writeTrap.signal = SIGTERM;
        writeTrap.armed = true;
        flushConsoleCopy();
        // The other thread's handler ends the run; a run that outlives it exits 0.
        nanosleep(&outlive, nullptr);
    });
    EXPECT_EQ(ending.signal, SIGTERM);
    EXPECT_EQ(readFile("QuelSAS.log"), "first\nsecond\n");
}

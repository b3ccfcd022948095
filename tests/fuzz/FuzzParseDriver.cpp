// libFuzzer target: any command line is parsed and, when accepted, run against the simulator, as the
// program runs it, on a fresh copy of the default machine.
//
// An input that starts with a NUL is an argument vector: in the rest each argument after the program
// name ends at a NUL or at the end (nothing left: no arguments), and they go through the joining and
// normalising of main before the run. Any other input is one already normalised line, up to its first NUL.
//
// Each input starts from the state of a fresh run, so findings reproduce alone: the program's
// process-wide state is put back to its start values, the simulator's state file is removed (the
// simulator makes its default machine again) and the working directory, a scratch folder, is emptied
// but for the input files of ARCO_FUZZ_FILES (a folder) that the line names. The library stays loaded
// across inputs. At exit the harness prints how many lines it ran.
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "CpMgmt/ObCliRootCp.h"
#include "cmdline/ObclParse.h"
#include "cmdline/Scanner.h"
#include "core/ExitStatus.h"
#include "core/KarvoManager.h"
#include "core/KrPrint.h"
#include "core/Log.h"
#include "core/LumError.h"
#include "core/json/Elements.h"
#include "core/json/Output.h"
#include "ctrl/ArdlibDp.h"
#include "parsers/ParserUtil.h"

namespace {

constexpr size_t kMaxLine = 4096;

// Set while an input runs on this thread.
thread_local bool running = false;

struct Scratch {
    std::string home;  // the working directory the harness was started in
    std::string root;  // the scratch folder: the state file and the run folder
    std::string run;   // the working directory of each input
    std::string state; // ARDSIM_STATE
};

Scratch scratch;
// The input files a line may name (ARCO_FUZZ_FILES, a folder): name and text.
std::vector<std::pair<std::string, std::string>> inputFiles;
int reportFd = -1;
unsigned long inputsSeen = 0;

// Removes everything inside dir (not dir itself).
void emptyFolder(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (!d) {
        return;
    }
    std::vector<std::string> names;
    while (struct dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
            names.push_back(e->d_name);
        }
    }
    closedir(d);
    for (const std::string& name : names) {
        std::string path = dir + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            emptyFolder(path);
            rmdir(path.c_str());
        } else {
            unlink(path.c_str());
        }
    }
}

void finish() {
    if (reportFd >= 0) {
        dprintf(reportFd, "fuzz: %lu inputs, %u commands run\n", inputsSeen,
                KarvoManager::getInstance()->linesRun());
    }
    if (!scratch.root.empty()) {
        emptyFolder(scratch.root);
        rmdir(scratch.root.c_str());
    }
}

void fail(const char* what) {
    fprintf(stderr, "fuzz harness: %s: %s\n", what, strerror(errno));
    exit(1);
}

// The process-wide state a run sets, back to the values a new process starts with.
void resetRunState() {
    resetScannerState();
    resetObclParserState();
    maskObjectNumbers = 0;
    driveWording = 0;
    ParserUtil::clearFileName();
    LumError::takeLastError();
    takeCountResult();

    KrPrint* print = KrPrint::getInstance();
    print->setMode(KrPrint::MODE_CONSOLE | KrPrint::MODE_FILE_COPY);
    print->setPageLines(0);
    print->setLineCount(0);
    print->setFileName("QuelSAS.log");

    setAppLogMode(LOG_MODE_APPEND);
    setDebugLogMode(LOG_MODE_APPEND);
    appLogger().setFileName("./Karvo.log");
    appLogger().setNewFile(0);
    appLogger().setMinLevel(LOG_DEBUG);
    debugLogger().setFileName("./KrDbg.log");
    debugLogger().setNewFile(0);
    debugLogger().setMinLevel(LOG_DEBUG);

    closeJsonFrame();
    setOutputMode(OUTPUT_MODE_TEXT);
    setObjectPageLength(0);
    setJsonDocumentCount(0);
    outputText().clear();
    if (json::Array* status = sharedDetailedStatus()) {
        status->Clear();
    }
    if (json::Object* data = sharedResponseData()) {
        data->Clear();
    }
    if (json::Array* rows = sharedResponseArray()) {
        rows->Clear();
    }

    ObCliRootCp::controllerNumber = 0;
    ObCliRootCp::noController = 0;
    ObCliRootCp::raidManager = nullptr;
    ObCliRootCp::cpController = nullptr;
    ObCliRootCp::statusCode = 0;
    ObCliRootCp::statusText.clear();
    ObCliRootCp::operationName.clear();
    ObCliRootCp::showDetailedAlways = 0;
}

// The line main would run for these arguments; false when it refuses to build one.
bool lineOfArguments(const std::string& text, std::string& line) {
    std::vector<std::string> args{"arcocli"};
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\0', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Writable copies with the terminating null entry, as the process entry receives them.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(&arg[0]);
    }
    argv.push_back(nullptr);
    return buildCommandLine(static_cast<int>(args.size()), argv.data(), line) == 0;
}

bool nameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
}

// The run is root's and writes the files a line names, so a line that could name one outside the
// working directory is not run: one with "..", or with a '/' that could start a name. After the first
// word (an object path when it starts with '/'), a '/' must follow a letter, digit, '.' or '_' in a word
// that does not start with '-' (a date, a relative folder).
bool staysInRunFolder(const std::string& line) {
    if (line.find("..") != std::string::npos) {
        return false;
    }
    bool first = true;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) {
            ++at;
        }
        size_t start = at;
        while (at < line.size() && !std::isspace(static_cast<unsigned char>(line[at]))) {
            ++at;
        }
        if (start == at) {
            break;
        }
        const bool objectPath = first && line[start] == '/';
        first = false;
        for (size_t i = start; i < at; ++i) {
            if (line[i] != '/') {
                continue;
            }
            if (objectPath) {
                if (i > start && line[i - 1] == '=') {
                    return false;
                }
            } else if (i == start || line[start] == '-' || !nameCharacter(line[i - 1])) {
                return false;
            }
        }
    }
    return true;
}

void readInputFiles(const char* dir) {
    DIR* d = dir ? opendir(dir) : nullptr;
    if (!d) {
        return;
    }
    while (struct dirent* e = readdir(d)) {
        std::string path = std::string(dir) + "/" + e->d_name;
        struct stat st;
        if (e->d_name[0] == '.' || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            continue;
        }
        std::string text;
        if (FILE* f = fopen(path.c_str(), "rb")) {
            char buffer[4096];
            for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) {
                text.append(buffer, n);
            }
            fclose(f);
            inputFiles.emplace_back(e->d_name, text);
        }
    }
    closedir(d);
}

// A fresh default machine and a working directory that holds only the input files the line names.
void freshRun(const std::string& line) {
    if (unlink(scratch.state.c_str()) != 0 && errno != ENOENT) {
        fail("cannot remove the state file");
    }
    emptyFolder(scratch.run);
    for (const auto& file : inputFiles) {
        if (line.find(file.first) == std::string::npos) {
            continue;
        }
        std::string path = scratch.run + "/" + file.first;
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || write(fd, file.second.data(), file.second.size()) != ssize_t(file.second.size())) {
            fail("cannot write an input file");
        }
        close(fd);
    }
}

} // namespace

// The firmware download retries and the spin-up polls wait through System::sleepSeconds: during an
// input no wait is taken. Other threads (the fuzzer's own) sleep as usual.
extern "C" unsigned int sleep(unsigned int seconds) {
    if (running) {
        return 0;
    }
    struct timespec wait = {static_cast<time_t>(seconds), 0};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    char here[4096];
    if (!getcwd(here, sizeof here)) {
        fail("cannot read the working directory");
    }
    scratch.home = here;

    // Inputs run in the scratch folder: findings are written where the harness was started unless a
    // place is given.
    static std::vector<char*> args(*argv, *argv + *argc);
    bool placed = false;
    for (char* arg : args) {
        placed = placed || std::strncmp(arg, "-artifact_prefix=", 17) == 0 ||
                 std::strncmp(arg, "-exact_artifact_path=", 21) == 0;
    }
    static std::string prefix = "-artifact_prefix=" + scratch.home + "/";
    if (!placed) {
        args.push_back(&prefix[0]);
    }
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();

    const char* tmp = getenv("TMPDIR");
    std::string base = tmp && *tmp == '/' ? tmp : "/tmp";
    std::vector<char> name(base.begin(), base.end());
    const char kTemplate[] = "/arco-fuzz.XXXXXX";
    name.insert(name.end(), kTemplate, kTemplate + sizeof kTemplate);
    if (!mkdtemp(name.data())) {
        fail("cannot make the scratch folder");
    }
    scratch.root = name.data();
    scratch.run = scratch.root + "/run";
    scratch.state = scratch.root + "/state.json";
    if (mkdir(scratch.run.c_str(), 0700) != 0) {
        fail("cannot make the run folder");
    }
    readInputFiles(getenv("ARCO_FUZZ_FILES"));
    setenv("ARDSIM_STATE", scratch.state.c_str(), 1);
    unsetenv("ARDSIM_TRACE");
    // Loaded as the program loads it, from the program's folder; without it no line would reach a
    // processor.
    if (!ArdlibZedDp::getInstance()->isBound()) {
        fail("cannot load the simulator library");
    }

    // No input reads a terminal: paging and prompts see the end of input.
    int null = open("/dev/null", O_RDONLY);
    if (null < 0 || dup2(null, STDIN_FILENO) < 0) {
        fail("cannot open /dev/null");
    }
    close(null);
    // The count goes where standard error goes now, which -close_fd_mask may close later.
    reportFd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    atexit(finish);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ++inputsSeen;
    if (size > kMaxLine) {
        return 0;
    }
    std::string input(reinterpret_cast<const char*>(data), size);
    resetRunState();

    std::string line;
    if (!input.empty() && input[0] == '\0') {
        if (!lineOfArguments(input.substr(1), line)) {
            return 0;
        }
    } else {
        line = input.substr(0, input.find('\0'));
    }
    if (!staysInRunFolder(line)) {
        return 0;
    }

    freshRun(line);
    if (chdir(scratch.run.c_str()) != 0) {
        fail("cannot enter the run folder");
    }
    running = true;
    runCommandLine(line);
    running = false;
    fflush(stdout);
    fflush(stderr);
    clearerr(stdin);
    if (chdir(scratch.home.c_str()) != 0) {
        fail("cannot go back to the working directory");
    }
    return 0;
}

// Operating-system services.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "ctrl/System.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

namespace {

// Exercises the operating-system layer: finding and loading libraries, the environment, host and
// driver names, and the library log. The loading tests copy a library under a chosen name into
// chosen folders and then ask for it by that name. A planted library leaves a marker file when it
// is loaded, which reveals a load even if no handle came back. Tests mix relative names with
// dir.file() for the same files, so they rely on the temporary directory being the working
// directory.
bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    // Copying through the stream buffer sets no end flag on the input, so its state is bad only if
    // the open failed. An empty source counts as a failed copy, because inserting no characters
    // fails the output stream.
    return in.good() && out.good();
}

TEST(System, LoadsTheLibraryBesideTheProgram) {
    System* sys = System::getInstance();
    testing::internal::CaptureStdout();
    void* handle = sys->loadLibrary("ardlib");
    // A failed load prints a line, so a successful one has to stay silent.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(sys->getSymbol(handle, "ProcessLibCommand"), nullptr);
    EXPECT_EQ(sys->getSymbol(handle, "NoSuchEntry"), nullptr);
    EXPECT_EQ(sys->unloadLibrary(handle), 0);
}

TEST(System, MissingLibraryPrintsOneLine) {
    testing::internal::CaptureStdout();
    void* handle = System::getInstance()->loadLibrary("ctrl_no_such_library");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(handle, nullptr);
    EXPECT_NE(out.find("libctrl_no_such_library.so"), std::string::npos) << out;
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), '\n');
    // The first line end is also the last character, which makes the output exactly one line.
    EXPECT_EQ(out.find('\n'), out.size() - 1);
}

// A library lying in the working directory is never loaded; one beside the program is.
TEST(System, FallBackIsTheProgramDirectoryNotTheWorkingDirectory) {
    testsupport::ScopedTempDir dir;
    const std::string lib = testsupport::buildDir() + "/libardlib.so";
    // The process id keeps test programs running side by side apart, since the second copy goes
    // into the program directory they share.
    std::string name = "ctrlfallback" + std::to_string(getpid());
    ASSERT_TRUE(copyFile(lib, dir.file("lib" + name + ".so")));
    testing::internal::CaptureStdout();
    EXPECT_EQ(System::getInstance()->loadLibrary(name), nullptr);
    testing::internal::GetCapturedStdout();

    std::string beside = executableDirectory() + "/lib" + name + ".so";
    ASSERT_TRUE(copyFile(lib, beside));
    testing::internal::CaptureStdout();
    void* handle = System::getInstance()->loadLibrary(name);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The file is removed before the handle is checked, so a failed assertion does not leave it
    // beside the program. A loaded library stays mapped after its name is gone.
    unlink(beside.c_str());
    ASSERT_NE(handle, nullptr);
    System::getInstance()->unloadLibrary(handle);
}

// Colon and semicolon both separate elements, and an absolute element is taken as written, as
// "/abs/./dir" shows. An unset or wholly empty search path has no elements and lets the loader
// search. Once there is a separator, an empty piece counts as the working directory: "/a:" still
// yields "/a" but bars the loader's own search.
TEST(System, LibraryFoldersAreTheProgramsThenAbsoluteSearchPathElements) {
    using Folders = std::vector<std::string>;
    struct Case {
        const char* searchPath;
        Folders expect;
        bool loaderSearchSafe;  // the loader's own search may follow
    } cases[] = {
        {nullptr, {"/prog"}, true},
        {"", {"/prog"}, true},
        {"/a/lib", {"/prog", "/a/lib"}, true},
        {"/a:", {"/prog", "/a"}, false},
        {":/a", {"/prog", "/a"}, false},
        {"/a::/b", {"/prog", "/a", "/b"}, false},
        {"/a;/b", {"/prog", "/a", "/b"}, true},
        {".:lib:../x:./y", {"/prog"}, false},
        {"rel:/abs/./dir:", {"/prog", "/abs/./dir"}, false},
        {":::", {"/prog"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.searchPath ? c.searchPath : "(unset)");
        EXPECT_EQ(libraryFolders("/prog", c.searchPath), c.expect);
        EXPECT_EQ(searchPathIsAbsolute(c.searchPath), c.loaderSearchSafe);
    }
    // An empty program directory adds no folder of its own, and the relative "b" is dropped.
    EXPECT_EQ(libraryFolders("", "/a:b"), Folders{"/a"});
}

namespace {

const std::string kPlanted = "planted-loaded";

std::string plantedLibrary() {
    return testsupport::buildDir() + "/planted/libplanted_lib.so";
}

bool exists(const std::string& name) {
    struct stat info;
    // lstat does not follow links, so a link whose target is missing still counts as existing.
    return lstat(name.c_str(), &info) == 0;
}

} // namespace

// The search path is walked by the tool itself: its empty and relative elements name the working
// directory and are skipped, its absolute elements are searched.
TEST(System, SearchPathElementsThatNameTheWorkingDirectoryAreSkipped) {
    testsupport::ScopedTempDir dir;
    std::string name = "ctrlplanted" + std::to_string(getpid());
    std::string file = "lib" + name + ".so";
    ASSERT_EQ(mkdir("rel", 0700), 0);
    ASSERT_EQ(mkdir("abs", 0700), 0);
    // A copy lies at each place the relative elements could lead to: the working directory for an
    // empty element or ".", and the two subfolders for "rel" and "abs". A wrongly searched element
    // would therefore find something to load.
    for (const std::string& to : {file, "rel/" + file, "abs/" + file}) {
        ASSERT_TRUE(copyFile(plantedLibrary(), to)) << to;
    }
    const char* old = getenv("LD_LIBRARY_PATH");
    // The value is copied because setenv may invalidate the pointer getenv gave. Afterwards the
    // pointer only tells whether the variable was set.
    std::string saved = old ? old : "";
    for (const char* searchPath : {"", ":", "rel:", ".", "./rel::", "abs"}) {
        SCOPED_TRACE(searchPath);
        setenv("LD_LIBRARY_PATH", searchPath, 1);
        testing::internal::CaptureStdout();
        void* handle = System::getInstance()->loadLibrary(name);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(handle, nullptr);
        // The marker is written by the library's constructor, so this also catches a library that
        // was loaded and then closed again.
        EXPECT_FALSE(exists(kPlanted));
    }

    // This load must come after the loop, since it creates the marker the loop expects to be
    // absent. The relative and empty elements are skipped and the search goes on to the absolute
    // one.
    setenv("LD_LIBRARY_PATH", ("rel::" + dir.file("abs")).c_str(), 1);
    void* handle = System::getInstance()->loadLibrary(name);
    EXPECT_NE(handle, nullptr);
    EXPECT_TRUE(exists(kPlanted));
    if (handle) {
        System::getInstance()->unloadLibrary(handle);
    }
    // An unset variable and an empty one are told apart, so later tests in this process find the
    // environment as it was.
    if (old) {
        setenv("LD_LIBRARY_PATH", saved.c_str(), 1);
    } else {
        unsetenv("LD_LIBRARY_PATH");
    }
}

// The program itself, with a library of the simulator's name in its working directory and a search
// path that ends in an empty element: the simulator beside the program answers.
TEST(System, ProgramIgnoresALibraryPlantedInTheWorkingDirectory) {
    testsupport::ScopedTempDir dir;
    ASSERT_EQ(mkdir("clean", 0700), 0);
    ASSERT_EQ(mkdir("planted", 0700), 0);
    ASSERT_EQ(mkdir("empty", 0700), 0);
    ASSERT_TRUE(copyFile(plantedLibrary(), dir.file("planted/libardlib.so")));
    const std::vector<std::string> args{testsupport::buildDir() + "/arcocli", "-AdpCount"};
    testsupport::ChildResult clean =
        testsupport::runProgram(args, dir.file("clean"), {"ARDSIM_STATE=" + dir.file("clean/state.json")});
    // Both runs use the same arguments and start without a state file of their own making. The
    // search path is a folder with nothing in it followed by an empty element, which to a loader
    // means the working directory, where the planted copy lies.
    testsupport::ChildResult planted = testsupport::runProgram(
        args, dir.file("planted"),
        {"ARDSIM_STATE=" + dir.file("planted/state.json"), "LD_LIBRARY_PATH=" + dir.file("empty") + ":"});
    ASSERT_FALSE(clean.timedOut);
    ASSERT_FALSE(planted.timedOut);
    EXPECT_FALSE(exists(dir.file("planted/" + kPlanted)));
    EXPECT_NE(clean.out.find("Controller Count: 1."), std::string::npos) << clean.out;
    EXPECT_EQ(planted.out, clean.out);
    EXPECT_EQ(planted.exitCode, clean.exitCode);
}

TEST(System, EnvironmentAndFixedTexts) {
    System* sys = System::getInstance();
    unsetenv("CTRL_TEST_UNSET_VARIABLE");
    EXPECT_EQ(sys->getEnv("CTRL_TEST_UNSET_VARIABLE"), "");
    setenv("CTRL_TEST_SET_VARIABLE", "abc", 1);
    EXPECT_EQ(sys->getEnv("CTRL_TEST_SET_VARIABLE"), "abc");
    EXPECT_EQ(sys->getBinDirectory(), "/usr/bin");
    char name[32];
    memset(name, 'x', sizeof name);
    EXPECT_EQ(sys->getDriverName(name), 0);
    // The name has 12 characters, so comparing 13 bytes includes the terminator. The next byte
    // must still be the filler, which shows that nothing is written after the terminator.
    EXPECT_EQ(memcmp(name, "vuzazidu_dar", 13), 0);
    EXPECT_EQ(name[13], 'x');
}

TEST(System, DriverVersionWithoutNodeLeavesTheBuffer) {
    char version[64] = "";
    // The call reports success even when it has no version to give, so a caller has to set the
    // buffer beforehand. The test expects a machine without the driver's node.
    EXPECT_EQ(System::getInstance()->getDriverVersion(version), 0);
    EXPECT_STREQ(version, "");
}

TEST(System, HostAndOsNames) {
    struct utsname u;
    ASSERT_EQ(uname(&u), 0);
    // On Linux each utsname field has 65 bytes with its terminator, and the system name and
    // release are joined without a separator, so 130 bytes hold both.
    char host[65], os[130];
    EXPECT_EQ(System::getInstance()->getHostName(host), 0);
    EXPECT_STREQ(host, u.nodename);
    EXPECT_EQ(System::getInstance()->getOsName(os), 0);
    EXPECT_EQ(std::string(os), std::string(u.sysname) + u.release);
}

TEST(System, IpAddressIsSomeIpv4Address) {
    u32 address = 0;
    EXPECT_EQ(System::getInstance()->getIpAddress(&address), 0);
    EXPECT_NE(address, 0u);
}

TEST(System, LibraryLogLine) {
    testsupport::ScopedTempDir dir;
    writeLibraryLog("hello");
    writeLibraryLog("again");
    std::ifstream in(dir.file("Ardlib.txt"));
    std::string first, second;
    ASSERT_TRUE(std::getline(in, first));
    ASSERT_TRUE(std::getline(in, second));
    // "MM/DD/YYYY hh:mm:ss " then " : " and the text.
    ASSERT_EQ(first.size(), 28u) << first;
    // These are the digit positions of the date and time; the gaps at 2, 5, 10, 13 and 16 are
    // separators. Date and time take 19 characters and "  : hello" takes 9, which gives the 28
    // above.
    for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9, 11, 12, 14, 15, 17, 18}) {
        EXPECT_TRUE(isdigit(static_cast<unsigned char>(first[i]))) << first;
    }
    EXPECT_EQ(first.substr(19), "  : hello");
    EXPECT_EQ(second.substr(19), "  : again");
}

// The library log goes through the same safe open as the other logs.
TEST(System, LibraryLogThroughALinkLeavesTheTargetAlone) {
    testsupport::ScopedTempDir dir;
    { std::ofstream("target", std::ios::binary) << "keep\n"; }
    ASSERT_EQ(symlink("target", "Ardlib.txt"), 0);
    writeLibraryLog("hello");
    std::ifstream in("target");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "keep\n");
}

} // namespace

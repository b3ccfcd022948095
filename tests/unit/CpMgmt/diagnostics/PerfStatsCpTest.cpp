// The performance monitor and drive statistics processors against the simulator: the interval sent (5
// when none was given), the support bit, the results entries read only inside the block, the DPM
// configuration words and the time-stamp texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/diagnostics/DpmStatCp.h"
#include "CpMgmt/CmdPro/diagnostics/PerfMonCp.h"
#include "CpMgmt/CpController.h"
#include "cmdline/TokenCodes.h"
#include "core/FileIO.h"
#include "parsers/diagnostics/PerfMonParser.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/PerfMonResults.h"

namespace {

using testsupport::Json;

class PerfMonCpTest : public testsupport::SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        useFixture("default-machine.json");
    }

    // Runs one -PerfMon action on the first controller: the result, the printed text in *printed.
    int run(u8 action, u8 optionCode, u16 optionValue, std::string* printed) {
        std::vector<Controller*> controllers = discoverControllers();
        EXPECT_FALSE(controllers.empty());
        CpController unit(controllers[0], new PerfMonParsedObject(TOKEN_PERFMON, action, optionCode, optionValue,
                                                                  dir.file("out.csv"), 0));
        PerfMonCp cp;
        clearTrace();
        testing::internal::CaptureStdout();
        int result = cp.process(&unit, unit.getParsedObject());
        *printed = testing::internal::GetCapturedStdout();
        return result;
    }
};

TEST_F(PerfMonCpTest, StartSendsTheIntervalAndStopSendsZero) {
    struct Case {
        const char* what;
        u8 action, optionCode;
        u16 optionValue;
        const char* mbox;
        bool running;
    } cases[] = {
        {"start without an interval", PerfMonParsedObject::ACTION_START, 0, 0, "050000000000000000000000", true},
        {"start, 1440", PerfMonParsedObject::ACTION_START, 3, 1440, "A00500000000000000000000", true},
        {"stop", PerfMonParsedObject::ACTION_STOP, 0, 0, "000000000000000000000000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string printed;
        EXPECT_EQ(run(c.action, c.optionCode, c.optionValue, &printed), 0);
        EXPECT_EQ(printed, "");
        EXPECT_EQ(fields(kOpPeriodicCmdSet, "mbox"), std::vector<std::string>{c.mbox});
        EXPECT_EQ(readState()["controllers"][0]["perfMon"]["running"], c.running);
    }
}

TEST_F(PerfMonCpTest, WithoutTheSupportBitNothingIsSent) {
    Json doc = readState();
    doc["controllers"][0]["info"]["moreCaps"] = 0x42;
    writeState(doc);
    for (u8 action : {PerfMonParsedObject::ACTION_START, PerfMonParsedObject::ACTION_GET_RESULTS}) {
        std::string printed;
        EXPECT_EQ(run(action, 0, 0, &printed), -1);
        EXPECT_EQ(printed, "Performance Monitor is not supported\n");
        EXPECT_EQ(count(kOpPeriodicCmdSet) + count(kOpPeriodicDataRead), 0);
        release();
    }
    EXPECT_EQ(FileIO::getInstance()->logSize(dir.file("out.csv").c_str()), -1) << "no file made";
}

// The block asked is 48 + 224 x ordinary + 116 x SSD-cache virtual drives long.
TEST_F(PerfMonCpTest, ResultsLengthFollowsTheVirtualDrives) {
    struct Case {
        const char* what;
        bool ssdCache;
        unsigned length;
    } cases[] = {
        {"two ordinary drives", false, 48 + 2 * 224},
        {"two ordinary drives and an SSD cache", true, 48 + 2 * 224 + 116},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useFixture("default-machine.json");
        if (c.ssdCache) {
            // As tests/e2e/fixtures/ssd-cache-vd.patch.json.
            Json doc = readState();
            Json& ctrl = doc["controllers"][0];
            ctrl["info"]["maxSscSize"] = 512;
            ctrl["info"]["sscStatus"] = 2;
            ctrl["arrays"].push_back({{"ref", 2}, {"drives", {18, 19}}});
            ctrl["vds"][1]["associations"] = {1};
            ctrl["vds"].push_back({{"targetId", 2}, {"name", "Cache"}, {"raidLevel", 1}, {"ssdCache", true},
                                   {"spans", {{{"array", 2}}}}, {"associations", {0, 1}}});
            writeState(doc);
        }
        std::string printed;
        EXPECT_EQ(run(PerfMonParsedObject::ACTION_GET_RESULTS, 0, 0, &printed), 0);
        EXPECT_EQ(printed, "");
        EXPECT_EQ(lengths(kOpPeriodicDataRead), std::vector<unsigned>{c.length});
        release();
    }
}

// A block of one cache entry and its overall section, whose counts can claim more than it holds.
struct Block {
    std::vector<u8> bytes;
    PerfMonHead head{};
    PerfMonOverallHead overall{};

    Block() : bytes(perfMonResultsLength(1, 0), 0) {
        head.period = 60;
        head.cacheCount = 1;
        head.overallOffset = perfMonOverallOffset(1, 0);
        overall.period = 60;
        overall.size = sizeof(PerfMonOverallEntry);
        PerfMonCacheEntry cache{};
        cache.targetId = 7;
        PerfMonOverallEntry entry{};
        entry.targetId = 7;
        std::memcpy(bytes.data() + sizeof head, &cache, sizeof cache);
        std::memcpy(bytes.data() + head.overallOffset + sizeof overall, &entry, sizeof entry);
    }
    // The CSV text of the block.
    std::string csv(testsupport::ScopedTempDir& dir) {
        std::memcpy(bytes.data(), &head, sizeof head);
        std::memcpy(bytes.data() + perfMonOverallOffset(1, 0), &overall, sizeof overall);
        const std::string path = dir.file("block.csv");
        std::remove(path.c_str());
        FileHandle* file = FileIO::getInstance()->openLog(path.c_str(), false);
        EXPECT_NE(file, nullptr);
        EXPECT_EQ(PerfMonCp::writeResults(bytes.data(), file, u32(bytes.size())), 0);
        FileIO::getInstance()->close(file);
        return testsupport::readFile(path);
    }
};

size_t countOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

TEST(PerfMonResults, EntriesAreReadOnlyInsideTheBlock) {
    testsupport::ScopedTempDir dir;
    struct Case {
        const char* what;
        u16 cacheCount, sscCount;
        u32 overallOffset, overallSize;
        size_t targetLines; // ",Target LD,7" in both sections
        size_t cacheEntries, sscEntries;
        bool overallReported;
    } cases[] = {
        {"as built", 1, 0, perfMonOverallOffset(1, 0), 120, 2, 1, 0, true},
        // The block holds two 104-byte entries from 40, one 116-byte entry from 144.
        {"cache entries beyond the block", 40, 0, perfMonOverallOffset(1, 0), 120, 2, 2, 0, true},
        {"SSD-cache entries beyond the block", 1, 9, perfMonOverallOffset(1, 0), 120, 2, 1, 1, true},
        {"overall entries beyond the block", 1, 0, perfMonOverallOffset(1, 0), 120 * 50, 2, 1, 0, true},
        {"overall section at the block's end", 1, 0, perfMonResultsLength(1, 0), 120, 1, 1, 0, false},
        {"overall head cut by the block's end", 1, 0, perfMonResultsLength(1, 0) - 4, 120, 1, 1, 0, false},
        {"overall section far beyond", 1, 0, 0xFFFFFFF0u, 120, 1, 1, 0, false},
        {"no whole overall entry", 1, 0, perfMonOverallOffset(1, 0), 119, 1, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block b;
        b.head.cacheCount = c.cacheCount;
        b.head.sscCount = c.sscCount;
        b.head.overallOffset = c.overallOffset;
        b.overall.size = c.overallSize;
        const std::string text = b.csv(dir);
        EXPECT_EQ(countOf(text, ",Target LD,7\n"), c.targetLines);
        EXPECT_EQ(countOf(text, ",,,Cache Read Count"), c.cacheEntries);
        EXPECT_EQ(countOf(text, ",Target ID,"), c.sscEntries);
        EXPECT_EQ(countOf(text, "LD OVERALL METRICS,None to Report\n"), c.overallReported ? 0u : 1u);
    }
}

TEST(DpmStatText, TimeStamps) {
    struct Case {
        u32 stamp;
        const char* text;
    } cases[] = {
        {387331200, "12-04-10,00:00:00 "},         // 2012-04-10
        {59 * 86400 + 3661, "00-02-29,01:01:01 "}, // the leap day of 2000
        {365 * 86400, "00-12-31,00:00:00 "},       // the last day of a leap year
        {366 * 86400, "01-01-01,00:00:00 "},
        {0xFF000000u | (40 * 86400 + 7200 + 180), "40:2:3 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DpmStatCp::formatStamp(c.stamp), c.text) << c.stamp;
    }
    EXPECT_TRUE(DpmStatCp::isLeapYear(2000));
    EXPECT_FALSE(DpmStatCp::isLeapYear(2100));
    EXPECT_TRUE(DpmStatCp::isLeapYear(2012));
    EXPECT_FALSE(DpmStatCp::isLeapYear(2013));
}

} // namespace

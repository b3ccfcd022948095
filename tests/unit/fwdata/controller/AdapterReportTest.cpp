// The controller report's printer on made-up blocks: the texts chosen by bits and codes, the gated lines,
// the joins and the POST delay of the settings texts.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fwdata/controller/AdapterReport.h"

namespace {

// A report of zeroed blocks with one change, as text.
std::string reportOf(const std::function<void(AdapterReportBlocks&)>& change, i32 validLength = 64) {
    AdapterReportBlocks b;
    // Zeroing comes before the change, so each report starts from the same state and shows only
    // what its case sets. It also sets the status fields to 0, which the printer takes as a
    // successful read: the second record's FRU is shown with secondStatus 0 and dropped with 3.
    std::memset(&b, 0, sizeof b);
    // This must follow the memset, as a zero would be a real delay and not "no setting": the text
    // "delaySOD=" yields exactly 0.
    b.postDelay = kDefaultPostDelay;
    change(b);
    // The printer writes to stdout, so the capture has to start before the call. Fetching the text
    // also ends the capture, which lets the next case start its own.
    testing::internal::CaptureStdout();
    printAdapterReport(b, 0, validLength);
    return testing::internal::GetCapturedStdout();
}

bool has(const std::string& text, const std::string& part) {
    // A plain substring search. Expected parts that span several lines therefore check the order
    // of these lines and that nothing stands between them.
    return text.find(part) != std::string::npos;
}

u8* infoBytes(AdapterReportBlocks& b) {
    // Gives access to the information block by byte offset, so that a case can set a flag byte
    // directly.
    return reinterpret_cast<u8*>(&b.info);
}

FwSettingsBlock settingsOf(const std::vector<std::string>& texts) {
    FwSettingsBlock s;
    // The zeroes supply the NUL after each text and the empty text that ends the list. The texts
    // with their NULs must fit in the block.
    std::memset(&s, 0, sizeof s);
    size_t at = 0;
    for (const std::string& t : texts) {
        std::memcpy(s.texts + at, t.data(), t.size());
        // The extra 1 steps over the NUL. "alarm=1" fills bytes 0 to 6, its NUL is byte 7 and the
        // next text starts at 8. An empty text advances by 1 only, which leaves the gap that ends
        // the list.
        at += t.size() + 1;
    }
    return s;
}

} // namespace

TEST(AdapterReport, PostDelayFromTheSettingsTexts) {
    struct Case {
        std::vector<std::string> texts;
        i32 delay;
    } cases[] = {
        {{}, 90},
        {{"delaySOD=30"}, 30},
        {{"alarm=1", "delaySOD=12=4"}, 12},
        {{"delaySOD=7s"}, 7},
        {{"delaySOD"}, 90},                  // no "=": the default
        {{"x=delaySOD=5", "delaySOD=6"}, 5}, // the first text that holds the name, split where it begins
        {{"a=1", "", "delaySOD=30"}, 90},    // an empty text ends the list
        {{"delaySOD=", "delaySOD=40"}, 0},
        {{"delaySOD=99999999999999999999"}, 2147483647}, // no overflow
    };
    // The number is read up to the first character that is not a digit: "12=4" gives 12 and "7s"
    // gives 7. The first text holding the name decides even without digits, so "delaySOD=" gives 0
    // and the 40 in the text after it is not looked at.
    for (const Case& c : cases) {
        EXPECT_EQ(postDelayOf(settingsOf(c.texts)), c.delay) << (c.texts.empty() ? "" : c.texts.back());
    }
    FwSettingsBlock full;
    // With no NUL anywhere, only the block's size can stop the walk. The text doesn't hold the
    // name, so the default comes back.
    std::memset(&full, 'x', sizeof full);
    EXPECT_EQ(postDelayOf(full), 90) << "a text running to the end of the block";
}

TEST(AdapterReport, TextsChosenByBitsAndCodes) {
    // Each case changes a zeroed report, then lists parts that must appear and parts that must
    // not. The absent list catches lines that a check for presence alone would let through.
    struct Case {
        const char* name;
        std::function<void(AdapterReportBlocks&)> change;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        {"images by prefix",
         [](AdapterReportBlocks& b) {
             // "APPX" counts as firmware by its first letters, but for MPT the fourth one matters:
             // MPT1 supplies the version and MPT2 is passed over, so 9.9 must not appear anywhere.
             b.info.imageComponentCount = 3;
             std::memcpy(b.info.imageComponents[0].name, "APPX", 4);
             std::strcpy(b.info.imageComponents[0].version, "1.2");
             std::memcpy(b.info.imageComponents[1].name, "MPT2", 4);
             std::strcpy(b.info.imageComponents[1].version, "9.9");
             std::memcpy(b.info.imageComponents[2].name, "MPT1", 4);
             std::strcpy(b.info.imageComponents[2].version, "3.4");
         },
         {"FW Version         : 1.2\n", "MPT Version        : 3.4\n"},
         {"9.9"}},
        {"image count beyond the table",
         [](AdapterReportBlocks& b) {
             // The count is cut to the eight entries of the table. Filling index 7 shows that the
             // last entry is still read.
             b.info.imageComponentCount = 200;
             std::memcpy(b.info.imageComponents[7].name, "BOOT", 4);
             std::strcpy(b.info.imageComponents[7].version, "2.0");
         },
         {"BOOT Version       : 2.0\n"},
         {}},
        {"pending names run together",
         [](AdapterReportBlocks& b) {
             b.info.pendingImageCount = 2;
             // Copying three bytes leaves the zero from the memset after them, so this name ends
             // early and the report joins "APP" and "BIOS" with a comma.
             std::memcpy(b.info.pendingImages[0].name, "APP", 3);
             std::memcpy(b.info.pendingImages[1].name, "BIOS", 4);
         },
         {"Pending Images in Flash\n                ================\nAPP, BIOS\n"},
         {"Flash\n                ================\nNone"}},
        {"no pending images",
         [](AdapterReportBlocks&) {},
         {"Pending Images in Flash\n                ================\nNone\n\n"},
         {}},
        {"only RAID00",
         [](AdapterReportBlocks&) {},
         {"RAID Level Supported             : RAID00\n", "Supported Drives                 : NONE\n"},
         {}},
        {"no levels at all",
         [](AdapterReportBlocks& b) { infoBytes(b)[1501] = 0x02; },
         {"RAID Level Supported             : NONE\n"},
         {}},
        {"levels and drives joined",
         [](AdapterReportBlocks& b) {
             // 0x23 sets bits 0, 1 and 5, which together give RAID0, RAID1 and RAID10.
             infoBytes(b)[1500] = 0x23;
             // Bit 1 of this byte takes RAID00 out of the list, so with no other bit the text is
             // NONE. Bit 2 alone adds two texts, PRL 11 and the PRL11-RLQ0 layout without span.
             infoBytes(b)[1501] = 0x06;
             infoBytes(b)[1520] = 0x03;
         },
         {"RAID0, RAID1, RAID10, PRL 11, PRL11-RLQ0 DDF layout with no span\n", ": SAS, SATA\n"},
         {}},
        {"mixing texts",
         [](AdapterReportBlocks& b) { infoBytes(b)[1520] = 0x14; },
         {"Allowed Mixing:\n\nMix in Enclosure Allowed\nSATA in Cluster Allowed\n\n"},
         {}},
        {"strip sizes",
         [](AdapterReportBlocks& b) {
             // A strip code n means 512 bytes times 2 to the n. Code 0 is 512 bytes, code 7 is
             // 65536 or 64 KB, and the default's code 4 is 8192 or 8kB.
             b.info.minStripSize = 0;
             b.info.maxStripSize = 7;
             b.defaults.defaultStripSize = 4;
         },
         {"Min Strip Size           : 512Bytes\n", "Max Strip Size           : 64 KB\n",
          "Strip Size                       : 8kB\n"},
         {}},
        {"SSD cache above its maximum",
         [](AdapterReportBlocks& b) {
             b.info.maxSscSize = 100;
             // The size shown is the smaller of the two, so 400 with a maximum of 100 prints 100.
             b.info.currentSscSize = 400;
         },
         {"Current Size of Velotier      : 100 GB\n"},
         {}},
        {"power-save policy 6 without the capability",
         [](AdapterReportBlocks& b) { infoBytes(b)[1576] = 6; },
         {"Default LD PowerSave Policy      : Maximum\n"},
         {}},
        {"power-save policy 6 with the capability",
         [](AdapterReportBlocks& b) {
             infoBytes(b)[1576] = 6;
             // Bit 5 of this byte is the capability that lets policy 6 show its full text. Without
             // it the same 6 falls back to plain "Maximum".
             infoBytes(b)[1509] = 0x20;
         },
         {"Default LD PowerSave Policy      : Maximum without caching\n"},
         {}},
        {"LDPI lines only with PI",
         [](AdapterReportBlocks& b) { infoBytes(b)[1956] = 0x0E; },
         {"Support PI                      : No\nSupport Shield State"},
         {"LDPI"}},
        {"LDPI lines with PI",
         [](AdapterReportBlocks& b) { infoBytes(b)[1956] = 0x05; },
         {"Support LDPI Type1                      : No\nSupport LDPI Type2                      : Yes\n"},
         {}},
        {"drive operations end without a line end",
         [](AdapterReportBlocks&) {},
         {"PR Correct Unconfigured Areas           : No\n                Error Counters\n"},
         {"Spin Down time"}},
        {"spin-down lines",
         [](AdapterReportBlocks& b) {
             // The flags of this byte add the two lines. Without them the section stops right
             // after its last row with no blank line, as the case before this one checks.
             infoBytes(b)[1517] = 0x05;
             infoBytes(b)[1574] = 30;
         },
         {"Spin Down time                          : 30 \nT10 Power State                         : Yes\n"
          "                Error Counters\n"},
         {}},
        {"power saving only bit 7",
         [](AdapterReportBlocks& b) { b.defaults.powerSavingOption = 128; },
         {"Power Saving option              : Default spin down time in minutes: 0 \n"},
         {}},
        {"power saving bits",
         [](AdapterReportBlocks& b) { b.defaults.powerSavingOption = 0x12; },
         {"Power Saving option              : Don't spin down Hot spares\nMax power savings option is  not"},
         {}},
        {"power saving all disabled",
         [](AdapterReportBlocks& b) { b.defaults.powerSavingOption = 255; },
         {"Power Saving option              : All power saving options are disabled\n"},
         {}},
        {"choices of the defaults",
         [](AdapterReportBlocks& b) {
             b.defaults.defaultWritePolicy = 3;
             // Codes past the known ones fall back to a fixed text: 9 prints IDSEL here, and 7 for
             // the uncertified drives prints "Not Defined".
             b.defaults.zcrConfig = 9;
             b.defaults.spindownMode = 3;
             b.defaults.uncertifiedHdd = 7;
             // This selects between two limits and is not a number of drives: 1 prints 64 and 0
             // prints 16.
             b.defaults.maxLdsPerArray = 1;
             b.defaults.flushTime = 4;
             // A nonzero time is printed as it stands, here 5s. Zero stands for the default and
             // prints 60s, as the zeroed case shows.
             b.defaults.cacheErrorDetectTime = 5;
         },
         {"Write Policy                     : WB\n", "ZCR Config                       : IDSEL\n",
          "Spin Down Mode                   : Internal & External\n",
          "Un-Certified Hard Disk Drives    : Not Defined\n", "Max LD per array                 : 64 \n",
          "Flush Time                       : 4 seconds\n", "Time taken to detect CME         : 5s\n"},
         {}},
        {"zeroed defaults",
         [](AdapterReportBlocks&) {},
         {"Write Policy                     : WT\n", "Alarm Disable                    : Yes\n",
          "Auto Detect BackPlane Enable     : SGPIO/i2c SEP\n", "Max LD per array                 : 16 \n",
          "Power Saving option              : All power saving options are enabled\n",
          "Time taken to detect CME         : 60s\n", "Current Time                     : Not set\n",
          "Battery FRU     : N/A\n", "Mfg. Date       : 00/00/00\n"},
         {"TTY Log In Flash"}},
        {"battery FRU of a readable second record",
         [](AdapterReportBlocks& b) { std::strcpy(b.second.batteryFru, "FRU42"); },
         {"Battery FRU     : FRU42\n"},
         {}},
        {"battery FRU of an unreadable second record",
         [](AdapterReportBlocks& b) {
             std::strcpy(b.second.batteryFru, "FRU42");
             // With a nonzero status the FRU text is ignored although it is filled in, so old
             // contents of an unread record never reach the report.
             b.secondStatus = 3;
         },
         {"Battery FRU     : N/A\n"},
         {}},
        {"ports within their tables",
         [](AdapterReportBlocks& b) {
             // Nine ports are claimed but the table holds eight, so the list must end with index 7
             // and no line for port 8 may follow.
             b.info.frontendPortCount = 9;
             b.info.frontendPorts[7] = 0x77;
             // The back-end ports lie in two tables: ports 0 to 7 in the first and 8 to 15 in the
             // second. Index 7 of the second prints as port 15, and the claimed 20 is cut to 16.
             b.info.backendPortCount = 20;
             b.info.backendPorts[1] = 0x11;
             b.info.backendPortsHigh[7] = 0xFF;
         },
         {"7        0000000000000077 \n", "1        0000000000000011 \n", "15        00000000000000ff \n"},
         {"8        0000000000000000 \nDevice", "16        "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = reportOf(c.change);
        // All parts are checked with EXPECT, so one run reports each missing or unwanted text of a
        // case.
        for (const std::string& p : c.present) {
            EXPECT_TRUE(has(text, p)) << p;
        }
        for (const std::string& a : c.absent) {
            EXPECT_FALSE(has(text, a)) << a;
        }
    }
}

TEST(AdapterReport, ExtensionLinesFollowTheValidLength) {
    // 0x88 sets bits 3 and 7, which turn on the BreakMirror and Shield State rows. The other rows
    // in between stay at No.
    auto withFlags = [](AdapterReportBlocks& b) { b.defaults.flags64 = 0x88; };
    // A valid length of 65 takes in the flags byte, while 64 stops just before it. With 64 the
    // rows are left out completely rather than printed as No, although the flags are set in both
    // reports.
    const std::string extended = reportOf(withFlags, 65);
    EXPECT_TRUE(has(extended, "Enable JBOD                      : No\n"
                              "TTY Log In Flash                 : No\n"
                              "Auto Enhanced Import             : No\n"
                              "BreakMirror RAID Support         : Yes\n"
                              "Disable Join Mirror              : No\n"
                              "Enable Shield State              : Yes\n"
                              "Time taken to detect CME         : 60s\n"));
    EXPECT_FALSE(has(reportOf(withFlags, 64), "TTY Log In Flash"));
}

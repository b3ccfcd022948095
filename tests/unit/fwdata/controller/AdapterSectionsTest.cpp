// The information sections of the controller report against a simulated controller: the counts the
// firmware gives stay inside their tables, the units, and the failures that end or do not end a section.
#include <gtest/gtest.h>

#include "CpMgmt/CmdPro/controller/ShowCtrlAllCp.h"
#include "core/json/Elements.h"
#include "raid/Adapter.h"
#include "support/JsonProbe.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

namespace {

// The sections share this signature, so a table of cases can name the one it wants to run.
typedef int (Adapter::*Section)(json::Object*);

struct Filled {
    // -99 is a marker that stays only when no adapter could be had and the section never ran. It
    // keeps that case apart from a section that returned 0.
    int status = -99;
    json::Object o;
};

Filled fill(Section section, const std::string& members, const std::string& faults = "") {
    // The simulator lives only for this call, so each fill starts from a fresh controller and no
    // cached data passes between cases. The filled object is returned and outlives it.
    testsupport::SimMachine sim(members, faults);
    Filled f;
    Adapter* adapter = nullptr;
    // The order matters: the manager is tested before it is used, and the adapter pointer only
    // after the call reported success.
    if (sim.rm() && sim.rm()->getAdapter(&adapter) == 0 && adapter) {
        // The object is kept whatever the status is, so tests can count the rows that a failing
        // section had already added.
        f.status = (adapter->*section)(&f.o);
    }
    return f;
}

std::vector<std::string> names(const json::Object& o) {
    std::vector<std::string> out;
    // The names come out in the order the object stores them, which lets a test compare the order
    // of rows as well as their number.
    for (json::Object::iterator it = o.Begin(); it != o.End(); ++it) {
        out.push_back(it->name);
    }
    return out;
}

std::string fault(u32 opcode, int status) {
    // The opcode and the status are written as bare decimal numbers, so the simulator's JSON text
    // carries them as numbers and not as strings.
    return R"({"opcode": )" + std::to_string(opcode) + R"(, "repeat": -1, "status": )" + std::to_string(status) +
           "}";
}

// Eight image entries of eight characters (no NUL) and a count beyond the table.
std::string crowdedImages(const char* member, unsigned countOffset, unsigned long long count) {
    std::string list;
    for (int i = 0; i < 8; ++i) {
        // The comma goes before each entry but the first, so the list is valid JSON. The names run
        // from BOOTIMG0 to BOOTIMG7 with versions v0 to v7, which shows later which entry was
        // used.
        list += std::string(i ? ", " : "") + R"({"name": "BOOTIMG)" + std::to_string(i) + R"(", "version": "v)" +
                std::to_string(i) + R"("})";
    }
    // The count is written as four raw bytes at its own offset, because the list has eight entries
    // and could not by itself state a false count such as 1000.
    return R"("libraryId": 0, "info": {")" + std::string(member) + R"(": [)" + list +
           R"(], "raw": [{"offset": )" + std::to_string(countOffset) + R"(, "value": )" + std::to_string(count) + R"(, "width": 4}]})";
}

TEST(ReportSections, CountsStayInsideTheirTables) {
    // A count far beyond the 8 entries reads the 8 entries only; the last BOOT entry wins.
    Filled versions = fill(&Adapter::getVersionInfo, crowdedImages("images", 180, 1000));
    EXPECT_EQ(versions.status, 0);
    EXPECT_EQ(probe::member(versions.o, "Bootloader Version"), "v7");
    EXPECT_EQ(probe::member(versions.o, "Firmware Version"), probe::member(versions.o, "Firmware Package Build"))
        << "no APP image: the package build stands in";

    // Eight names of eight characters join to 78 with their separators; the text keeps 49.
    Filled pending = fill(&Adapter::getPendingImagesInfo, crowdedImages("pendingImages", 760, 4000000000u));
    // This count also lies far beyond the table, but the walk stops at eight entries. Each name
    // takes ten characters with its separator, so the 49 kept are four whole names, BOOTIMG4 and
    // the comma after it.
    EXPECT_EQ(pending.status, 0);
    const std::string joined = probe::member(pending.o, "Image name");
    EXPECT_EQ(joined.size(), 49u);
    // 18 characters are two names of eight and the ", " between them.
    EXPECT_EQ(joined.substr(0, 18), "BOOTIMG0, BOOTIMG1");

    // The image count is signed: a negative one walks nothing.
    Filled negative = fill(&Adapter::getVersionInfo, crowdedImages("images", 180, 4000000000u));
    // As a signed 32-bit number 4000000000 is -294967296, so the loop over the images does not
    // start and the bootloader row is not added.
    EXPECT_FALSE(probe::has(negative.o, "Bootloader Version"));

    // Without pending images the row is still there and carries a fixed text, so readers of the
    // section can rely on it.
    Filled none = fill(&Adapter::getPendingImagesInfo, R"("libraryId": 0)");
    EXPECT_EQ(probe::member(none.o, "Image name"), "No pending images");
}

TEST(ReportSections, AdapterOperationsShowTheProtectionRowsOnlyWithPi) {
    struct Case {
        unsigned byte1956;
        size_t rows;
        const char* piType1;
    };
    // Bit 0 is the gate: 0x0E sets the bits above it and still gives 46 rows. With bit 0 set three
    // rows join, making 49. Bit 1 then decides Type1: 0x01 shows No and 0x03 shows Yes.
    const Case cases[] = {{0x00, 46, "<absent>"}, {0x0E, 46, "<absent>"}, {0x01, 49, "No"}, {0x03, 49, "Yes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte1956);
        Filled f = fill(&Adapter::getAdapterOperationsInfo,
                        R"("libraryId": 0, "info": {"caps1956": )" + std::to_string(c.byte1956) + "}");
        EXPECT_EQ(f.status, 0);
        EXPECT_EQ(names(f.o).size(), c.rows);
        // probe::member answers "<absent>" for a name that isn't there, so one comparison covers
        // both the missing row and its text.
        EXPECT_EQ(probe::member(f.o, "Support LDPI Type1"), c.piType1);
        EXPECT_TRUE(probe::has(f.o, "BGI Rate ")) << "the label keeps its blank";
    }
}

TEST(ReportSections, ScheduleDelaysAreSecondsShownAsHours) {
    Filled f = fill(&Adapter::getScheduleTaskInfo,
                    R"("libraryId": 0, "ccSchedule": {"execDelay": 86400}, "patrolRead": {"execDelay": 3599},
                       "battery": {"properties": {"autoLearnPeriod": 604800}})");
    EXPECT_EQ(f.status, 0);
    // The delays are divided by 3600 without rounding up: 86400 gives 24, 3599 is one second short
    // of an hour and gives 0, and 604800 gives 168.
    EXPECT_EQ(probe::member(f.o, "Consistency Check Reoccurrence"), "24 hrs");
    EXPECT_EQ(probe::member(f.o, "Patrol Read Reoccurrence"), "0 hrs");
    EXPECT_EQ(probe::member(f.o, "Battery learn Reoccurrence"), "168 hrs");
    EXPECT_EQ(names(f.o).size(), 7u);
}

TEST(ReportSections, StripSizesAndTheirUnits) {
    struct Case {
        u8 code;
        const char* text;
    };
    // The size is 512 bytes times 2 to the code: code 1 is 1024 bytes, code 7 is 65536 and code 11
    // is 1048576, where the unit changes to MB and a decimal appears.
    const Case cases[] = {{0, "512Bytes"}, {1, "1 KB"}, {7, "64 KB"}, {11, "1.0 MB"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ShowCtrlAllCp::stripSizeText(c.code), c.text) << int(c.code);
    }
    // A shift by 255 would go past the width of the integer, so such a code needs its own
    // handling. Only the presence of a text is checked, not its wording.
    EXPECT_FALSE(ShowCtrlAllCp::stripSizeText(255).empty()) << "a code past 64 bits still has a text";

    Filled defaults = fill(&Adapter::getDefaultsInfo, R"("libraryId": 0, "mfcDefaults": {"defaultStripSize": 0})");
    // The defaults section prints whole kB. Code 0 is half a kB and comes out as 0kB, unlike the
    // 512Bytes that stripSizeText gives for the same code.
    EXPECT_EQ(probe::member(defaults.o, "Strip Size"), "0kB");
    Filled noStrip = fill(&Adapter::getDefaultsInfo, R"("libraryId": 0, "info": {"minStripSize": 0})");
    EXPECT_EQ(probe::member(noStrip.o, "Strip Size"), "512Bytes");
}

// A failure that ends a section keeps the members before it; one that does not, keeps the section whole.
TEST(ReportSections, FailuresEndTheSectionWhereTheyHappen) {
    // The number of rows tells where a section stopped, and the status tells whether it failed.
    struct Case {
        const char* name;
        Section section;
        std::string members;
        std::string faults;
        int status;
        size_t rows;
    };
    // The schedule section has 7 rows when whole. It stops at 2 when patrol read fails and at 6
    // when the OEM record fails. The same OEM fault does not end the capabilities, which return 0.
    // A missing battery is no error for the status section, but a fitted one that can't be read
    // is, with the same 15 rows.
    const Case cases[] = {
        {"boot: BIOS data unreadable", &Adapter::getBootInfo, R"("libraryId": 0)", fault(kOpBiosDataRead, 45), 45,
         1},
        {"policies: information unreadable after the table", &Adapter::getPolicies, R"("libraryId": 0)",
         fault(kOpCtrlInfoRead, 3), 3, 13},
        {"bus: no PCI location", &Adapter::getBusInfo, R"("libraryId": 0, "pciStatus": 5)", "", -1, 6},
        {"schedule: patrol read unreadable", &Adapter::getScheduleTaskInfo, R"("libraryId": 0)",
         fault(kOpPatrolPropsRead, 3), 3, 2},
        {"schedule: OEM id unreadable", &Adapter::getScheduleTaskInfo, R"("libraryId": 0)",
         fault(kOpOemRecordRead, 3), 3, 6},
        {"hardware: no battery, no FRU text", &Adapter::getHwConfig, R"("libraryId": 0)", "", 0, 16},
        {"capabilities: OEM record unreadable", &Adapter::getCapabilities, R"("libraryId": 0)",
         fault(kOpOemRecordRead, 3), 0, 18},
        {"status: no battery", &Adapter::getStatusInfo, R"("libraryId": 0)", "", 0, 15},
        {"status: battery read fails", &Adapter::getStatusInfo, R"("libraryId": 0, "battery": {})",
         fault(kOpBbuStatusRead, 3), 3, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Filled f = fill(c.section, c.members, c.faults);
        // In the table -1 stands for "some failure": the exact status of a missing PCI location is
        // left open and only 0 is ruled out.
        if (c.status == -1) {
            EXPECT_NE(f.status, 0);
        } else {
            EXPECT_EQ(f.status, c.status);
        }
        EXPECT_EQ(names(f.o).size(), c.rows);
    }
}

TEST(ReportSections, HardwareWithoutBatteryGoesOn) {
    Filled f = fill(&Adapter::getHwConfig, R"("libraryId": 0, "info": {"chipRevision": "B2"})");
    EXPECT_EQ(f.status, 0);
    // The chip revision is shown with a blank in front, which belongs to the expected text.
    EXPECT_EQ(probe::member(f.o, "ChipRevision"), " B2");
    // With no battery the FRU row falls back to N/A and BBU reads Absent, and the section goes on
    // to its later rows, such as the temperature.
    EXPECT_EQ(probe::member(f.o, "BatteryFRU"), "N/A");
    EXPECT_EQ(probe::member(f.o, "BBU"), "Absent");
    EXPECT_EQ(probe::member(f.o, "ROC temperature(Degree Celcius)"), "55");

    // The same two rows with a battery fitted: the FRU text is passed through and BBU turns to
    // Present.
    Filled fitted = fill(&Adapter::getHwConfig, R"("libraryId": 0, "battery": {"fru": {"battery": "FRU12345"}})");
    EXPECT_EQ(probe::member(fitted.o, "BatteryFRU"), "FRU12345");
    EXPECT_EQ(probe::member(fitted.o, "BBU"), "Present");
}

TEST(ReportSections, StatusBatteryWordIsANumberOrNa) {
    Filled absent = fill(&Adapter::getStatusInfo, R"("libraryId": 0)");
    // The word is NA without a battery. With one fitted it is the status as a decimal number, so a
    // battery with nothing to report shows 0 and not a text.
    EXPECT_EQ(probe::member(absent.o, "BBU Status"), "NA");
    // 33 sets bits 0 and 5 of the security status, so some of the rows below turn to Yes while
    // Lock Key Assigned stays No.
    Filled fitted = fill(&Adapter::getStatusInfo, R"("libraryId": 0, "battery": {}, "info": {"securityStatus": 33})");
    EXPECT_EQ(probe::member(fitted.o, "BBU Status"), "0");
    EXPECT_EQ(probe::member(fitted.o, "Any Offline VD Cache Preserved"), "Yes");
    EXPECT_EQ(probe::member(fitted.o, "Support PD Firmware Download"), "Yes");
    EXPECT_EQ(probe::member(fitted.o, "Lock Key Assigned"), "No");
}

TEST(ReportSections, BasicsRowsAndDates) {
    using testsupport::valuePatch;
    std::string hex;
    for (char c : std::string("REV12345")) {
        // Two hex digits and the closing NUL. The letter R, for example, becomes 52.
        char b[3];
        snprintf(b, sizeof b, "%02X", unsigned(c));
        hex += b;
    }
    // The patches fill the manufacturing record: two packed dates at offsets 0 and 18, and the
    // revision at 20. The added 58 is the letter X in the byte right after the eight characters,
    // so a reader that ran past the field would show REV12345X.
    Filled f = fill(&Adapter::getBasicInfo,
                    R"("libraryId": 0, "clock": {"time": 0}, "mfcDefaults": {"sasAddress": 2748},
                       "info": {"productName": "VOR TEST"})",
                    testsupport::patchFault(kOpMfgRecordRead, {valuePatch(0, 0x1991, 2), valuePatch(18, 10341, 2),
                                                               testsupport::Patch{20, hex + "58"}}));
    EXPECT_EQ(f.status, 0);
    const std::vector<std::string> order = {"Model",       "Serial Number", "Current Controller Date/Time",
                                            "Current System Date/time", "SAS Address", "Mfg Date",
                                            "Rework Date", "Revision No"};
    EXPECT_EQ(names(f.o), order);
    // 2748 is abc in hexadecimal, and the address is printed without leading zeroes.
    EXPECT_EQ(probe::member(f.o, "SAS Address"), "abc");
    // A date is packed with the day in bits 0-4, the month in bits 5-8 and the year above them.
    // 0x1991 gives day 17, month 12 and year 12. The rework date 10341 gives day 5, month 3 and
    // year 20.
    EXPECT_EQ(probe::member(f.o, "Mfg Date"), "12/17/12");
    EXPECT_EQ(probe::member(f.o, "Rework Date"), "03/05/20");
    EXPECT_EQ(probe::member(f.o, "Revision No"), "REV12345") << "eight characters, nothing after the field";
}

TEST(ReportSections, TextsChosenByBits) {
    struct Case {
        Section section;
        const char* info;
        const char* member;
        const char* text;
    };
    // RAID00 is listed unless bit 9 is set: 7 shows it after the three levels, 0x0207 drops it,
    // and 0x0200 alone leaves an empty text. The hexadecimal values stand in quotes because JSON
    // has no hexadecimal numbers. Codes without a known interface bit, such as 64, show UNKNOWN.
    const Case cases[] = {
        {&Adapter::getBusInfo, R"({"hostInterface": 3})", "Host Interface", "PCIX"},
        {&Adapter::getBusInfo, R"({"hostInterface": 240})", "Host Interface", "UNKNOWN"},
        {&Adapter::getBusInfo, R"({"deviceInterface": 6})", "Device Interface", "SATA-1-5G"},
        {&Adapter::getBusInfo, R"({"deviceInterface": 18})", "Device Interface", "SAS-3G"},
        {&Adapter::getBusInfo, R"({"deviceInterface": 64})", "Device Interface", "UNKNOWN"},
        {&Adapter::getCapabilities, R"({"raidLevels": 7})", "RAID Level Supported", "RAID0, RAID1, RAID5, RAID00"},
        {&Adapter::getCapabilities, R"({"raidLevels": "0x0207"})", "RAID Level Supported", "RAID0, RAID1, RAID5"},
        {&Adapter::getCapabilities, R"({"raidLevels": "0x0E00"})", "RAID Level Supported",
         "PRL 11, PRL 11 with spanning, PRL11-RLQ0 DDF layout with no span, PRL11-RLQ0 DDF layout with span"},
        {&Adapter::getCapabilities, R"({"raidLevels": "0x0200"})", "RAID Level Supported", ""},
        {&Adapter::getCapabilities, R"({"raidLevels": "0x0300"})", "RAID Level Supported", "SRL 3 supported"},
        {&Adapter::getCapabilities, R"({"driveMix": 0})", "Supported Drives", "NONE"},
        {&Adapter::getCapabilities, R"({"driveMix": 2})", "Supported Drives", "SATA"},
        {&Adapter::getDefaultsInfo, R"({"moreCaps": 0})", "VD PowerSave Policy", "Controller Defined"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.info);
        Filled f = fill(c.section, R"("libraryId": 0, "info": )" + std::string(c.info));
        EXPECT_EQ(f.status, 0);
        EXPECT_EQ(probe::member(f.o, c.member), c.text);
    }
}

TEST(ReportSections, PolicyValuesAndUnits) {
    struct Case {
        unsigned leakMinutes;
        const char* hours;
    };
    // The rate is stored in minutes and shown in whole hours: 1439 / 60 gives 23, 1440 gives 24
    // and 59 gives 0.
    const Case cases[] = {{1439, "23"}, {1440, "24"}, {59, "0"}};
    for (const Case& c : cases) {
        Filled f = fill(&Adapter::getPolicies, R"("libraryId": 0, "properties": {"rebuildRate": 30,
            "patrolReadRate": 100, "eccBucketLeakRate": )" + std::to_string(c.leakMinutes) + "}");
        EXPECT_EQ(f.status, 0);
        EXPECT_EQ(probe::member(f.o, "ECC Bucket Leak Rate (hrs)"), c.hours);
        const json::Array* table = probe::array(f.o, "Policies Table");
        // The assertions end the test before a missing table is used, and the size check covers
        // the row numbers 3 and 4 taken below.
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->Size(), 9u);
        // The probe hands out a const pointer, so the rows are indexed on a copy of the table.
        json::Array rows = *table;
        const json::Object* rebuild = probe::object(rows[3]);
        const json::Object* patrol = probe::object(rows[4]);
        ASSERT_TRUE(rebuild && patrol);
        // Current values come from the properties block and are written with a blank before the
        // percent sign. The default 30% has no blank, so the two texts differ even for equal
        // numbers.
        EXPECT_EQ(probe::member(*rebuild, "Current"), "30 %");
        EXPECT_EQ(probe::member(*patrol, "Current"), "100 %");
        EXPECT_EQ(probe::member(*patrol, "Default"), "30%");
    }
}

} // namespace

// The missing-drive section of the controller summary: rows whose drive is absent, with the firmware's
// row count bounded.
#include <gtest/gtest.h>

#include "CpMgmt/CmdPro/controller/ShowCtrlCp.h"
#include "cmdline/ObclSubCommands.h"
#include "core/json/Output.h"
#include "support/JsonProbe.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

namespace {

// RAID 1 over 8 and 9; RAID 5 over 10, an absent drive and 12.
const char kMachine[] = R"(
  "libraryId": 0,
  "enclosures": [{"deviceId": 252, "index": 0, "slots": 12}],
  "drives": [
    {"deviceId": 8, "enclDeviceId": 252, "slot": 0, "coercedSize": 1952448512},
    {"deviceId": 9, "enclDeviceId": 252, "slot": 1, "coercedSize": 1952448512},
    {"deviceId": 10, "enclDeviceId": 252, "slot": 2, "coercedSize": 1952448512},
    {"deviceId": 12, "enclDeviceId": 252, "slot": 4, "coercedSize": 1952448512}
  ],
  "arrays": [{"ref": 0, "size": 1952448512, "drives": [8, 9]},
             {"ref": 1, "size": 1952448512, "drives": [10, null, 12]}],
  "vds": [{"targetId": 0, "name": "System", "raidLevel": 1, "stripe": 7,
           "spans": [{"array": 0, "start": 0, "blocks": 419430400}]},
          {"targetId": 1, "name": "Data", "raidLevel": 5, "stripe": 7,
           "spans": [{"array": 1, "start": 0, "blocks": 976224256}]}]
)";

struct MissingCase {
    const char* name;
    std::string faults;
    int status;
    bool listed; // one row: array 1, row 1
};

// Row 37 of the first array record would land on the absent row of the second record: a walk that
// trusted a row count of 255 would report a second missing drive and read past the buffer. Such a
// configuration is refused whole.
const MissingCase kCases[] = {
    {"row counts as given", "", 0, true},
    {"first array claims 255 rows",
     R"({"opcode": )" + std::to_string(kOpConfigRead) +
         R"(, "repeat": -1, "patch": [{"offset": 40, "value": 255, "width": 1}]})",
     -1, false},
};

TEST(ObMissingDrives, OneRowPerAbsentDrive) {
    initWriters();
    for (const MissingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        testsupport::SimMachine sim(kMachine, c.faults);
        ASSERT_NE(sim.rm(), nullptr);
        sim.rm()->refresh();
        json::Object* response = sharedResponseData();
        ASSERT_NE(response, nullptr);
        response->Clear();
        ShowCtrlCp processor(TOKEN_CPID_CTRL_INFO);
        EXPECT_EQ(processor.showMissingDrives(sim.rm()), c.status);
        if (!c.listed) {
            EXPECT_FALSE(probe::has(*response, "Missing Drives Count"));
            EXPECT_FALSE(probe::has(*response, "Missing Drives"));
            continue;
        }
        EXPECT_EQ(probe::member(*response, "Missing Drives Count"), "1");
        const json::Array* rows = probe::array(*response, "Missing Drives");
        ASSERT_NE(rows, nullptr);
        ASSERT_EQ(rows->Size(), 1u);
        const json::Object* row = probe::object(*rows->Begin());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(probe::member(*row, "Array"), "1");
        EXPECT_EQ(probe::member(*row, "Row"), "1");
        EXPECT_EQ(probe::member(*row, "Size"), "931.0 GB");
        response->Clear();
    }
}

} // namespace

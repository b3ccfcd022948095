// The controller basics section against a simulated controller.
#include <gtest/gtest.h>

#include "core/json/Elements.h"
#include "raid/Adapter.h"
#include "support/JsonProbe.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

namespace {

// Status -99 means that no manager or adapter was available, which keeps a setup failure apart
// from a status of printBasics. The simulator ends with this call, so callers see only the
// finished object.
json::Object basics(const std::string& members, int* status, const std::string& faults = "") {
    testsupport::SimMachine sim(members, faults);
    json::Object out;
    Adapter* adapter = nullptr;
    *status = sim.rm() && sim.rm()->getAdapter(&adapter) == 0 && adapter ? adapter->printBasics(&out) : -99;
    return out;
}

// Collects the member names in the order they were added, so that tests can check the order of
// rows as well as their presence.
std::vector<std::string> names(const json::Object& o) {
    std::vector<std::string> out;
    for (json::Object::iterator it = o.Begin(); it != o.End(); ++it) {
        out.push_back(it->name);
    }
    return out;
}

TEST(ObBasics, RowsAndTheirSources) {
    int status = -1;
    json::Object o = basics(R"("libraryId": 0, "clock": {"time": 409050303},
        "mfcDefaults": {"sasAddress": 31},
        "manufacturing": {"serialNumber": "SER0123456789ABCDEF", "date": {"year": 12, "month": 6, "day": 17}},
        "info": {"productName": "VOR TEST", "images": [{"name": "BIOSX", "version": "b1"},
                 {"name": "APP", "version": "a1"}, {"name": "AP", "version": "x"}, {"name": "APP", "version": "a2"}]})",
                            &status);
    EXPECT_EQ(status, 0);
    // The number 31 is printed in lower-case hexadecimal, 1f.
    EXPECT_EQ(probe::member(o, "SAS Address"), " 1f");
    EXPECT_EQ(probe::member(o, "Mfg. Date"), "06/17/12");
    EXPECT_EQ(probe::member(o, "Serial Number"), "SER0123456789ABC"); // the field holds 16 characters
    // The clock counts seconds from the start of 2000: 409050303 is 4734 days, which lead to
    // 12/17/2012, and 32703 seconds, which are 09:05:03.
    EXPECT_EQ(probe::member(o, "Controller Time"), "12/17/2012 09:05:03");
    // Two images are named APP, and the later one, a2, wins over a1.
    EXPECT_EQ(probe::member(o, "FW Version"), "a2");
    EXPECT_EQ(probe::member(o, "BIOS Version"), "b1");
    std::vector<std::string> order = names(o);
    std::vector<std::string> expected = {
        "Product Name", "Serial Number",   "SAS Address",       "Mfg. Date",
        "System Time",  "Controller Time", "FW Package Build",  "BIOS Version",
        "FW Version",   "Driver Name",     "Driver Version",    "Controller Bus Type",
        "PCI Slot",     "PCI Bus Number",  "PCI Device Number", "PCI Function Number"};
    EXPECT_EQ(order, expected);
}

TEST(ObBasics, NoImagesAndFailures) {
    int status = -1;
    json::Object o = basics(R"("libraryId": 0, "info": {"images": []})", &status);
    EXPECT_EQ(status, 0);
    // Without images the version rows are left out and not printed empty, and the status is still
    // 0.
    EXPECT_FALSE(probe::has(o, "FW Version"));
    EXPECT_FALSE(probe::has(o, "BIOS Version"));

    json::Object timeFails =
        basics(R"("libraryId": 0)", &status,
               R"({"opcode": )" + std::to_string(kOpCtrlTimeRead) + R"(, "repeat": -1, "status": 3})");
    EXPECT_EQ(status, 3);
    // The rows end with System Time, because the failed clock read stops the section before
    // Controller Time.
    EXPECT_EQ(names(timeFails).size(), 5u); // rows 1 to 5 stay

    // A failed PCI location request still gives every row, with zero numbers, and its status.
    json::Object pciFails = basics(R"("libraryId": 0, "pci": {"bus": 7, "device": 3, "function": 1})",
                                   &status, R"({"type": 1, "command": 11, "repeat": -1, "status": 5})");
    // The test asks only for a failure here and does not fix the exact status value.
    EXPECT_NE(status, 0);
    EXPECT_EQ(names(pciFails).size(), 16u);
    EXPECT_EQ(probe::member(pciFails, "PCI Bus Number"), "0");
    EXPECT_EQ(probe::member(pciFails, "PCI Device Number"), "0");
    EXPECT_EQ(probe::member(pciFails, "PCI Function Number"), "0");
    // The same PCI data without the fault gives 7, 3 and 1, so the zeros above come from the
    // failed request and not from the input.
    json::Object pciRead =
        basics(R"("libraryId": 0, "pci": {"bus": 7, "device": 3, "function": 1})", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(probe::member(pciRead, "PCI Bus Number"), "7");
    EXPECT_EQ(probe::member(pciRead, "PCI Device Number"), "3");
    EXPECT_EQ(probe::member(pciRead, "PCI Function Number"), "1");
}

} // namespace

// The object-syntax detail of a virtual drive against a simulated controller.
#include <gtest/gtest.h>

#include <string>

#include "core/json/Elements.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "raid/VirtualDisk.h"
#include "support/JsonProbe.h"
#include "support/SimHarness.h"

namespace {

// RAID 5 over three drives; drive 0 checks (paused), then background-initialises; drive 1 runs nothing.
const char kMachine[] = R"(
  "libraryId": 0,
  "enclosures": [{"deviceId": 252, "index": 0, "slots": 12}],
  "drives": [
    {"deviceId": 8, "enclDeviceId": 252, "slot": 0, "coercedSize": 1952448512, "interface": 2},
    {"deviceId": 9, "enclDeviceId": 252, "slot": 1, "coercedSize": 1952448512, "interface": 2},
    {"deviceId": 10, "enclDeviceId": 252, "slot": 2, "coercedSize": 1952448512, "interface": 2}
  ],
  "arrays": [{"ref": 0, "size": 1952448512, "drives": [8, 9, 10]}],
  "vds": [{"targetId": 0, "name": "Parity", "raidLevel": 5, "stripe": 8, "diskCache": 2, "encryption": 2,
           "progress": {"active": 3, "cc": 40000, "bgi": 32767, "paused": 1},
           "spans": [{"array": 0, "start": 0, "blocks": 1000000}]},
          {"targetId": 1, "name": "Second", "raidLevel": 5, "stripe": 0, "created": 86400,
           "spans": [{"array": 0, "start": 1000000, "blocks": 1000000}]}]
)";

class VdDetail : public ::testing::Test {
protected:
    VdDetail() : sim(kMachine) {}

    VirtualDisk* vd(u32 index) {
        List<VirtualDisk*>* vds = nullptr;
        if (sim.rm() == nullptr || sim.rm()->refresh() != 0 || sim.rm()->getVdList(&vds) != 0 ||
            index >= vds->size()) {
            return nullptr;
        }
        sim.rm()->sortVdList(vds);
        sim.rm()->getController()->getControllerId()->setIndex(0); // numbered as the front end does
        return vds->get(index);
    }

    testsupport::SimMachine sim;
};

const json::Object* section(const json::Object& o, const std::string& name) {
    json::Object::const_iterator it = o.Find(name);
    return it == o.End() ? nullptr : probe::object(it->element);
}

std::string memberNames(const json::Object& o) {
    std::string out;
    for (json::Object::const_iterator it = o.Begin(); it != o.End(); ++it) {
        out += (out.empty() ? "" : "|") + it->name;
    }
    return out;
}

TEST_F(VdDetail, DetailedInfoAddsFiveMembersInOrder) {
    VirtualDisk* first = vd(0);
    ASSERT_NE(first, nullptr);
    json::Object out;
    ASSERT_EQ(first->addDetailedInfo(out), 0);
    EXPECT_EQ(memberNames(out), "/c0/v0|Legacy Message|PDs for VD 0|Legacy Message|VD0 Properties");
    const json::Array* drives = probe::array(out, "PDs for VD 0");
    ASSERT_NE(drives, nullptr);
    EXPECT_EQ(drives->Size(), 3u);
    const json::Object* props = section(out, "VD0 Properties");
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(memberNames(*props), "Strip Size|Span Depth|Number of Drives Per Span|Disk Cache Policy|Encryption|"
                                   "Active Operations|Exposed to OS|Creation Date|Creation Time");
    EXPECT_EQ(probe::member(*props, "Strip Size"), "128 KB");
    EXPECT_EQ(probe::member(*props, "Number of Drives Per Span"), "3");
    EXPECT_EQ(probe::member(*props, "Disk Cache Policy"), "Disabled");
    EXPECT_EQ(probe::member(*props, "Encryption"), "Controller Based");
    // The check runs before the background initialisation and is paused.
    EXPECT_EQ(probe::member(*props, "Active Operations"), "Consistency Check (paused)");
    EXPECT_EQ(probe::member(*props, "Creation Date"), "N/A");
}

TEST_F(VdDetail, SecondDriveIdleWithCreationTime) {
    VirtualDisk* second = vd(1);
    ASSERT_NE(second, nullptr);
    json::Object out;
    ASSERT_EQ(second->addDetailedInfo(out), 0);
    const json::Object* props = section(out, "VD1 Properties");
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(probe::member(*props, "Strip Size"), "512Bytes");
    EXPECT_EQ(probe::member(*props, "Active Operations"), "None");
    EXPECT_EQ(probe::member(*props, "Creation Date"), "02-01-2000");
    EXPECT_NE(probe::member(*props, "Creation Time"), "N/A");
}

TEST_F(VdDetail, FailedProgressReadEndsTheDetailWithoutProperties) {
    VirtualDisk* first = vd(0);
    ASSERT_NE(first, nullptr);
    sim.mergePatch({{"faults", testsupport::Json::parse(R"([{"opcode": "0x03080000", "status": 12}])")}});
    json::Object out;
    EXPECT_EQ(first->addDetailedInfo(out), 12);
    EXPECT_FALSE(probe::has(out, "VD0 Properties"));
    EXPECT_TRUE(probe::has(out, "PDs for VD 0"));
}

} // namespace

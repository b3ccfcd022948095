// The state file: the default machine, defaults of missing members, write-back, unreadable files.
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/CtrlPropsBlock.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <sys/stat.h>

namespace testsupport {
namespace {

class SimState : public SimTest {};

TEST_F(SimState, MissingFileBecomesTheDefaultMachine) {
    wire::CtrlListBlock list;
    ASSERT_EQ(listControllers(&list), 0);
    EXPECT_EQ(list.count, 1);
    Json doc = readState();
    ASSERT_EQ(doc["controllers"].size(), 1u);
    const Json& c = doc["controllers"][0];
    EXPECT_EQ(c["drives"].size(), 12u);
    EXPECT_EQ(c["enclosures"].size(), 1u);
    EXPECT_EQ(c["vds"].size(), 2u);
    EXPECT_EQ(c["vds"][0]["targetId"], 0);
    EXPECT_EQ(c["vds"][0]["raidLevel"], 1);
    EXPECT_EQ(c["vds"][1]["targetId"], 1);
    EXPECT_EQ(c["vds"][1]["raidLevel"], 5);
    EXPECT_EQ(c["spares"].size(), 1u);
    std::set<int> kinds;
    for (const Json& d : c["drives"]) {
        kinds.insert(d["interface"].get<int>() * 10 + d["media"].get<int>());
    }
    EXPECT_EQ(kinds.size(), 4u) << "SAS and SATA, hard disks and solid-state";
}

TEST_F(SimState, UnsetPathUsesTheWorkingDirectory) {
    unsetenv("ARDSIM_STATE");
    wire::CtrlListBlock list;
    ASSERT_EQ(listControllers(&list), 0);
    struct stat st;
    EXPECT_EQ(stat(dir.file("ardsim-state.json").c_str(), &st), 0);
}

TEST_F(SimState, MissingMembersTakeDefaults) {
    writeState(machineWith({7}));
    wire::CtrlListBlock list;
    ASSERT_EQ(listControllers(&list), 0);
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.ids[0], 7u);
    std::vector<uint8_t> buf(2048, 0xAA);
    ASSERT_EQ(send(wire::kPktTypeController, wire::kPktCmdCtrlInfo, 7, buf.data(), 2048), 0);
    CtrlInfoBlock b;
    std::memcpy(&b, buf.data(), sizeof b);
    EXPECT_EQ(b.vendorId, 0x1000);
    EXPECT_EQ(b.deviceId, 0x005D);
    EXPECT_STREQ(b.productName, "VOR SAS3 RAID 8P");
    EXPECT_EQ(b.fwForwardCompat, 0);
    EXPECT_EQ(b.fwBackwardCompat, 0);
    EXPECT_EQ(b.imageComponentCount, 5u);
    EXPECT_EQ(std::string(b.imageComponents[0].name, 3), "APP");
    EXPECT_EQ(b.pdPresentCount, 0);
    EXPECT_EQ(b.hwPresent[0] & 3, 0) << "no battery or alarm member, none fitted";
}

TEST_F(SimState, LibraryIdDefaultsToThePlaceInTheList) {
    writeState(Json::parse(R"({"controllers": [{}, {}]})"));
    wire::CtrlListBlock list;
    ASSERT_EQ(listControllers(&list), 0);
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.ids[0], 0u);
    EXPECT_EQ(list.ids[1], 1u);
}

TEST_F(SimState, InformationFieldsComeFromTheState) {
    Json doc = machineWith({3});
    doc["controllers"][0]["pci"] = {{"vendorId", "0x1234"}, {"subDeviceId", 0x77}};
    doc["controllers"][0]["info"] = {{"productName", "Test Ctrl"},
                                     {"fwForwardCompat", 3},
                                     {"adapterOps", "0x04000000"},
                                     {"raidDriveLimits", Json::parse("[[1, 16], 5]")},
                                     {"images", Json::parse(R"([{"name": "BIOS", "version": "1.2"}])")},
                                     {"raw", Json::parse(R"([{"offset": 2000, "bytes": "c0ffee"}])")}};
    doc["controllers"][0]["clock"] = {{"time", 12345}};
    doc["controllers"][0]["battery"] = {{"present", true}};
    doc["controllers"][0]["alarm"] = {{"present", false}};
    doc["controllers"][0]["drives"] = Json::parse(R"([{"deviceId": 1}, {"deviceId": 2}])");
    doc["controllers"][0]["vds"] = Json::parse(R"([{"targetId": 0}])");
    writeState(doc);
    std::vector<uint8_t> buf(2048);
    ASSERT_EQ(dcmd(3, kOpCtrlInfoRead, wire::kDirFromDevice, buf.data(), 2048), 0);
    CtrlInfoBlock b;
    std::memcpy(&b, buf.data(), sizeof b);
    EXPECT_EQ(b.vendorId, 0x1234);
    EXPECT_EQ(b.subDeviceId, 0x77);
    EXPECT_STREQ(b.productName, "Test Ctrl");
    EXPECT_EQ(b.fwForwardCompat, 3);
    EXPECT_EQ(b.adapterOps[3], 0x04);
    EXPECT_EQ(b.raidDriveLimits[0], (16 << 4) | 1);
    EXPECT_EQ(b.raidDriveLimits[1], 5);
    EXPECT_EQ(b.raidDriveLimits[2], 0);
    EXPECT_EQ(b.imageComponentCount, 1u);
    EXPECT_STREQ(b.imageComponents[0].version, "1.2");
    EXPECT_EQ(b.currentTime, 12345u);
    EXPECT_EQ(b.hwPresent[0] & 3, 1) << "battery fitted, alarm not";
    EXPECT_EQ(b.pdPresentCount, 2);
    EXPECT_EQ(b.vdPresentCount, 1);
    EXPECT_EQ(buf[2000], 0xC0);
    EXPECT_EQ(buf[2002], 0xEE);
}

// Bytes 1536-1599 of the information block are the properties block, also after a write and with
// the alarm switch following the alarm.
TEST_F(SimState, InformationBlockCarriesTheCurrentProperties) {
    Json doc = machineWith({0});
    doc["controllers"][0]["info"] = {{"productName", "P"}};
    doc["controllers"][0]["properties"] = {
        {"rebuildRate", 44}, {"jbodEnabled", true}, {"perfMode", 1}, {"perfTuner", Json::parse("[[7, 9]]")}};
    doc["controllers"][0]["alarm"] = Json::object();
    writeState(doc);
    auto infoProps = [this](CtrlPropsBlock* p) {
        std::vector<uint8_t> buf(sizeof(CtrlInfoBlock));
        ASSERT_EQ(dcmd(0, kOpCtrlInfoRead, wire::kDirFromDevice, buf.data(), uint32_t(buf.size())), 0);
        std::memcpy(p, buf.data() + 1536, sizeof *p);
        CtrlInfoBlock b;
        std::memcpy(&b, buf.data(), sizeof b);
        EXPECT_STREQ(b.productName, "P");
    };
    CtrlPropsBlock props;
    ASSERT_EQ(dcmd(0, kOpCtrlPropsRead, wire::kDirFromDevice, &props, sizeof props), 0);
    CtrlPropsBlock mirror;
    infoProps(&mirror);
    EXPECT_EQ(std::memcmp(&mirror, &props, sizeof props), 0);
    EXPECT_EQ(mirror.rebuildRate, 44);
    EXPECT_EQ(mirror.switchesB & (1u << kJbodEnabled), 1u << kJbodEnabled);
    EXPECT_EQ(mirror.perfMode, 1);
    EXPECT_EQ(mirror.perfTuner[0][1], 9);
    EXPECT_EQ(mirror.alarmEnable, 1);

    props.rebuildRate = 61;
    props.alarmEnable = 0;
    props.switchesB = 0;
    ASSERT_EQ(dcmd(0, kOpCtrlPropsWrite, wire::kDirToDevice, &props, sizeof props), 0);
    infoProps(&mirror);
    EXPECT_EQ(mirror.rebuildRate, 61);
    EXPECT_EQ(mirror.switchesB, 0);
    EXPECT_EQ(mirror.alarmEnable, 0) << "the alarm was turned off by the write";
    EXPECT_EQ(mirror.seqNum, props.seqNum + 1);
}

CtrlInfoBlock readInfo(SimMachine& m, uint32_t ctrl) {
    CtrlInfoBlock b;
    std::memset(&b, 0xAA, sizeof b);
    EXPECT_EQ(m.dcmd(ctrl, kOpCtrlInfoRead, wire::kDirFromDevice, &b, sizeof b), 0);
    return b;
}

TEST_F(SimState, InformationDeviceCountsFollowTheMachine) {
    struct Case {
        const char* name;
        const char* controller; // members of controller 0
        uint16_t degraded, offline, devices, disks, critical, failed;
    };
    const Case cases[] = {
        {"empty", R"({})", 0, 0, 0, 0, 0, 0},
        {"enclosures count as devices, not disks",
         R"({"enclosures": [{"deviceId": 252}, {"deviceId": 253}], "drives": [{"deviceId": 1}]})", 0, 0, 3, 1,
         0, 0},
        {"vd states", R"({"vds": [{"state": 0}, {"state": 1}, {"state": 2}, {"state": 3}, {}]})", 2, 1, 0, 0,
         0, 0},
        {"critical and failed disks",
         R"({"drives": [{"deviceId": 1, "predictiveFailures": 2}, {"deviceId": 2, "state": "Failed"},
                        {"deviceId": 3, "state": 17}, {"deviceId": 4, "state": "UBad"}]})",
         0, 0, 4, 4, 1, 2},
        {"given counts win",
         R"({"drives": [{"deviceId": 1, "state": "Failed"}],
             "info": {"vdDegradedCount": 5, "vdOfflineCount": 6, "devicePresentCount": 7,
                      "criticalDiskCount": 8, "failedDiskCount": 0}})",
         5, 6, 7, 1, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc = machineWith({0});
        doc["controllers"][0].update(Json::parse(c.controller));
        writeState(doc);
        CtrlInfoBlock b = readInfo(*this, 0);
        EXPECT_EQ(b.vdDegradedCount, c.degraded);
        EXPECT_EQ(b.vdOfflineCount, c.offline);
        EXPECT_EQ(b.devicePresentCount, c.devices);
        EXPECT_EQ(b.pdPresentCount, c.disks);
        EXPECT_EQ(b.criticalDiskCount, c.critical);
        EXPECT_EQ(b.failedDiskCount, c.failed);
    }
}

TEST_F(SimState, InformationCountsFollowAChangeOfState) {
    useFixture("default-machine.json");
    CtrlInfoBlock before = readInfo(*this, 0);
    EXPECT_EQ(before.vdDegradedCount, 0);
    EXPECT_EQ(before.failedDiskCount, 0);
    EXPECT_EQ(before.devicePresentCount, before.pdPresentCount + 1) << "one enclosure";
    EXPECT_EQ(before.backendPorts[7], 0x500605b00a3f5e17ull) << "eight back-end ports";
    EXPECT_EQ(before.backendPortsHigh[0], 0u);
    Json doc = readState();
    doc["controllers"][0]["vds"][1]["state"] = 2;
    doc["controllers"][0]["drives"][0]["state"] = "Failed";
    writeState(doc);
    CtrlInfoBlock after = readInfo(*this, 0);
    EXPECT_EQ(after.vdDegradedCount, 1);
    EXPECT_EQ(after.failedDiskCount, 1);
}

TEST_F(SimState, InformationPortsIdAndClusterFields) {
    Json doc = machineWith({0});
    std::string backend;
    for (int i = 0; i < 17; ++i) {
        backend += (i ? ", " : "") + std::to_string(0x100 + i);
    }
    doc["controllers"][0]["info"] = Json::parse(R"({"controllerId": "0x1234", "clusterPermitted": 1,
        "clusterActive": 2, "frontendPorts": ["0x5000000000000001", 2, 3, 4, 5, 6, 7, 8, 9],
        "expanderVersion": "0123456789ABCDEFGH", "backendPorts": [)" +
                                                backend + "]}");
    writeState(doc);
    CtrlInfoBlock b = readInfo(*this, 0);
    EXPECT_EQ(b.controllerId, 0x1234);
    EXPECT_EQ(b.clusterPermitted, 1);
    EXPECT_EQ(b.clusterActive, 2);
    EXPECT_EQ(b.frontendPorts[0], 0x5000000000000001ull);
    EXPECT_EQ(b.frontendPorts[7], 8u) << "a ninth front-end port has no room";
    EXPECT_EQ(b.backendPorts[0], 0x100u);
    EXPECT_EQ(b.backendPorts[7], 0x107u);
    EXPECT_EQ(b.backendPortsHigh[0], 0x108u);
    EXPECT_EQ(b.backendPortsHigh[7], 0x10Fu) << "ports past 16 are dropped";
    EXPECT_EQ(std::string(b.expanderVersion, sizeof b.expanderVersion), "0123456789ABCD");
    EXPECT_EQ(b.fwCacheSizeMb, 1024) << "the expander text stays in its field";
    EXPECT_EQ(std::string(b.chipRevision, 2), "C0");
}

TEST_F(SimState, WriteBackKeepsEveryMember) {
    // A fault that is seen but never fires makes the packet write the state back.
    Json doc = Json::parse(R"({
      "future": {"member": [1, "two", {"three": 3}]},
      "library": {"listStatus": 0, "later": "kept"},
      "controllers": [{"libraryId": "0x10", "unknownArea": {"x": 1}, "drives": [{"deviceId": 4, "odd": null}]}],
      "faults": [{"type": 0, "command": 3, "nth": 99, "status": 45}]
    })");
    writeState(doc);
    wire::CtrlListBlock list;
    ASSERT_EQ(listControllers(&list), 0);
    Json after = readState();
    EXPECT_EQ(after["faults"][0]["seen"], 1);
    after["faults"][0].erase("seen");
    after["faults"][0].erase("fired");
    EXPECT_EQ(after, doc);
    EXPECT_EQ(after.dump(), doc.dump()) << "member order is kept";
}

TEST_F(SimState, WriteBackIsAtomic) {
    writeState(Json::parse(R"({"controllers": [{}], "faults": [{"type": 0, "command": 3, "nth": 99}]})"));
    struct stat before, after;
    ASSERT_EQ(stat(statePath.c_str(), &before), 0);
    wire::CtrlListBlock list;
    ASSERT_EQ(listControllers(&list), 0);
    ASSERT_EQ(stat(statePath.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino) << "replaced by rename, not rewritten in place";
    EXPECT_EQ(readFile(statePath + ".tmp." + std::to_string(getpid())), "");
}

TEST_F(SimState, UnreadableStateFailsTheControllerList) {
    for (const char* text : {"{ not json", "[1, 2]", ""}) {
        writeText(text);
        wire::CtrlListBlock list;
        int st = listControllers(&list);
        EXPECT_NE(st, 0) << text;
        EXPECT_EQ(list.count, 0);
        EXPECT_NE(lastTrace().find("STATE=unreadable"), std::string::npos) << lastTrace();
        std::vector<uint8_t> buf(2048);
        EXPECT_EQ(send(wire::kPktTypeController, wire::kPktCmdCtrlInfo, 0, buf.data(), 2048), 0x800A);
        EXPECT_EQ(readFile(statePath), text) << "an unreadable state is never overwritten";
    }
}

TEST_F(SimState, ChangedFileIsReadAgain) {
    writeState(machineWith({1}));
    wire::CtrlListBlock list;
    ASSERT_EQ(listControllers(&list), 0);
    EXPECT_EQ(list.count, 1);
    writeState(machineWith({1, 2, 3}));
    ASSERT_EQ(listControllers(&list), 0);
    EXPECT_EQ(list.count, 3);
    // Same size, same file, at once: still seen.
    writeState(machineWith({1, 2, 4}));
    ASSERT_EQ(listControllers(&list), 0);
    EXPECT_EQ(list.ids[2], 4u);
}

// A change of the environment between two packets, and what the second packet then uses.
struct EnvironmentChange {
    const char* name;
    std::function<void(const std::string& other, const std::string& otherTrace)> change;
    uint32_t listed;  // the id the second packet lists: 1 from the first state, 2 from the other, 0 default
    bool tracedFirst; // the second packet's line goes to the first trace
    bool tracedOther; // ... or to the other trace
    bool given;       // the state is named by a string given to putenv before the first packet
};

TEST_F(SimState, EnvironmentChangedBetweenPacketsIsSeen) {
    // Given to putenv, so it must outlive its place in the environment.
    static char given[4096];
    const std::string other = dir.file("other.json");
    const std::string otherTrace = dir.file("other.txt");
    const EnvironmentChange cases[] = {
        {"state set anew",
         [](const std::string& o, const std::string&) { setenv("ARDSIM_STATE", o.c_str(), 1); }, 2, true,
         false, false},
        {"state unset", [](const std::string&, const std::string&) { unsetenv("ARDSIM_STATE"); }, 0, true,
         false, false},
        {"trace set anew",
         [](const std::string&, const std::string& t) { setenv("ARDSIM_TRACE", t.c_str(), 1); }, 1, false,
         true, false},
        {"trace unset, another variable set",
         [](const std::string&, const std::string&) {
             unsetenv("ARDSIM_TRACE");
             setenv("ARDSIM_TEST_OTHER", "1", 1);
         },
         1, false, false, false},
        {"trace set where another variable was",
         [](const std::string&, const std::string& t) {
             unsetenv("ARDSIM_TEST_OTHER");
             setenv("ARDSIM_TRACE", t.c_str(), 1);
         },
         1, false, true, false},
        {"given string changed in place",
         [](const std::string& o, const std::string&) {
             std::snprintf(given, sizeof given, "ARDSIM_STATE=%s", o.c_str());
         },
         2, true, false, true},
    };
    for (const EnvironmentChange& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("ARDSIM_TEST_OTHER", "1", 1);
        setenv("ARDSIM_STATE", statePath.c_str(), 1);
        setenv("ARDSIM_TRACE", tracePath.c_str(), 1);
        if (c.given) {
            std::snprintf(given, sizeof given, "ARDSIM_STATE=%s", statePath.c_str());
            putenv(given);
        }
        writeState(machineWith({1}));
        std::ofstream(other, std::ios::trunc) << machineWith({2}).dump();
        std::ofstream(otherTrace, std::ios::trunc);
        wire::CtrlListBlock list;
        ASSERT_EQ(listControllers(&list), 0);
        ASSERT_EQ(list.ids[0], 1u);
        clearTrace();
        c.change(other, otherTrace);
        ASSERT_EQ(listControllers(&list), 0);
        EXPECT_EQ(list.count, 1);
        EXPECT_EQ(list.ids[0], c.listed);
        EXPECT_EQ(traceLines().size(), c.tracedFirst ? 1u : 0u);
        EXPECT_EQ(readFile(otherTrace).empty(), !c.tracedOther);
    }
    setenv("ARDSIM_STATE", statePath.c_str(), 1);
    setenv("ARDSIM_TRACE", tracePath.c_str(), 1);
    unsetenv("ARDSIM_TEST_OTHER");
}

struct FixtureCase {
    const char* file;
    int status;
    int count;
    std::vector<int> identity; // status of the identity read of each listed controller
};

// The fixtures of the end-to-end tests, as the library reports them.
TEST_F(SimState, EndToEndFixtures) {
    const FixtureCase cases[] = {
        {"default-machine.json", 0, 1, {0}},
        {"three-controllers.json", 0, 3, {0, 0, 0}},
        {"three-controllers-second-invalid.json", 0, 3, {0, 0x800A, 0}},
        {"three-controllers-second-identity-fails.json", 0, 3, {0, 0x2D, 0}},
        {"no-controllers.json", 0, 0, {}},
        {"controller-list-fails.json", 0x8005, 0, {}},
        {"unreadable-state.json", 0x8001, 0, {}},
    };
    for (const FixtureCase& c : cases) {
        writeText(readFile(testsupport::fixturePath(c.file)));
        wire::CtrlListBlock list;
        EXPECT_EQ(listControllers(&list), c.status) << c.file;
        ASSERT_EQ(list.count, c.count) << c.file;
        for (int i = 0; i < c.count; ++i) {
            std::vector<uint8_t> buf(2048);
            EXPECT_EQ(send(wire::kPktTypeController, wire::kPktCmdCtrlInfo, list.ids[i], buf.data(), 2048),
                      c.identity[i])
                << c.file << " controller " << i;
        }
    }
}

TEST_F(SimState, DefaultMachineIsTheFixture) {
    wire::CtrlListBlock list;
    ASSERT_EQ(listControllers(&list), 0);
    EXPECT_EQ(readState(), Json::parse(readFile(std::string(ARCO_SOURCE_DIR) +
                                                "/tests/e2e/fixtures/default-machine.json")));
}

} // namespace
} // namespace testsupport

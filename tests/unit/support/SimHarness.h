// The simulator for the unit tests. SimMachine is one simulated machine with its own state file and
// trace in a fresh directory: raw packets to the library, the controllers the tool discovers, the
// configuration manager of the first one, and the state edited as JSON. SimTest is SimMachine as a
// gtest fixture.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/List.h"
#include "ctrl/ArdlibDp.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/ControllerMgmt.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"
#include "support/TestSupport.h"
#include "wire/FwPackets.h"
#include "wire/LibPacket.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/CtrlTimeBlock.h"

namespace testsupport {

// The state file and the trace of one test, named to the simulator through the environment.
class SimFiles {
public:
    SimFiles() : statePath(dir.file("state.json")), tracePath(dir.file("trace.txt")) {
        setenv("ARDSIM_STATE", statePath.c_str(), 1);
        setenv("ARDSIM_TRACE", tracePath.c_str(), 1);
    }
    SimFiles(const SimFiles&) = delete;
    SimFiles& operator=(const SimFiles&) = delete;

    static std::string readFile(const std::string& path) { return testsupport::readFile(path); }

    void writeText(const std::string& text) const {
        std::ofstream(statePath, std::ios::binary | std::ios::trunc) << text;
    }
    std::string state() const { return readFile(statePath); }

    void clearTrace() const { std::ofstream(tracePath, std::ios::trunc); }
    std::vector<std::string> traceLines() const {
        std::vector<std::string> lines;
        std::istringstream in(readFile(tracePath));
        for (std::string l; std::getline(in, l);) {
            lines.push_back(l);
        }
        return lines;
    }
    // Every frame must match what the simulator expects of its opcode.
    void checkNoRefusal() const {
        for (const std::string& l : traceLines()) {
            EXPECT_EQ(l.find("REFUSED"), std::string::npos) << l;
        }
    }
    // The traced packets of a DCMD opcode since the trace was last cleared.
    std::vector<std::string> packetsOf(u32 opcode) const {
        char key[32];
        std::snprintf(key, sizeof key, " op=0x%08X ", opcode);
        std::vector<std::string> out;
        for (const std::string& l : traceLines()) {
            if (l.find(key) != std::string::npos) {
                out.push_back(l);
            }
        }
        return out;
    }
    // A field ("mbox", "len", ...) of each packet sent with this DCMD opcode, in order.
    std::vector<std::string> fields(u32 opcode, const std::string& key) const {
        std::vector<std::string> out;
        for (const std::string& l : packetsOf(opcode)) {
            size_t at = l.find(" " + key + "=");
            if (at != std::string::npos) {
                size_t from = at + key.size() + 2;
                out.push_back(l.substr(from, l.find(' ', from) - from));
            }
        }
        return out;
    }

    ScopedTempDir dir;
    std::string statePath;
    std::string tracePath;
};

// The state of one controller: its members without braces and the elements of "faults".
inline std::string oneControllerState(const std::string& ctrlMembers, const std::string& faults) {
    return "{\"controllers\": [{" + ctrlMembers + "}], \"faults\": [" + faults + "]}\n";
}

// The controllers discovered in the state; destroyed with their ids by release() or the destructor.
class SimControllers {
public:
    SimControllers() {}
    SimControllers(const SimControllers&) = delete;
    SimControllers& operator=(const SimControllers&) = delete;
    ~SimControllers() { release(); }

    // Discovers the controllers of the state as it is now and makes them.
    std::vector<Controller*> discover() {
        std::vector<Controller*> made;
        ControllerMgmt* mgmt = ControllerMgmt::getInstance(-1);
        ArrayList<ControllerId*>* ids = mgmt ? mgmt->discover() : nullptr;
        lastIds = ids;
        if (!ids) {
            return made;
        }
        idLists.push_back(ids);
        ArrayList<Controller*>* list = mgmt->createControllers(ids);
        for (u32 i = 0; list && i < list->size(); ++i) {
            made.push_back(list->get(i));
        }
        delete list;
        owned.insert(owned.end(), made.begin(), made.end());
        return made;
    }
    Controller* controller() const { return owned.empty() ? nullptr : owned.front(); }
    // The ids of the last discovery (null when it failed).
    ArrayList<ControllerId*>* discoveredIds() const { return lastIds; }

    void release() {
        for (Controller* c : owned) {
            c->destroy();
        }
        owned.clear();
        for (ArrayList<ControllerId*>* ids : idLists) {
            for (u32 i = 0; i < ids->size(); ++i) {
                delete ids->get(i);
            }
            delete ids;
        }
        idLists.clear();
        lastIds = nullptr;
    }

private:
    ArrayList<ControllerId*>* lastIds = nullptr;
    std::vector<ArrayList<ControllerId*>*> idLists;
    std::vector<Controller*> owned;
};


using Json = nlohmann::ordered_json;

inline wire::ProcessLibCommandFn entry() {
    static void* handle = dlopen((buildDir() + "/libardlib.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    static auto fn =
        handle ? reinterpret_cast<wire::ProcessLibCommandFn>(dlsym(handle, "ProcessLibCommand")) : nullptr;
    return fn;
}

inline uint32_t addr(const void* p) {
    return uint32_t(reinterpret_cast<uintptr_t>(p));
}

typedef std::map<std::string, std::string> TraceLine;

// One simulated machine: its state, its packets and trace, its controllers and configuration manager.
class SimMachine : public SimFiles, public SimControllers {
public:
    struct DefaultMachine {};
    struct Blank {};

    // Nothing written or discovered: the simulator makes its default machine on first use.
    explicit SimMachine(Blank) {}
    // ctrlMembers: the JSON members of the one controller, without braces (may be empty); faults: the
    // JSON elements of the state's "faults" array; useDefault: the default machine instead.
    explicit SimMachine(const std::string& ctrlMembers = "", const std::string& faults = "",
                        bool useDefault = false) {
        if (!useDefault) {
            writeText(oneControllerState(ctrlMembers, faults));
        }
        discover();
        clearTrace();
    }
    // The default machine, with these fault entries set after discovery.
    SimMachine(DefaultMachine, const std::string& faults) {
        discover();
        mergePatch({{"faults", Json::parse("[" + faults + "]")}});
        clearTrace();
    }
    SimMachine(const SimMachine&) = delete;
    SimMachine& operator=(const SimMachine&) = delete;

    ~SimMachine() {
        release();
        if (checkRefusals) {
            checkNoRefusal();
        }
    }

    // Frames the simulator refuses fail the test unless this is cleared.
    bool checkRefusals = true;

    // State.
    void writeState(const Json& doc) { writeText(doc.dump(2)); }
    Json readState() { return Json::parse(readFile(statePath)); }
    void useState(const std::string& json) {
        writeText(json);
        std::remove(tracePath.c_str());
    }
    // The first controller's drive or enclosure device with that device id as the state holds it; null
    // when none has it.
    Json device(uint16_t id) {
        const Json ctrl = readState()["controllers"][0];
        for (const char* area : {"drives", "enclosures"}) {
            for (const Json& d : ctrl.value(area, Json::array())) {
                if (d.value("deviceId", -1) == id) {
                    return d;
                }
            }
        }
        return Json();
    }
    // A machine of the build's fixtures folder.
    void useFixture(const std::string& name) { useState(readFile(fixturePath(name))); }
    // Edits the state as JSON (a merge patch: objects merge, null removes, anything else replaces).
    void mergePatch(const Json& patch) {
        Json doc = readState();
        doc.merge_patch(patch);
        writeState(doc);
    }

    // Packets straight to the library.
    int send(uint8_t type, uint8_t cmd, uint32_t ctrl, void* data, uint32_t length, uint16_t target = 0) {
        wire::LibPacket p{};
        p.type = type;
        p.command = cmd;
        p.controllerId = ctrl;
        p.targetId = target;
        p.dataLength = length;
        p.dataAddress = addr(data);
        return entry()(&p);
    }
    int listControllers(wire::CtrlListBlock* b) {
        std::memset(b, 0, sizeof *b);
        return send(wire::kPktTypeLibrary, wire::kPktCmdListControllers, 0, b, sizeof *b);
    }
    int dcmd(uint32_t ctrl, uint32_t opcode, uint8_t dir, void* buf, uint32_t length, uint32_t mbox0 = 0,
             uint32_t mbox1 = 0) {
        wire::FwCmdBlock d{};
        d.dataLength = length;
        d.opcode = opcode;
        d.direction = dir;
        d.mbox[0] = mbox0;
        d.mbox[1] = mbox1;
        d.dataAddress = addr(buf);
        return send(wire::kPktTypeFirmware, wire::kPktCmdFirmware, ctrl, &d, sizeof d);
    }
    // Sets the controller clock to January 1 of the year: a change of the controller.
    int writeYear(uint16_t year, uint32_t ctrl = 0) {
        CtrlTimeBlock t{};
        t.year = year;
        t.month = 1;
        t.day = 1;
        return dcmd(ctrl, kOpCtrlTimeWrite, wire::kDirToDevice, &t, sizeof t);
    }
    // The controller clock as the controller information gives it.
    uint32_t controllerTime() {
        std::vector<uint8_t> buf(2048);
        EXPECT_EQ(dcmd(0, kOpCtrlInfoRead, wire::kDirFromDevice, buf.data(), 2048), 0);
        CtrlInfoBlock b;
        std::memcpy(&b, buf.data(), sizeof b);
        return b.currentTime;
    }
    // A SCSI pass-through of a CDB; the data area comes back in data.
    int scsi(uint32_t ctrl, uint16_t target, std::vector<uint8_t> cdb, uint8_t dir,
             std::vector<uint8_t>& data, uint8_t* scsiStatus) {
        std::vector<uint8_t> blk(sizeof(wire::ScsiPassThruBlock) + data.size() + 16, 0xEE);
        wire::ScsiPassThruBlock h{};
        h.targetId = target;
        h.one = 1;
        h.direction = dir;
        h.cdbLength = uint8_t(cdb.size());
        if (!cdb.empty()) {
            std::memcpy(h.cdb, cdb.data(), cdb.size());
        }
        h.dataLength = uint32_t(data.size());
        std::memcpy(blk.data(), &h, sizeof h);
        std::memset(blk.data() + sizeof h, 0, data.size());
        int st = send(wire::kPktTypeFirmware, wire::kPktCmdScsi, ctrl, blk.data(),
                      uint32_t(sizeof h + data.size()), target);
        if (!data.empty()) {
            std::memcpy(data.data(), blk.data() + sizeof h, data.size());
        }
        *scsiStatus = blk[offsetof(wire::ScsiPassThruBlock, scsiStatus)];
        for (size_t i = sizeof h + data.size(); i < blk.size(); ++i) {
            EXPECT_EQ(blk[i], 0xEE) << "written past the data at " << i;
        }
        return st;
    }

    // Trace.
    void clearTrace() {
        if (checkRefusals) {
            checkNoRefusal();
        }
        SimFiles::clearTrace();
    }
    std::string lastTrace() const {
        auto lines = traceLines();
        return lines.empty() ? "" : lines.back();
    }
    // The trace lines as fields (NAME=value; a bare word maps to "").
    std::vector<TraceLine> trace() const {
        std::vector<TraceLine> lines;
        for (const std::string& line : traceLines()) {
            TraceLine fields;
            std::istringstream words(line);
            std::string word;
            while (words >> word) {
                size_t eq = word.find('=');
                fields[word.substr(0, eq)] = eq == std::string::npos ? "" : word.substr(eq + 1);
            }
            lines.push_back(fields);
        }
        return lines;
    }
    TraceLine lastPacket() const {
        std::vector<TraceLine> lines = trace();
        if (lines.empty()) {
            ADD_FAILURE() << "no packet traced";
            return TraceLine();
        }
        return lines.back();
    }
    // Packets sent with this DCMD opcode since the trace was last cleared.
    int count(u32 opcode) const { return static_cast<int>(packetsOf(opcode).size()); }
    int packets() const { return static_cast<int>(traceLines().size()); }
    // Data lengths of the packets sent with this opcode, in order.
    std::vector<unsigned> lengths(u32 opcode) const {
        std::vector<unsigned> out;
        for (const std::string& len : fields(opcode, "len")) {
            out.push_back(unsigned(std::strtoul(len.c_str(), nullptr, 10)));
        }
        return out;
    }

    // Controllers: discovers those of the state; the machine owns them and their ids.
    std::vector<Controller*> discoverControllers() {
        std::vector<Controller*> made = discover();
        ids = discoveredIds();
        return made;
    }
    ArrayList<ControllerId*>* ids = nullptr;

    // Destroys the controllers and their ids; their configuration managers go with them.
    void release() {
        manager = nullptr;
        SimControllers::release();
    }
    // The configuration manager of a new run: nothing read before is kept (records read in one run
    // stay while the controller reports the same configuration and drive list).
    void newRun() {
        if (manager) {
            RaidManager::releaseAll();
            manager = nullptr;
        }
    }
    // The configuration manager of the first controller.
    RaidManager* rm() {
        if (!manager && controller()) {
            manager = RaidManager::getInstance(controller());
        }
        return manager;
    }
    // The first controller's virtual drive with that target id, read afresh; null when none has it.
    VirtualDisk* vdByTarget(u8 target) {
        List<VirtualDisk*>* vds = nullptr;
        if (rm() == nullptr || rm()->refresh() != 0 || rm()->getVdList(&vds) != 0) {
            return nullptr;
        }
        for (u32 i = 0; i < vds->size(); ++i) {
            VdId* id = static_cast<VdId*>(vds->get(i)->getId());
            if (id && id->getTargetId() == target) {
                return vds->get(i);
            }
        }
        return nullptr;
    }

private:
    RaidManager* manager = nullptr;
};

// The machine as a test fixture.
class SimTest : public ::testing::Test, protected SimMachine {
protected:
    SimTest() : SimMachine(Blank{}) {}
    void SetUp() override { ASSERT_NE(entry(), nullptr) << dlerror(); }
    void TearDown() override {
        if (checkRefusals) {
            checkNoRefusal();
        }
    }
};

// A small machine: controllers with the given library ids and nothing else.
inline Json machineWith(std::vector<uint32_t> ids) {
    Json doc = {{"controllers", Json::array()}};
    for (uint32_t id : ids) {
        doc["controllers"].push_back({{"libraryId", id}});
    }
    return doc;
}

// A controller object of the state with the given library id and extra members.
inline std::string controllerJson(unsigned libraryId, const std::string& extra = "") {
    std::string s = "{\"libraryId\": " + std::to_string(libraryId);
    s += ", \"drives\": [{\"deviceId\": 8, \"enclosure\": 252, \"slot\": 0, \"interface\": \"SAS\","
         " \"inquiry\": {\"vendor\": \"VOR\", \"product\": \"HS1000S\", \"revision\": \"A1C3\"}},"
         " {\"deviceId\": 14, \"enclosure\": 252, \"slot\": 6, \"interface\": \"SATA\", \"media\": \"SSD\","
         " \"sizeBlocks\": 1000000, \"inquiry\": {\"product\": \"SATA-SSD-480\", \"serial\": \"S14\"}}]";
    if (!extra.empty()) {
        s += ", " + extra;
    }
    return s + "}";
}

inline std::string machineJson(const std::string& controllers, const std::string& extra = "") {
    std::string s = "{\"controllers\": [" + controllers + "]";
    if (!extra.empty()) {
        s += ", " + extra;
    }
    return s + "}";
}

// Bytes to write over a reply at an offset, as hex.
struct Patch {
    unsigned offset;
    std::string hex;
};

// A little-endian value of width bytes.
inline Patch valuePatch(unsigned offset, unsigned long long value, unsigned width = 1) {
    std::string hex;
    char b[9];
    for (unsigned i = 0; i < width; ++i) {
        std::snprintf(b, sizeof b, "%02X", unsigned((value >> (8 * i)) & 0xFF));
        hex += b;
    }
    return {offset, hex};
}

// A text with its terminator.
inline Patch textPatch(unsigned offset, const std::string& text) {
    std::string hex;
    char b[9];
    for (unsigned char c : text + std::string(1, '\0')) {
        std::snprintf(b, sizeof b, "%02X", c);
        hex += b;
    }
    return {offset, hex};
}

// A fault entry that patches every reply to an opcode (one fault per opcode: only one fires per packet).
inline std::string patchFault(u32 opcode, const std::vector<Patch>& patches) {
    std::string text = "{\"opcode\": " + std::to_string(opcode) + ", \"repeat\": -1, \"patch\": [";
    for (size_t i = 0; i < patches.size(); ++i) {
        text += (i ? ", " : "") + std::string("{\"offset\": ") + std::to_string(patches[i].offset) +
                ", \"bytes\": \"" + patches[i].hex + "\"}";
    }
    return text + "]}";
}

// A fault entry that answers a status to the nth packet of an opcode, once.
inline std::string statusFault(u32 opcode, int status, int nth = 1, int repeat = 1) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "{\"opcode\": %u, \"nth\": %d, \"repeat\": %d, \"status\": %d}", opcode,
                  nth, repeat, status);
    return buf;
}

// State text helpers.
inline std::string drive(int id, int slot, const std::string& extra = "") {
    return "{\"deviceId\": " + std::to_string(id) +
           ", \"enclDeviceId\": 252, \"slot\": " + std::to_string(slot) + ", \"coercedSize\": 2000000" +
           (extra.empty() ? "" : ", " + extra) + "}";
}

inline std::string drives(int first, int count, const std::string& extra = "") {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += (i ? ", " : "") + drive(first + i, i, extra);
    }
    return text;
}

inline std::string enclosure() {
    return "\"enclosures\": [{\"deviceId\": 252, \"index\": 0, \"slots\": 16}]";
}

// The enclosure, drives 8 to 10 and a RAID 1 virtual drive over 8 and 9.
inline std::string mirrorOverTwoOfThree() {
    return enclosure() + ", \"drives\": [" + drives(8, 3) +
           "], \"arrays\": [{\"ref\": 0, \"drives\": [8, 9]}],"
           " \"vds\": [{\"raidLevel\": 1, \"spans\": [{\"array\": 0, \"blocks\": 100}]}]";
}

} // namespace testsupport

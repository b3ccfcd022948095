// A simulated controller with its own state file and trace for the configuration tests, and its
// configuration manager (released before the controller goes).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/List.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/ControllerMgmt.h"
#include "raid/RaidManager.h"
#include "support/TestSupport.h"

namespace configtest {

// Sets up the simulator through files and environment variables, then walks from discovery to
// controller ids, controllers and the manager of the first controller. A step that fails leaves
// null for those after it, so a test should check rm() first. Keep one object alive at a time: the
// variables and the managers released at the end belong to the whole process.
class ConfigSim {
public:
    // ctrlMembers: members of the one controller without braces; useDefault: the built-in default machine.
    explicit ConfigSim(const std::string& ctrlMembers, const std::string& faults = "",
                       bool useDefault = false) {
        // With useDefault no state file is written, and both ctrlMembers and faults are ignored.
        if (!useDefault) {
            std::ofstream(dir.file("state.json"))
                << "{\"controllers\": [{" + ctrlMembers + "}], \"faults\": [" + faults + "]}\n";
        }
        // Both variables have to be set before discovery, which is the first to reach the
        // simulator. The last argument, 1, replaces the paths left by an earlier test.
        setenv("ARDSIM_STATE", dir.file("state.json").c_str(), 1);
        setenv("ARDSIM_TRACE", dir.file("trace.txt").c_str(), 1);
        ControllerMgmt* mgmt = ControllerMgmt::getInstance(-1);
        ids = mgmt ? mgmt->discover() : nullptr;
        controllers = ids ? mgmt->createControllers(ids) : nullptr;
        manager = controller() ? RaidManager::getInstance(controller()) : nullptr;
        // Drops the packets of discovery, so a test begins with an empty trace.
        clearTrace();
    }

    ~ConfigSim() {
        RaidManager::releaseAll();
        // The null test in the condition covers a constructor that stopped early. Controllers go
        // after their managers and before the ids they were created from.
        for (u32 i = 0; controllers && i < controllers->size(); ++i) {
            controllers->get(i)->destroy();
        }
        delete controllers;
        for (u32 i = 0; ids && i < ids->size(); ++i) {
            delete ids->get(i);
        }
        delete ids;
    }
    // A copy would hold the same raw pointers and free them a second time.
    ConfigSim(const ConfigSim&) = delete;
    ConfigSim& operator=(const ConfigSim&) = delete;

    Controller* controller() const {
        return controllers && controllers->size() > 0 ? controllers->get(0) : nullptr;
    }
    RaidManager* rm() const { return manager; }

    void clearTrace() { std::ofstream(dir.file("trace.txt"), std::ios::trunc); }
    std::vector<std::string> traceLines() const {
        std::vector<std::string> lines;
        std::ifstream in(dir.file("trace.txt"));
        for (std::string l; std::getline(in, l);) {
            lines.push_back(l);
        }
        return lines;
    }
    // Data lengths of the packets sent with this opcode, in order.
    std::vector<unsigned> lengths(u32 opcode) const {
        // The spaces and the eight padded digits make the key match a whole field: opcode 0x10 is
        // searched as " op=0x00000010 ".
        char key[32];
        std::snprintf(key, sizeof key, " op=0x%08X ", opcode);
        std::vector<unsigned> out;
        for (const std::string& l : traceLines()) {
            size_t at = l.find(" len=");
            if (l.find(key) != std::string::npos && at != std::string::npos) {
                // Skips the five characters of " len="; the number ends at the first character
                // that is not a digit.
                out.push_back(unsigned(std::strtoul(l.c_str() + at + 5, nullptr, 10)));
            }
        }
        return out;
    }

private:
    testsupport::ScopedTempDir dir;
    ArrayList<ControllerId*>* ids = nullptr;
    ArrayList<Controller*>* controllers = nullptr;
    RaidManager* manager = nullptr;
};

// State text helpers.
inline std::string drive(int id, int slot, const std::string& extra = "") {
    return "{\"deviceId\": " + std::to_string(id) +
           ", \"enclDeviceId\": 252, \"slot\": " + std::to_string(slot) + ", \"coercedSize\": 2000000" +
           (extra.empty() ? "" : ", " + extra) + "}";
}

// Ids count up from first and slots from 0: drives(8, 3) gives devices 8, 9 and 10 in slots 0, 1
// and 2, each with the same extra members.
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
    // Drive 10 is in no array, which leaves tests one unconfigured drive.
    return enclosure() + ", \"drives\": [" + drives(8, 3) +
           "], \"arrays\": [{\"ref\": 0, \"drives\": [8, 9]}],"
           " \"vds\": [{\"raidLevel\": 1, \"spans\": [{\"array\": 0, \"blocks\": 100}]}]";
}

} // namespace configtest

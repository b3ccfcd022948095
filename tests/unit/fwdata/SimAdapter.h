// A controller of the simulator with its own state and trace, for the adapter tests.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/List.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/ControllerMgmt.h"
#include "support/TestSupport.h"

namespace adaptertest {

// The test's own simulator: state file and trace in a fresh directory, one controller discovered.
class SimController {
public:
    // ctrlMembers: the JSON members of the one controller, without braces (may be empty); faults: the
    // JSON elements of the state's "faults" array.
    explicit SimController(const std::string& ctrlMembers = "", const std::string& faults = "") {
        std::string state = "{\"controllers\": [{" + ctrlMembers + "}], \"faults\": [" + faults + "]}\n";
        std::ofstream(dir.file("state.json")) << state;
        setenv("ARDSIM_STATE", dir.file("state.json").c_str(), 1);
        setenv("ARDSIM_TRACE", dir.file("trace.txt").c_str(), 1);
        discoverControllers();
        clearTrace();
    }

    // The simulator's built-in default machine, with these fault entries added.
    struct DefaultMachine {};
    SimController(DefaultMachine, const std::string& faults) {
        setenv("ARDSIM_STATE", dir.file("state.json").c_str(), 1);
        setenv("ARDSIM_TRACE", dir.file("trace.txt").c_str(), 1);
        discoverControllers();
        std::string state = this->state();
        size_t at = state.rfind("\"faults\": []");
        if (at != std::string::npos) {
            state.replace(at, std::string("\"faults\": []").size(), "\"faults\": [" + faults + "]");
            std::ofstream(dir.file("state.json"), std::ios::trunc) << state;
        } else {
            ADD_FAILURE() << "default machine without an empty fault list";
        }
        clearTrace();
    }

    ~SimController() {
        checkNoRefusal();
        if (controllers) {
            for (u32 i = 0; i < controllers->size(); ++i) {
                controllers->get(i)->destroy();
            }
            delete controllers;
        }
        if (ids) {
            for (u32 i = 0; i < ids->size(); ++i) {
                delete ids->get(i);
            }
            delete ids;
        }
    }

    SimController(const SimController&) = delete;
    SimController& operator=(const SimController&) = delete;

    Controller* controller() const {
        return controllers && controllers->size() > 0 ? controllers->get(0) : nullptr;
    }

    void clearTrace() {
        checkNoRefusal();
        std::ofstream(dir.file("trace.txt"), std::ios::trunc);
    }

    // Every frame must match what the simulator expects of its opcode.
    void checkNoRefusal() const {
        for (const std::string& l : traceLines()) {
            EXPECT_EQ(l.find("REFUSED"), std::string::npos) << l;
        }
    }

    std::vector<std::string> traceLines() const {
        std::vector<std::string> lines;
        std::ifstream in(dir.file("trace.txt"));
        for (std::string l; std::getline(in, l);) {
            lines.push_back(l);
        }
        return lines;
    }

    // Packets sent with this DCMD opcode since the trace was last cleared.
    int count(u32 opcode) const {
        char key[32];
        std::snprintf(key, sizeof key, " op=0x%08X ", opcode);
        int n = 0;
        for (const std::string& l : traceLines()) {
            n += l.find(key) != std::string::npos;
        }
        return n;
    }

    int packets() const { return static_cast<int>(traceLines().size()); }

    // A field ("mbox", "len", ...) of each packet sent with this DCMD opcode, in order.
    std::vector<std::string> fields(u32 opcode, const std::string& key) const {
        char op[32];
        std::snprintf(op, sizeof op, " op=0x%08X ", opcode);
        std::vector<std::string> out;
        for (const std::string& l : traceLines()) {
            size_t at = l.find(" " + key + "=");
            if (l.find(op) != std::string::npos && at != std::string::npos) {
                size_t from = at + key.size() + 2;
                out.push_back(l.substr(from, l.find(' ', from) - from));
            }
        }
        return out;
    }

    std::string state() const {
        std::ifstream in(dir.file("state.json"));
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

private:
    void discoverControllers() {
        ControllerMgmt* mgmt = ControllerMgmt::getInstance(-1);
        ids = mgmt ? mgmt->discover() : nullptr;
        controllers = ids ? mgmt->createControllers(ids) : nullptr;
    }

    testsupport::ScopedTempDir dir;
    ArrayList<ControllerId*>* ids = nullptr;
    ArrayList<Controller*>* controllers = nullptr;
};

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

} // namespace adaptertest

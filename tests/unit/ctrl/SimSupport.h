// Runs controller-access code against the real simulator library with a private state and trace.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ctrl/ArdlibDp.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/ControllerMgmt.h"
#include "support/TestSupport.h"

namespace ctrltest {

// Builds simulator states as JSON text, hands them to the simulator through environment variables
// and reads its trace back as one key/value map per line. A test calls useState before it
// discovers controllers, because the paths of state and trace travel in the environment. After the
// test body the whole trace is searched for refused packets, and the destructor then releases what
// discovery handed out.
typedef std::map<std::string, std::string> TraceLine;

// A file that cannot be opened gives an empty string, so a test that sent no packet has an empty
// trace rather than an error.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A controller object of the state with the given library id and extra members.
inline std::string controllerJson(unsigned libraryId, const std::string& extra = "") {
    std::string s = "{\"libraryId\": " + std::to_string(libraryId);
    s += ", \"drives\": [{\"deviceId\": 8, \"enclosure\": 252, \"slot\": 0, \"interface\": \"SAS\","
         " \"inquiry\": {\"vendor\": \"VOR\", \"product\": \"HS1000S\", \"revision\": \"A1C3\"}},"
         " {\"deviceId\": 14, \"enclosure\": 252, \"slot\": 6, \"interface\": \"SATA\", \"media\": \"SSD\","
         " \"sizeBlocks\": 1000000, \"inquiry\": {\"product\": \"SATA-SSD-480\", \"serial\": \"S14\"}}]";
    // The extra text is one or more complete JSON members without a leading comma; the separator
    // and the closing brace are added here.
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

class SimTest : public testing::Test {
protected:
    void useState(const std::string& json) {
        statePath = dir.file("state.json");
        tracePath = dir.file("trace.log");
        std::ofstream(statePath, std::ios::binary) << json;
        // The trace path stays the same within a test, so lines left from an earlier state would
        // otherwise mix with the new ones.
        std::remove(tracePath.c_str());
        setenv("ARDSIM_STATE", statePath.c_str(), 1);
        setenv("ARDSIM_TRACE", tracePath.c_str(), 1);
    }

    std::vector<TraceLine> trace() const {
        std::vector<TraceLine> lines;
        std::istringstream in(readFile(tracePath));
        std::string line;
        while (std::getline(in, line)) {
            TraceLine fields;
            std::istringstream words(line);
            std::string word;
            while (words >> word) {
                // The split is at the first '=', so "a=b=c" gives key "a" and value "b=c". A word
                // without '=' becomes a key with an empty value.
                size_t eq = word.find('=');
                fields[word.substr(0, eq)] = eq == std::string::npos ? "" : word.substr(eq + 1);
            }
            lines.push_back(fields);
        }
        return lines;
    }

    // The last trace line, checked to hold no refusal.
    TraceLine lastPacket() const {
        std::vector<TraceLine> lines = trace();
        if (lines.empty()) {
            ADD_FAILURE() << "no packet traced";
            return TraceLine();
        }
        return lines.back();
    }

    void TearDown() override {
        for (const TraceLine& l : trace()) {
            // The message is evaluated only when the check fails, so at() is not reached on a line
            // without the key, where it would throw.
            EXPECT_EQ(l.count("REFUSED"), 0u) << "refused: " << l.at("REFUSED");
        }
    }

    // Discovers the controllers of the state; the test owns them.
    std::vector<Controller*> discoverControllers() {
        ControllerMgmt* mgmt = ControllerMgmt::getInstance(-1);
        ids = mgmt->discover();
        std::vector<Controller*> out;
        if (!ids) {
            return out;
        }
        ArrayList<Controller*>* list = mgmt->createControllers(ids);
        for (u32 i = 0; list && i < list->size(); ++i) {
            out.push_back(list->get(i));
        }
        // Only the list goes; the controllers in it live on in owned until the destructor.
        delete list;
        owned.insert(owned.end(), out.begin(), out.end());
        return out;
    }

    // Controllers are destroyed before the ids they were created from. The temporary directory is
    // a member and outlives this body, so the state and trace files still exist while destroy()
    // runs.
    ~SimTest() override {
        for (Controller* c : owned) {
            c->destroy();
        }
        for (u32 i = 0; ids && i < ids->size(); ++i) {
            delete ids->get(i);
        }
        delete ids;
    }

    testsupport::ScopedTempDir dir;
    std::string statePath;
    std::string tracePath;
    ArrayList<ControllerId*>* ids = nullptr;
    std::vector<Controller*> owned;
};

} // namespace ctrltest

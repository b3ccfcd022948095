// Loads the real simulator library and sends it packets; every test gets its own state file and trace.
#pragma once

#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ctrl/wire/FwPackets.h"
#include "ctrl/wire/LibPacket.h"
#include "support/TestSupport.h"

namespace simtest {

using Json = nlohmann::ordered_json;

// The handle and the function are static, so the library is loaded once for the whole process and
// stays open. A failed load or lookup is remembered as null and not tried again.
inline wire::ProcessLibCommandFn entry() {
    static void* handle = dlopen((testsupport::buildDir() + "/libardlib.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    static auto fn =
        handle ? reinterpret_cast<wire::ProcessLibCommandFn>(dlsym(handle, "ProcessLibCommand")) : nullptr;
    return fn;
}

// Packets and descriptors carry addresses as 32-bit numbers, so the pointer is narrowed and a
// buffer has to lie in the low 4 GiB, as it does in a 32-bit process.
inline uint32_t addr(const void* p) {
    return uint32_t(reinterpret_cast<uintptr_t>(p));
}

class SimTest : public ::testing::Test {
protected:
    // A fatal assertion in SetUp keeps the test body from running, so the tests can call entry()
    // without checking it. A derived fixture that overrides this has to call it first.
    void SetUp() override {
        ASSERT_NE(entry(), nullptr) << dlerror();
        statePath = dir.file("state.json");
        tracePath = dir.file("trace.txt");
        // The environment belongs to the whole process: the last argument 1 lets this test's paths
        // replace those of the test before.
        setenv("ARDSIM_STATE", statePath.c_str(), 1);
        setenv("ARDSIM_TRACE", tracePath.c_str(), 1);
    }

    void writeState(const Json& doc) { writeText(doc.dump(2)); }
    // The stream is a temporary that closes at the end of the statement, so the text is on file
    // before the next packet is sent.
    void writeText(const std::string& text) {
        std::ofstream(statePath, std::ios::binary | std::ios::trunc) << text;
    }
    // A file that cannot be opened reads as an empty string: no trace yet means no lines, but
    // readState() then throws, because empty text is not JSON.
    std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    Json readState() { return Json::parse(readFile(statePath)); }
    std::vector<std::string> traceLines() {
        std::vector<std::string> lines;
        std::istringstream in(readFile(tracePath));
        for (std::string l; std::getline(in, l);) {
            lines.push_back(l);
        }
        return lines;
    }
    std::string lastTrace() {
        auto lines = traceLines();
        return lines.empty() ? "" : lines.back();
    }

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
    // Two levels of address: the packet points at the descriptor, and the descriptor points at the
    // caller's buffer. Both have to live until send() returns.
    int dcmd(uint32_t ctrl, uint32_t opcode, uint8_t dir, void* buf, uint32_t length, uint32_t mbox0 = 0) {
        wire::FwCmdDescriptor d{};
        d.dataLength = length;
        d.opcode = opcode;
        d.direction = dir;
        d.mbox[0] = mbox0;
        d.dataAddress = addr(buf);
        return send(wire::kPktTypeFirmware, wire::kPktCmdFirmware, ctrl, &d, sizeof d);
    }
    // A SCSI pass-through of a CDB; the data area comes back in data.
    int scsi(uint32_t ctrl, uint16_t target, std::vector<uint8_t> cdb, uint8_t dir,
             std::vector<uint8_t>& data, uint8_t* scsiStatus) {
        // The 16 bytes after the data keep the pattern 0xEE and are left out of the packet's
        // length, so a write past the data shows up in the loop below.
        std::vector<uint8_t> blk(sizeof(wire::ScsiPassThruHeader) + data.size() + 16, 0xEE);
        wire::ScsiPassThruHeader h{};
        h.targetId = target;
        h.one = 1;
        h.direction = dir;
        h.cdbLength = uint8_t(cdb.size());
        std::memcpy(h.cdb, cdb.data(), cdb.size());
        h.dataLength = uint32_t(data.size());
        std::memcpy(blk.data(), &h, sizeof h);
        // The data area starts as zeros, not as the caller's bytes: of data, the command gets just
        // the size.
        std::memset(blk.data() + sizeof h, 0, data.size());
        int st = send(wire::kPktTypeFirmware, wire::kPktCmdScsi, ctrl, blk.data(),
                      uint32_t(sizeof h + data.size()), target);
        std::memcpy(data.data(), blk.data() + sizeof h, data.size());
        *scsiStatus = blk[offsetof(wire::ScsiPassThruHeader, scsiStatus)];
        for (size_t i = sizeof h + data.size(); i < blk.size(); ++i) {
            EXPECT_EQ(blk[i], 0xEE) << "written past the data at " << i;
        }
        return st;
    }

    testsupport::ScopedTempDir dir;
    std::string statePath;
    std::string tracePath;
};

// A small machine: controllers with the given library ids and nothing else.
inline Json machineWith(std::vector<uint32_t> ids) {
    // The explicit array makes an empty id list an empty "controllers" array rather than null.
    Json doc = {{"controllers", Json::array()}};
    for (uint32_t id : ids) {
        doc["controllers"].push_back({{"libraryId", id}});
    }
    return doc;
}

} // namespace simtest

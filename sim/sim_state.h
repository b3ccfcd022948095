// The simulated machine: one JSON document kept in the state file, read when the file changes and
// written back atomically after a packet that changed it.
#pragma once

#include <string>

#include "sim_api.h"

namespace sim {

bool numberOf(const Json& v, uint64_t* out);
// Patch entries: {"offset": N, "bytes": "hex"} or {"offset": N, "value": V, "width": 1|2|4|8}; bytes
// past the length are dropped.
void applyPatches(const Json& patches, uint8_t* block, uint32_t length);

class State {
public:
    static State& get();

    // Brings the document in line with the state file (the path of ARDSIM_STATE, or
    // "ardsim-state.json"), read on every packet and parsed again when its content changed; a missing
    // file is created from the built-in default machine. False when the file exists but cannot be
    // read as a state.
    bool sync();
    bool valid() const { return valid_; }
    Json& doc() { return doc_; }

    void markDirty() { dirty_ = true; }
    bool dirty() const { return dirty_; }
    // Writes the document back when it changed; false when the write failed.
    bool flush();

    // The controller whose library id this is, or null (also when the library hides its controllers).
    Json* controller(uint32_t libraryId);
    // Library id of the n-th controller of the document.
    static uint32_t libraryIdOf(const Json& ctrl, size_t index);

    static std::string statePath();
    static const char* defaultMachine();

private:
    static bool readFile(const std::string& path, std::string* text);
    bool write();

    std::string path_;
    std::string text_; // the file's content as last read or written
    bool loaded_ = false;
    bool valid_ = false;
    bool dirty_ = false;
    bool memoryOnly_ = false;
    Json doc_;
};

} // namespace sim

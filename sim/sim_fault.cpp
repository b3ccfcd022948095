// Fault injection: the "faults" array of the state. Each fault names what it matches (packet type and
// command, controller, opcode, target, mailbox bytes), from which matching packet on it fires ("nth",
// 1-based) and how often ("repeat", -1 always), and what it does ("status", "scsiStatus", "patch").
// Every matching packet advances the fault's "seen" count; firing advances "fired". Both live in the
// state file, so the counts hold across runs until the fixture resets them.
#include "sim_registry.h"
#include "sim_state.h"

#include <cstring>
#include <string>

namespace sim {

namespace {

bool criterion(const Json& f, const char* key, uint64_t value) {
    uint64_t want = 0;
    auto it = f.find(key);
    if (it == f.end()) {
        return true;
    }
    return numberOf(*it, &want) && want == value;
}

bool matches(const Json& f, const TraceRecord& rec) {
    if (!criterion(f, "type", rec.type) || !criterion(f, "command", rec.command) ||
        !criterion(f, "controller", rec.controllerId) || !criterion(f, "target", rec.target)) {
        return false;
    }
    if (f.contains("opcode") && (rec.faultOpcode < 0 || !criterion(f, "opcode", uint64_t(rec.faultOpcode)))) {
        return false;
    }
    const Json& mbox = list(f, "mbox");
    if (mbox.is_object()) {
        for (auto it = mbox.begin(); it != mbox.end(); ++it) {
            char* end = nullptr;
            unsigned long n = std::strtoul(it.key().c_str(), &end, 0);
            uint64_t want = 0;
            if (!end || *end || n >= 12 || !numberOf(it.value(), &want) || rec.mbox[n] != want) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

int runHandler(TraceRecord& rec, uint8_t* reply, uint32_t replyLength, int* scsiStatus,
               const std::function<int()>& handler) {
    Json& doc = State::get().doc();
    Json* fired = nullptr;
    if (doc.contains("faults") && doc["faults"].is_array()) {
        Json& faults = doc["faults"];
        for (size_t i = 0; i < faults.size(); ++i) {
            Json& f = faults[i];
            if (!f.is_object() || !matches(f, rec)) {
                continue;
            }
            uint64_t seen = num(f, "seen", 0) + 1;
            f["seen"] = seen;
            State::get().markCountersDirty();
            int64_t repeat = int64_t(num(f, "repeat", 1));
            uint64_t done = num(f, "fired", 0);
            if (!fired && seen >= num(f, "nth", 1) && (repeat < 0 || done < uint64_t(repeat))) {
                f["fired"] = done + 1;
                fired = &f;
                rec.mark("FAULT", std::to_string(i));
            }
        }
    }
    if (!fired) {
        return handler ? handler() : kStatusNotSupported;
    }
    const Json& f = *fired;
    bool hasStatus = f.contains("status");
    int status = int(num(f, "status", 0));
    if (f.contains("patch")) {
        int st = handler ? handler() : kStatusNotSupported;
        if (handler) {
            applyPatches(list(f, "patch"), reply, replyLength);
        }
        return hasStatus ? status : st;
    }
    if (f.contains("scsiStatus") && scsiStatus) {
        *scsiStatus = int(num(f, "scsiStatus", 0) & 0xFF);
        return status;
    }
    if (hasStatus) {
        return status;
    }
    return handler ? handler() : kStatusNotSupported;
}

} // namespace sim

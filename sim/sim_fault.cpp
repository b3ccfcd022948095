// Fault injection: the "faults" array of the state. Each fault names what it matches (packet type and
// command, controller, opcode, target, mailbox bytes), from which matching packet on it fires ("nth",
// 1-based) and how often ("repeat", -1 always), and what it does ("status", "scsiStatus", "patch").
// Every matching packet advances the fault's "seen" count; firing advances "fired". Both live in the
// state file, so the counts hold across runs until the fixture resets them. A fault's "opcode" is a number
// or the name of a row of the opcode table; a name the table lacks refuses every packet.
#include "sim_registry.h"
#include "sim_state.h"
#include "wire/FwOpcodes.h"

#include <cctype>
#include <cstring>
#include <string>

namespace sim {

namespace {

struct OpcodeName {
    const char* name;
    uint32_t opcode;
};
const OpcodeName kOpcodeNames[] = {
#define FW_DCMD(name, opcode) {#name, opcode},
#define FW_DRIVER(name, opcode) {#name, opcode},
#include "wire/FwOpcodes.def"
#undef FW_DCMD
#undef FW_DRIVER
};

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
    auto op = f.find("opcode");
    if (op != f.end()) {
        uint64_t want = 0;
        if (rec.faultOpcode < 0 || readOpcode(*op, &want) != OpcodeRead::Opcode ||
            want != uint64_t(rec.faultOpcode)) {
            return false;
        }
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

// The refusal for the first fault whose "opcode" names no row of the table, or empty.
std::string unknownOpcodeName(const Json& faults) {
    for (size_t i = 0; i < faults.size(); ++i) {
        const Json& f = faults[i];
        uint64_t op = 0;
        if (f.is_object() && f.contains("opcode") &&
            readOpcode(f["opcode"], &op) == OpcodeRead::UnknownName) {
            // A trace mark holds no blank: other than letters, digits and '_' shows as '?'.
            std::string name = f["opcode"].get<std::string>().substr(0, 64);
            for (char& c : name) {
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
                    c = '?';
                }
            }
            return "fault-" + std::to_string(i) + "-unknown-opcode-" + name;
        }
    }
    return "";
}

// The state's "faults" array when it holds any: looked for on every packet.
Json* faultList(Json& doc) {
    Json* faults = const_cast<Json*>(present(doc, "faults"));
    return faults != nullptr && faults->is_array() && !faults->empty() ? faults : nullptr;
}

} // namespace

OpcodeRead readOpcode(const Json& v, uint64_t* out) {
    if (numberOf(v, out)) {
        return OpcodeRead::Opcode;
    }
    if (!v.is_string()) {
        return OpcodeRead::NotOpcode;
    }
    const std::string& s = v.get_ref<const std::string&>();
    for (const OpcodeName& n : kOpcodeNames) {
        if (s == n.name) {
            *out = n.opcode;
            return OpcodeRead::Opcode;
        }
    }
    return OpcodeRead::UnknownName;
}

int runHandler(TraceRecord& rec, uint8_t* reply, uint32_t replyLength, int* scsiStatus, HandlerRef handler) {
    Json* listed = faultList(State::get().doc());
    if (!listed) {
        return handler ? handler() : kStatusNotSupported;
    }
    Json* fired = nullptr;
    Json& faults = *listed;
    std::string bad = unknownOpcodeName(faults);
    if (!bad.empty()) {
        return refuse(rec, bad);
    }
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

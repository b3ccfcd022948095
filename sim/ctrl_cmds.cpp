// Single controller commands: the flash bad-block counters (kOpBadBlockCountRead; byte 0 = 0 erases the
// flash first, which changes nothing here), the memory-scrub patterns (kOpMemScrubPatternsRead,
// kOpMemScrubPatternSet), drive performance monitoring (kOpDpmConfigRead, kOpDpmStatsRead,
// kOpDpmStatsClear), the PCI identity (kOpPciDataRead), and the cache flush and diagnostic run
// (kOpCacheFlush, kOpDiagnosticStart), which change nothing here.
#include <cstring>
#include <string>
#include <vector>

#include "sim_fields.h"
#include "wire/blocks/CtrlCmdBlocks.h"

namespace sim {
#include "ctrl_cmds_fields.def"
} // namespace sim

namespace sim {

namespace {

// Kinds of kOpDpmStatsClear: 0 and 1 switch monitoring, 2 clears the statistics of mailbox word 1's mask.
const uint8_t kDpmMonitorOn = 1;
const uint8_t kDpmClearStats = 2;

// The statistics type each mask bit clears.
struct DpmClearBit {
    uint32_t bit;
    const char* type;
};
const DpmClearBit kDpmClearBits[] = {
    {1u << 1, "2"}, // longest commands
    {1u << 2, "3"}, // histogram
    {1u << 3, "4"}, // running averages
    {1u << 4, "4"}, // extended counters, kept in the same block
};

void clearDpmStats(Json& ctrl, uint32_t mask) {
    for (Json& drive : arrayMember(ctrl, "drives")) {
        if (!drive.is_object() || !drive.contains("dpm") || !drive["dpm"].is_object()) {
            continue;
        }
        for (const DpmClearBit& b : kDpmClearBits) {
            if (mask & b.bit) {
                drive["dpm"].erase(b.type);
            }
        }
    }
    markDirty();
}

} // namespace

SIM_DCMD(kOpBadBlockCountRead, Dir::Both, fixedLength(sizeof(BadBlockCountBlock))) {
    return replyFields(call, list(call.ctrl, "flash"), kFlashFields);
}

// The list: a head with the count, then one entry per pattern of memScrub.patterns [{name,
// description}], at most 32; a short read gets the head and the first entry.
SIM_DCMD(kOpMemScrubPatternsRead, Dir::FromFw, atLeast(kLenMemScrubFirstRead)) {
    const Json& patterns = list(list(call.ctrl, "memScrub"), "patterns");
    uint32_t count = 0;
    for (const Json& p : patterns) {
        count += p.is_object() && count < kMemScrubMaxPatterns;
    }
    std::vector<uint8_t> block(memScrubListLength(count < 1 ? 1 : count), 0);
    MemScrubHead head{0, count};
    std::memcpy(block.data(), &head, sizeof head);
    uint32_t i = 0;
    for (const Json& p : patterns) {
        if (!p.is_object() || i >= count) {
            continue;
        }
        MemScrubEntry e{};
        putText(e.name, sizeof e.name, text(p, "name", ""), Pad::Terminated);
        putText(e.description, sizeof e.description, text(p, "description", ""), Pad::Terminated);
        std::memcpy(block.data() + memScrubListLength(i++), &e, sizeof e);
    }
    return call.reply(block.data(), block.size());
}

// Mailbox byte 0: the force flag; word 1: the mask of the pattern, kept as memScrub.selected.
SIM_DCMD(kOpMemScrubPatternSet, Dir::None, fixedLength(0)) {
    Json& scrub = member(call.ctrl, "memScrub");
    scrub["selected"] = call.mboxWord(1);
    markDirty();
    return 0;
}

SIM_DCMD(kOpDpmConfigRead, Dir::FromFw, fixedLength(sizeof(DpmConfigBlock))) {
    return replyFields(call, list(call.ctrl, "dpm"), kDpmFields);
}

// Mailbox word 0 bits 0-15: the drive; word 1: the type. The drive's dpm["<type>"] hex bytes, zero-filled
// or cut to the length asked.
SIM_DCMD(kOpDpmStatsRead, Dir::FromFw, anyLength()) {
    const Json* drive = findDevice(call.ctrl, uint16_t(call.mboxWord(0) & 0xFFFF));
    if (drive == nullptr) {
        return kStatusNoDevice;
    }
    const std::string type = std::to_string(call.mboxWord(1));
    const std::string bytes = hexBytes(text(list(*drive, "dpm"), type.c_str(), ""));
    // Straight into the caller's buffer: its length sizes nothing here.
    const uint32_t copied = copyReply(call.out, call.length, bytes.data(), bytes.size());
    if (call.out != nullptr) {
        std::memset(call.out + copied, 0, call.length - copied);
    }
    return kStatusOk;
}

SIM_DCMD(kOpDpmStatsClear, Dir::None, fixedLength(0)) {
    uint8_t kind = call.mboxByte(0);
    if (kind == kDpmClearStats) {
        clearDpmStats(call.ctrl, call.mboxWord(1));
        return 0;
    }
    if (kind > kDpmMonitorOn) {
        return kStatusNotSupported;
    }
    member(call.ctrl, "dpm")["enabled"] = kind;
    markDirty();
    return 0;
}

SIM_DCMD(kOpPciDataRead, Dir::FromFw, fixedLength(sizeof(PciIdsBlock))) {
    return replyFields(call, list(call.ctrl, "pci"), kPciIdsFields);
}

SIM_DCMD(kOpCacheFlush, Dir::None, fixedLength(0)) {
    return 0;
}

// Mailbox word 0: the seconds to run; the simulated diagnostic finds nothing at once.
SIM_DCMD(kOpDiagnosticStart, Dir::None, fixedLength(kLenDiagnosticStart)) {
    return 0;
}

} // namespace sim

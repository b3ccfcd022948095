// Single controller commands: the flash bad-block counters (kOpBadBlockCountRead; byte 0 = 0 erases the
// flash first, which changes nothing here), the memory-scrub patterns (kOpMemScrubPatternsRead,
// kOpMemScrubPatternSet), drive performance monitoring (kOpDpmConfigRead, kOpDpmStatsRead,
// kOpDpmStatsClear), the PCI identity (kOpPciDataRead), and the cache flush and diagnostic run
// (kOpCacheFlush, kOpDiagnosticStart), which change nothing here.
#include <vector>

#include "fwdata/blocks/CtrlCmdBlocks.h"
#include "sim_fields.h"

namespace sim {
#include "ctrl_cmds_fields.def"
} // namespace sim

namespace sim {

namespace {

// Kinds of kOpDpmStatsClear that switch monitoring; the statistics themselves are not kept.
const uint8_t kDpmMonitorOn = 1;

} // namespace

SIM_DCMD(kOpBadBlockCountRead, Dir::Both, fixedLength(sizeof(BadBlockRecord))) {
    return replyFields(call, list(call.ctrl, "flash"), kFlashFields);
}

// The list: a head with the count, then one entry per pattern of memScrub.patterns [{name,
// description}], at most 32; a short read gets the head and the first entry.
SIM_DCMD(kOpMemScrubPatternsRead, Dir::FromFw, atLeast(kLenMemScrubHeader)) {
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

// No statistics are kept: every drive's counters read as zeros, whatever the type and length asked.
SIM_DCMD(kOpDpmStatsRead, Dir::FromFw, anyLength()) {
    std::vector<uint8_t> zeros(call.length, 0);
    return call.reply(zeros.data(), zeros.size());
}

SIM_DCMD(kOpDpmStatsClear, Dir::None, fixedLength(0)) {
    uint8_t kind = call.mboxByte(0);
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

// The firmware terminal log, ctrl["termLog"]: the chunk read from a byte offset (kOpTermLogRead), the
// clear (kOpTermLogClear), and whether the battery keeps the log (kOpTermLogStateRead; kOpTermLogOff,
// kOpTermLogOn, kOpTermLogOffThisBoot set it).
#include <algorithm>
#include <string>

#include "sim_fields.h"
#include "wire/blocks/CtrlCmdBlocks.h"

namespace sim {

namespace {

int setBbu(DcmdCall& call, uint8_t setting) {
    member(call.ctrl, "termLog")["setting"] = setting;
    markDirty();
    return 0;
}

} // namespace

// Mailbox word 0: the byte offset; the chunk holds at most kTermLogChunkText bytes from there (a longer
// buffer gets the one chunk).
SIM_DCMD(kOpTermLogRead, Dir::FromFw, atLeast(kLenTermLogChunk)) {
    const std::string log = text(list(call.ctrl, "termLog"), "text", "");
    const uint32_t offset = call.mboxWord(0);
    TermLogBlock chunk{};
    if (offset < log.size()) {
        chunk.count = uint32_t(std::min<size_t>(kTermLogChunkText, log.size() - offset));
        log.copy(chunk.text, chunk.count, offset);
    }
    return call.reply(&chunk, sizeof chunk);
}

SIM_DCMD(kOpTermLogClear, Dir::None, fixedLength(0)) {
    member(call.ctrl, "termLog")["text"] = "";
    markDirty();
    return 0;
}

SIM_DCMD(kOpTermLogStateRead, Dir::FromFw, fixedLength(1)) {
    const uint8_t setting = uint8_t(num(list(call.ctrl, "termLog"), "setting", kTermLogBbuOff));
    return call.reply(&setting, sizeof setting);
}

SIM_DCMD(kOpTermLogOff, Dir::None, fixedLength(0)) {
    return setBbu(call, kTermLogBbuOff);
}

SIM_DCMD(kOpTermLogOn, Dir::None, fixedLength(0)) {
    return setBbu(call, kTermLogBbuOn);
}

SIM_DCMD(kOpTermLogOffThisBoot, Dir::None, fixedLength(0)) {
    return setBbu(call, kTermLogBbuOffThisBoot);
}

} // namespace sim

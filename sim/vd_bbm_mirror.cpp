// Bad-block tables and mirrors of virtual drives: the table counts of one drive (kOpLdBadBlockCountsRead,
// LD ref) or of all drives by target id (kOpLdBadBlockListRead), both 1 without bad-block management
// (information byte 1509 bit 1); the table cleared (kOpLdBadBlocksClear); the mirror configuration read like
// the configuration data (kOpLdMirrorConfigRead) and joined (kOpLdMirrorJoin, word 1 the data source 0-1).
//
// Members of vds[] (sim/STATE.md): bbm {corrected, uncorrected}, mirror {arrays, vds, spares}.
#include <cstring>

#include "config_model.h"
#include "ctrl_info.h"
#include "sim_api.h"
#include "wire/blocks/LdBadBlocks.h"

namespace {

const uint8_t kLdBbmBit = 1 << 1;
const uint32_t kMaxMirrorSource = 1;

bool ldBbmEnabled(const sim::Json& ctrl) {
    CtrlInfoBlock info;
    sim::buildCtrlInfo(ctrl, &info);
    return (info.moreCaps & kLdBbmBit) != 0;
}

void fillCounts(const sim::Json& vd, LdBadBlockCountsBlock* out) {
    std::memset(out, 0, sizeof *out);
    const sim::Json& bbm = sim::list(vd, "bbm");
    out->corrected = sim::num(bbm, "corrected", 0);
    out->uncorrected = sim::num(bbm, "uncorrected", 0);
}

// The drive of an LD-ref mailbox for reading.
int vdOfMailbox(sim::DcmdCall& call, const sim::Json** out) {
    sim::Json* vd = nullptr;
    const int status = sim::vdOfLdRef(call, &vd);
    *out = vd;
    return status;
}

bool hasMirror(const sim::Json& vd) {
    const sim::Json& mirror = sim::list(vd, "mirror");
    return mirror.is_object() && !mirror.empty();
}

} // namespace

SIM_DCMD(kOpLdBadBlockCountsRead, sim::Dir::FromFw, sim::atLeast(sizeof(LdBadBlockCountsBlock))) {
    if (!ldBbmEnabled(call.ctrl)) {
        return sim::kStatusNotSupported;
    }
    const sim::Json* vd = nullptr;
    if (int st = vdOfMailbox(call, &vd)) {
        return st;
    }
    LdBadBlockCountsBlock counts;
    fillCounts(*vd, &counts);
    return call.reply(&counts, sizeof counts);
}

SIM_DCMD(kOpLdBadBlockListRead, sim::Dir::FromFw, sim::atLeast(sizeof(LdBadBlockListBlock))) {
    if (!ldBbmEnabled(call.ctrl)) {
        return sim::kStatusNotSupported;
    }
    LdBadBlockListBlock reply;
    std::memset(&reply, 0, sizeof reply);
    size_t position = 0;
    for (const sim::Json& vd : sim::list(call.ctrl, "vds")) {
        if (vd.is_object()) {
            ++reply.count;
            const uint8_t target = sim::vdTargetId(vd, position);
            if (target < kLdBadBlockListRecords) {
                fillCounts(vd, &reply.records[target]);
            }
        }
        ++position;
    }
    return call.reply(&reply, sizeof reply);
}

SIM_DCMD(kOpLdBadBlocksClear, sim::Dir::None, sim::fixedLength(0)) {
    sim::Json* vd = nullptr;
    if (int st = sim::vdOfLdRef(call, &vd)) {
        return st;
    }
    (*vd)["bbm"] = {{"corrected", 0}, {"uncorrected", 0}};
    (*vd)["badBlocks"] = false;
    sim::markDirty();
    return 0;
}

SIM_DCMD(kOpLdMirrorConfigRead, sim::Dir::FromFw, sim::anyLength()) {
    const sim::Json* vd = nullptr;
    if (int st = vdOfMailbox(call, &vd)) {
        return st;
    }
    if (!hasMirror(*vd)) {
        return kFwStatusNoMirror;
    }
    const sim::Json& mirror = sim::list(*vd, "mirror");
    // The mirror's records over the controller's drives.
    sim::Json view = call.ctrl;
    for (const char* key : {"arrays", "vds", "spares"}) {
        view[key] = sim::list(mirror, key);
    }
    std::vector<uint8_t> data = sim::buildConfigData(view);
    return call.reply(data.data(), data.size());
}

SIM_DCMD(kOpLdMirrorJoin, sim::Dir::None, sim::fixedLength(0)) {
    sim::Json* vd = nullptr;
    if (int st = sim::vdOfLdRef(call, &vd)) {
        return st;
    }
    if (call.mboxWord(1) > kMaxMirrorSource) {
        return sim::kStatusInvalidArgs;
    }
    if (!hasMirror(*vd)) {
        return kFwStatusNoMirror;
    }
    vd->erase("mirror");
    sim::markDirty();
    return 0;
}

// Virtual drives: the virtual-drive list (kOpVdListRead), the target-id lists (kOpLdIdListRead; mailbox
// byte 0 = 1 snapshot views, 2 reserved ids), the LD information record (kOpLdInfoRead), the progress
// record (kOpLdProgressRead, which moves the background runs of vd_ops.cpp on), the allowed-operations word (kOpLdAllowedOpsRead) and the associated-drive list
// (kOpLdAssocListRead).
//
// Members: the field tables of vds_fields.def and the rest below; all in sim/STATE.md.
#include <cstring>
#include <vector>

#include "cfg_life.h"
#include "config_model.h"
#include "sim_fields.h"
#include "vd_ops.h"
#include "wire/blocks/DeviceLists.h"
#include "wire/blocks/LdInfo.h"

namespace sim {
#include "vds_fields.def"
} // namespace sim

namespace {

void fillProgress(const sim::Json& vd, LdProgressBlock* p) {
    std::memset(p, 0, sizeof *p);
    const sim::Json& g = sim::list(vd, "progress");
    sim::readFields(g, sim::kLdProgressFields, p);
    if (p->active & LD_ACTIVE_ERASE) {
        p->ccProgress = uint16_t(sim::num(g, "erase", 0));
        p->ccElapsed = uint16_t(sim::num(g, "eraseElapsed", 0));
    }
    p->paused[0] = uint8_t(sim::num(g, "paused", 0));
}

// A target-id list: u32 bytes in use, u32 count, 3 reserved bytes, then one byte per id.
int replyIdList(sim::DcmdCall& call, const sim::Json& ids) {
    std::vector<uint8_t> block(kTargetIdListHeaderSize, 0);
    uint32_t count = 0;
    for (const sim::Json& id : ids) {
        uint8_t value = uint8_t(sim::numValue(&id, 0));
        if (count < kTargetIdListHeaderSize - kTargetIdListIdsOffset) {
            block[kTargetIdListIdsOffset + count] = value;
        } else {
            block.push_back(value);
        }
        ++count;
    }
    uint32_t used = uint32_t(kTargetIdListIdsOffset + count);
    std::memcpy(block.data(), &used, 4);
    std::memcpy(block.data() + 4, &count, 4);
    return call.reply(block.data(), block.size());
}

// The size the list and the information record give: `size`, else the blocks of the spans.
uint64_t vdSize(const sim::Json& vd, const LdRecord& rec) {
    return sim::num(vd, "size", sim::vdDataBlocks(rec));
}

const sim::Json* vdOfMailbox(const sim::DcmdCall& call, size_t* position = nullptr) {
    return sim::findVd(call.ctrl, call.mboxByte(0), position);
}

} // namespace

SIM_DCMD(kOpVdListRead, sim::Dir::FromFw, sim::fixedLength(sizeof(VdListBlock))) {
    VdListBlock list;
    std::memset(&list, 0, sizeof list);
    size_t position = 0;
    for (const sim::Json& v : sim::list(call.ctrl, "vds")) {
        if (v.is_object() && list.count < kMaxVds) {
            VdListEntry& e = list.entries[list.count++];
            e.targetId = sim::vdTargetId(v, position);
            sim::readFields(v, sim::kVdListFields, &e);
            LdRecord rec;
            sim::buildLdRecord(call.ctrl, v, position, &rec);
            e.size = vdSize(v, rec);
        }
        ++position;
    }
    return call.reply(&list, sizeof list);
}

SIM_DCMD(kOpLdIdListRead, sim::Dir::FromFw, sim::anyLength()) {
    switch (call.mboxByte(0)) {
    case kLdIdQuerySnapshot:
        return replyIdList(call, sim::list(call.ctrl, "snapshotTargets"));
    case kLdIdQueryReserved:
        return replyIdList(call, sim::list(call.ctrl, "reservedTargets"));
    default:
        return sim::kStatusInvalidArgs;
    }
}

SIM_DCMD(kOpLdInfoRead, sim::Dir::FromFw, sim::fixedLength(sizeof(LdInfoBlock))) {
    size_t position = 0;
    const sim::Json* vd = vdOfMailbox(call, &position);
    if (vd == nullptr) {
        return sim::kStatusNoDevice;
    }
    LdRecord rec;
    sim::buildLdRecord(call.ctrl, *vd, position, &rec);
    LdInfoBlock info;
    std::memset(&info, 0, sizeof info);
    info.properties = rec.properties;
    info.parameters = rec.parameters;
    std::memcpy(info.spans, rec.spans, sizeof info.spans);
    info.size = vdSize(*vd, rec);
    fillProgress(*vd, &info.progress);
    sim::readFields(*vd, sim::kLdInfoFields, &info);
    uint32_t created = uint32_t(sim::num(*vd, "created", 0));
    for (int i = 0; i < 4; ++i) {
        info.creationTime[i] = uint8_t(created >> (24 - 8 * i));
    }
    sim::blockRead(call.ctrl, &sim::ldPropsView, sim::vdTargetId(*vd, position), &rec.properties,
                   sizeof rec.properties);
    return call.reply(&info, sizeof info);
}

SIM_DCMD(kOpLdProgressRead, sim::Dir::FromFw, sim::fixedLength(sizeof(LdProgressBlock))) {
    const sim::Json* found = vdOfMailbox(call);
    if (found == nullptr) {
        return sim::kStatusNoDevice;
    }
    sim::Json& vd = *const_cast<sim::Json*>(found);
    sim::ProgressRead read(call.machine);
    sim::advanceVdOperations(read, call.ctrl, vd);
    return read.answer([&] {
        LdProgressBlock progress;
        fillProgress(vd, &progress);
        return call.reply(&progress, sizeof progress);
    });
}

SIM_DCMD(kOpLdAllowedOpsRead, sim::Dir::FromFw, sim::fixedLength(kLenAllowedOps)) {
    const sim::Json* vd = vdOfMailbox(call);
    if (vd == nullptr) {
        return sim::kStatusNoDevice;
    }
    uint32_t word = uint32_t(sim::num(*vd, "allowedOps", 0x00FFFFFFu));
    return call.reply(&word, sizeof word);
}

SIM_DCMD(kOpLdAssocListRead, sim::Dir::FromFw, sim::anyLength()) {
    const sim::Json* vd = vdOfMailbox(call);
    if (vd == nullptr) {
        return sim::kStatusNoDevice;
    }
    sim::blockRead(call.ctrl, &sim::associationView, call.mboxByte(0));
    return replyIdList(call, sim::associationOf(call.ctrl, *vd, call.mboxByte(0)));
}

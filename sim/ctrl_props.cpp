// Controller properties: the 64-byte block read with kOpCtrlPropsRead and written back whole with
// kOpCtrlPropsWrite. State: ctrl["properties"], one member per field and per switch bit; the alarm switch
// lives in ctrl["alarm"] (alarm.cpp). A write must carry the current sequence number, which then advances.
// The factory defaults (kOpFactoryDefaults) drop every stored field, so the defaults show again, and
// advance the sequence number.
#include "ctrl_props.h"
#include "hw_present.h"
#include "sim_fields.h"
#include "sim_state.h"

namespace sim {
#include "ctrl_props_fields.def"
} // namespace sim

namespace {

const uint16_t kDefaultSeqNum = 1;

// The alarm switch of the block follows the alarm: on while it is enabled or silenced.
bool alarmOn(const sim::Json& ctrl) {
    return sim::alarmPresent(ctrl) && sim::num(sim::hwPart(ctrl, "alarm"), "state", 1) != 0;
}

} // namespace

void sim::buildCtrlProps(const sim::Json& ctrl, CtrlPropsBlock* b) {
    const sim::Json& p = sim::hwPart(ctrl, "properties");
    *b = CtrlPropsBlock{};
    b->seqNum = uint16_t(sim::num(p, "seqNum", kDefaultSeqNum));
    sim::readFields(p, sim::kCtrlPropsFields, b);
    b->alarmEnable = alarmOn(ctrl) ? 1 : 0;
    const sim::Json& tuner = sim::list(p, "perfTuner");
    for (unsigned m = 0; m < 8 && m < tuner.size(); ++m) {
        uint64_t first = 0;
        uint64_t second = 0;
        if (tuner[m].is_array() && tuner[m].size() >= 2 && sim::isNumber(tuner[m][0]) &&
            sim::isNumber(tuner[m][1]) && sim::numberOf(tuner[m][0], &first) &&
            sim::numberOf(tuner[m][1], &second)) {
            b->perfTuner[m][0] = uint8_t(first);
            b->perfTuner[m][1] = uint8_t(second);
        }
    }
}

namespace {

// The tool writes the block back whole.
constexpr sim::BlockView ctrlPropsView = &sim::builtView<CtrlPropsBlock, sim::buildCtrlProps>;

} // namespace

SIM_DCMD(kOpCtrlPropsRead, sim::Dir::FromFw, sim::fixedLength(sizeof(CtrlPropsBlock))) {
    CtrlPropsBlock b;
    sim::buildCtrlProps(call.ctrl, &b);
    sim::keepForUpdate();
    sim::blockRead(call.ctrl, ctrlPropsView, 0, &b, sizeof b);
    return call.reply(&b, sizeof b);
}

SIM_DCMD(kOpCtrlPropsWrite, sim::Dir::ToFw, sim::fixedLength(sizeof(CtrlPropsBlock))) {
    CtrlPropsBlock b{};
    if (int st = call.request(&b, sizeof b, sizeof b)) {
        return st;
    }
    if (int st = sim::blockWrite(call.ctrl, ctrlPropsView, 0)) {
        return st;
    }
    sim::Json& p = sim::member(call.ctrl, "properties");
    uint16_t current = uint16_t(sim::num(p, "seqNum", kDefaultSeqNum));
    if (b.seqNum != current) {
        return kFwStatusSeqNumMismatch;
    }
    p["seqNum"] = uint16_t(current + 1);
    sim::storeFields(p, sim::kCtrlPropsFields, b);
    sim::Json tuner = sim::Json::array();
    for (unsigned m = 0; m < 8; ++m) {
        tuner.push_back(sim::Json::array({b.perfTuner[m][0], b.perfTuner[m][1]}));
    }
    p["perfTuner"] = tuner;
    // Writing the alarm switch turns a fitted alarm off, or back on when it was off.
    if (sim::alarmPresent(call.ctrl)) {
        bool on = alarmOn(call.ctrl);
        if (b.alarmEnable == 0 && on) {
            sim::member(call.ctrl, "alarm")["state"] = 0;
        } else if (b.alarmEnable != 0 && !on) {
            sim::member(call.ctrl, "alarm")["state"] = 1;
        }
    }
    sim::markDirty();
    return 0;
}

SIM_DCMD(kOpFactoryDefaults, sim::Dir::None, sim::fixedLength(0)) {
    sim::Json& p = sim::member(call.ctrl, "properties");
    uint16_t next = uint16_t(sim::num(p, "seqNum", kDefaultSeqNum) + 1);
    p = sim::Json::object();
    p["seqNum"] = next;
    sim::markDirty();
    return 0;
}

// Controller properties: the 64-byte block read with 0x01020100 and written back whole with 0x01020200.
// State: ctrl["properties"], one member per field and per switch bit; the alarm switch lives in
// ctrl["alarm"] (alarm.cpp). A write must carry the current sequence number, which then advances.
#include "hw_present.h"
#include "sim_api.h"

#include "fwdata/blocks/CtlrPropsBlock.h"

namespace {

const int kStatusSeqNumMismatch = 0x67;

using ByteField = sim::NamedField<CtlrPropsBlock, uint8_t>;
using WordField = sim::NamedField<CtlrPropsBlock, uint16_t>;

struct SwitchBit {
    const char* name;
    uint8_t CtlrPropsBlock::*byte;
    uint8_t bit;
    bool def;
};

const WordField kWordFields[] = {
    {"predFailPollInterval", &CtlrPropsBlock::predFailPollInterval, 300},
    {"intrThrottleActiveCount", &CtlrPropsBlock::intrThrottleActiveCount, 16},
    {"intrThrottleCompletion", &CtlrPropsBlock::intrThrottleCompletion, 50},
    {"eccBucketLeakRate", &CtlrPropsBlock::eccBucketLeakRate, 1440},
    {"spinDownTime", &CtlrPropsBlock::spinDownTime, 30},
    {"disableLdPsTime", &CtlrPropsBlock::disableLdPsTime, 0},
};

const ByteField kByteFields[] = {
    {"rebuildRate", &CtlrPropsBlock::rebuildRate, 30},
    {"patrolReadRate", &CtlrPropsBlock::patrolReadRate, 30},
    {"bgiRate", &CtlrPropsBlock::bgiRate, 30},
    {"ccRate", &CtlrPropsBlock::ccRate, 30},
    {"reconRate", &CtlrPropsBlock::reconRate, 30},
    {"cacheFlushInterval", &CtlrPropsBlock::cacheFlushInterval, 4},
    {"spinupDriveCount", &CtlrPropsBlock::spinupDriveCount, 2},
    {"spinupDelay", &CtlrPropsBlock::spinupDelay, 12},
    {"clusterEnable", &CtlrPropsBlock::clusterEnable, 0},
    {"coercionMode", &CtlrPropsBlock::coercionMode, 1},
    {"autoRebuild", &CtlrPropsBlock::autoRebuild, 0},
    {"batteryWarning", &CtlrPropsBlock::batteryWarning, 0},
    {"eccBucketSize", &CtlrPropsBlock::eccBucketSize, 15},
    {"restoreHotSpareOnInsert", &CtlrPropsBlock::restoreHotSpareOnInsert, 0},
    {"exposeEnclDevices", &CtlrPropsBlock::exposeEnclDevices, 1},
    {"maintainPdFailHistory", &CtlrPropsBlock::maintainPdFailHistory, 1},
    {"hostReorderingDisabled", &CtlrPropsBlock::hostReorderingDisabled, 0},
    {"abortCcOnError", &CtlrPropsBlock::abortCcOnError, 0},
    {"loadBalanceMode", &CtlrPropsBlock::loadBalanceMode, 0},
    {"autoDetectBackplane", &CtlrPropsBlock::autoDetectBackplane, 0},
    {"defaultSnapshotSpace", &CtlrPropsBlock::defaultSnapshotSpace, 30},
    {"reserved35", &CtlrPropsBlock::reserved35, 0},
    {"autoSnapshotSpace", &CtlrPropsBlock::autoSnapshotSpace, 10},
    {"defaultViewSpace", &CtlrPropsBlock::defaultViewSpace, 20},
    {"defaultLdPsPolicy", &CtlrPropsBlock::defaultLdPsPolicy, 0},
    {"disableLdPsInterval", &CtlrPropsBlock::disableLdPsInterval, 0},
    {"spinUpEncDrvCnt", &CtlrPropsBlock::spinUpEncDrvCnt, 2},
    {"spinUpEncDelay", &CtlrPropsBlock::spinUpEncDelay, 12},
    {"reserved46", &CtlrPropsBlock::reserved46, 0},
    {"perfMode", &CtlrPropsBlock::perfMode, 0},
};

const SwitchBit kSwitchBits[] = {
    {"copyBackDisabled", &CtlrPropsBlock::switchesA, kCopyBackDisabled, false},
    {"smartCopyBackHdd", &CtlrPropsBlock::switchesA, kSmartCopyBackHdd, true},
    {"prCorrectUncfgdAreas", &CtlrPropsBlock::switchesA, kPrCorrectUncfgdAreas, false},
    {"useFdeOnlyEncrypt", &CtlrPropsBlock::switchesA, kUseFdeOnlyEncrypt, false},
    {"ncqDisabled", &CtlrPropsBlock::switchesA, kNcqDisabled, false},
    {"smartCopyBackSsd", &CtlrPropsBlock::switchesA, kSmartCopyBackSsd, true},
    {"prIncludeSsds", &CtlrPropsBlock::switchesA, kPrIncludeSsds, false},
    {"spinDownUnconfigured", &CtlrPropsBlock::switchesA, kSpinDownUnconfigured, false},
    {"autoEnhancedImport", &CtlrPropsBlock::switchesB, kAutoEnhancedImport, true},
    {"switchB1", &CtlrPropsBlock::switchesB, 1, false},
    {"onlineCtrlResetDisabled", &CtlrPropsBlock::switchesB, kOnlineCtrlResetDisabled, false},
    {"bootWithPinnedCache", &CtlrPropsBlock::switchesB, kBootWithPinnedCache, false},
    {"spinDownHotSparesDisabled", &CtlrPropsBlock::switchesB, kSpinDownHotSparesDisabled, false},
    {"jbodEnabled", &CtlrPropsBlock::switchesB, kJbodEnabled, false},
    {"cacheBypassDisabled", &CtlrPropsBlock::switchesB, kCacheBypassDisabled, false},
    {"diskActivityForLocate", &CtlrPropsBlock::switchesB, kDiskActivityForLocate, false},
    {"preventEnablePi", &CtlrPropsBlock::switchesC, kPreventEnablePi, false},
    {"preventPiImport", &CtlrPropsBlock::switchesC, kPreventPiImport, false},
    {"globalSparesForEmergency", &CtlrPropsBlock::switchesC, kGlobalSparesForEmergency, false},
    {"unconfGoodForEmergency", &CtlrPropsBlock::switchesC, kUnconfGoodForEmergency, false},
    {"emergencySparesForSmart", &CtlrPropsBlock::switchesC, kEmergencySparesForSmart, false},
    {"forceSgpio", &CtlrPropsBlock::switchesC, kForceSgpio, false},
};

const uint16_t kDefaultSeqNum = 1;

// The alarm switch of the block follows the alarm: on while it is enabled or silenced.
bool alarmOn(const sim::Json& ctrl) {
    return sim::alarmPresent(ctrl) && sim::num(sim::hwPart(ctrl, "alarm"), "state", 1) != 0;
}

} // namespace

SIM_DCMD(0x01020100, sim::Dir::FromFw, sim::fixedLength(64)) {
    const sim::Json& ctrl = call.ctrl;
    const sim::Json& p = sim::hwPart(ctrl, "properties");
    CtlrPropsBlock b{};
    b.seqNum = uint16_t(sim::num(p, "seqNum", kDefaultSeqNum));
    sim::readFields(p, kWordFields, &b);
    sim::readFields(p, kByteFields, &b);
    for (const SwitchBit& s : kSwitchBits) {
        if (sim::flag(p, s.name, s.def)) {
            b.*s.byte = uint8_t(b.*s.byte | (1u << s.bit));
        }
    }
    b.alarmEnable = alarmOn(ctrl) ? 1 : 0;
    const sim::Json& tuner = sim::list(p, "perfTuner");
    for (unsigned m = 0; m < 8 && m < tuner.size(); ++m) {
        if (tuner[m].is_array() && tuner[m].size() >= 2 && tuner[m][0].is_number() &&
            tuner[m][1].is_number()) {
            b.perfTuner[m][0] = tuner[m][0].get<uint8_t>();
            b.perfTuner[m][1] = tuner[m][1].get<uint8_t>();
        }
    }
    return call.reply(&b, sizeof b);
}

SIM_DCMD(0x01020200, sim::Dir::ToFw, sim::fixedLength(64)) {
    CtlrPropsBlock b{};
    if (int st = call.request(&b, sizeof b, sizeof b)) {
        return st;
    }
    sim::Json& p = sim::member(call.ctrl, "properties");
    uint16_t current = uint16_t(sim::num(p, "seqNum", kDefaultSeqNum));
    if (b.seqNum != current) {
        return kStatusSeqNumMismatch;
    }
    p["seqNum"] = uint16_t(current + 1);
    sim::storeFields(p, kWordFields, b);
    sim::storeFields(p, kByteFields, b);
    for (const SwitchBit& s : kSwitchBits) {
        p[s.name] = ((b.*s.byte >> s.bit) & 1u) != 0;
    }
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

// The controller alarm. State: ctrl["alarm"] = {"present": true, "state": 0 disabled | 1 enabled |
// 2 silenced}; a controller without that member has no alarm and answers 0x22 to every alarm command.
#include "hw_present.h"
#include "sim_api.h"

namespace {

enum AlarmState : uint8_t { kDisabled = 0, kEnabled = 1, kSilenced = 2 };

int setAlarm(sim::DcmdCall& call, AlarmState state) {
    if (!sim::alarmPresent(call.ctrl)) {
        return sim::kStatusNoHardware;
    }
    sim::member(call.ctrl, "alarm")["state"] = static_cast<int>(state);
    sim::markDirty();
    return 0;
}

} // namespace

SIM_DCMD(kOpAlarmRead, sim::Dir::FromFw, sim::fixedLength(kLenAlarmState)) {
    if (!sim::alarmPresent(call.ctrl)) {
        return sim::kStatusNoHardware;
    }
    uint8_t state = uint8_t(sim::num(sim::hwPart(call.ctrl, "alarm"), "state", kEnabled));
    return call.reply(&state, sizeof state);
}

SIM_DCMD(kOpAlarmEnable, sim::Dir::None, sim::fixedLength(0)) {
    return setAlarm(call, kEnabled);
}

SIM_DCMD(kOpAlarmDisable, sim::Dir::None, sim::fixedLength(0)) {
    return setAlarm(call, kDisabled);
}

SIM_DCMD(kOpAlarmSilence, sim::Dir::None, sim::fixedLength(0)) {
    // Silencing an alarm that is off leaves it off.
    if (sim::alarmPresent(call.ctrl) &&
        sim::num(sim::hwPart(call.ctrl, "alarm"), "state", kEnabled) == kDisabled) {
        return 0;
    }
    return setAlarm(call, kSilenced);
}

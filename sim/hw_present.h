// Which optional controller hardware the state fits: the alarm (ctrl["alarm"]) and the battery
// (ctrl["battery"]). A part is fitted when its member is an object whose "present" is not false.
#pragma once

#include "sim_fields.h"

namespace sim {

// The member, or a null value when the object has none.
inline const Json& hwPart(const Json& ctrl, const char* name) {
    static const Json kNone;
    const Json* part = present(ctrl, name);
    return part ? *part : kNone;
}

inline bool hwPresent(const Json& ctrl, const char* name) {
    const Json& part = hwPart(ctrl, name);
    return part.is_object() && flag(part, "present", true);
}

inline bool alarmPresent(const Json& ctrl) {
    return hwPresent(ctrl, "alarm");
}
inline bool batteryPresent(const Json& ctrl) {
    return hwPresent(ctrl, "battery");
}
// One of the objects of the battery ("capacity", "design", ...).
inline const Json& batteryPart(const Json& ctrl, const char* name) {
    return hwPart(hwPart(ctrl, "battery"), name);
}

// Answers a battery block read from its part through its table; no hardware without a battery.
template <class Block, size_t N>
int replyBatteryFields(const DcmdCall& call, const char* part, const Field<Block> (&rows)[N]) {
    if (!batteryPresent(call.ctrl)) {
        return kStatusNoHardware;
    }
    return replyFields(call, batteryPart(call.ctrl, part), rows);
}

} // namespace sim

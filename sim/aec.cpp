// Advanced event capture, ctrl["aec"]: the control sub-commands (kOpAecControl, mailbox word 0), the
// captured segments (kOpAecEventsRead, mailbox word 0 the segment) and the settings
// (kOpAecSettingsRead). Nothing is captured by itself: `captured` and `segments` are set in the state.
#include <cstring>
#include <vector>

#include "sim_api.h"
#include "sim_state.h"
#include "wire/blocks/EventBlocks.h"

namespace sim {

namespace {

const uint32_t kAecGroups = 8;
// The settings carry the masks of these two groups.
const uint32_t kHostMaskGroup = 0;
const uint32_t kFirmwareMaskGroup = 1;

uint32_t groupMask(const Json& aec, uint32_t group) {
    const Json& masks = list(aec, "masks");
    if (!masks.is_array() || group >= masks.size()) {
        return 0;
    }
    uint64_t value = 0;
    return numberOf(masks[group], &value) ? uint32_t(value) : 0;
}

} // namespace

SIM_DCMD(kOpAecControl, Dir::None, fixedLength(65535)) {
    Json& aec = member(call.ctrl, "aec");
    const uint32_t value = call.mboxWord(1);
    switch (call.mboxWord(0)) {
    case kAecDisable:
        aec["enabled"] = false;
        aec["running"] = false;
        break;
    case kAecStop:
        aec["running"] = false;
        break;
    case kAecStart:
        aec["enabled"] = true;
        aec["running"] = true;
        aec["numEvents"] = value;
        break;
    case kAecSetMode:
        aec["mode"] = value;
        break;
    case kAecSetMask:
    case kAecClearMask: {
        if (value >= kAecGroups) {
            return kStatusInvalidArgs;
        }
        Json& masks = arrayMember(aec, "masks");
        while (masks.size() < kAecGroups) {
            masks.push_back(0);
        }
        uint32_t mask = groupMask(aec, value);
        mask = call.mboxWord(0) == kAecSetMask ? mask | call.mboxWord(2) : mask & ~call.mboxWord(2);
        masks[value] = mask;
        break;
    }
    default:
        return kStatusInvalidArgs;
    }
    markDirty();
    return 0;
}

// Each segment answers 32768 bytes (cut to the length asked) that start with its number.
SIM_DCMD(kOpAecEventsRead, Dir::FromFw, atLeast(sizeof(uint32_t))) {
    const Json& aec = list(call.ctrl, "aec");
    if (flag(aec, "running", false)) {
        return kAecStatusRunning;
    }
    const uint32_t segment = call.mboxWord(0);
    if (segment >= num(aec, "segments", 0)) {
        return kStatusInvalidArgs;
    }
    std::vector<uint8_t> block(kAecSegmentBytes, 0);
    std::memcpy(block.data(), &segment, sizeof segment);
    return call.reply(block.data(), block.size());
}

SIM_DCMD(kOpAecSettingsRead, Dir::FromFw, fixedLength(sizeof(AecSettingsBlock))) {
    const Json& aec = list(call.ctrl, "aec");
    AecSettingsBlock s{};
    s.enabled = flag(aec, "enabled", false);
    s.running = flag(aec, "running", false);
    s.mode = uint8_t(num(aec, "mode", 0));
    s.numEvents = uint32_t(num(aec, "numEvents", 0));
    s.captured = uint32_t(num(aec, "captured", 0));
    s.segments = uint32_t(num(aec, "segments", 0));
    s.hostMask = groupMask(aec, kHostMaskGroup);
    s.firmwareMask = groupMask(aec, kFirmwareMaskGroup);
    return call.reply(&s, sizeof s);
}

} // namespace sim

// The /cx set properties with firmware steps of their own: performance mode, alarm, backplane
// detection, direct drive mapping and the memory scrub pattern.
#include <string>

#include "CpMgmt/CmdPro/controller/SetCtrlPropCp.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "raid/Adapter.h"
#include "wire/blocks/MfcDefaultsBlock.h"

namespace {

// Handles the properties whose value has to be checked, translated or merged into a larger block
// before it is sent. Each handler takes its input from the shared PropertySetContext, makes its
// adapter call and leaves the outcome in the same context through report, fail or succeed. A
// number out of range fails with -1 before the setter is called.
const u32 kHighestPerfMode = 1;
const u32 kHighestScrubPattern = 31; // 32 would give pattern 0's mask
// A firmware status that still set the pattern and asks for a restart.
const int kFwStatusRebootRequired = 89;
const size_t kFwTextSize = 256;

// The index is the value sent to the adapter, so the order of the rows must stay. By the texts,
// bit 0 turns SGPIO detection off and bit 1 the i2c SEP detection; 3 turns off both.
const char* const kBackplaneTexts[] = {
    "auto detect logic of backplanes like SGPIO & i2c SEP",
    "disable auto detect SGPIO",
    "disable i2c SEP auto detect",
    "disable both auto detect",
};

struct AlarmWord {
    const char* word;
    u8 state;
};

const AlarmWord kAlarmWords[] = {{"ON", 1}, {"OFF", 0}, {"SILENCE", 2}};
// Refused by the setter without a command.
const u8 kNoAlarmState = 3;

} // namespace

void setPerfModeProperty(PropertySetContext& context) {
    if (!hasCapability(context.info, CtrlCapability::PERF_TUNING)) {
        context.fail(-1, "FW doesn't support Perf Tuning");
        return;
    }
    // The cast lets one upper check refuse negative input too: -1 becomes 4294967295.
    const u32 mode = u32(context.number);
    if (mode > kHighestPerfMode) {
        context.fail(-1, "setPerfMode failed");
        return;
    }
    context.report(context.adapter->setPerfMode(u8(mode)), "setPerfMode failed", printed("%u", mode));
}

void setAlarmProperty(PropertySetContext& context) {
    // Kept when no word matches, so an unknown word ends as the setter's refusal in the report
    // below.
    u8 state = kNoAlarmState;
    for (const AlarmWord& w : kAlarmWords) {
        if (context.value == w.word) {
            state = w.state;
        }
    }
    context.report(context.adapter->setAlarmState(state), "setalarmState failed", context.value);
}

void setBackplaneProperty(PropertySetContext& context) {
    const u32 value = u32(context.number);
    if (value >= sizeof kBackplaneTexts / sizeof kBackplaneTexts[0]) {
        context.fail(-1, "Accetped value are 0,1,2 and 3");
        return;
    }
    const u8 state = u8(value);
    context.report(context.adapter->setAutoDetectBackPlaneState(&state), "setautoDetectBackPlaneState failed",
                   kBackplaneTexts[value]);
}

void setDirectPdMapping(PropertySetContext& context) {
    MfcDefaultsBlock block;
    int status = context.adapter->readMfcDefaults(&block);
    context.status = status;
    // The write sends the whole block, so without a successful read it would send unfilled bytes.
    if (status != 0) {
        context.fail(status, "Directpdmapping failed for get cmd");
        return;
    }
    block.directPdMapping = context.value == "ON" ? 1 : 0;
    // The other 71 bytes go back as they were read.
    context.report(context.adapter->writeMfcDefaults(&block), "Directpdmapping failed for set cmd",
                   printed("%s (Requires reboot for effect)", context.value.c_str()));
}

void setScrubPattern(PropertySetContext& context) {
    const u32 pattern = u32(context.number);
    if (pattern > kHighestScrubPattern) {
        context.fail(-1, "range 0<=val<=32");
        return;
    }
    const u8 force = context.objects->countObjects(TOKEN_FORCE) > 0 ? 1 : 0;
    int status = context.adapter->setMemScrubPattern(i32(pattern), force);
    // Status 89 goes on as a success. The description is still formatted from it, so the restart
    // request reaches the user although context.status becomes 0.
    if (status != 0 && status != kFwStatusRebootRequired) {
        context.status = status;
        context.fail(status, "setMemScrubPattern failed");
        return;
    }
    char text[kFwTextSize] = {0};
    context.processor->formatFwStatusText(u32(status), text);
    context.description = printed("%s", text);
    context.status = 0;
    context.succeed(printed("pattern %s is set", context.value.c_str()));
}

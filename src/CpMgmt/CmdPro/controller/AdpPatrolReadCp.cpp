// -AdpPR: sets the patrol-read mode, starts, stops, suspends and resumes it, reports it, and sets its delay.
#include "CpMgmt/CmdPro/controller/AdpPatrolReadCp.h"

#include <cstdio>
#include <cstring>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/controller/AdpPrParsedObject.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "wire/blocks/PdProgressBlock.h"

namespace {

const u32 kContinuous = 0xFFFFFFFFu;
const u32 kSecondsPerHour = 3600;
const u8 kStateActive = 2;
const u8 kStateAborted = 255;
const u16 kDriveOnline = 24;

// Status 88 of a start: no drive the patrol read could read.
const int kStartNoDrives = 88;
// Status 39 of a stop counts as stopped.
const int kStopDisabled = 39;

const char* const kModeWords[] = {"Auto", "Manual", "Disabled"};

const char* stateWord(u8 state) {
    switch (state) {
    case 0:
        return "Stopped";
    case 1:
        return "Ready";
    case kStateActive:
        return "Active";
    case kStateAborted:
        return "Aborted";
    default:
        return "Unknown";
    }
}

// The mode actions: the mode written and its word.
struct ModeAction {
    u16 token;
    u8 mode;
    const char* word;
};
const ModeAction kModeActions[] = {
    {TOKEN_DISABLE, 2, "DISABLED"},
    {TOKEN_PRENABLEAUTO, 0, "AUTO"},
    {TOKEN_PRENABLEMANUAL, 1, "MANUAL"},
};

// An online drive whose record shows patrol read running and paused.
bool isPausedOnDrive(PhysicalDevice* pd) {
    u16 state = 0;
    if (pd == nullptr || pd->getFirmwareState(&state) != 0 || state != kDriveOnline) {
        return false;
    }
    PdProgressBlock progress;
    std::memset(&progress, 0, sizeof progress);
    pd->getProgress(&progress);
    return (progress.active & kPdOpPatrolRead) != 0 && (progress.suspended & kPdOpPatrolRead) != 0;
}

// A state the status does not name (3 also when it cannot be read) is a suspended patrol read when a
// drive shows it paused.
bool isSuspended(RaidManager* manager, u8 state) {
    List<PhysicalDevice*>* drives = nullptr;
    if (state <= kStateActive || state == kStateAborted || manager->getPdList(&drives) != 0 || !drives) {
        return false;
    }
    for (u32 i = 0; i < drives->size(); ++i) {
        if (isPausedOnDrive(drives->get(i))) {
            return true;
        }
    }
    return false;
}

// Suspend and resume: "<what> Successfull." or "<what> Fail retCode = 0x" and the status, then a line end.
int reportSuspendResume(int status, const char* success, const char* failure) {
    if (status == 0) {
        printMessage(MSG_TEXT, success);
    } else {
        printMessage(MSG_TEXT, failure);
        printMessage(MSG_HEX_WORD, status);
    }
    printMessage(MSG_NEWLINE);
    return status;
}

// 0 success message, else the failure message, both with the adapter number; the status.
int report(int status, int number, MessageId success, MessageId failure) {
    printMessage(status == 0 ? success : failure, number);
    return status;
}

} // namespace

int AdpPatrolReadCp::showInfo(Adapter* adapter, RaidManager* manager, int number) {
    int result = 0;
    printMessage(MSG_PR_INFO_TITLE, number);
    u8 mode = adapter->getPrMode();
    if (mode < sizeof kModeWords / sizeof kModeWords[0]) {
        printMessage(MSG_PR_INFO_MODE, kModeWords[mode]);
    } else {
        printMessage(MSG_PR_INFO_MODE, "Unknown");
        result = -1;
    }
    u32 delay = adapter->getPrExecDelay();
    if (delay == 0) {
        printMessage(MSG_PR_INFO_DELAY_TEXT, "Unknown");
        result = -1;
    } else if (delay == kContinuous) {
        printMessage(MSG_PR_INFO_DELAY_TEXT, "Continuous");
    } else {
        printMessage(MSG_PR_INFO_DELAY_HOURS, int(delay / kSecondsPerHour));
    }
    printMessage(MSG_PR_INFO_ITERATIONS, static_cast<unsigned long>(adapter->getPrIterations()));
    u8 state = adapter->getPrState();
    if (isSuspended(manager, state)) {
        printMessage(MSG_PR_INFO_STATE, "Suspend");
    } else {
        printMessage(MSG_PR_INFO_STATE, stateWord(state));
        if (state == kStateActive) {
            printMessage(MSG_PR_INFO_PDS_DONE, number, int(adapter->getPrNumPdDone()));
        }
    }
    u8 allSsds = 0;
    if (adapter->getPrIncludeAllSSDs(&allSsds) == 0) {
        printMessage(MSG_PR_INFO_SSD, allSsds ? "Enabled" : "Disabled");
    }
    return result;
}

int AdpPatrolReadCp::process(CpController* unit, ParsedObject* parsed) {
    int number = unitControllerNumber(unit);
    AdpPrParsedObject* po = parsedAs<AdpPrParsedObject>(parsed, unit, "AdpPrParsedObject *");
    if (po == nullptr) {
        return -1;
    }
    u16 action = po->getAction();
    u16 value = po->getValue();
    RaidManager* manager = nullptr;
    Adapter* adapter = requireRefreshedAdapter(unit, &manager);
    if (adapter == nullptr) {
        return -1;
    }
    if (action == TOKEN_SUSPEND || action == TOKEN_RESUME) {
        u8 allowed = 0;
        int status = adapter->isSuspendResumeBgOpsSupported(&allowed);
        if (status != 0) {
            return status;
        }
        if (allowed == 0) {
            printMessage(MSG_TEXT, "FW Not Allowed Suspend-Resume on BG Operations.\n");
            return -1;
        }
    }
    for (const ModeAction& m : kModeActions) {
        if (m.token == action) {
            int status = adapter->setPrMode(m.mode);
            if (status == 0) {
                printMessage(MSG_PR_MODE_SET, number, m.word);
            } else {
                printMessage(MSG_PR_MODE_FAILED, number);
            }
            return status;
        }
    }
    switch (action) {
    case TOKEN_START: {
        int status = adapter->startPatrolRead();
        if (status == kStartNoDrives) {
            printMessage(MSG_PR_START_NO_DRIVES, number);
            return status;
        }
        return report(status, number, MSG_PR_STARTED, MSG_PR_START_FAILED);
    }
    case TOKEN_STOP: {
        if (adapter->getPrState() == 0) {
            printMessage(MSG_TEXT, "No Patrol Read is in progress\n");
            return 0;
        }
        int status = adapter->stopPatrolRead();
        printMessage(status == 0 || status == kStopDisabled ? MSG_PR_STOPPED : MSG_PR_STOP_FAILED, number);
        return status;
    }
    case TOKEN_SUSPEND:
        return reportSuspendResume(adapter->suspendPatrolRead(), "Patrol Read Suspend Successfull.",
                                   "Patrol Read Suspend Fail retCode = 0x");
    case TOKEN_RESUME:
        return reportSuspendResume(adapter->resumePatrolRead(), "Patrol Read Resume Successfull.",
                                   "Patrol Read Resume Fail retCode = 0x");
    case TOKEN_PRINFO:
        return showInfo(adapter, manager, number);
    case TOKEN_PRSETDELAY: {
        u32 seconds = value == 0 ? kContinuous : u32(value) * kSecondsPerHour;
        int status = adapter->setPrExecDelay(seconds);
        if (status != 0) {
            printMessage(MSG_PR_DELAY_FAILED, number);
            return status;
        }
        char hours[32] = {0};
        snprintf(hours, sizeof hours, "%d hours", int(seconds / kSecondsPerHour));
        printMessage(MSG_PR_DELAY_SET, number, seconds == kContinuous ? "Immediate" : hours);
        return status;
    }
    case TOKEN_MAXCONCURRENT_PD:
        return report(adapter->setMaxConcurrentPD(u8(value)), number, MSG_PR_MAX_PD_SET, MSG_PR_MAX_PD_FAILED);
    case TOKEN_START_TIME:
        return report(adapter->setPrStartTime(po->getStartTime()), number, MSG_PR_START_TIME_SET,
                      MSG_PR_START_TIME_FAILED);
    case TOKEN_PR_SSD_ENABLE:
    case TOKEN_PR_SSD_DISABLE: {
        u8 on = action == TOKEN_PR_SSD_ENABLE ? 1 : 0;
        int status = adapter->setPrIncludeAllSSDs(on);
        if (status == 0) {
            printMessage(MSG_PR_SSD_SET, number, on ? "ENABLED" : "DISABLED");
        } else {
            printMessage(MSG_PR_SSD_FAILED, number);
        }
        return status;
    }
    default:
        printMessage(MSG_INVALID_OPTION);
        return -1;
    }
}

LEGACY_CP_REGISTRATION(AdpPatrolReadCp, TOKEN_ADPPR);

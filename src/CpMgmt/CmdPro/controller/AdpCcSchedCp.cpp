// -AdpCcSched: shows the consistency-check schedule or sets its mode, start time and delay.
#include "CpMgmt/CmdPro/controller/AdpCcSchedCp.h"

#include <cstdio>
#include <ctime>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/controller/AdpCCSchedParsedObject.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

typedef AdpCCSchedParsedObject Po;

const u32 kSecondsPerHour = 3600;
const u32 kNoDelay = 0xFFFFFFFFu;

const char* const kModeWords[] = {"Disabled", "Sequential", "Concurrent", "Invalid"};
const char* const kStateWords[] = {"Stopped", "Ready", "Active", "Aborted", "Unknown"};

const char* modeWord(u32 mode) {
    return kModeWords[mode < 3 ? mode : 3];
}

const char* stateWord(u8 state) {
    if (state == 255) {
        return kStateWords[3];
    }
    return kStateWords[state < 3 ? state : 4];
}

// The LD references of the drives to leave out, in order; -1 after the message of the first drive that
// does not exist or of an empty configuration.
int excludedReferences(RaidManager* manager, ArrayList<unsigned char>* targets, int number,
                       ArrayList<unsigned short>* out) {
    u8 count = 0;
    if (manager->getVdCount(&count) != 0) {
        printMessage(MSG_VD_COUNT_FAILED, number);
        return -1;
    }
    List<VirtualDisk*>* vds = nullptr;
    if (count == 0 || manager->getVdList(&vds) != 0 || vds == nullptr) {
        printMessage(MSG_NO_VD_ON_ADAPTER, number);
        return -1;
    }
    for (u32 i = 0; i < targets->size(); ++i) {
        u8 target = targets->get(i);
        VdId* found = manager->isVdInConfig(target, 0) ? findVdIdByTarget(vds, target) : nullptr;
        if (found == nullptr) {
            printMessage(MSG_VD_NOT_FOUND, number, int(target));
            return -1;
        }
        out->add(found->getLdRef());
    }
    return 0;
}

} // namespace

int AdpCcSchedCp::showInfo(CpController* unit) {
    int number = unitControllerNumber(unit);
    Adapter* adapter = requireRefreshedAdapter(unit);
    if (adapter == nullptr) {
        return -1;
    }
    u8 mode = 0, state = 0, done = 0;
    u32 delay = 0, iterations = 0;
    struct tm start = {};
    ArrayList<unsigned short> excluded(4);
    if (adapter->getCcSchedMode(&mode) != 0 || adapter->getCcSchedExecDelay(&delay) != 0 ||
        adapter->getCcSchedStartTime(&start) != 0 || adapter->getCcSchedState(&state) != 0 ||
        adapter->getCcSchedNumIteration(&iterations) != 0 || adapter->getCcSchedNumLdDone(&done) != 0 ||
        adapter->getCcSchedExcludedLdList(&excluded) != 0) {
        printMessage(MSG_CC_INFO_FAILED, number);
        return -1;
    }
    char hours[32] = {0};
    snprintf(hours, sizeof hours, "%lu", static_cast<unsigned long>(delay / kSecondsPerHour));
    printMessage(MSG_ADAPTER_TITLE, number);
    printMessage(MSG_CC_INFO_MODE, modeWord(mode));
    printMessage(MSG_CC_INFO_DELAY, hours);
    printMessage(MSG_CC_INFO_START, start.tm_mon + 1, start.tm_mday, start.tm_year + 1900, start.tm_hour);
    printMessage(MSG_CC_INFO_STATE, stateWord(state));
    printMessage(MSG_CC_INFO_ITERATIONS, static_cast<unsigned long>(iterations));
    printMessage(MSG_CC_INFO_VDS_DONE, int(done));
    printMessage(MSG_CC_INFO_EXCLUDED);
    if (excluded.size() == 0) {
        printMessage(MSG_TEXT, "None");
    }
    for (u32 i = 0; i < excluded.size(); ++i) {
        if (i > 0) {
            printMessage(MSG_TEXT, ", ");
        }
        printMessage(MSG_NUMBER, int(excluded.get(i)));
    }
    printMessage(MSG_NEWLINE);
    return 0;
}

int AdpCcSchedCp::setMode(CpController* unit, AdpCCSchedParsedObject* po) {
    int number = unitControllerNumber(unit);
    u32 mode = po->getMode();
    if (mode > Po::MODE_CONCURRENT) {
        printMessage(MSG_CC_MODE_INVALID);
        return -1;
    }
    RaidManager* manager = nullptr;
    Adapter* adapter = requireRefreshedAdapter(unit, &manager);
    if (adapter == nullptr) {
        return -1;
    }
    ArrayList<unsigned short> references(4);
    ArrayList<unsigned char>* targets = po->getExcludeLdList();
    bool withList = mode != Po::MODE_DISABLED && targets != nullptr;
    if (withList && excludedReferences(manager, targets, number, &references) != 0) {
        return -1;
    }
    u32 delay = po->getDelay() == Po::kNoDelay ? kNoDelay : po->getDelay() * kSecondsPerHour;
    int status = adapter->setCcSchedMode(u8(mode), withList ? &references : nullptr, po->getStartTime(), delay);
    if (status == 0) {
        printMessage(MSG_CC_MODE_SET, number, modeWord(mode));
    } else {
        printMessage(MSG_CC_MODE_FAILED, number);
    }
    return status;
}

int AdpCcSchedCp::setStartTime(CpController* unit, AdpCCSchedParsedObject* po) {
    int number = unitControllerNumber(unit);
    Adapter* adapter = requireRefreshedAdapter(unit);
    if (adapter == nullptr) {
        return -1;
    }
    int status = adapter->setCcScStartTime(po->getStartTime());
    printMessage(status == 0 ? MSG_CC_START_SET : MSG_CC_START_FAILED, number);
    return status;
}

int AdpCcSchedCp::setDelay(CpController* unit, AdpCCSchedParsedObject* po) {
    int number = unitControllerNumber(unit);
    Adapter* adapter = requireRefreshedAdapter(unit);
    if (adapter == nullptr) {
        return -1;
    }
    u32 seconds = po->getDelay() * kSecondsPerHour;
    int status = adapter->setCcScExecDelay(seconds);
    if (status != 0) {
        printMessage(MSG_CC_DELAY_FAILED, number);
        return status;
    }
    char hours[32] = {0};
    snprintf(hours, sizeof hours, "%d hours", int(seconds / kSecondsPerHour));
    printMessage(MSG_CC_DELAY_SET, number, seconds == 0 ? "Continuous" : hours);
    return status;
}

int AdpCcSchedCp::process(CpController* unit, ParsedObject* parsed) {
    int number = unitControllerNumber(unit);
    Adapter* adapter = requireRefreshedAdapter(unit);
    if (adapter == nullptr) {
        return -1;
    }
    if (!adapter->isCcSchedSupported()) {
        printMessage(MSG_CC_NOT_SUPPORTED, number);
        return -1;
    }
    AdpCCSchedParsedObject* po = parsedAs<AdpCCSchedParsedObject>(parsed, unit, "AdpCcScParsedObject *");
    if (po == nullptr) {
        return -1;
    }
    switch (po->getOperation()) {
    case Po::SHOW_INFO:
        return showInfo(unit);
    case Po::SET_MODE:
        return setMode(unit, po);
    case Po::SET_START_TIME:
        return setStartTime(unit, po);
    case Po::SET_DELAY:
        return setDelay(unit, po);
    default:
        return -1;
    }
}

LEGACY_CP_REGISTRATION(AdpCcSchedCp, TOKEN_CC_SCHEDULING);

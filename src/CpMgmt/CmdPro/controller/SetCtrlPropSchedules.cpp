// /cx set patrolread|pr=... and /cx set cc=...: each reads its own sub-options over the whole command
// (mode, SSDs, unconfigured areas, drive count, start time, delay, excluded drives) and writes them at
// once.
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "CpMgmt/CmdPro/controller/SetCtrlPropCp.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "parsers/controller/ScheduleOptions.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

const u32 kSecondsPerHour = 3600;
const u32 kNoDelay = 0xFFFFFFFFu;
const u32 kMaxDelayHours = 1193046; // the largest count whose seconds fit 32 bits
const u8 kPrModeAuto = 0, kPrModeManual = 1, kPrModeDisabled = 2;
const u8 kCcModeOff = 0, kCcModeSequential = 1, kCcModeConcurrent = 2;
const int kMaxDrives = 255;

// A start time arrives as four entries: year, month, day, hour.
struct StartTimeEntries {
    int parts[4] = {0, 0, 0, 0};
    int seen = 0;
    // True when this entry completes the time.
    bool add(KeyValue* entry) {
        if (seen < 4) {
            parts[seen++] = std::atoi(entry->getValue().c_str());
        }
        return seen == 4;
    }
    bool valid() const { return isScheduleTime(parts[0], parts[1], parts[2], parts[3]); }
    struct tm calendar() const {
        struct tm t;
        std::memset(&t, 0, sizeof t);
        t.tm_year = parts[0] - 1900;
        t.tm_mon = parts[1] - 1;
        t.tm_mday = parts[2];
        t.tm_hour = parts[3];
        return t;
    }
};

// The start time once complete: "Invalid Time", or the write's row with the time in the format.
void writeStartTime(PropertySetContext& c, StartTimeEntries& start, KeyValue* entry,
                    int (Adapter::*setter)(const struct tm*), const char* failText, const char* format) {
    if (!start.add(entry)) {
        return;
    }
    if (!start.valid()) {
        c.fail(-1, "Invalid Time");
        return;
    }
    struct tm t = start.calendar();
    c.report((c.adapter->*setter)(&t), failText,
             printed(format, start.parts[0], start.parts[1], start.parts[2], start.parts[3]));
}

// A delay in hours as seconds: 0 runs continuously; false with an "Invalid Delay" row above the limit
// (negative numbers too).
bool delaySeconds(PropertySetContext& c, int hours, u32* seconds) {
    if (hours == 0) {
        *seconds = kNoDelay;
        return true;
    }
    if (u32(hours) > kMaxDelayHours) {
        c.fail(-1, "Invalid Delay");
        return false;
    }
    *seconds = u32(hours) * kSecondsPerHour;
    return true;
}

// INCLUDESSDS: ON and ONLYMIXED switch SSDs on in the properties (written at once) and then set whether
// every SSD takes part; anything else switches both off. The first failing call's status.
int setIncludeSsds(Adapter* adapter, const std::string& value) {
    if (value == "ON" || value == "ONLYMIXED") {
        int status = adapter->setPrIncludeSSDs(1);
        adapter->endCtrlPropUpdate();
        adapter->beginCtrlPropUpdate();
        return status != 0 ? status : adapter->setPrIncludeAllSSDs(value == "ON" ? 1 : 0);
    }
    int status = adapter->setPrIncludeAllSSDs(0);
    int second = adapter->setPrIncludeSSDs(0);
    return status != 0 ? status : second;
}

// EXCLUDEVD: every excluded number of the command in turn, the schedule written after each; a number
// that no virtual drive has ends the list.
void excludeDrives(PropertySetContext& c, u8 mode, std::unique_ptr<ArrayList<unsigned short>>& excluded) {
    u8 count = 0;
    c.manager->getVdCount(&count);
    List<VirtualDisk*>* vds = nullptr;
    if (count == 0 || c.manager->getVdList(&vds) != 0 || vds == nullptr || vds->size() == 0) {
        c.fail(-1, "Controller doesn't have any VD");
        return;
    }
    // The grammar gives the numbers after excludevd= as virtual-drive entries of their own.
    const u32 n = c.objects->countObjects(TOKEN_OBJ_VD);
    excluded.reset(new ArrayList<unsigned short>(4));
    for (u32 m = 0; m < n; ++m) {
        int v = getObjectNumber(c.objects->getObject(TOKEN_OBJ_VD, m));
        c.propertyName = printed("CC ExcludeVD(%d)", v);
        // A number beyond a byte names no target id.
        if (v < 0 || v > 0xFF || !c.manager->isVdInConfig(u8(v), 0)) {
            c.fail(-1, "Invalid Vd");
            continue;
        }
        VdId* found = findVdIdByTarget(vds, u8(v));
        if (found == nullptr) {
            excluded.reset();
            c.fail(-1, "Invalid Vd");
            return;
        }
        excluded->add(found->getLdRef());
        u32 delay = 0;
        c.adapter->getCcSchedExecDelay(&delay);
        c.report(c.adapter->setCcSchedMode(mode, excluded.get(), nullptr, delay), "set CC SchedMode failed",
                 "Success");
    }
}

// Every entry of the command in order, with its value in upper case.
template <class F> void forEachEntry(PropertySetContext& c, F visit) {
    for (u32 i = 0; i < c.objects->getCount(); ++i) {
        KeyValue* entry = c.objects->getAt(i);
        if (entry != nullptr) {
            visit(entry, PropertySetContext::upperCase(entry->getValue()));
        }
    }
}

} // namespace

void setPatrolRead(PropertySetContext& c) {
    if (c.value == "OFF") {
        c.propertyName = "patrolread mode";
        c.report(c.adapter->setPrMode(kPrModeDisabled), "setPrMode failed", "disabled");
        return;
    }
    c.status = 0;
    StartTimeEntries start;
    forEachEntry(c, [&](KeyValue* entry, const std::string& value) {
        const int number = getObjectNumber(entry);
        switch (entry->getKey()) {
        case TOKEN_MODE: {
            c.propertyName = "Patrol Read Mode";
            KeyValue* first = c.objects->getObject(TOKEN_MODE, 0);
            bool automatic = first && PropertySetContext::upperCase(first->getValue()) == "AUTO";
            c.report(c.adapter->setPrMode(automatic ? kPrModeAuto : kPrModeManual), "setPrMode failed",
                     automatic ? "auto" : "manual");
            break;
        }
        case TOKEN_INCLUDESSDS:
            c.propertyName = "PR IncludeSSDs";
            c.report(setIncludeSsds(c.adapter, value), "IncludeSSDs failed", value);
            break;
        case TOKEN_UNCFGAREAS: {
            c.propertyName = "PR UnCfgAreas";
            u32 on = value == "ON" ? 1 : 0;
            c.report(c.adapter->setPrCorrectUncfgdAreas(&on), "setPrCorrectUncfgdAreas failed", value);
            break;
        }
        case TOKEN_MAXCONCURRENT_PD:
            c.propertyName = "PR MaxConcurrentPd";
            if (number < 0 || number > kMaxDrives) {
                c.fail(-1, "range 0<=val<=255");
            } else {
                c.report(c.adapter->setMaxConcurrentPD(u8(number)), "setMaxConcurrentPD failed",
                         printed("%d", number));
            }
            break;
        case TOKEN_STARTTIME:
            c.propertyName = "PR Starttime";
            writeStartTime(c, start, entry, &Adapter::setPrStartTime, "setPrStartTime failed",
                           "%02d/%02d/%02d/ %02d:00:00");
            break;
        case TOKEN_DELAY: {
            c.propertyName = "PR delay";
            u32 seconds = 0;
            if (delaySeconds(c, number, &seconds)) {
                c.report(c.adapter->setPrExecDelay(seconds), "setPrExecDelay failed", printed("%d hours", number));
            }
            break;
        }
        default:
            break;
        }
    });
}

void setConsistencyCheck(PropertySetContext& c) {
    u8 mode = 0;
    int status = c.adapter->getCcSchedMode(&mode);
    if (status != 0) {
        c.propertyName = "-";
        c.fail(status, "getCcSchedMode failed");
        return;
    }
    std::unique_ptr<ArrayList<unsigned short>> excluded;
    StartTimeEntries start;
    forEachEntry(c, [&](KeyValue* entry, const std::string& value) {
        switch (entry->getKey()) {
        case TOKEN_MODE: {
            c.propertyName = "CC Mode";
            u8 wanted = value == "OFF" ? kCcModeOff : value == "SEQ" ? kCcModeSequential : kCcModeConcurrent;
            if (c.report(c.adapter->setCcSchedMode(wanted, excluded.get(), nullptr, 0), "setCcSchedMode failed",
                         value)) {
                c.adapter->endCtrlPropUpdate();
                c.adapter->getCcSchedMode(&mode);
            }
            break;
        }
        case TOKEN_EXCLUDE_VD:
            c.propertyName = "CC ExcludeVD";
            if (mode == kCcModeOff) {
                c.fail(-1, "CC Schedule mode Disabled");
            } else {
                excludeDrives(c, mode, excluded);
            }
            break;
        case TOKEN_STARTTIME:
            c.propertyName = "CC Starttime";
            if (mode != kCcModeOff) {
                writeStartTime(c, start, entry, &Adapter::setCcScStartTime, "setCcScStartTime failed",
                               "%02d/%02d/%02d %02d:00:00");
            } else if (!c.ccDisabledReported) {
                // One row for all the start-time entries of the command.
                c.ccDisabledReported = true;
                c.fail(-1, "CC Schedule mode Disabled");
            }
            break;
        case TOKEN_DELAY: {
            c.propertyName = "CC delay";
            const int hours = getObjectNumber(entry);
            u32 seconds = 0;
            if (mode == kCcModeOff) {
                c.fail(-1, "CC Schedule mode Disabled");
            } else if (delaySeconds(c, hours, &seconds)) {
                c.report(c.adapter->setCcScExecDelay(seconds), "setCcScExecDelay failed", printed("%d", hours));
            }
            break;
        }
        default:
            break;
        }
    });
}

// -AdpGetProp / -AdpSetProp: reads and prints one controller property, or changes it.
#include "CpMgmt/CmdPro/controller/AdpPropertyCp.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "CpMgmt/CmdPro/controller/AdpPropertyTable.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/IdList.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "wire/FwOpcodes.h"
#include "fwdata/controller/AdapterData.h"
#include "fwdata/controller/PowerSavePolicyText.h"
#include "wire/blocks/BbuBlocks.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "parsers/controller/AdpPropertyPo.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

// Capability bits of the controller information block that the commands test.
const u8 kLdPowerSavingBit = 4;         // byte 1509
const u8 kMaxPowerSavingCacheBit = 5;   // byte 1509
const u8 kEmergencySpareBit = 0;        // byte 1957
const u8 kPerfTuningBit = 5;            // byte 1957
const u8 kSsdPatrolReadSettingBit = 6;  // byte 1957
const u8 kPowerSavingWindowBit = 6;     // manufacturing defaults byte 55
const u8 kPowerSavingOptionUnset = 0xFF;

const u16 kLdPowerSavingIds[] = {TOKEN_DEFAULTLDPSPOLICY, TOKEN_DISABLELDPS,        TOKEN_SPINUPENCDRVCNT,
                                 TOKEN_SPINUPENCDELAY,    TOKEN_DISABLELDPSINTERVAL, TOKEN_DISABLELDPSTIME};
const u16 kEmergencySpareIds[] = {TOKEN_ENBL_E_GHSP, TOKEN_ENBL_E_UG, TOKEN_ENBL_E_SMARTER};

const u32 kSpinDownShortest = 30;   // minutes
const u32 kSpinDownLongest = 1440;  // minutes
const u8 kPerfModeCount = 2;
const u8 kLatencyStepMs = 25;       // the firmware counts the latency limit in 25 ms
const u8 kOrderedIoStep = 10;       // and the ordered I/Os in tens

bool hasBit(u8 byte, u8 bit) {
    return (byte >> bit & 1u) != 0;
}

template <size_t N> bool isOneOf(u16 id, const u16 (&ids)[N]) {
    for (u16 each : ids) {
        if (each == id) {
            return true;
        }
    }
    return false;
}

// One run of the command on one controller.
struct Run {
    CpController* unit;
    AdpPropertyPo* po;
    Adapter* adapter;
    int n;
    bool isSet;
    CtrlInfoBlock info;
    u32 oemMode;
    int result;     // the running result
    char text[100]; // the set text of the success line

    u32 value() const { return static_cast<u32>(po->getValue()); }
    u8 value8() const { return static_cast<u8>(value()); }
    u16 value16() const { return static_cast<u16>(value()); }
    __attribute__((format(printf, 2, 3))) void setText(const char* format, ...) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
    }
};

// False when a requirement of the property is not met: its refusal printed and the running result set
// (a get keeps the query's status, a set fails).
bool meetsRequirement(Run& r, PropertyRequirement requirement) {
    if (requirement == REQ_SSD_PATROL_READ) {
        if (!r.isSet || hasBit(r.info.caps1957, kSsdPatrolReadSettingBit)) {
            return true;
        }
        printMessage(MSG_PROP_OPERATION_NOT_SUPPORTED, r.n);
        r.result = -1;
        return false;
    }
    if (requirement != REQ_POWER_STATE && requirement != REQ_PI) {
        return true;
    }
    u8 supported = 0;
    int status = requirement == REQ_PI ? r.adapter->isPISupported(&supported)
                                       : r.adapter->isPowerStateSupported(&supported);
    if (supported) {
        return true;
    }
    printMessage(requirement == REQ_PI ? MSG_PROP_PI_NOT_SUPPORTED : MSG_PROP_SPIN_DOWN_NOT_SUPPORTED, r.n);
    r.result = r.isSet ? -1 : status;
    return false;
}

void getPlain(Run& r, const PlainProperty& p) {
    if (!meetsRequirement(r, p.requirement)) {
        return;
    }
    u32 value = 0;
    int status = p.get(r.adapter, &value);
    if (status != 0) {
        r.result = status;
    } else if (p.getWords == W_NUMBER) {
        printMessage(p.getMessage, r.n, static_cast<int>(value));
    } else {
        printMessage(p.getMessage, r.n, propertyWord(p.getWords, value));
    }
}

void setPlain(Run& r, const PlainProperty& p) {
    if (!meetsRequirement(r, p.requirement)) {
        return;
    }
    u32 passed = 0;
    r.result = p.set(r.adapter, r.value(), &passed);
    if (r.result != 0) {
        return;
    }
    if (p.setWords == W_NUMBER) {
        r.setText(p.setText, static_cast<int>(passed));
    } else if (p.setWords == W_NUMBER_LONG) {
        r.setText(p.setText, static_cast<long>(passed));
    } else {
        r.setText(p.setText, propertyWord(p.setWords, passed));
    }
}

// The properties with logic of their own. A handler answers false to end the command at once with -1,
// skipping the frame's ending.

bool cacheBypassNotSupported(Run& r) {
    printMessage(MSG_TEXT, "Not Supported\n");
    if (r.isSet) {
        noteRefusedChange();
    }
    return true;
}

bool getSpinDownTime(Run& r) {
    if (!meetsRequirement(r, REQ_POWER_STATE)) {
        return true;
    }
    u16 minutes = 0;
    int status = r.adapter->getSpinDownTime(&minutes);
    if (status != 0) {
        r.result = status;
    } else {
        printMessage(MSG_PROP_SPIN_DOWN_TIME, r.n, static_cast<int>(minutes));
    }
    return true;
}

bool setSpinDownTime(Run& r) {
    if (!meetsRequirement(r, REQ_POWER_STATE)) {
        return true;
    }
    u16 minutes = r.value16();
    if (minutes < kSpinDownShortest) {
        printMessage(MSG_TEXT, "SpinDown time value should be greater than 30 Minutes\n");
        r.result = -1;
    } else if (minutes > kSpinDownLongest) {
        printMessage(MSG_TEXT, "SpinDown time value should be less than 1440 Minutes\n");
        r.result = -1;
    } else {
        r.result = r.adapter->setSpinDownTime(minutes);
        r.setText("SpinDown time: %d minutes", static_cast<int>(minutes));
    }
    return true;
}

bool getWriteBackSupport(Run& r) {
    bool possible = AdpPropertyCp::checkWriteBackPossible(r.unit) == 0;
    printMessage(possible ? MSG_PROP_WRITE_BACK_POSSIBLE : MSG_PROP_WRITE_BACK_NOT_POSSIBLE, r.n);
    r.result = 0;
    return true;
}

const u8 kAlarmMissing = 3;

bool getAlarm(Run& r) {
    u8 state = 0;
    int status = r.adapter->getAlarmState(&state);
    if (status != 0) {
        r.result = status;
        return true;
    }
    const char* name = state == 0   ? "Disabled"
                       : state == 1 ? "Enabled"
                       : state == kAlarmMissing ? "Missing"
                                                : "Unknown";
    printMessage(MSG_PROP_ALARM_STATUS, r.n, name);
    return true;
}

bool setAlarm(Run& r) {
    u8 state = r.value8();
    r.result = r.adapter->setAlarmState(state);
    r.setText("alarm to %s", state == 2 ? "Silenced" : state == 1 ? "Enabled" : "Disabled");
    return true;
}

const char kControllerDefined[] = "Controller defined"; // as the legacy texts write it
const u8 kPolicyMaximum = 2;
const u8 kPolicyMaximumWithoutCaching = 6;

bool getPowerSavingPolicy(Run& r) {
    u8 policy = 0;
    int status = r.adapter->getDefaultLDPSPolicy(&policy);
    if (status != 0) {
        r.result = status;
        return true;
    }
    u8 maxWithCache = 0;
    r.adapter->isPowerSaveMaxWithCacheSupported(&maxWithCache);
    printMessage(MSG_PROP_DEFAULT_PS_POLICY, r.n,
                 ldPowerSavingPolicyText(policy, maxWithCache != 0, kControllerDefined));
    return true;
}

bool setPowerSavingPolicy(Run& r) {
    bool maxWithCache = hasBit(r.info.moreCaps, kMaxPowerSavingCacheBit);
    u8 policy = r.value8();
    if (!maxWithCache) {
        if (policy == kPolicyMaximumWithoutCaching) {
            printMessage(MSG_TEXT, "Invalid power savings level input.\n");
            return false;
        }
        if (policy == kPolicyMaximum) {
            policy = kPolicyMaximumWithoutCaching;
        }
    }
    r.result = r.adapter->setDefaultLDPSPolicy(policy);
    r.setText("Default LD power savings policy to %s",
              ldPowerSavingPolicyText(policy, maxWithCache, kControllerDefined));
    return true;
}

bool setPowerSavingWindow(Run& r) {
    u8 option = 0;
    int status = r.adapter->getMfcPowerSavingOption(&option);
    if (status != 0) {
        printMessage(MSG_TEXT, "\nFailed to read MFC default data from adapter\n");
        ARCO_APP_LOG_BY_ID(3, 0, LOG_STR_ZED_ERROR, kOpMfcDefaultsRead, status);
        return false;
    }
    if (option == kPowerSavingOptionUnset || !hasBit(option, kPowerSavingWindowBit)) {
        printMessage(MSG_TEXT, "Failed to schedule disable power savings on the adapter.\n");
        return false;
    }
    r.result = r.adapter->setDisableLDPSInterval(r.value8());
    if (r.result == 0) {
        r.result = r.adapter->setDisableLdPsTime(static_cast<u16>(r.po->getNumIOsToOrder()));
    }
    if (r.result == 0) {
        r.setText("Disable LD power saving schedule ");
    }
    return true;
}

bool getPowerSavingTime(Run& r) {
    u16 minutes = 0;
    int status = r.adapter->getDisableLdPsTime(&minutes);
    if (status != 0) {
        r.result = status;
    } else {
        printMessage(MSG_PROP_PS_DISABLED_TIME, r.n, minutes / 60, minutes % 60);
    }
    return true;
}

bool getDpm(Run& r) {
    u8 enabled = 0;
    int status = r.adapter->getDpmConfig(&enabled, nullptr);
    if (status != 0) {
        r.result = status;
    } else {
        printMessage(MSG_PROP_DPM, enabled ? "Enabled" : "Disabled", r.n);
    }
    return true;
}

bool setDpm(Run& r) {
    r.result = r.adapter->clearDpmStats(r.value8(), 0);
    r.setText("DPM is %s", r.value8() ? "Enabled" : "Disabled");
    return true;
}

bool getEmergencySpares(Run& r) {
    u8 supported = 0;
    if (r.adapter->isEmergencySpareSupported(&supported) != 0 || !supported) {
        return true;
    }
    if (r.po->getPropertyToken() == TOKEN_ENBL_E_SMARTER) {
        u8 on = 0;
        int status = r.adapter->getUseEmergencySparesForSMARTer(&on);
        r.result = status;
        if (status == 0) {
            char line[100];
            std::snprintf(line, sizeof line, "%s %s", "Emergency Spare For SMARTer:", on ? "Enabled" : "Disabled");
            printMessage(MSG_TEXT, line);
            printMessage(MSG_NEWLINE);
        }
        return true;
    }
    u8 global = 0;
    u8 unconfigured = 0;
    int globalStatus = r.adapter->getUseGlobalSparesForEmergency(&global);
    int unconfiguredStatus = r.adapter->getUseUnconfGoodForEmergency(&unconfigured);
    r.result = globalStatus;
    if (globalStatus != 0 && unconfiguredStatus != 0) {
        return true;
    }
    const char* text = global && unconfigured ? "Emergency Spare : Unconfigured Good & Global HotSpare"
                       : global               ? "Emergency Spare : Global HotSpare"
                       : unconfigured         ? "Emergency Spare : Unconfigured Good"
                                              : "Emergency Spare : None";
    printMessage(MSG_TEXT, text);
    return true;
}

bool setEmergencySpares(Run& r) {
    u8 on = r.value8();
    const char* word = on ? "Enabled" : "Disabled";
    switch (r.po->getPropertyToken()) {
    case TOKEN_ENBL_E_GHSP:
        r.result = r.adapter->setUseGlobalSparesForEmergency(&on);
        r.setText("Emergency GHSP : %s", word);
        break;
    case TOKEN_ENBL_E_UG:
        r.result = r.adapter->setUseUnconfGoodForEmergency(&on);
        r.setText("Emergency Unconfigured Good Spare : %s", word);
        break;
    default:
        r.result = r.adapter->setUseEmergencySparesForSMARTer(&on);
        r.setText("Emergency Spare for SMARTER : %s", word);
        break;
    }
    return true;
}

bool perfTuningSupported(const Run& r) {
    if (hasBit(r.info.caps1957, kPerfTuningBit)) {
        return true;
    }
    printMessage(MSG_TEXT, "Fw Not Support Perf Tuning\n");
    return false;
}

bool getPerfMode(Run& r) {
    if (!perfTuningSupported(r)) {
        return false;
    }
    static const char* const kModes[] = {"Perf Tuned Mode : Best IOPS\n", "Perf Tuned Mode : Least Latency\n", "",
                                         ""};
    printMessage(MSG_TEXT, kModes[r.info.perfMode & 3u]);
    return true;
}

bool setPerfMode(Run& r) {
    if (!perfTuningSupported(r)) {
        return false;
    }
    u8 mode = r.value8();
    r.result = r.adapter->setPerfMode(mode);
    if (r.result != 0) {
        return true;
    }
    r.setText("Perf Mode :  %d", static_cast<int>(mode));
    u8 flushLines = r.po->getMaxFlushLines();
    u8 orderedIos = static_cast<u8>(r.po->getNumIOsToOrder());
    u8 latency = r.po->getMaxPdLatency();
    if (orderedIos == kPropValueNotGiven && latency == kPropValueNotGiven) {
        return true;
    }
    bool latencyMode = r.oemMode == kOemModeDriveWording;
    if (latencyMode && latency == kPropValueNotGiven) {
        printMessage(MSG_TEXT, "numOrderIOs is an Invalid option\n");
        return false;
    }
    if (!latencyMode && orderedIos == kPropValueNotGiven) {
        printMessage(MSG_TEXT, "maxPDLatency is an Invalid option\n");
        return false;
    }
    if (latencyMode) {
        r.result = r.adapter->setPerfTunerValue(mode, flushLines, latency / kLatencyStepMs);
        r.setText("Perf Mode :  %d Max Flush Lines :  %d , Max PD I/O Latency(ms) : %d \n", static_cast<int>(mode),
                  static_cast<int>(flushLines), static_cast<int>(latency));
    } else {
        r.result = r.adapter->setPerfTunerValue(mode, flushLines, orderedIos / kOrderedIoStep);
        r.setText("Perf Mode :  %d Max Flush Lines :  %d , Number of Order IOs : %d \n", static_cast<int>(mode),
                  static_cast<int>(flushLines), static_cast<int>(orderedIos));
    }
    return true;
}

bool getPerfModeValues(Run& r) {
    if (!perfTuningSupported(r)) {
        return false;
    }
    bool latencyMode = r.oemMode == kOemModeDriveWording;
    for (u8 mode = 0; mode < kPerfModeCount; ++mode) {
        u8 first = 0xFF;
        u8 second = 0xFF;
        r.result = r.adapter->getPerfTunerValue(mode, &first, &second);
        if (r.result != 0) {
            continue;
        }
        char line[100];
        if (latencyMode) {
            std::snprintf(line, sizeof line, "Perf Tuned Mode : %d, %s = %d, %s = %d\n", mode, " Max Flush lines", first,
                          " Max PD I/O Latency(ms)", second * kLatencyStepMs);
        } else {
            std::snprintf(line, sizeof line, "Perf Tuned Mode : %d, %s = %d, %s = %d\n", mode, " Max Flush lines", first,
                          " Number Order IOs ", second * kOrderedIoStep);
        }
        printMessage(MSG_TEXT, line);
    }
    return true;
}

struct SpecialProperty {
    u16 id;
    bool (*get)(Run&); // null: no get of this property
    bool (*set)(Run&); // null: no set
};

const SpecialProperty kSpecialProperties[] = {
    {TOKEN_DSBL_CACHEBYPASS, cacheBypassNotSupported, cacheBypassNotSupported},
    {TOKEN_SPINDOWNTIME, getSpinDownTime, setSpinDownTime},
    {TOKEN_WBSUPPORT, getWriteBackSupport, nullptr},
    {kPropAlarm, getAlarm, setAlarm},
    {TOKEN_DEFAULTLDPSPOLICY, getPowerSavingPolicy, setPowerSavingPolicy},
    {TOKEN_DISABLELDPS, nullptr, setPowerSavingWindow},
    {TOKEN_DISABLELDPSTIME, getPowerSavingTime, nullptr},
    {TOKEN_DPMENABLE, getDpm, setDpm},
    {TOKEN_ENBL_E_GHSP, getEmergencySpares, setEmergencySpares},
    {TOKEN_ENBL_E_UG, getEmergencySpares, setEmergencySpares},
    {TOKEN_ENBL_E_SMARTER, getEmergencySpares, setEmergencySpares},
    {TOKEN_PERFMODE, getPerfMode, setPerfMode},
    {TOKEN_PERFMODEVALUES, getPerfModeValues, nullptr},
};

const SpecialProperty* findSpecialProperty(u16 id) {
    for (const SpecialProperty& s : kSpecialProperties) {
        if (s.id == id) {
            return &s;
        }
    }
    return nullptr;
}

// The property's action for the command: false to end at once with -1. An id without an action for
// the command fails with "Invalid option specified.".
bool dispatch(Run& r) {
    u16 id = r.po->getPropertyToken();
    if (const PlainProperty* p = findPlainProperty(id)) {
        if (!r.isSet) {
            getPlain(r, *p);
            return true;
        }
        if (p->set) {
            setPlain(r, *p);
            return true;
        }
    } else if (const SpecialProperty* s = findSpecialProperty(id)) {
        bool (*action)(Run&) = r.isSet ? s->set : s->get;
        if (action) {
            return action(r);
        }
    }
    printMessage(MSG_INVALID_OPTION);
    r.result = -1;
    return true;
}

int runGet(Run& r) {
    if (!dispatch(r)) {
        return -1;
    }
    if (r.result != 0) {
        printMessage(MSG_PROP_GET_FAILED, r.n);
    }
    return r.result;
}

int runSet(Run& r) {
    int status = r.adapter->beginCtrlPropUpdate();
    if (status != 0) {
        return status;
    }
    if (!dispatch(r)) {
        return -1;
    }
    if (r.result != 0) {
        printMessage(MSG_PROP_SET_FAILED, r.n);
        return r.result;
    }
    if (r.adapter->endCtrlPropUpdate() != 0) {
        printMessage(MSG_PROP_SET_FAILED, r.n);
        return -1;
    }
    if (r.po->getPropertyToken() != TOKEN_DSBL_CACHEBYPASS) {
        printMessage(MSG_PROP_SET_SUCCESS, r.n, r.text);
    }
    return r.result;
}

// The support checks of the power-saving and emergency-spare properties, for get and set alike.
bool passesSupportChecks(const Run& r) {
    u16 id = r.po->getPropertyToken();
    if (isOneOf(id, kLdPowerSavingIds) && !hasBit(r.info.moreCaps, kLdPowerSavingBit)) {
        printMessage(MSG_TEXT, "Adapter does not support Power savings on logical drives.\n");
        return false;
    }
    if (isOneOf(id, kEmergencySpareIds) && !hasBit(r.info.caps1957, kEmergencySpareBit)) {
        printMessage(MSG_TEXT, "Adapter does not support Emergency Spare.\n");
        return false;
    }
    return true;
}

} // namespace

int AdpPropertyCp::process(CpController* unit, ParsedObject* parsed) {
    Run r;
    r.po = parsedAs<AdpPropertyPo>(parsed, unit, "AdpPropertyPo *");
    if (r.po == nullptr) {
        return -1;
    }
    r.unit = unit;
    r.n = unitControllerNumber(unit);
    r.isSet = r.po->getCommandId() != TOKEN_GET_ADPPROPERTY;
    r.text[0] = '\0';
    RaidManager* manager = requireRaidManager(unit);
    if (manager == nullptr) {
        return -1;
    }
    manager->refresh();
    r.adapter = nullptr;
    if (manager->getAdapter(&r.adapter) != 0 || r.adapter == nullptr) {
        printMessage(MSG_ADAPTER_NOT_REACHED, r.n);
        return -1;
    }
    std::memset(&r.info, 0, sizeof r.info);
    r.result = r.adapter->getControllerInfo(&r.info);
    if (r.result != 0) {
        std::memset(&r.info, 0, sizeof r.info);
    }
    u32 mode = 0;
    r.oemMode = r.adapter->getOemMode(&mode) == 0 ? mode : 0;
    if (!passesSupportChecks(r)) {
        return -1;
    }
    return r.isSet ? runSet(r) : runGet(r);
}

int AdpPropertyCp::checkWriteBackPossible(CpController* unit) {
    int n = unitControllerNumber(unit);
    RaidManager* manager = requireRaidManager(unit);
    Adapter* adapter = nullptr;
    if (manager == nullptr) {
        return -1;
    }
    BbuStatusBlock battery;
    std::memset(&battery, 0, sizeof battery);
    int status = manager->getAdapter(&adapter) == 0 && adapter ? adapter->readBbuStatusBlock(&battery) : -1;
    if (status != 0) {
        ARCO_APP_LOG_BY_ID(3, 0, LOG_STR_ZED_ERROR, kOpBbuStatusRead, status);
        printMessage(MSG_ADAPTER_TEXT, n, "Get BBU Status Failed.");
        return -1;
    }
    auto on = [&battery](u32 bit) { return (battery.fwStatus >> bit & 1u) != 0; };
    if (battery.type == kBbuNone) {
        printMessage(MSG_NO_BATTERY_PRESENT);
        return -1;
    }
    if (on(kBbuReplacePack)) {
        printMessage(MSG_BATTERY_NEEDS_REPLACEMENT);
        return -1;
    }
    if (on(kBbuCapacityLow)) {
        printMessage(MSG_BATTERY_CAPACITY_LOW);
        return -1;
    }
    bool learning = on(kBbuLearnActive) || on(kBbuDischarging) || on(kBbuVoltageLow) ||
                    (on(kBbuLearnRequested) && !on(kBbuPeriodicLearnRequired));
    if (battery.type != kBbuLegacyZcr && learning) {
        printMessage(MSG_LEARN_CYCLE_ACTIVE);
        return -1;
    }
    List<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) == 0 && vds != nullptr) {
        for (u32 i = 0; i < vds->size(); ++i) {
            u8 reconstructing = 0;
            VirtualDisk* vd = vds->get(i);
            if (vd != nullptr && vd->isReconstructionActive(&reconstructing) == 0 && reconstructing) {
                printMessage(MSG_RECONSTRUCTION_IN_PROGRESS);
                return -1;
            }
        }
    }
    return status;
}

LEGACY_CP_REGISTRATION(AdpPropertyCp, TOKEN_SET_ADPPROPERTY, TOKEN_GET_ADPPROPERTY);

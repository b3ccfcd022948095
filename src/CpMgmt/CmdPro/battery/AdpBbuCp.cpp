// -AdpBbuCmd: the battery reports (status, charge time, capacity, design, properties, modes, gas-gauge word).
#include "CpMgmt/CmdPro/battery/AdpBbuCp.h"

#include <cstring>
#include <ctime>
#include <vector>

#include "CpMgmt/CpFactory.h"
#include "CpMgmt/SettingsFile.h"
#include "cmdline/TokenCodes.h"
#include "core/FileIO.h"
#include "core/IdList.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "fwdata/ControllerTime.h"
#include "fwdata/battery/BbuSections.h"
#include "fwdata/battery/BbuStatusReading.h"
#include "parsers/battery/AdpBbuPo.h"
#include "raid/Adapter.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/BbuBlocks.h"
#include "wire/blocks/BbuFruBlock.h"

namespace {

// Runs the battery command of a RAID controller: process() checks the parsed command and the
// adapter, then passes control to one method per subcommand. The reports read firmware blocks into
// local structures and print them, so nothing is cached between calls. The two changing paths,
// setProperties() and scheduleLearn(), read the properties block, alter some fields and write the
// whole block back. The bbucmd functions hold the parsing and date arithmetic and touch no
// adapter. Failures mostly pass through sayFailure(), which logs, prints and hands the status
// back.
const u32 kOemModeNoChargeTime = 6;
const u8 kMaxChargeHours = 48;
// Marker that the capacity times carry in place of a minute count; it has to be recognised before
// a value is formatted as a duration.
const u16 kNotCharging = 0xFFFF;
const u32 kSecondsPerDay = 86400;
const u32 kSecondsPerWeek = 604800;
// Returned by scheduleLearn() when the adapter has no real-time scheduler. It is positive, unlike
// the -1 of the other local refusals, so a caller can tell the two apart.
const int kNoRealTimeScheduling = 1;
const size_t kModuleFruLength = 8; // the report shows the first 8 bytes of the TMM FRU field

// Indexed directly by the battery type in typeName(), so the order of the entries is part of the
// data: type 4 must stay "Marrit".
const char* const kTypeNames[] = {"No Battery", "Kelvo",  "BBU",   "ZCR Legacy",
                                  "Marrit",     "Sorvel", "Vek-C", "Unknown"};
// Indexed by tm_mon, which counts from 0 for January.
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

const char* yesNo(bool on) {
    return on ? "Yes" : "No";
}

// A failed read or command: the log entry and "Adapter n: text".
int sayFailure(int status, u32 opcode, u8 n, const char* text) {
    // Status 0 passes through without output and any other value comes back unchanged. That lets
    // callers wrap a read in this call and test the result at once, or keep the firmware status to
    // return it.
    if (status != 0) {
        ARCO_APP_LOG_BY_ID(3, 3, LOG_STR_ZED_ERROR, opcode, status);
        printMessage(MSG_ADAPTER_TEXT, int(n), text);
    }
    return status;
}

// The properties, status and design blocks in that order, the first failure printed: 0 or its status.
int readPropertiesStatusDesign(Adapter* adapter, u8 n, BbuPropertiesBlock* p, BbuStatusBlock* s,
                               BbuDesignBlock* d) {
    // Each later read runs only while st is still 0. After a failure the remaining blocks have not
    // been read, so a caller must leave without using any of them.
    int st =
        sayFailure(adapter->readBbuPropertiesBlock(p), kOpBbuPropertiesRead, n, "Get BBU Properties Failed.");
    if (st == 0) {
        st = sayFailure(adapter->readBbuStatusBlock(s), kOpBbuStatusRead, n, "Get BBU Status Failed.");
    }
    if (st == 0) {
        st = sayFailure(adapter->readBbuDesignBlock(d), kOpBbuDesignRead, n, "Get BBU Design Info Failed.");
    }
    return st;
}

std::string fixedText(const char* field, size_t size) {
    // strnlen stops at the first zero byte or at the field's end, so a name that fills its whole
    // field without a terminator is still copied correctly.
    return std::string(field, strnlen(field, size));
}

// Only 0 and 2 have texts of their own; 1 and every other value read as "Disabled". The
// transparentLearn flag matters for mode 0 alone, where it turns "Enabled" into "Transparent".
const char* modeText(u8 mode, u8 transparentLearn) {
    if (mode == 0) {
        return transparentLearn ? "Transparent" : "Enabled";
    }
    return mode == 2 ? "Warn via Event" : "Disabled";
}

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    size_t first = text.find_first_not_of(blanks);
    // Text made of blanks alone must leave here, because substr() throws when its start lies
    // beyond the end. Otherwise "  a b " gives first 2 and last 4, so 3 characters, "a b", are
    // kept with the inner blank.
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

u32 oemModeOf(Adapter* adapter) {
    u32 mode = 0;
    // A failed query counts as mode 0. That differs from kOemModeNoChargeTime, so the reports then
    // use their ordinary texts instead of "N/A".
    return adapter->getOemMode(&mode) == 0 ? mode : 0;
}

} // namespace

namespace bbucmd {

bool splitPropertyLine(const std::string& line, std::string* name, std::string* value) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) {
        return false;
    }
    // A second "=" ends the value and the rest of the line is dropped: "bbuMode = 3 = x" gives the
    // name "bbuMode" and the value "3". Without a second one the value runs to the end of the
    // line.
    size_t end = line.find('=', eq + 1);
    *name = trimmed(line.substr(0, eq));
    *value = trimmed(line.substr(eq + 1, end == std::string::npos ? std::string::npos : end - eq - 1));
    // By this point both outputs have been overwritten, even when the result is false; only a line
    // without any "=" leaves them as they were.
    return !name->empty() && !value->empty();
}

PropertyLine applyPropertyLine(const std::string& name, const std::string& value, const BatteryFacts& facts,
                               BbuPropertiesBlock* properties) {
    // Kept in 64 bits so that each range check sees the number before it is narrowed to a byte. A
    // delay of 256 is refused below; narrowed first, it would have become 0 and passed.
    const i64 number = settings::decimalValue(value.c_str());
    if (name == "learnDelayInterval") {
        if (number < 0 || number > 0xFF) {
            return PropertyLine::BAD_DELAY;
        }
        properties->learnDelayInterval = u8(number);
        return PropertyLine::STORED;
    }
    if (name == "bbuMode") {
        // Battery support is tested before the value, so on an unsuitable battery even an
        // out-of-range mode yields NO_MODES and not BAD_MODE. The battery must be a Sorvel and its
        // design block must report a nonzero mode byte.
        if (facts.modesSupported == 0 || facts.type != kBbuSorvel) {
            return PropertyLine::NO_MODES;
        }
        // Zero is refused here although it fits a byte: the accepted range is 1 to 255.
        if (number < 1 || number > 0xFF) {
            return PropertyLine::BAD_MODE;
        }
        properties->batteryMode = u8(number);
        return PropertyLine::STORED;
    }
    if (name == "autoLearnMode") {
        // The accepted values are 0 to 2, the ones modeText() names, but 2 (warn via event) is
        // refused when the battery reports transparent learn.
        if (number < 0 || number > 2 || (number == 2 && facts.transparentLearn != 0)) {
            return PropertyLine::BAD_AUTO_LEARN;
        }
        properties->autoLearnMode = u8(number);
        return PropertyLine::STORED;
    }
    return PropertyLine::IGNORED;
}

int nextLearnTime(u32 fwNow, u8 day, u8 hour, u32* out) {
    const time_t base = ctrltime::timeBase();
    // Firmware time is an offset from timeBase(). It is turned into an absolute time for the
    // calendar work, and the same base is subtracted again for the result.
    time_t now = base + time_t(fwNow);
    struct tm tm {};
    if (localtime_r(&now, &tm) == nullptr) {
        return -1;
    }
    // k is the number of days to the wanted weekday, 0 to 6 for weekdays 0 to 6. From Friday (5)
    // to Tuesday (2) it is 7 - 5 + 2 = 4.
    int k = 0;
    if (tm.tm_wday < day) {
        k = day - tm.tm_wday;
    } else if (tm.tm_wday > day) {
        k = 7 - tm.tm_wday + day;
    }
    // Seconds from now to the wanted hour on today's date, negative once that hour has begun. At
    // 14:30:15 with hour 9 this is -5 * 3600 - 1800 - 15 = -19815.
    long d = long(int(hour) - tm.tm_hour) * 3600 - tm.tm_min * 60 - tm.tm_sec;
    // Holds for the whole first minute of the wanted hour, since the seconds are not looked at.
    // *out stays untouched.
    if (k == 0 && tm.tm_hour == hour && tm.tm_min == 0) {
        return -1;
    }
    // Today's slot has already begun, so the learn moves to the same weekday next week. In the
    // example above, -19815 + 604800 = 584985 seconds ahead. If the hour is still to come today, k
    // is 0 and d is used as it stands.
    if (k == 0 && tm.tm_hour >= hour) {
        d += kSecondsPerWeek;
    } else {
        d += long(k) * kSecondsPerDay;
    }
    time_t x = now + d;
    struct tm at {};
    if (localtime_r(&x, &at) != nullptr && at.tm_isdst > 0) {
        x += ctrltime::dstOffset();
    }
    *out = u32(x - base);
    return 0;
}

// Splits the minutes by 1440 and then by 60: 1505 gives "1 Day, 1 Hour, 5 Min.". Parts that are 0
// vanish together with their separators, so 1440 gives "1 Day, " with the comma left at the end,
// and 0 gives an empty string.
std::string formatMinutes(u16 minutes) {
    std::string text;
    char part[32];
    if (minutes / 1440 != 0) {
        snprintf(part, sizeof part, "%d Day, ", minutes / 1440);
        text += part;
    }
    if (minutes % 1440 / 60 != 0) {
        snprintf(part, sizeof part, "%d Hour, ", minutes % 1440 / 60);
        text += part;
    }
    if (minutes % 60 != 0) {
        snprintf(part, sizeof part, "%d Min.", minutes % 60);
        text += part;
    }
    return text;
}

} // namespace bbucmd

namespace {

std::string typeName(const BbuStatusReading& s, const BbuDesignBlock& d) {
    // namedByType() decides whether the type may be used as an index into kTypeNames. For other
    // batteries the device name from the design block is shown, which is why printStatus() needs
    // that block too.
    if (s.namedByType()) {
        return kTypeNames[s.type];
    }
    return fixedText(d.deviceName, sizeof d.deviceName);
}

void printStatus(const BbuStatusBlock& block, const BbuDesignBlock& d, u8 a) {
    const BbuStatusReading s(block);
    printMessage(MSG_BBU_STATUS_TITLE, int(a));
    printMessage(MSG_BBU_TYPE, typeName(s, d).c_str());
    // With no battery there are no readings to show, so the report ends after the type line.
    if (s.type == kBbuNone) {
        return;
    }
    printMessage(MSG_BBU_READINGS, int(s.voltage), int(s.current), int(s.temperature));
    // The legacy ZCR battery always gets a state line, followed by a blank line. Others get one
    // only if hasStateRule() holds, and cache-offload packs never do.
    if (s.type == kBbuLegacyZcr) {
        printMessage(MSG_TEXT, s.nonOperational() ? "Battery State     : Non Operational\n\n"
                                                  : "Battery State     : Operational\n\n");
    } else if (s.hasStateRule() && s.type != kBbuCacheOffload) {
        printMessage(MSG_TEXT, s.nonOperational() ? "Battery State     : Non Operational\n"
                                                  : "Battery State     : Operational\n");
    }
    switch (s.charging()) {
    case BbuCharging::kCharging:
        printMessage(MSG_TEXT, "\nBBU Firmware Status:\n\n  Charging Status              : Charging\n");
        break;
    case BbuCharging::kDischarging:
        printMessage(MSG_TEXT, "\nBBU Firmware Status:\n\n  Charging Status              : Discharging\n");
        break;
    case BbuCharging::kNone:
        printMessage(MSG_TEXT, "\nBBU Firmware Status:\n\n  Charging Status\t\t\t  : None\n");
        break;
    }
    // The values fill the message's placeholders by position, so this order has to match the
    // message text. A clear voltage, temperature or learn-failed flag reads "OK"; the other flags
    // read "Yes" or "No".
    printMessage(MSG_BBU_FW_STATUS, s.has(kBbuVoltageLow) ? "Low" : "OK",
                 s.has(kBbuTemperatureHigh) ? "High" : "OK", yesNo(s.has(kBbuLearnRequested)),
                 yesNo(s.has(kBbuLearnActive)), s.has(kBbuLearnFailed) ? "Failed" : "OK",
                 yesNo(s.has(kBbuLearnTimeout)), yesNo(s.has(kBbuI2cErrorsDetected)),
                 yesNo(s.has(kBbuPackMissing)), yesNo(s.has(kBbuReplacePack)), yesNo(s.has(kBbuCapacityLow)),
                 yesNo(s.has(kBbuPeriodicLearnRequired)), yesNo(s.has(kBbuTransparentLearn)),
                 yesNo(s.has(kBbuNoCacheOffloadSpace)), yesNo(s.has(kBbuPackAboutToFail)),
                 yesNo(s.has(kBbuCacheOffloadPremiumRequired)), yesNo(s.has(kBbuMicrocodeUpdateRequired)));
    // The gauge flags are printed for these types only, and for the legacy ZCR battery only with
    // subtype 0. The numeric gauge values below are chosen separately, by gaugeLayout().
    if (s.type == kBbuKelvo || s.type == kBbuZcrLegacy || s.type == kBbuMarrit ||
        (s.type == kBbuLegacyZcr && s.subType == 0)) {
        printMessage(MSG_BBU_GAS_GAUGE, yesNo(s.has(kBbuGaugeFullyDischarged)),
                     yesNo(s.has(kBbuGaugeFullyCharged)), yesNo(s.has(kBbuGaugeDischarging)),
                     yesNo(s.has(kBbuGaugeInitialized)), yesNo(s.has(kBbuGaugeRemainingTimeAlarm)),
                     yesNo(s.has(kBbuGaugeTerminateDischargeAlarm)), yesNo(s.has(kBbuGaugeOverTemperature)),
                     yesNo(s.has(kBbuGaugeChargingTerminated)), yesNo(s.has(kBbuGaugeOverCharged)));
    }
    switch (s.gaugeLayout()) {
    case BbuGaugeLayout::kSmartGauge:
        printMessage(MSG_BBU_GAUGE_VALUES, int(s.relativeStateOfCharge), int(s.chargerSystemState),
                     int(s.chargerSystemCtrl), int(s.chargingCurrent), int(s.absoluteStateOfCharge),
                     int(s.maxError));
        break;
    case BbuGaugeLayout::kZeroChannel:
        printMessage(MSG_BBU_ZCR_VALUES, int(s.relativeStateOfCharge),
                     bbu::chargerStateText(s.chargerSystemState), int(s.remainingCapacity),
                     int(s.fullChargeCapacity), yesNo(s.stateOfHealthGood != 0));
        break;
    case BbuGaugeLayout::kCacheOffload:
        printMessage(MSG_BBU_CACHE_OFFLOAD_VALUES, int(s.packEnergy), int(s.capacitance),
                     int(s.remainingReserveSpace));
        break;
    case BbuGaugeLayout::kNone:
        break;
    }
}

} // namespace

int AdpBbuCp::showStatus(Adapter* adapter, u8 n, u8 a) {
    BbuStatusBlock status;
    BbuDesignBlock design;
    // Both blocks are read before anything is printed, so a failure never leaves half a report.
    // The || skips the design read once the status read has failed.
    if (sayFailure(adapter->readBbuStatusBlock(&status), kOpBbuStatusRead, n, "Get BBU Status Failed.") !=
            0 ||
        sayFailure(adapter->readBbuDesignBlock(&design), kOpBbuDesignRead, n,
                   "Get BBU Design Info Failed.") != 0) {
        return -1;
    }
    printStatus(status, design, a);
    return 0;
}

int AdpBbuCp::showChargeTime(Adapter* adapter, u8 n) {
    const u32 mode = oemModeOf(adapter);
    BbuStatusBlock status;
    if (sayFailure(adapter->readBbuStatusBlock(&status), kOpBbuStatusRead, n, "Get BBU ChargeTime Failed.") !=
        0) {
        return -1;
    }
    printMessage(MSG_NEWLINE);
    // Zero hours becomes "N/A" only in this OEM mode; in other modes it prints as "0 hours". The
    // limit below is exclusive: 48 prints "48 hours" and 49 prints "48 hours +".
    if (mode == kOemModeNoChargeTime && status.backupTime == 0) {
        printMessage(MSG_TEXT, "  Battery backup charge time : N/A");
    } else if (status.backupTime > kMaxChargeHours) {
        printMessage(MSG_TEXT, "  Battery backup charge time : 48 hours +");
    } else {
        char text[64];
        snprintf(text, sizeof text, "  Battery backup charge time : %d hours", status.backupTime);
        printMessage(MSG_TEXT, text);
    }
    printMessage(MSG_NEWLINE);
    return 0;
}

int AdpBbuCp::showCapacity(Adapter* adapter, u8 n, u8 a) {
    BbuCapacityBlock c;
    BbuStatusBlock status;
    int st =
        sayFailure(adapter->readBbuCapacityBlock(&c), kOpBbuCapacityRead, n, "Get BBU Capacity Info Failed.");
    if (st == 0) {
        st = sayFailure(adapter->readBbuStatusBlock(&status), kOpBbuStatusRead, n, "Get BBU Status Failed.");
    }
    if (st != 0) {
        // Hands back the firmware status itself, where most of the other reports reduce a failure
        // to -1.
        return st;
    }
    const u32 mode = oemModeOf(adapter);
    auto timeText = [mode](u16 minutes, bool toFull) {
        // Tested first because formatMinutes() would take the marker for a real duration: 65535
        // minutes would print as "45 Day, 12 Hour, 15 Min.".
        if (minutes == kNotCharging) {
            return std::string("Battery is not being charged. ");
        }
        // Applies to the time-to-full value alone; the two time-to-empty values pass false and
        // give an empty text for 0 minutes.
        if (toFull && mode == kOemModeNoChargeTime && minutes == 0) {
            return std::string("N/A ");
        }
        return bbucmd::formatMinutes(minutes);
    };
    // The strings made by timeText() are temporaries that live until the end of this full
    // statement, so their c_str() pointers stay valid during the call. They must not be stored for
    // later use.
    printMessage(MSG_BBU_CAPACITY, int(a), int(c.relativeStateOfCharge), int(c.absoluteStateOfCharge),
                 int(c.remainingCapacity), int(c.fullChargeCapacity),
                 timeText(c.runTimeToEmpty, false).c_str(), timeText(c.averageTimeToEmpty, false).c_str(),
                 timeText(c.averageTimeToFull, true).c_str(), int(c.cycleCount));
    if (status.type != kBbuSorvel) {
        char line[50];
        snprintf(line, sizeof line, "  %s = %d %%\n", "Max Error", c.maxError);
        printMessage(MSG_TEXT, line);
        snprintf(line, sizeof line, "  %s = %d mAh\n", "Remaining Capacity Alarm", c.remainingCapacityAlarm);
        printMessage(MSG_TEXT, line);
        snprintf(line, sizeof line, "  %s = %d Min\n", "Remining Time Alarm", c.remainingTimeAlarm);
        printMessage(MSG_TEXT, line);
    }
    return 0;
}

int AdpBbuCp::showDesign(Adapter* adapter, u8 n, u8 a) {
    BbuStatusBlock status;
    if (adapter->readBbuStatusBlock(&status) != 0) {
        printMessage(MSG_ADAPTER_TEXT, int(n), "Get BBU Status Info Failed.");
        return -1;
    }
    BbuFruBlock fru;
    int st = adapter->readBbuFruBlock(&fru);
    if (st != 0) {
        // A missing FRU block does not stop the report. Zeroing it makes both FRU texts below come
        // out as "N/A", and the failure is only logged.
        std::memset(&fru, 0, sizeof fru);
        ARCO_APP_LOG_BY_ID(3, 3, LOG_STR_ZED_ERROR, kOpBbuFruRead, st);
    }
    BbuDesignBlock d;
    if (sayFailure(adapter->readBbuDesignBlock(&d), kOpBbuDesignRead, n, "Get BBU Design Info Failed.") !=
        0) {
        return -1;
    }
    std::string batteryFru = fru.batteryFru[0] ? fixedText(fru.batteryFru, sizeof fru.batteryFru) : "N/A";
    std::string moduleFru = fru.tmmFru[0] ? fixedText(fru.tmmFru, kModuleFruLength) : "N/A";
    // The date is packed: bits 0 to 4 hold the day, bits 5 to 8 the month and the bits from 9 up
    // the year field. For example 19055 = 37 * 512 + 3 * 32 + 15 gives day 15, month 3 and year
    // field 37, which goes to the message as it is.
    const int day = int(d.manufactureDate & 0x1F);
    const int month = int(d.manufactureDate >> 5 & 0xF);
    const int year = int(d.manufactureDate >> 9 & 0xFFFF);
    const std::string maker = fixedText(d.manufacturerName, sizeof d.manufacturerName);
    const std::string device = fixedText(d.deviceName, sizeof d.deviceName);
    const std::string chemistry = fixedText(d.deviceChemistry, 5);
    // Cache-offload packs use another message with its own argument list: it adds the module FRU
    // and leaves out the specification info and the pack configuration.
    if (status.type != kBbuCacheOffload) {
        printMessage(MSG_BBU_DESIGN, int(a), month, day, year, int(d.designCapacity), int(d.designVoltage),
                     int(d.specInfo), int(d.serialNumber), int(d.packStatConfig), maker.c_str(),
                     device.c_str(), chemistry.c_str(), batteryFru.c_str());
    } else {
        printMessage(MSG_BBU_CACHE_OFFLOAD_DESIGN, int(a), month, day, year, int(d.designCapacity),
                     int(d.designVoltage), int(d.serialNumber), maker.c_str(), device.c_str(),
                     chemistry.c_str(), batteryFru.c_str(), moduleFru.c_str());
    }
    char text[128];
    if (d.moduleVersion[0] != 0) {
        snprintf(text, sizeof text, "  Module Version\t: %s\n",
                 fixedText(d.moduleVersion, sizeof d.moduleVersion).c_str());
        printMessage(MSG_TEXT, text);
    }
    snprintf(text, sizeof text, "%s = %d\n%s = %d\n", "  Transparent Learn", d.transparentLearn, "  App Data",
             d.appData);
    printMessage(MSG_TEXT, text);
    return 0;
}

int AdpBbuCp::showProperties(Adapter* adapter, u8 n, u8 a) {
    BbuPropertiesBlock p;
    BbuStatusBlock s;
    BbuDesignBlock d;
    if (readPropertiesStatusDesign(adapter, n, &p, &s, &d) != 0) {
        return -1;
    }
    std::string next = "None";
    struct tm tm {};
    // A date is shown only while automatic learning is on (mode 0) and the stored time converts;
    // otherwise "None" stays.
    if (p.autoLearnMode == 0 && ctrltime::toLocal(p.nextLearnTime, &tm)) {
        // asctime_r() needs room for at least 26 bytes, and its text already ends in a newline.
        char text[32];
        next = asctime_r(&tm, text) ? text : "";
    }
    // The period is stored in seconds and shown in whole days, with any remainder dropped: 2592000
    // seconds print as 30.
    printMessage(MSG_BBU_PROPERTIES, int(a), static_cast<unsigned long>(p.autoLearnPeriod / kSecondsPerDay),
                 next.c_str(), int(p.learnDelayInterval), modeText(p.autoLearnMode, d.transparentLearn));
    // The same condition under which applyPropertyLine() accepts bbuMode. The design block tells
    // whether modes exist, while the mode in use comes from the properties block.
    if (s.type == kBbuSorvel && d.batteryMode != 0) {
        char text[32];
        snprintf(text, sizeof text, "  BBU Mode = %d\n", p.batteryMode);
        printMessage(MSG_TEXT, text);
    }
    return 0;
}

int AdpBbuCp::showModes(Adapter* adapter, u8 n, u8 a) {
    std::vector<BbuModeEntry> modes;
    int st = adapter->readBbuModes(&modes);
    // Handled ahead of the general failure branch because this status gets a message of its own
    // and no log entry.
    if (st == kBbuModeListTooLong) {
        printMessage(MSG_NO_MEMORY_FOR, "the battery modes");
        return -1;
    }
    if (st != 0) {
        return sayFailure(st, kOpBbuModeListRead, n,
                          st == kFwStatusInvalidRequest ? "BBU Mode Information not available."
                                                        : "Get BBU Modes Failed.");
    }
    printMessage(MSG_TEXT, "Adapter-ID :");
    printMessage(MSG_ADAPTER_TITLE, int(a));
    // An empty list is a valid answer and counts as success.
    if (modes.empty()) {
        printMessage(MSG_TEXT, "No BBU Modes supported\n");
        return 0;
    }
    printMessage(
        MSG_TEXT,
        "\nBbuMode-ID Retention-Time(Hrs) Service-Life(Yrs) Temperature(Dg-Centi) TransparentLearn\n");
    for (const BbuModeEntry& m : modes) {
        printMessage(MSG_BBU_MODE_ENTRY, unsigned(m.modeId), unsigned(m.retentionHours),
                     unsigned(m.serviceLifeYears), unsigned(m.temperature), unsigned(m.flags & 1u));
    }
    return 0;
}

int AdpBbuCp::showGasGaugeData(Adapter* adapter, u8 n, AdpBbuPo* po) {
    // Starts at 0 so that the number printed below is defined even if the read stores nothing. The
    // status is returned without a failure text.
    u16 word = 0;
    int st = adapter->readBbuGasGaugeWord(u16(po->getOffset()), po->getNumBytes(), &word);
    printMessage(MSG_ADAPTER_TITLE, int(n));
    printMessage(MSG_TEXT, "Data Received (in decimal) = ");
    printMessage(MSG_NUMBER, int(word));
    printMessage(MSG_NEWLINE);
    return st;
}

int AdpBbuCp::runBbuAction(Adapter* adapter, u8 n, u8 command) {
    int st = 0;
    u32 opcode = 0;
    const char* name = "";
    if (command == AdpBbuPo::LEARN) {
        st = adapter->startBbuLearn(), opcode = kOpBbuLearnStart, name = "BBU Learn";
    } else if (command == AdpBbuPo::MFG_SLEEP) {
        st = adapter->setBbuMfgSleep(), opcode = kOpBbuSleep, name = "BBU MFG Sleep";
    } else {
        // Every command other than LEARN and MFG_SLEEP ends up sealing the battery. process()
        // sends only the three actions here, so a new action needs its own branch before it is
        // routed to this method.
        st = adapter->setBbuMfgSeal(), opcode = kOpBbuSeal, name = "BBU MFG SEAL";
    }
    char text[64];
    if (st != 0) {
        snprintf(text, sizeof text, "%s Failed", name);
        sayFailure(st, opcode, n, text);
        return -1;
    }
    snprintf(text, sizeof text, "%s Succeeded.", name);
    printMessage(MSG_ADAPTER_TEXT, int(n), text);
    return 0;
}

int AdpBbuCp::setProperties(Adapter* adapter, u8 n, AdpBbuPo* po) {
    BbuPropertiesBlock p;
    BbuStatusBlock s;
    BbuDesignBlock d;
    // The current block is the starting point, so properties the file does not name are written
    // back with their present values.
    if (readPropertiesStatusDesign(adapter, n, &p, &s, &d) != 0) {
        return -1;
    }
    FileIO* io = FileIO::getInstance();
    const std::string fileName = po->getFileName();
    FileHandle* file = io->openInput(fileName.c_str());
    if (file == nullptr) {
        printMessage(MSG_ADAPTER_TEXT, int(n), "Failed open file.");
        return -1;
    }
    if (d.transparentLearn != 0 && s.type == kBbuCacheOffload) {
        io->close(file);
        printMessage(MSG_ADAPTER_TEXT, int(n),
                     "Can not set bbu properties for VekC Battery with Transparent Learn.");
        return -1;
    }
    const bbucmd::BatteryFacts facts{s.type, d.batteryMode, d.transparentLearn};
    bool changed = false;
    char line[settings::kLineSize];
    std::string name;
    std::string value;
    // Lines are applied in file order to the local block, so a repeated name keeps its last value.
    // Lines without a usable name and value, and names that are not known, are passed over.
    while (io->getLine(line, sizeof line, file)) {
        if (!bbucmd::splitPropertyLine(line, &name, &value)) {
            continue;
        }
        bbucmd::PropertyLine done = bbucmd::applyPropertyLine(name, value, facts, &p);
        if (done == bbucmd::PropertyLine::STORED) {
            changed = true;
            continue;
        }
        if (done == bbucmd::PropertyLine::IGNORED) {
            continue;
        }
        // The first refused value ends the command before the write, so values already stored from
        // earlier lines never reach the controller. The file is closed here because the close
        // after the loop is not reached.
        io->close(file);
        if (done == bbucmd::PropertyLine::NO_MODES) {
            printMessage(MSG_ADAPTER_TEXT, int(n), "Does not support BBU Mode.");
        } else if (done == bbucmd::PropertyLine::BAD_MODE) {
            printMessage(MSG_TEXT, "\nInvalid bbuMode mode \n");
        } else {
            // Two results arrive here, BAD_DELAY and BAD_AUTO_LEARN; only the second adds a line
            // of its own.
            printMessage(MSG_ADAPTER_TEXT, int(n), "Set BBU Properties Failed.");
            if (done == bbucmd::PropertyLine::BAD_AUTO_LEARN) {
                printMessage(MSG_TEXT, "\nInvalid AutoLearn mode \n");
            }
        }
        return -1;
    }
    io->close(file);
    // At least one accepted line is required, so a file without any known property fails instead
    // of rewriting the same block.
    if (!changed) {
        printMessage(MSG_ADAPTER_TEXT, int(n), "No Property match found in File. Set BBU Properties Failed.");
        return -1;
    }
    if (sayFailure(adapter->writeBbuPropertiesBlock(&p), kOpBbuPropertiesWrite, n,
                   "Set BBU Properties Failed.") != 0) {
        return -1;
    }
    printMessage(MSG_ADAPTER_TEXT, int(n), "Set BBU Properties Succeeded.");
    return 0;
}

namespace {

void printLearnSchedule(const BbuPropertiesBlock& p, const BbuDesignBlock& d) {
    std::string text = "Battery Learn Scheduling Information:\n\n";
    char part[160];
    snprintf(part, sizeof part, "%s %s\n",
             "Auto Learn Mode: ", modeText(p.autoLearnMode, d.transparentLearn));
    text += part;
    struct tm tm {};
    // The order matters: toLocal() fills tm only when learning is on, and the branch that reads tm
    // runs only after it has succeeded. tm_mon is then a valid index for the month name.
    if (p.autoLearnMode != 0 || !ctrltime::toLocal(p.nextLearnTime, &tm)) {
        snprintf(part, sizeof part, "%s %s\n", "Schedule Time:", "None");
    } else {
        snprintf(part, sizeof part, "%s %s, %s %d, %d at %.2d:%.2d:%.2d \n",
                 "Schedule Time:", AdpBbuPo::dayName(u8(tm.tm_wday)), kMonthNames[tm.tm_mon], tm.tm_mday,
                 tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    }
    text += part;
    // Whole weeks only: a period of 2592000 seconds is 4.28 weeks and prints as 4.
    snprintf(part, sizeof part, "%s %d Weeks\n", "Interval :", int(p.autoLearnPeriod / kSecondsPerWeek));
    text += part;
    printMessage(MSG_TEXT, text.c_str());
}

} // namespace

int AdpBbuCp::scheduleLearn(Adapter* adapter, u8 n, AdpBbuPo* po) {
    BbuPropertiesBlock p;
    if (sayFailure(adapter->readBbuPropertiesBlock(&p), kOpBbuPropertiesRead, n,
                   "Get BBU Properties Failed.") != 0) {
        return -1;
    }
    if (adapter->isRealTimeSchedulerSupported() != 1) {
        printMessage(MSG_REAL_TIME_SCHEDULING_UNSUPPORTED, int(n));
        return kNoRealTimeScheduling;
    }
    BbuDesignBlock d;
    if (sayFailure(adapter->readBbuDesignBlock(&d), kOpBbuDesignRead, n, "Get BBU Design Info Failed.") !=
        0) {
        return -1;
    }
    const u8 option = po->getScheduleOption();
    BbuStatusBlock s;
    // A failed status read is not fatal here; the type becomes 0 and the cache-offload refusal
    // below does not apply. That refusal still lets SCHEDULE_INFO through, since it changes
    // nothing.
    const u8 type = adapter->readBbuStatusBlock(&s) == 0 ? s.type : 0;
    if (d.transparentLearn != 0 && type == kBbuCacheOffload && option != AdpBbuPo::SCHEDULE_INFO) {
        printMessage(MSG_ADAPTER_TEXT, int(n),
                     "Can not set bbu Schedule Learn for VekC Battery with Transparent Learn.");
        return -1;
    }
    std::string text;
    if (option == AdpBbuPo::SCHEDULE_INFO) {
        printLearnSchedule(p, d);
        return 0;
    }
    if (option == AdpBbuPo::SCHEDULE_DISABLE) {
        // Mode 1 is the value modeText() shows as "Disabled". The other fields, the stored next
        // learn time included, are written back as they were read.
        p.autoLearnMode = 1;
        text = "Disable:";
    } else if (option == AdpBbuPo::SCHEDULE_START) {
        u32 now = 0;
        // The schedule is counted from the controller's own clock and not the host's, because the
        // stored learn time is in firmware time.
        int st = sayFailure(adapter->getFwTime(&now), kOpFwTimeRead, n, "Get FW Time Failed.");
        if (st != 0) {
            return st;
        }
        if (bbucmd::nextLearnTime(now, po->learnDay, po->getLearnSchedule()->hour, &p.nextLearnTime) != 0) {
            return -1;
        }
        // Set only after a learn time has been found; an earlier failure returns before the write
        // and leaves the controller's schedule unchanged.
        p.autoLearnMode = 0;
    } else {
        return -1;
    }
    int st = adapter->writeBbuPropertiesBlock(&p);
    if (st != 0) {
        text += " Battery Learn Scheduling Operation Failed.";
        sayFailure(st, kOpBbuPropertiesWrite, n, text.c_str());
        return st;
    }
    text += " Battery Learn Scheduling Operation Successful.";
    printMessage(MSG_ADAPTER_TEXT, int(n), text.c_str());
    if (option == AdpBbuPo::SCHEDULE_START) {
        // The block is read back after the write, so the schedule printed is the one the
        // controller now holds and not the local copy.
        if (sayFailure(adapter->readBbuPropertiesBlock(&p), kOpBbuPropertiesRead, n,
                       "Get BBU Properties Failed.") != 0) {
            return -1;
        }
        printLearnSchedule(p, d);
    }
    return 0;
}

int AdpBbuCp::process(CpController* unit, ParsedObject* parsed) {
    AdpBbuPo* po = parsedAs<AdpBbuPo>(parsed, unit, "AdpBbuPo *");
    if (!po) {
        return -1;
    }
    Adapter* adapter = requireAdapter(unit);
    if (!adapter) {
        return -1;
    }
    // Two numbers are in play: n, the unit's controller number, goes into failure and result
    // messages, while a, the adapter given in the command, goes into the report titles.
    const u8 n = unitControllerNumber(unit);
    const u8 a = po->getAdapter();
    switch (po->getCommand()) {
    case AdpBbuPo::FULL_REPORT: {
        BbuStatusBlock s;
        // This early read serves only to decide on the capacity section. Its failure needs no
        // message, because showStatus() reads the block again and reports the error.
        const u8 type = adapter->readBbuStatusBlock(&s) == 0 ? s.type : 0;
        int st = showStatus(adapter, n, a);
        if (st == 0) {
            st = showChargeTime(adapter, n);
        }
        // Cache-offload packs skip the capacity section. Each section runs only if the one before
        // it returned 0, so the first failure ends the full report and becomes its result.
        if (st == 0 && type != kBbuCacheOffload) {
            st = showCapacity(adapter, n, a);
        }
        if (st == 0) {
            st = showDesign(adapter, n, a);
        }
        return st != 0 ? st : showProperties(adapter, n, a);
    }
    case AdpBbuPo::STATUS:
        return showStatus(adapter, n, a);
    case AdpBbuPo::CAPACITY:
        return showCapacity(adapter, n, a);
    case AdpBbuPo::DESIGN:
        return showDesign(adapter, n, a);
    case AdpBbuPo::PROPERTIES:
        return showProperties(adapter, n, a);
    case AdpBbuPo::GAS_GAUGE:
        return showGasGaugeData(adapter, n, po);
    case AdpBbuPo::MODES:
        return showModes(adapter, n, a);
    case AdpBbuPo::LEARN:
    case AdpBbuPo::MFG_SLEEP:
    case AdpBbuPo::MFG_SEAL:
        return runBbuAction(adapter, n, po->getCommand());
    case AdpBbuPo::SET_PROPERTIES:
        return setProperties(adapter, n, po);
    case AdpBbuPo::SCHEDULE_LEARN:
        return scheduleLearn(adapter, n, po);
    default:
        return -1;
    }
}

LEGACY_CP_REGISTRATION(AdpBbuCp, TOKEN_ADPBBUCMD);

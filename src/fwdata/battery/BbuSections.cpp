// The battery display: the five battery blocks as one reading, their texts.
#include "fwdata/battery/BbuSections.h"

#include <cstdio>
#include <cstring>

#include "core/json/Elements.h"

namespace bbu {

namespace {

struct TypeName {
    const char* status;
    const char* summary;
};
const TypeName kTypeNames[] = {
#include "fwdata/battery/BbuTypeNames.def"
};
const char* const kModeTexts[] = {
#include "fwdata/battery/BbuModeTexts.def"
};
struct FwStatusRow {
    const char* name;
    BbuStatusBit bit;
    const char* set;
    const char* clear;
};
const FwStatusRow kFwStatusRows[] = {
#include "fwdata/battery/BbuFwStatusRows.def"
};
const char* const kChargerStates[] = {
#include "fwdata/battery/BbuChargerStates.def"
};

enum GaugeKind {
    kGaugePercent,
    kGaugeInteger,
    kGaugeMilliAmps,
    kGaugeChargerState,
    kGaugeYesNo,
    kGaugeJoules
};
struct GaugeFlag {
    const char* name;
    BbuGaugeBit bit;
    bool forType5;
};
struct GaugeValue {
    BbuGaugeLayout layout;
    const char* name;
    u16 BbuStatusReading::*field;
    GaugeKind kind;
};
const GaugeFlag kGaugeFlags[] = {
#define BBU_GAUGE_FLAG(name, bit, forType5) {name, bit, forType5},
#define BBU_GAUGE_VALUE(layout, name, field, kind)
#include "fwdata/battery/BbuGasGaugeRows.def"
#undef BBU_GAUGE_FLAG
#undef BBU_GAUGE_VALUE
};
const GaugeValue kGaugeValues[] = {
#define BBU_GAUGE_FLAG(name, bit, forType5)
#define BBU_GAUGE_VALUE(layout, name, field, kind)                                                           \
    {BbuGaugeLayout::layout, name, &BbuStatusReading::field, kind},
#include "fwdata/battery/BbuGasGaugeRows.def"
#undef BBU_GAUGE_FLAG
#undef BBU_GAUGE_VALUE
};

template <typename... A> std::string format(const char* fmt, A... args) {
    char buffer[128] = {};
    snprintf(buffer, sizeof buffer, fmt, args...);
    return buffer;
}

// Sets the section member to the collected rows and empties them.
void closeSection(json::Array& rows, json::Object& response, const char* name) {
    response[name] = rows;
    rows.Clear();
}

std::string deviceName(const BbuDesignBlock& d) {
    return fieldText(d.deviceName, sizeof d.deviceName);
}

std::string timeToEmptyText(u16 minutes) {
    return minutes != 0xFFFF ? format("%d min", minutes) : std::string("Battery is not being charged");
}

} // namespace

std::string formatFirmwareTime(u32 t) {
    if (t == 0) {
        return "None";
    }
    bool relative = (t >> 24) == 0xFF;
    if (relative) {
        t &= 0x00FFFFFF;
    }
    u32 second = t % 60;
    t /= 60;
    u32 minute = t % 60;
    t /= 60;
    u32 hour = t % 24;
    u32 days = t / 24;
    if (days == 36585) {
        days = 36586; // 2100 is no leap year
    }
    u32 year = 2000 + 4 * (days / 1461);
    u32 r = days % 1461;
    u32 month;
    u32 day;
    if (r <= 30) {
        month = 1;
        day = r + 1;
    } else if (r <= 59) {
        month = 2;
        day = r - 30;
    } else {
        static const u32 kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        r -= 1;
        year += r / 365;
        r %= 365;
        month = 1;
        while (month <= 12 && kLengths[month - 1] <= r) {
            r -= kLengths[month - 1];
            ++month;
        }
        day = r + 1;
    }
    if (relative) {
        year = 9999;
    }
    return format("%04d/%02d/%02d  %02d:%02d:%02d", year, month, day, hour, minute, second);
}

bool typeName(const BbuStatusReading& s, bool summary, std::string* out) {
    if (!s.namedByType()) {
        return false;
    }
    *out = summary ? kTypeNames[s.type].summary : kTypeNames[s.type].status;
    return true;
}

std::string fieldText(const char* field, size_t size) {
    size_t n = 0;
    while (n < size && field[n] != '\0') {
        ++n;
    }
    return std::string(field, n);
}

std::string stateText(const BbuStatusReading& s) {
    if (!s.hasStateRule()) {
        return std::string();
    }
    return s.nonOperational() ? "Non Operational" : "Operational";
}

const char* chargerStateText(u16 state) {
    return state < sizeof kChargerStates / sizeof kChargerStates[0] ? kChargerStates[state] : "Unknown";
}

std::string backupTimeText(u8 hours, u32 oemMode) {
    if (oemMode == 6 && hours == 0) {
        return "N/A";
    }
    if (hours > 48) {
        return "48 hours +";
    }
    return format("%d hour(s)", hours);
}

std::string modeText(u8 mode) {
    return mode < sizeof kModeTexts / sizeof kModeTexts[0] ? kModeTexts[mode] : "";
}

std::string designDate(u32 packed, bool summary) {
    u32 day = packed & 0x1F;
    u32 month = (packed >> 5) & 0x0F;
    u32 year = (packed >> 9) & 0xFFFF;
    return summary ? format("%d/%02d/%02d", year, month, day) : format("%02d/%02d, %d", day, month, year);
}

void addRow(json::Array& rows, const char* name, const json::UnknownElement& value) {
    json::Object row;
    row["Property"] = name;
    row["Value"] = value;
    rows.Insert(row);
}

void showStatus(const BbuReading& r, json::Array& rows, json::Object& response) {
    const BbuStatusReading s(r.status);
    std::string type;
    if (!typeName(s, false, &type)) {
        type = deviceName(r.design);
    }
    addRow(rows, "BatteryType", type);
    if (s.type == kBbuNone) {
        return; // the type row stays in the rows until the next section clears them
    }
    addRow(rows, "Voltage", format("%d mV", s.voltage));
    addRow(rows, "Current", format("%d mA", s.current));
    addRow(rows, "Temperature", format("%d C", s.temperature));
    addRow(rows, "Battery State", stateText(s));
    closeSection(rows, response, "BBU_Info");

    const BbuCharging charging = s.charging();
    addRow(rows, "Charging Status",
           charging == BbuCharging::kCharging      ? "Charging"
           : charging == BbuCharging::kDischarging ? "Discharging"
                                                   : "None");
    for (const FwStatusRow& row : kFwStatusRows) {
        addRow(rows, row.name, s.has(row.bit) ? row.set : row.clear);
    }
    closeSection(rows, response, "BBU_Firmware_Status");

    for (const GaugeFlag& f : kGaugeFlags) {
        if (f.forType5 || s.type != kBbuSorvel) {
            addRow(rows, f.name, s.has(f.bit) ? "Yes" : "No");
        }
    }
    for (const GaugeValue& v : kGaugeValues) {
        if (v.layout != s.gaugeLayout()) {
            continue;
        }
        const u32 value = s.*v.field;
        switch (v.kind) {
        case kGaugePercent:
            addRow(rows, v.name, format("%d%%", value));
            break;
        case kGaugeInteger:
            addRow(rows, v.name, json::UnknownElement(value));
            break;
        case kGaugeMilliAmps:
            addRow(rows, v.name, format("%d mA", value));
            break;
        case kGaugeChargerState:
            addRow(rows, v.name, chargerStateText(u16(value)));
            break;
        case kGaugeYesNo:
            addRow(rows, v.name, value != 0 ? "Yes" : "No");
            break;
        case kGaugeJoules:
            addRow(rows, v.name, format("%d J", value));
            break;
        }
    }
    addRow(rows, "Battery backup charge time", backupTimeText(s.backupTime, r.oemMode));
    closeSection(rows, response, "GasGaugeStatus");
}

void showCapacity(const BbuReading& r, json::Array& rows, json::Object& response) {
    const u8 t = r.status.type;
    const BbuCapacityBlock& c = r.capacity;
    if (t != kBbuCacheOffload && r.capacityInfoValid) {
        rows.Clear();
        std::string toFull = "Battery is not being charged";
        if (c.averageTimeToFull != 0xFFFF) {
            toFull = (r.oemMode == 6 && c.averageTimeToFull == 0) ? format("%s ", "N/A")
                                                                  : format("%d min", c.averageTimeToFull);
        }
        addRow(rows, "Relative State of Charge", format("%d%%", c.relativeStateOfCharge));
        addRow(rows, "Absolute State of charge", format("%d%%", c.absoluteStateOfCharge));
        addRow(rows, "Remaining Capacity", format("%d mAh", c.remainingCapacity));
        addRow(rows, "Full Charge Capacity", format("%d mAh", c.fullChargeCapacity));
        addRow(rows, "Run time to empty", timeToEmptyText(c.runTimeToEmpty));
        addRow(rows, "Average time to empty", timeToEmptyText(c.averageTimeToEmpty));
        addRow(rows, "Average Time to full", toFull);
        addRow(rows, "Cycle Count", format("%d", c.cycleCount));
    }
    if (t != kBbuSorvel) {
        addRow(rows, "Max Error", format("%d%%", c.maxError));
        addRow(rows, "Remaining Capacity Alarm", format("%d mAh", c.remainingCapacityAlarm));
        addRow(rows, "Remining Time Alarm", format("%d minutes(s)", c.remainingTimeAlarm));
    }
    closeSection(rows, response, "BBU_Capacity_Info");
}

void showDesignInfo(const BbuReading& r, json::Array& rows, json::Object& response) {
    if (!r.designInfoValid) {
        return;
    }
    const BbuDesignBlock& d = r.design;
    std::string batteryFru =
        r.fru.batteryFru[0] ? fieldText(r.fru.batteryFru, sizeof r.fru.batteryFru) : "N/A";
    std::string tmmFru = r.fru.tmmFru[0] ? fieldText(r.fru.tmmFru, sizeof r.fru.tmmFru) : "N/A";
    const bool cacheOffload = r.status.type == kBbuCacheOffload;
    addRow(rows, "Date of Manufacture", designDate(d.manufactureDate, false));
    addRow(rows, "Design Capacity", format("%d mAh", d.designCapacity));
    addRow(rows, "Design Voltage", format("%d mV", d.designVoltage));
    if (!cacheOffload) {
        addRow(rows,
               "Speci"
               "fication Info",
               json::UnknownElement(unsigned(d.specInfo)));
    }
    addRow(rows, "Serial Number", json::UnknownElement(unsigned(d.serialNumber)));
    if (!cacheOffload) {
        addRow(rows, "Pack Stat Configuration", format("%0X", d.packStatConfig));
    }
    addRow(rows, "Manufacture Name", fieldText(d.manufacturerName, sizeof d.manufacturerName));
    addRow(rows, "Device Name", deviceName(d));
    addRow(rows, "Device Chemistry", fieldText(d.deviceChemistry, sizeof d.deviceChemistry));
    addRow(rows, "Battery FRU", batteryFru);
    if (cacheOffload) {
        addRow(rows, "tmmFru", tmmFru);
    } else {
        if (d.moduleVersion[0] != '\0') {
            addRow(rows, "Module Version", fieldText(d.moduleVersion, sizeof d.moduleVersion));
        }
        addRow(rows, "Transparent Learn", json::UnknownElement(unsigned(d.transparentLearn)));
        addRow(rows, "App Data", json::UnknownElement(unsigned(d.appData)));
    }
    closeSection(rows, response, "BBU_Design_Info");
}

void showProperties(const BbuReading& r, json::Array& rows, json::Object& response) {
    if (!r.propertiesValid) {
        return;
    }
    const BbuPropertiesBlock& p = r.properties;
    const u8 m = p.autoLearnMode;
    std::string next = m != 0 ? "None" : formatFirmwareTime(p.nextLearnTime);
    addRow(rows, "Auto Learn Period",
           format("%dd (%d seconds)", p.autoLearnPeriod / 86400, p.autoLearnPeriod));
    addRow(rows, "Next Learn time", format("%s (%d seconds)", next.c_str(), p.nextLearnTime));
    addRow(rows, "Learn Delay Interval", format("%d hour(s)", p.learnDelayInterval));
    const char* mode = m == 0   ? (r.design.transparentLearn ? "Transparent" : "Enabled")
                       : m == 2 ? "Warn via Event"
                                : "Disabled";
    addRow(rows, "Auto-Learn Mode", mode);
    if (r.status.type == kBbuSorvel && r.design.batteryMode != 0) {
        addRow(rows, "BBU Mode", format("%d", p.batteryMode));
    }
    closeSection(rows, response, "BBU_Properties");
}

void fillSummaryRow(const BbuStatusBlock& block, const BbuDesignBlock* design,
                    const BbuPropertiesBlock* properties, u32 oemMode, json::Object& row) {
    const BbuStatusReading s(block);
    std::string model;
    if (typeName(s, true, &model)) {
        row["Model"] = model;
    } else if (design != nullptr) {
        row["Model"] = deviceName(*design);
    }
    row["State"] = stateText(s);
    row["RetentionTime"] = backupTimeText(s.backupTime, oemMode);
    row["Temp"] = format("%dC", s.temperature);
    if (design != nullptr) {
        row["Mode"] = format("%d", design->batteryMode);
        row["MfgDate"] = designDate(design->manufactureDate, true);
    }
    if (properties != nullptr) {
        row["Next Learn"] = properties->autoLearnMode != 0 ? std::string("None")
                                                           : formatFirmwareTime(properties->nextLearnTime);
    }
}

} // namespace bbu

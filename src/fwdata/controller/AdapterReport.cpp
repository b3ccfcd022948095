// The legacy controller report up to the "Device Present" section; the later sections are in
// AdapterReportTail.cpp.
#include "fwdata/controller/AdapterReport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/Messages.h"
#include "core/SizeText.h"
#include "fwdata/controller/PowerSavePolicyText.h"
#include "fwdata/SectionRows.h"
#include "wire/blocks/CtrlPropsBlock.h"

namespace {

const char kSixteenBlanks[] = "                ";
const char kSettingName[] = "delaySOD";

const u8* bytesOf(const CtrlInfoBlock& info) {
    return reinterpret_cast<const u8*>(&info);
}

bool infoBit(const CtrlInfoBlock& info, u32 byte, u8 bit) {
    return (bytesOf(info)[byte] >> bit & 1u) != 0;
}

const char* enabledText(bool on) {
    return on ? "Enabled" : "Disabled";
}

const char* yesNo(bool yes) {
    return yes ? "Yes" : "No";
}

void sectionHeadMsg(MessageId head) {
    report::text(kSixteenBlanks);
    printMessage(head);
    report::text(kSixteenBlanks);
    printMessage(MSG_SECTION_RULE);
}

void printDate(MessageId id, u16 date) {
    printMessage(id, (date >> 5) & 0x0F, date & 0x1F, (date >> 9) & 0x7F);
}

// The label, the number with its blank and the unit.
void unitLine(const char* label, i32 n, const char* unit) {
    report::text(label);
    report::number(n);
    report::textLine("", unit);
}

void printVersions(const AdapterReportBlocks& b) {
    sectionHeadMsg(MSG_REPORT_VERSIONS);
    const std::string product = fieldText(b.info.productName);
    const std::string serial = fieldText(b.record.serialNumber);
    printMessage(MSG_REPORT_PRODUCT, product.c_str(), serial.c_str());
    const std::string package = fieldText(b.info.packageBuild);
    printMessage(MSG_REPORT_PACKAGE, package.c_str());
    report::lineEnd();

    sectionHeadMsg(MSG_REPORT_MFG_HEAD);
    printDate(MSG_REPORT_MFG_DATE, b.record.mfgDate);
    printDate(MSG_REPORT_REWORK_DATE, b.record.reworkDate);
    const std::string revision = fieldText(b.record.revision);
    printMessage(MSG_REPORT_REVISION, revision.c_str());
    const std::string fru = fieldText(b.second.batteryFru);
    printMessage(MSG_REPORT_BATTERY_FRU, b.secondStatus == 0 && !fru.empty() ? fru.c_str() : "N/A");
    report::lineEnd();
}

struct ImageRow {
    const char* prefix;
    const char* format;
};
const ImageRow kImageRows[] = {
#define REPORT_IMAGE(prefix, format) {prefix, format},
#include "fwdata/controller/AdapterReportImages.def"
};

void printImages(const CtrlInfoBlock& info) {
    report::sectionHead("Image Versions in Flash:\n");
    const u32 count = std::min<u32>(info.imageComponentCount, kMaxImageComponents);
    for (u32 i = 0; i < count; ++i) {
        const ImageComponentEntry& image = info.imageComponents[i];
        for (const ImageRow& row : kImageRows) {
            if (std::strncmp(image.name, row.prefix, std::strlen(row.prefix)) == 0) {
                char line[160];
                std::snprintf(line, sizeof line, row.format, fieldText(image.version).c_str());
                report::text(line);
                break;
            }
        }
    }
    report::lineEnd();

    report::sectionHead("Pending Images in Flash\n");
    report::text(info.pendingImageCount == 0 ? "None\n" : pendingImageNames(info).c_str());
    report::lineEnd();
}

// The text of the first row whose bit is set, in row order; "UNKNOWN" when none is.
struct InterfaceRow {
    u8 bit;
    const char* text;
};
template <size_t N> const char* interfaceText(u8 bits, const InterfaceRow (&rows)[N]) {
    for (const InterfaceRow& row : rows) {
        if (bits >> row.bit & 1u) {
            return row.text;
        }
    }
    return "UNKNOWN";
}
const InterfaceRow kHostInterfaces[] = {{0, "PCIX"}, {1, "PCIE"}, {2, "iSCSI"}, {3, "SAS-3G"}};
const InterfaceRow kDeviceInterfaces[] = {{0, "SPI"},    {2, "SATA-1-5G"}, {3, "SATA-3G"},
                                          {1, "SAS-3G"}, {4, "SAS-6G"},    {5, "SAS-12G"}};

void printPort(u32 index, u64 address) {
    report::number(static_cast<i32>(index));
    report::text("       ");
    printMessage(MSG_ADDRESS_HEX, static_cast<unsigned long long>(address));
    report::lineEnd();
}

void printPci(const CtrlInfoBlock& info) {
    sectionHeadMsg(MSG_REPORT_PCI_HEAD);
    printMessage(MSG_REPORT_PCI_IDS, info.controllerId, info.vendorId, info.deviceId, info.subVendorId,
                 info.subDeviceId);
    printMessage(MSG_REPORT_HOST_INTERFACE, interfaceText(info.hostInterface, kHostInterfaces));
    if (info.chipRevision[0] != 0) {
        report::text("ChipRevision    : ");
        printMessage(MSG_CHARACTER, info.chipRevision[0]);
        printMessage(MSG_CHARACTER, info.chipRevision[1]);
        report::lineEnd();
        report::lineEnd();
    }
    report::text("Number of Frontend Port: ");
    report::number(info.frontendPortCount);
    report::lineEnd();
    if (info.frontendPortCount != 0) {
        report::text("Port  :  Address\n");
        for (u32 p = 0; p < info.frontendPortCount && p < kMaxFrontendPorts; ++p) {
            printPort(p, info.frontendPorts[p]);
        }
    }
    printMessage(MSG_REPORT_DEVICE_INTERFACE, interfaceText(info.deviceInterface, kDeviceInterfaces));
    report::text("Number of Backend Port: ");
    report::number(info.backendPortCount);
    report::lineEnd();
    if (info.backendPortCount != 0) {
        report::text("Port  :  Address\n");
        const u32 low = sizeof info.backendPorts / sizeof info.backendPorts[0];
        for (u32 p = 0; p < info.backendPortCount && p < kMaxBackendPorts; ++p) {
            printPort(p, p < low ? info.backendPorts[p] : info.backendPortsHigh[p - low]);
        }
    }
    report::lineEnd();
}

const char* presence(bool present) {
    return present ? "Present" : "Absent";
}

void printHardware(const AdapterReportBlocks& b) {
    const CtrlInfoBlock& info = b.info;
    sectionHeadMsg(MSG_REPORT_HW_HEAD);
    printMessage(MSG_REPORT_SAS_ADDRESS, static_cast<unsigned long long>(b.defaults.sasAddress));
    const u8 hw = info.hwPresent[0];
    char line[96];
    struct Row {
        const char* format;
        u8 bit;
    } const rows[] = {{"BBU              : %s\n", 0}, {"Alarm            : %s\n", 1},
                      {"NVRAM            : %s\n", 2}, {"Serial Debugger  : %s\n", 3},
                      {"Memory           : %s\n", 4}, {"Flash            : %s\n", 5}};
    for (const Row& row : rows) {
        std::snprintf(line, sizeof line, row.format, presence(hw >> row.bit & 1u));
        report::text(line);
    }
    std::snprintf(line, sizeof line, "Memory Size      : %dMB\n", info.memorySizeMb);
    report::text(line);
    const bool expander = hw >> 7 & 1u;
    const bool rocSensor = info.hwPresent[1] >> 2 & 1u;
    const bool ctrlSensor = info.hwPresent[1] >> 3 & 1u;
    std::snprintf(line, sizeof line, "TPM              : %s\n", presence(hw >> 6 & 1u));
    report::text(line);
    std::snprintf(line, sizeof line, "On board Expander: %s\n", presence(expander));
    report::text(line);
    std::snprintf(line, sizeof line, "Temperature sensor for ROC    : %s\n", presence(rocSensor));
    report::text(line);
    std::snprintf(line, sizeof line, "Temperature sensor for controller    : %s\n", presence(ctrlSensor));
    report::text(line);
    report::lineEnd();
    if (expander) {
        report::textLine("On board Expander FW version : ", fieldText(info.expanderVersion).c_str());
    }
    if (rocSensor) {
        unitLine("ROC temperature : ", info.rocTemperature, " degree Celcius");
    }
    if (ctrlSensor) {
        unitLine("Controller temperature : ", info.ctrlTemperature, " degree Celcius");
    }
    report::lineEnd();
}

const char* backplaneText(u8 mode) {
    switch (mode) {
    case 1:
        return "i2c SEP";
    case 2:
        return "SGPIO";
    case 3:
        return "None";
    default:
        return "SGPIO/i2c SEP";
    }
}

void printSettings(const AdapterReportBlocks& b) {
    const CtrlInfoBlock& info = b.info;
    const CtrlPropsBlock p = propertiesOf(info);
    sectionHeadMsg(MSG_REPORT_SETTINGS_HEAD);
    const CtrlTimeBlock& t = b.time;
    char now[64] = "Not set";
    if (t.year != 0 || t.month != 0 || t.day != 0 || t.hour != 0 || t.minute != 0 || t.second != 0) {
        std::snprintf(now, sizeof now, "%d:%d:%d %d/%d, %d", t.hour, t.minute, t.second, t.month, t.day,
                      t.year);
    }
    printMessage(MSG_REPORT_CURRENT_TIME, now);
    printMessage(MSG_REPORT_RATES, p.predFailPollInterval, p.intrThrottleActiveCount,
                 p.intrThrottleCompletion, p.rebuildRate, p.patrolReadRate, p.bgiRate, p.ccRate);
    const char* coercion = p.coercionMode == 0 ? "Disabled" : p.coercionMode == 2 ? "1GB" : "128MB";
    printMessage(MSG_REPORT_SPINUP, p.reconRate, p.cacheFlushInterval, p.spinupDriveCount, p.spinupDelay,
                 coercion, enabledText(p.clusterEnable != 0), enabledText(p.alarmEnable != 0),
                 enabledText(p.autoRebuild == 0), enabledText(p.batteryWarning == 0));
    printMessage(MSG_REPORT_ECC, p.eccBucketSize, p.eccBucketLeakRate,
                 enabledText(p.restoreHotSpareOnInsert != 0), enabledText(p.exposeEnclDevices != 0),
                 enabledText(p.maintainPdFailHistory != 0), enabledText(p.hostReorderingDisabled == 0));
    printMessage(MSG_REPORT_BACKPLANE, backplaneText(p.autoDetectBackplane));
    printMessage(MSG_REPORT_LOAD_BALANCE, p.loadBalanceMode != 0 ? "Disabled" : "Auto");
    printMessage(MSG_REPORT_SECURITY, yesNo(p.switchesA >> kUseFdeOnlyEncrypt & 1u),
                 yesNo(info.securityStatus >> 1 & 1u), yesNo(info.securityStatus >> 2 & 1u),
                 yesNo(info.securityStatus >> 3 & 1u));
    report::textLine("Default LD PowerSave Policy      : ",
                     powerSavePolicyText(p.defaultLdPsPolicy, infoBit(info, 1509, 5)));
    report::numberLine("Maximum number of direct attached drives to spin up in 1 min : ",
                       info.maxSpinupPerMinute);
    report::yesNoLine("Auto Enhanced Import             : ", p.switchesB >> kAutoEnhancedImport & 1u);
    printMessage(MSG_REPORT_CACHE_PRESERVED, yesNo(info.securityStatus >> 5 & 1u));
    printMessage(MSG_REPORT_BOOT_PRESERVED, yesNo(p.switchesB >> kBootWithPinnedCache & 1u));
    printMessage(MSG_REPORT_ONLINE_RESET, yesNo(p.switchesB >> kOnlineCtrlResetDisabled & 1u));
    printMessage(MSG_REPORT_DISK_ACTIVITY_LOCATE, yesNo(p.switchesB >> kDiskActivityForLocate & 1u));
    report::text("POST delay\t\t\t : ");
    report::number(b.postDelay);
    report::text("seconds");
    report::lineEnd();
    report::lineEnd();
}

// Joins the texts of the rows whose bit is set (or clear) with ", "; "NONE" when none is.
struct JoinRow {
    u32 byte;
    u8 bit;
    bool whenClear;
    const char* text;
    const char* firstText;
};
const JoinRow kLevelRows[] = {
#define REPORT_LEVEL(byte, bit, text, first) {byte, bit, false, text, first},
#define REPORT_LEVEL_CLEAR(byte, bit, text) {byte, bit, true, text, nullptr},
#define REPORT_DRIVE(byte, bit, text)
#define REPORT_MIX(byte, bit, text)
#include "fwdata/controller/AdapterReportLevels.def"
};
const JoinRow kDriveRows[] = {
#define REPORT_LEVEL(byte, bit, text, first)
#define REPORT_LEVEL_CLEAR(byte, bit, text)
#define REPORT_DRIVE(byte, bit, text) {byte, bit, false, text, nullptr},
#define REPORT_MIX(byte, bit, text)
#include "fwdata/controller/AdapterReportLevels.def"
};
const JoinRow kMixRows[] = {
#define REPORT_LEVEL(byte, bit, text, first)
#define REPORT_LEVEL_CLEAR(byte, bit, text)
#define REPORT_DRIVE(byte, bit, text)
#define REPORT_MIX(byte, bit, text) {byte, bit, false, text, nullptr},
#include "fwdata/controller/AdapterReportLevels.def"
};

template <size_t N>
std::string joined(const CtrlInfoBlock& info, const JoinRow (&rows)[N], const char* between) {
    std::string out;
    for (const JoinRow& row : rows) {
        if (infoBit(info, row.byte, row.bit) == row.whenClear) {
            continue;
        }
        if (out.empty()) {
            out = row.firstText ? row.firstText : row.text;
        } else {
            out += between;
            out += row.text;
        }
    }
    return out.empty() ? "NONE" : out;
}

void printCapabilities(const CtrlInfoBlock& info) {
    sectionHeadMsg(MSG_REPORT_CAPABILITIES_HEAD);
    printMessage(MSG_REPORT_RAID_LEVELS, joined(info, kLevelRows, ", ").c_str(),
                 joined(info, kDriveRows, ", ").c_str());
    report::text("Allowed Mixing:\n");
    report::text(joined(info, kMixRows, "").c_str());
    report::lineEnd();
    report::lineEnd();

    sectionHeadMsg(MSG_REPORT_STATUS_HEAD);
    printMessage(MSG_REPORT_ECC_COUNT, info.eccBucketCount);
}

void printLimits(const CtrlInfoBlock& info) {
    report::sectionHead("Limitations\n");
    report::numberLine("Max Arms Per VD          : ", info.maxArmsPerVd);
    report::numberLine("Max Spans Per VD         : ", info.maxSpansPerVd);
    report::numberLine("Max Arrays               : ", info.maxArrays);
    report::numberLine("Max Number of VDs        : ", info.maxVdCount);
    report::numberLine("Max Parallel Commands    : ", info.maxParallelCommands);
    report::numberLine("Max SGE Count            : ", info.maxSgeCount);
    unitLine("Max Data Transfer Size   : ", static_cast<i32>(info.maxTransferSectors), "sectors ");
    report::numberLine("Max Strips PerIO         : ", info.maxStripsPerIo);
    report::numberLine("Max LD per array         : ", info.maxVdPerArray);
    report::textLine("Min Strip Size           : ", report::stripSizeText(info.minStripSize).c_str());
    report::textLine("Max Strip Size           : ", report::stripSizeText(info.maxStripSize).c_str());
    unitLine("Max Configurable Velotier Size: ", info.maxSscSize, "GB");
    unitLine("Current Size of Velotier      : ", std::min(info.currentSscSize, info.maxSscSize), "GB");
    unitLine("Current Size of FW Cache       : ", info.fwCacheSizeMb, "MB");
    report::lineEnd();
}

void printDevices(const CtrlInfoBlock& info) {
    report::sectionHead("Device Present\n");
    report::numberLine("Virtual Drives    : ", info.vdPresentCount);
    report::numberLine("  Degraded        : ", info.vdDegradedCount);
    report::numberLine("  Offline         : ", info.vdOfflineCount);
    report::numberLine("Physical Devices  : ", info.devicePresentCount);
    report::numberLine("  Disks           : ", info.pdPresentCount);
    report::numberLine("  Critical Disks  : ", info.criticalDiskCount);
    report::numberLine("  Failed Disks    : ", info.failedDiskCount);
    report::lineEnd();
}

} // namespace

namespace report {

void text(const char* s) {
    printMessage(MSG_TEXT, s);
}

void lineEnd() {
    printMessage(MSG_NEWLINE);
}

void number(i32 n) {
    printMessage(MSG_NUMBER, n);
}

void sectionHead(const char* head) {
    text(kSixteenBlanks);
    text(head);
    text(kSixteenBlanks);
    printMessage(MSG_SECTION_RULE);
}

void yesNoLine(const char* label, bool yes) {
    textLine(label, yesNo(yes));
}

void numberLine(const char* label, i32 n) {
    text(label);
    number(n);
    lineEnd();
}

void textLine(const char* label, const char* value) {
    text(label);
    text(value);
    lineEnd();
}

std::string stripSizeText(u8 code) {
    return code == 0 ? std::string("512Bytes") : sizeText(1ull << (code - 1));
}

} // namespace report

i32 postDelayOf(const FwSettingsBlock& settings) {
    const char* at = settings.texts;
    const char* end = settings.texts + sizeof settings.texts;
    while (at < end && *at != '\0') {
        const std::string entry(at, strnlen(at, size_t(end - at)));
        at += entry.size() + 1;
        const size_t name = entry.find(kSettingName);
        if (name == std::string::npos) {
            continue;
        }
        const size_t equals = entry.find('=', name);
        if (equals == std::string::npos) {
            return kDefaultPostDelay;
        }
        // Its leading digits, up to the next "=" or the end of the text.
        const std::string value = entry.substr(equals + 1, entry.find('=', equals + 1) - equals - 1);
        // A number past the i32 range stays at its largest value.
        i64 delay = 0;
        for (size_t i = 0; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
            delay = std::min<i64>(delay * 10 + (value[i] - '0'), INT32_MAX);
        }
        return static_cast<i32>(delay);
    }
    return kDefaultPostDelay;
}

i32 defaultsValidLength(const MfcDefaultsBlock& defaults) {
    return defaults.validLength == 0 ? 64 : defaults.validLength;
}

void printAdapterReport(const AdapterReportBlocks& blocks, u8 adapter, i32 validLength) {
    printMessage(MSG_ADAPTER_TITLE, adapter);
    printMessage(MSG_REPORT_RULE);
    printVersions(blocks);
    printImages(blocks.info);
    printPci(blocks.info);
    printHardware(blocks);
    printSettings(blocks);
    printCapabilities(blocks.info);
    printLimits(blocks.info);
    printDevices(blocks.info);
    printAdapterReportTail(blocks, validLength);
}

// -AdpAlILog: the all-in-one diagnostic log of one controller.
#include "CpMgmt/CmdPro/reports/AdpAllInOneLogCp.h"

#include <cstring>
#include <ctime>

#include "CpMgmt/CmdPro/reports/AllInOneLogLines.h"
#include "CpMgmt/CmdPro/diagnostics/TermLogRead.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "ctrl/HostInfo.h"
#include "ctrl/System.h"
#include "wire/FwOpcodes.h"
#include "fwdata/FwRead.h"
#include "fwdata/SectionRows.h"
#include "fwdata/battery/BbuStatusReading.h"
#include "help/Version.h"
#include "parsers/reports/AdpAllInOneLogParser.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "wire/blocks/EventBlocks.h"

using namespace aiolog;

namespace {

const char kOperationName[] = "AdpAll information";
constexpr u16 kBrandedVendor = 0x8086;
// Image component version texts the log shows.
constexpr size_t kComponentVersionRoom = 32;

struct Named {
    u32 value;
    const char* text;
};

const char* raidTypeText(u16 subVendor) {
    static const Named kTypes[] = {
        {0x1001, "Orlenk A1"}, {0x1003, "Orlenk A2"}, {0x3500, "Orlenk B1"}, {0x3501, "Orlenk B1"},
        {0x3504, "Orlenk B1"},
    };
    for (const Named& t : kTypes) {
        if (t.value == subVendor) {
            return t.text;
        }
    }
    return nullptr;
}

// The first set bit in table order names the interface.
const char* firstBitText(u8 bits, const Named* table, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (bits & (1u << table[i].value)) {
            return table[i].text;
        }
    }
    return "UNKNOWN";
}

const char* hostInterfaceText(u8 bits) {
    static const Named kBits[] = {{0, "PCIX"}, {1, "PCIE"}, {2, "iSCSI"}, {3, "SAS-3G"}};
    return firstBitText(bits, kBits, sizeof kBits / sizeof kBits[0]);
}

const char* deviceInterfaceText(u8 bits) {
    static const Named kBits[] = {{0, "SPI"},    {2, "SATA-1-5G"}, {3, "SATA-3G"},
                                  {1, "SAS-3G"}, {4, "SAS-6G"},    {5, "SAS-12G"}};
    return firstBitText(bits, kBits, sizeof kBits / sizeof kBits[0]);
}

// RAID levels by bit of the two level bytes (bit n of the second byte as 8 + n); "00" is listed when
// its bit is clear.
std::string raidLevelText(const u8 levels[2]) {
    struct Level {
        u8 bit;
        bool whenClear;
        const char* text;
    };
    static const Level kLevels[] = {
        {0, false, "0"},  {1, false, "1"},  {2, false, "5"},       {3, false, "1E"},
        {4, false, "6"},  {9, true, "00"},  {5, false, "10"},      {6, false, "50"},
        {7, false, "60"}, {10, false, "PRL 11"}, {11, false, "PRL 11 with spanning"}, {8, false, "SRL 3 supported"},
    };
    std::string out;
    for (const Level& level : kLevels) {
        const bool set = (levels[level.bit / 8] >> (level.bit % 8)) & 1;
        if (set != level.whenClear) {
            out += (out.empty() ? "" : " ") + std::string(level.text);
        }
    }
    return out.empty() ? "NONE" : out;
}

const char* trueFalse(u8 value) {
    return value ? "TRUE" : "FALSE";
}

const char* yesNoUpper(u8 value) {
    return value ? "YES" : "NO";
}

const char* coercionText(u8 mode) {
    return mode == 0 ? "None" : mode == 2 ? "1GB" : "128MB";
}

} // namespace

AdpAllInOneLogCp::AdpAllInOneLogCp() : manager(nullptr) {
    std::memset(&info, 0, sizeof info);
    std::memset(&battery, 0, sizeof battery);
    std::memset(&design, 0, sizeof design);
}

int AdpAllInOneLogCp::process(CpController* unit, ParsedObject* parsed) {
    const u8 number = unitControllerNumber(unit);
    manager = requireRaidManager(unit);
    if (manager == nullptr) {
        return -1;
    }
    AdpAllInOneLogParsedObject* po =
        parsedAs<AdpAllInOneLogParsedObject>(parsed, unit, "AdpAllInOneLogParsedObject *");
    if (po == nullptr) {
        return -1;
    }
    Controller* controller = unit->getController();
    // Without a battery status the log shows no battery.
    if (dcmdReadBlock(controller, kOpBbuStatusRead, &battery) != 0) {
        std::memset(&battery, 0, sizeof battery);
    }
    const int status = dcmdReadBlock(controller, kOpCtrlInfoRead, &info);
    if (status != 0) {
        std::memset(&info, 0, sizeof info);
        printMessage(MSG_OPERATION_FAILED, number, kOperationName);
        return status;
    }
    dcmdReadBlock(controller, kOpBbuDesignRead, &design);
    return writeLog(unit, po->getAdapter());
}

int AdpAllInOneLogCp::writeLog(CpController* unit, u8 adapter) {
    if (info.vendorId == kBrandedVendor) {
        printString("\n     Corvane(R) RAID Command Line Utilities Version "
                    "     =========================================================================");
    } else {
        printString("\n      SAS RAID Management Tool Command Line Utilities \n"
                    "     ===================================================");
    }
    newline();
    newline();
    printMessage(MSG_ADAPTER_TITLE, int(adapter));
    printDateTime();
    printOsVersion(1);
    printPhysicalMemory();
    printOsVersion(0);
    printDriverInfo();
    newline();
    printProcessor();
    newline();
    newline();
    printControllerSection();
    printProperties();
    printBattery();
    newline();
    newline();
    int status = printDeviceInfo(unit);
    if (status != 0) {
        return status;
    }
    newline();
    status = printLogicalDrives(unit);
    if (status != 0) {
        return status;
    }
    newline();
    status = printEventHistory(unit);
    if (status != 0) {
        return status;
    }
    printTermLog(adapter);
    newline();
    newline();
    printDateTime();
    newline();
    newline();
    return 0;
}

void AdpAllInOneLogCp::printDateTime() {
    const time_t now = std::time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local) != nullptr) {
        text(hostinfo::dateTimeLine(local));
    }
}

void AdpAllInOneLogCp::printOsVersion(u32 flag) {
    std::string os;
    if (hostinfo::readOsText(hostinfo::kVersionFile, &os)) {
        textf("%-20s%s\n", flag ? "Operating System:" : "Operating Version:", os.c_str());
    }
}

void AdpAllInOneLogCp::printPhysicalMemory() {
    std::string memory;
    if (hostinfo::readMemoryText(hostinfo::kMemInfoFile, &memory)) {
        textf("%-20s%s\n", "Physical Memory:", memory.c_str());
    }
}

void AdpAllInOneLogCp::printDriverInfo() {
    std::string version;
    if (!hostinfo::readFirstLine(hostinfo::driverVersionFile().c_str(), &version)) {
        return;
    }
    char name[16] = {};
    System::getInstance()->getDriverName(name);
    text("Driver Name:        ");
    text(name);
    newline();
    text("Driver Version:     ");
    text(version);
}

void AdpAllInOneLogCp::printProcessor() {
    std::string model;
    if (hostinfo::readProcessorText(hostinfo::kCpuInfoFile, &model)) {
        textf("%-20s%s", "Processor:", model.c_str());
    }
}

void AdpAllInOneLogCp::printControllerSection() {
    const std::string product = fieldText(info.productName);
    text("     RAID Controller ");
    text(product);
    text(" Information \n");
    text("     =======================================================\n\n");
    column20("RAID Type:");
    const char* type = raidTypeText(info.subVendorId);
    textf("%-25s", type ? type : product.c_str());
    newline();
    column20("Host Intr:");
    column25(hostInterfaceText(info.hostInterface));
    column20("Device Intr:");
    text(deviceInterfaceText(info.deviceInterface));
    newline();
    column20("Port Count:");
    column25(formatted("%-25d", int(info.backendPortCount)));
    column20("Serial #");
    plain(fieldText(info.serialNumber));
    const u32 components = info.imageComponentCount < kMaxImageComponents ? info.imageComponentCount
                                                                            : kMaxImageComponents;
    for (u32 i = 0; i < components; i += 2) {
        const ImageComponentEntry& first = info.imageComponents[i];
        newline();
        column25(formatted("%-4s %-15s%-25s", fieldText(first.name).c_str(), "Version:",
                           fieldText(first.version, kComponentVersionRoom).c_str()));
        if (i + 1 < components) {
            const ImageComponentEntry& second = info.imageComponents[i + 1];
            column25(formatted("%-4s %-15s%s", fieldText(second.name).c_str(), "Version:",
                               fieldText(second.version, kComponentVersionRoom).c_str()));
        }
    }
    newline();
    column20("NVRAM Size:");
    column25(formatted("%d KB", int(info.nvramSizeKb)));
    column20("RAID Level:");
    text(raidLevelText(info.raidLevels));
    newline();
    column20("Cache Size:");
    column25(formatted("%d MB", int(info.memorySizeMb)));
    column20("Flash Size:");
    column20(formatted("%d MB", int(info.flashSizeMb)));
    newline();
    column25(formatted("%-20s%-25d", "RCV Error:", int(info.memCorrectableErrors)));
    column20(formatted("%-20s%d\n", "Un-RCV Error:", int(info.memUncorrectableErrors)));
    column20("Support Cluster:");
    column25(info.clusterPermitted ? "Yes" : "No");
    column20("Cluster Mode:");
    column20(info.clusterActive ? "Active" : "Inactive");
    newline();
    newline();
}

void AdpAllInOneLogCp::printProperties() {
    const CtrlPropsBlock props = propertiesOf(info);
    text("Controller Properties\n");
    text("---------------------\n");
    const struct {
        const char* label;
        u8 value;
    } kRates[] = {
        {"Rebuild Rate                                  : ", props.rebuildRate},
        {"\nPatrol Read Rate                              : ", props.patrolReadRate},
        {"\nBack Ground Initialization(BGI) Rate          : ", props.bgiRate},
        {"\nConsistency Check(CC) Rate                    : ", props.ccRate},
        {"\nReconstruction Rate                           : ", props.reconRate},
        {"\nMaximum # of drives to spin up at one time    : ", props.spinupDriveCount},
        {"\n# of seconds to delay among spinup groups     : ", props.spinupDelay},
    };
    for (const auto& rate : kRates) {
        text(rate.label);
        number(rate.value);
    }
    const struct {
        const char* label;
        const char* value;
    } kSwitches[] = {
        {"\nCluster Enable                                : ", trueFalse(props.clusterEnable)},
        {"\nDrive capacity coercion mode                  : ", coercionText(props.coercionMode)},
        {"\nAlarm Enable                                  : ", trueFalse(props.alarmEnable)},
        {"\nDisable AutoRebuild                           : ", trueFalse(props.autoRebuild)},
        {"\nDisable Battery Warning                       : ", trueFalse(props.batteryWarning)},
        {"\nRestore Hotspare on Insertion                 : ", yesNoUpper(props.restoreHotSpareOnInsert)},
        {"\nExpose Enclosure Devices                      : ", yesNoUpper(props.exposeEnclDevices)},
    };
    for (const auto& entry : kSwitches) {
        text(entry.label);
        text(entry.value);
    }
    newline();
    newline();
}

void AdpAllInOneLogCp::printBattery() {
    static const char* const kTypeNames[] = {"No Battery", "Kelvo", "BBU", "ZCR Legacy", "Marrit"};
    text("BBU Properties\n");
    text("--------------");
    text("\nBBU Battery Type:                             ");
    if (battery.type < sizeof kTypeNames / sizeof kTypeNames[0]) {
        text(kTypeNames[battery.type]);
    } else if (battery.type == kBbuSorvel && battery.subType == 0) {
        text("Sorvel");
    } else {
        text(fieldText(design.deviceName));
    }
    if (battery.type == kBbuNone) {
        return;
    }
    text("\nBBU Voltage:                                  ");
    textf("%d mV", int(battery.voltage));
    text("\nBBU Current:                                  ");
    textf("%d mA", int(battery.current));
    text("\nBBU Temperature:                              ");
    textf("%d C", int(battery.temperature));
    text("\nKELVO Relative State Of Charge:                ");
    const BbuStatusReading reading(battery);
    textf("%d ", int(reading.relativeStateOfCharge));
    text("\nKELVO Charging Current:                        ");
    textf("%d mA", int(reading.chargingCurrent));
    text("\nKELVO Absolute State Of Charge:                ");
    textf("%d", int(reading.absoluteStateOfCharge));
    newline();
    newline();
    text("BBU Firmware Status\n");
    text("-------------------");
    const struct {
        const char* label;
        BbuStatusBit bit;
        const char* set;
        const char* clear;
    } kFlags[] = {
        {"\nvoltageLow:                                   ", kBbuVoltageLow, "Low", "OK"},
        {"\ntemperatureHigh                               ", kBbuTemperatureHigh, "High", "OK"},
        {"\nlearnCycleRequested:                          ", kBbuLearnRequested, "Yes", "No"},
        {"\nlearnCycleActive:                             ", kBbuLearnActive, "Yes", "No"},
        {"\nlearnCycleFailed                              ", kBbuLearnFailed, "Failed", "OK"},
        {"\nlearnCycleTimeout:                            ", kBbuLearnTimeout, "Yes", "No"},
    };
    for (const auto& flag : kFlags) {
        text(flag.label);
        column10(reading.has(flag.bit) ? flag.set : flag.clear);
    }
}

void AdpAllInOneLogCp::printTermLog(u8 adapter) {
    newline();
    newline();
    text("                              Online History");
    text("\n                            ===============");
    for (int i = 0; i < 4; ++i) {
        newline();
    }
    printMessage(MSG_TERMLOG_HEADER, int(adapter));
    newline();
    Adapter* facade = nullptr;
    // A log that cannot be read is reported and the log still ends normally.
    if (manager->getAdapter(&facade) != 0 || facade == nullptr) {
        printMessage(MSG_TERMLOG_READ_FAILED);
        return;
    }
    printTermLogChunks(facade);
}

std::string AdpAllInOneLogCp::formatEventTime(u32 stamp) {
    if ((stamp & ~kEventTimeSinceRebootMask) == kEventTimeSinceRebootMark) {
        const u32 seconds = stamp & kEventTimeSinceRebootMask;
        return formatted("%d:%d:%d ", int(seconds / 86400), int(seconds / 3600 % 24), int(seconds / 60 % 60));
    }
    static const u32 kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    u32 days = stamp / 86400;
    const u32 rest = stamp % 86400;
    u32 year = 2000;
    while (days >= (isLeapYear(year) ? 366u : 365u)) {
        days -= isLeapYear(year) ? 366 : 365;
        ++year;
    }
    u32 month = 0;
    for (; month < 11; ++month) {
        const u32 length = kMonthDays[month] + (month == 1 && isLeapYear(year) ? 1 : 0);
        if (days < length) {
            break;
        }
        days -= length;
    }
    return formatted("%02d-%02d-%02d,%02d:%02d:%02d ", int(year - 2000), int(month + 1), int(days + 1),
                     int(rest / 3600), int(rest / 60 % 60), int(rest % 60));
}

bool AdpAllInOneLogCp::isLeapYear(u32 year) {
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

LEGACY_CP_REGISTRATION(AdpAllInOneLogCp, TOKEN_ADPALILOG);

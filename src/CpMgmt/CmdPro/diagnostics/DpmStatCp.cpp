// -DpmStat -Dsply: prints the drive performance monitor's configuration and one kind of statistics.
#include "CpMgmt/CmdPro/diagnostics/DpmStatCp.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TextUtil.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "core/Selectors.h"
#include "wire/blocks/CtrlCmdBlocks.h"
#include "wire/blocks/PdPerfStats.h"
#include "parsers/diagnostics/DpmStatParsedObject.h"
#include "raid/Adapter.h"
#include "core/EnclSlotId.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

// The clear of each kind: the mask of kind 2 of the clear command and the texts of its outcome.
struct ClearKind {
    u16 type;
    u8 mask;
    const char* done;
    const char* failed;
};

const ClearKind kClearKinds[] = {
    {TOKEN_DPM_LCT, 0x02, "Successfully cleared DPM Logest command statistics\n", "failed to Clear LCT"},
    {TOKEN_DPM_HIST, 0x04, "Successfully cleared DPM Histogram\n", "failed to Clear HIST"},
    {TOKEN_RA, 0x08, "Successfully cleared DPM Running average statistics\n", "failed to Clear RA"},
    {TOKEN_DPM_EXT, 0x10, "Successfully cleared DPM Extended drive statistics\n", "failed to Clear EXT"},
    {DpmStatParsedObject::NO_TYPE, 0x1E, "Successfully cleared DPM", "failed to Clear all logs"},
};

const u8 kClearStatistics = 2; // the clear command's kind that clears statistics

// One piece of a line, formatted into the 128 characters a line holds.
void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void say(const char* format, ...) {
    char line[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    printMessage(MSG_TEXT, line);
}

// Counter units as milliseconds; no time base gives 0.
double toMs(u32 units, u32 timeBase) {
    return timeBase == 0 ? 0.0 : units * 1000.0 / timeBase;
}

int clearStatistics(Adapter* adapter, u16 type) {
    const ClearKind* kind = &kClearKinds[sizeof kClearKinds / sizeof kClearKinds[0] - 1];
    for (const ClearKind& k : kClearKinds) {
        if (k.type == type) {
            kind = &k;
            break;
        }
    }
    const int status = adapter->clearDpmStats(kClearStatistics, kind->mask);
    printMessage(MSG_TEXT, status == 0 ? kind->done : kind->failed);
    return status;
}

void printConfiguration(int number, const DpmConfigBlock& config) {
    say("Drive Performance Monitor Configuration for %d\n", number);
    say("Performance Monitor: %s\n", config.enabled ? "ON" : "OFF");
    say("Max commands for averaging: %d\n", int(config.avgCount));
    say("Max latency commands to save: %d\n", int(config.lctCount));
    printMessage(MSG_NEWLINE);
}

void printRunningAverageHead() {
    say("Requested data: Running Average Drive Statistics\n");
    printMessage(MSG_NEWLINE);
    say("Enclosure   Slot                           Queue      Xfer       Resp\n");
    say("Device ID | Number | Device Id |  IOPs  |  Depth  |   Rate    |  Time\n");
    say("          |        |           |        |         |   (MB/s)  |  (ms)\n");
    printMessage(MSG_NEWLINE);
}

// How a drive's enclosure, slot and device id are shown: lines before its statistics, or the first
// columns of a running-average row.
struct IdentityFormats {
    const char* noEnclosure;
    const char* enclosure;
    const char* slot;
    const char* deviceId;
};
const IdentityFormats kHeadLines = {"Enclosure Device ID: %s\n", "Enclosure Device ID: %d\n", "Slot Number: %d\n",
                                    "Device Id: %d\n"};
const IdentityFormats kRowColumns = {"%12s", "%-12d", "%-9d", "%-11d"};

// False when the slot or the device id cannot be read; what was printed stays.
bool printIdentity(PhysicalDevice* drive, u16 enclosure, const IdentityFormats& f) {
    u8 slot = 0;
    if (drive->getSlotNumber(&slot) != 0) {
        return false;
    }
    if (enclosure == kNoEnclosure) {
        say(f.noEnclosure, "N/A");
    } else {
        say(f.enclosure, int(enclosure));
    }
    say(f.slot, int(slot));
    u16 deviceId = 0;
    if (drive->getDeviceId(&deviceId) != 0) {
        return false;
    }
    say(f.deviceId, int(deviceId));
    return true;
}

// The statistics block and the extended block of a type, both zeroed first: 0, or -1.
int readStats(PhysicalDevice* drive, u32 type, PdPerfStatsBlock* stats, void* extended) {
    std::memset(stats, 0, sizeof *stats);
    std::memset(extended, 0, pdPerfStatsExLength(type));
    if (drive->getPerfStats(type, stats) != 0 || drive->getPerfStatsEx(type, extended) != 0) {
        return -1;
    }
    return 0;
}

// One drive of the display: 0, or -1 when its statistics cannot be read.
int showDrive(PhysicalDevice* drive, u16 type, u32 timeBase) {
    u16 enclosure = 0;
    if (drive == nullptr || drive->getEnclDeviceId(&enclosure) != 0) {
        return 0;
    }
    if (type != TOKEN_RA && !printIdentity(drive, enclosure, kHeadLines)) {
        return 0;
    }
    switch (type) {
    case TOKEN_DPM_LCT:
        return DpmStatCp::printLongestCommands(drive, timeBase);
    case TOKEN_DPM_HIST:
        return DpmStatCp::printHistogram(drive);
    case TOKEN_DPM_EXT:
        return DpmStatCp::printExtended(drive);
    case TOKEN_RA:
        return DpmStatCp::printRunningAverageRow(drive, timeBase);
    default:
        say("Invalid Option");
        return 0;
    }
}

// The drives to show: every drive in enclosure and slot order, or the one of the list. 0, or the
// status that ends the command.
int collectDrives(CpController* unit, RaidManager* manager, DpmStatParsedObject* po,
                  ArrayList<PhysicalDevice*>* out) {
    const int adapter = po->getAdapter();
    ArrayList<EnclSlotId*>* listed = po->getPdList();
    if (listed == nullptr) {
        List<PhysicalDevice*>* all = nullptr;
        int status = manager->getPdList(&all);
        if (status == 0 && all == nullptr) {
            status = -1;
        }
        if (status != 0) {
            printMessage(MSG_OPERATION_FAILED, adapter, "get PD list");
            return status;
        }
        all->sort(comparePdByEnclSlot);
        for (u32 i = 0; i < all->size(); ++i) {
            out->add(all->get(i));
        }
        return 0;
    }
    for (u32 i = 0; i < listed->size(); ++i) {
        EnclSlotId* item = listed->get(i);
        if (item == nullptr) {
            continue;
        }
        u16 enclosure = item->getEnclId();
        const int status = CommandProcessor::resolveEnclosureId(unit, &enclosure);
        if (status != 0) {
            return status;
        }
        EnclSlotId position(enclosure, item->getSlot());
        PhysicalDevice* drive = manager->getPdBySlot(&position);
        if (drive == nullptr) {
            printMessage(MSG_PD_NOT_FOUND, adapter, u16ToText(enclosure), int(item->getSlot()));
            continue;
        }
        out->add(drive);
    }
    return 0;
}

} // namespace

int DpmStatCp::process(CpController* unit, ParsedObject* parsed) {
    const int number = unitControllerNumber(unit);
    RaidManager* manager = nullptr;
    if (requireRefreshedManager(unit, &manager) != 0) {
        return -1;
    }
    Adapter* adapter = requireAdapter(unit);
    if (adapter == nullptr) {
        return -1;
    }
    DpmStatParsedObject* po = parsedAs<DpmStatParsedObject>(parsed);
    if (po == nullptr) {
        printMessage(MSG_OPERATION_FAILED, number, " Dpm stat");
        return -1;
    }
    if (po->getAction() == TOKEN_CLEAR) {
        return clearStatistics(adapter, po->getStatType());
    }
    if (po->getAction() != TOKEN_DISPLAY) {
        return 0;
    }
    u8 enabled = 0;
    DpmConfigBlock config;
    static_assert(sizeof config == 4 * sizeof(u32), "the configuration's four words");
    u32 words[4] = {};
    if (adapter->getDpmConfig(&enabled, words) != 0) {
        printMessage(MSG_OPERATION_FAILED, number, "get DPM performance monitoring configuration");
        return -1;
    }
    std::memcpy(&config, words, sizeof config);
    printConfiguration(number, config);
    const u16 type = po->getStatType();
    if (type == TOKEN_RA) {
        printRunningAverageHead();
    }
    ArrayList<PhysicalDevice*> drives(4);
    int status = collectDrives(unit, manager, po, &drives);
    if (status != 0) {
        return status;
    }
    for (u32 i = 0; i < drives.size(); ++i) {
        if (showDrive(drives.get(i), type, config.timeBase) != 0) {
            printMessage(MSG_OPERATION_FAILED, number, "get DPM data");
            return -1;
        }
    }
    return 0;
}

int DpmStatCp::printLongestCommands(PhysicalDevice* drive, u32 timeBase) {
    PdPerfStatsBlock stats;
    PdLongestCommandEntry entries[kPdLongestCommands];
    if (readStats(drive, kPdPerfTypeFull, &stats, entries) != 0) {
        return -1;
    }
    say("                    Resp \n");
    say("Date    |   Time  | Time(ms) | CDB/ATA Task File(hex)\n");
    say("-----------------------------------------------------------------------------\n");
    printMessage(MSG_NEWLINE);
    for (const PdLongestCommandEntry& e : entries) {
        const std::string stamp = formatStamp(e.stamp);
        if (e.stamp != 0) {
            say("%-9s", stamp.substr(0, 8).c_str());
            say(" %-9s", stamp.size() > 9 ? stamp.c_str() + 9 : "");
        } else {
            say("%-9d", 0);
            say("%-9d", 0);
        }
        say(" %-10.4f", toMs(e.end - e.start, timeBase));
        for (u8 byte : e.cdb) {
            say("%02x ", byte);
        }
        printMessage(MSG_NEWLINE);
    }
    printMessage(MSG_NEWLINE);
    return 0;
}

int DpmStatCp::printHistogram(PhysicalDevice* drive) {
    PdPerfHistogramBlock histogram;
    u8 extended[kLenPdPerfStatsEx] = {};
    std::memset(&histogram, 0, sizeof histogram);
    if (drive->getPerfHistogram(&histogram) != 0 || drive->getPerfStatsEx(kPdPerfTypeHistogram, extended) != 0) {
        return -1;
    }
    printMessage(MSG_NEWLINE);
    say("------------------------------------------  \n");
    say("Bin       Respose Time (ms)   IO Count \n");
    say("------------------------------------------  \n");
    // Upper bounds 1 to 9, 10 to 90, 100 to 900, 1000 to 10000; the last bin is open.
    const int kTop = 10000;
    int bound = 1;
    for (u32 bin = 1; bin <= kPdHistogramBins; ++bin) {
        say("%-4d     ", int(bin));
        if (bound == kTop) {
            say(" %d  %-6s", kTop, " ");
        } else if (bound < kTop) {
            say(" %-10d   ", bound);
        } else {
            say(" %d+ %-6s", kTop, " ");
        }
        say("       %d\n", int(histogram.counts[bin - 1]));
        bound += bound < 10 ? 1 : bound < 100 ? 10 : bound < 1000 ? 100 : 1000;
    }
    say("------------------------------------------  \n");
    for (int i = 0; i < 3; ++i) {
        printMessage(MSG_NEWLINE);
    }
    return 0;
}

int DpmStatCp::printExtended(PhysicalDevice* drive) {
    PdPerfStatsBlock stats;
    u8 extended[kLenPdPerfStatsEx];
    if (readStats(drive, kPdPerfTypeAverages, &stats, extended) != 0) {
        return -1;
    }
    say("  Sectors                                      Commands\n");
    say("-------------------------------------------------------------------------------\n");
    say("Read        Write       Write-FUA      Read        Write       Write-FUA  Flush \n");
    say("------------------------------------------------------------------------------- \n");
    say("%-12llu", static_cast<unsigned long long>(stats.sectorsRead));
    say("%-12llu", static_cast<unsigned long long>(stats.sectorsWritten));
    say("%-15llu", static_cast<unsigned long long>(stats.sectorsWrittenFua));
    for (u32 count : {stats.readCommands, stats.writeCommands, stats.fuaWriteCommands}) {
        if (count == 0xFFFFFFFFu) {
            say("%-12s", "########");
        } else {
            say("%-12d", int(count));
        }
    }
    say("%-10d\n", int(stats.flushCommands));
    printMessage(MSG_NEWLINE);
    return 0;
}

int DpmStatCp::printRunningAverageRow(PhysicalDevice* drive, u32 timeBase) {
    u16 enclosure = 0;
    // An identity that cannot be read leaves the row as far as it got.
    if (drive->getEnclDeviceId(&enclosure) != 0 || !printIdentity(drive, enclosure, kRowColumns)) {
        return 0;
    }
    PdPerfStatsBlock stats;
    u8 extended[kLenPdPerfStatsEx];
    if (readStats(drive, kPdPerfTypeAverages, &stats, extended) != 0) {
        return -1;
    }
    say("%-9d", int(stats.iops));
    say("%-10d", int(stats.queueDepth));
    say("%-12.4f ", stats.transferKbps / 1024.0);
    say("%-10.4f", toMs(stats.responseTime, timeBase));
    printMessage(MSG_NEWLINE);
    return 0;
}

bool DpmStatCp::isLeapYear(i32 year) {
    if (year % 400 == 0) {
        return true;
    }
    return year % 4 == 0 && year % 100 != 0;
}

std::string DpmStatCp::formatStamp(u32 stamp) {
    const bool relative = (stamp >> 24) == 0xFF;
    const u32 value = relative ? stamp & 0xFFFFFF : stamp;
    u32 days = value / 86400;
    u32 rest = value - days * 86400;
    const u32 hours = rest / 3600;
    rest -= hours * 3600;
    const u32 minutes = rest / 60;
    const u32 seconds = rest - minutes * 60;
    char text[64];
    if (relative) {
        std::snprintf(text, sizeof text, "%d:%d:%d ", int(days), int(hours), int(minutes));
        return text;
    }
    i32 year = 2000;
    while (days > 364) {
        const bool leap = isLeapYear(year);
        if (days == 365 && leap) {
            break; // the last day of a leap year
        }
        days -= leap ? 366 : 365;
        ++year;
    }
    const u32 lengths[] = {31, isLeapYear(year) ? 29u : 28u, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    u32 month = 0;
    while (month < 11 && days >= lengths[month]) {
        days -= lengths[month++];
    }
    std::snprintf(text, sizeof text, "%02d-%02d-%02d,%02d:%02d:%02d ", int(year - 2000), int(month + 1),
                  int(days + 1), int(hours), int(minutes), int(seconds));
    return text;
}

LEGACY_CP_REGISTRATION(DpmStatCp, TOKEN_DPMSTAT);

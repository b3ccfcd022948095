// The information sections of the controller report: each fills one object from the cached blocks and
// returns 0 or the status of the step that failed, keeping the members added before it.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/TableLookup.h"
#include "core/json/Elements.h"
#include "ctrl/Controller.h"
#include "ctrl/System.h"
#include "wire/FwOpcodes.h"
#include "fwdata/controller/AdapterDataZed.h"
#include "fwdata/ControllerTime.h"
#include "fwdata/controller/PowerSavePolicyText.h"
#include "fwdata/SectionRows.h"
#include "wire/blocks/BbuFruBlock.h"
#include "wire/blocks/MfgRecordBlock.h"
#include "wire/blocks/OemRecord.h"

// A Yes/No row: the bit of a byte of the controller information block.
struct SectionBitRow {
    const char* label;
    // Offset from the start of CtrlInfoBlock, not checked against its size when read.
    u16 byte;
    // 0 to 7, counted from the lowest bit of the byte.
    u8 bit;
    bool needsPi; // shown only when the protection-information bit is set
};

namespace {

// Holds the terminator too, so format cuts its result at 99 characters. The driver name and
// version are also read into a buffer of this size.
constexpr size_t kTextRoom = 100;
// The cut is made on the joined list, so the last name shown can end in the middle.
constexpr size_t kPendingNamesRoom = 49;

// The same row list is included four times in a row, with a different row macro defined for each
// table, so the rows of one kind end up in one array. The order in the list is the order in which
// members are added.
const SectionBitRow kAdapterOpsRows[] = {
#define ADAPTER_OPS_ROW(label, byte, bit, needsPi) {label, byte, bit, needsPi},
#include "fwdata/controller/AdapterSectionRows.def"
};
// Rows of this kind have no gate column; the macro fills in false, so addBitRows never skips them.
const SectionBitRow kVdOpsRows[] = {
#define VD_OPS_ROW(label, byte, bit) {label, byte, bit, false},
#include "fwdata/controller/AdapterSectionRows.def"
};
const SectionBitRow kPdOpsRows[] = {
#define PD_OPS_ROW(label, byte, bit) {label, byte, bit, false},
#include "fwdata/controller/AdapterSectionRows.def"
};
const SectionBitRow kStatusFlagRows[] = {
#define STATUS_FLAG_ROW(label, byte, bit) {label, byte, bit, false},
#include "fwdata/controller/AdapterSectionRows.def"
};

// Bit 0 of this byte is the protection-information bit that needsPi rows wait for.
const u16 kPiByte = 1956;

bool infoBit(const CtrlInfoBlock& info, u16 byte, u8 bit) {
    return (reinterpret_cast<const u8*>(&info)[byte] >> bit) & 1u;
}

const char* yesNo(bool yes) {
    return yes ? "Yes" : "No";
}
const char* onOff(bool on) {
    return on ? "On" : "Off";
}
const char* presentAbsent(bool present) {
    return present ? "Present" : "Absent";
}
// Yes only for a byte of exactly 1.
const char* yesWhenOne(u8 value) {
    return yesNo(value == 1);
}

void addBitRows(const SectionBitRow* rows, size_t count, const CtrlInfoBlock& info, json::Object& o) {
    // Read once before the loop, since the gate is the same bit for the whole table.
    const bool pi = infoBit(info, kPiByte, 0);
    for (size_t i = 0; i < count; ++i) {
        // The member is left out, not set to "No", so a reader of the object can tell an ungated
        // "No" from a row that does not apply.
        if (rows[i].needsPi && !pi) {
            continue;
        }
        o[rows[i].label] = yesNo(infoBit(info, rows[i].byte, rows[i].bit));
    }
}
// Takes the count from the array's type, so it works on a table itself but not on a pointer to its
// rows.
template <size_t N> void addBitRows(const SectionBitRow (&rows)[N], const CtrlInfoBlock& info, json::Object& o) {
    addBitRows(rows, N, info, o);
}

json::UnknownElement number(long value) {
    return json::UnknownElement(json::Integer(value));
}

// The arguments go through to snprintf as they are, so their types must match the pattern; callers
// cast to int for "%d", and a std::string cannot be passed. Longer results are cut to fit the
// buffer.
template <class... A> std::string format(const char* pattern, A... args) {
    char text[kTextRoom] = {};
    snprintf(text, sizeof text, pattern, args...);
    return text;
}

// The day is in bits 0 to 4, the month in bits 5 to 8 and the year in bits 9 to 15. 7285 is 14 *
// 512 + 3 * 32 + 21 and gives "03/21/14"; no base year is added.
std::string packedDateText(u16 date) {
    return format("%02d/%02d/%02d", (date >> 5) & 0x0F, date & 0x1F, (date >> 9) & 0x7F);
}

// struct tm counts months from 0 and years from 1900, hence the two additions. A zeroed clock
// comes out as "01/00/1900, 00:00:00".
std::string calendarText(const struct tm& t) {
    return format("%02d/%02d/%02d, %02d:%02d:%02d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, t.tm_hour,
                  t.tm_min, t.tm_sec);
}

// Schedule texts: whole hours of a delay in seconds, and a point in time to the hour.
std::string hoursText(u32 seconds) {
    // The division drops the rest: 604800 seconds give "168 hrs", 5400 give "1 hrs".
    return format("%d hrs", int(seconds / 3600));
}
// Minutes and seconds are fixed text, so 14:45 is shown as 14:00:00, rounded down.
std::string scheduleText(const struct tm& t) {
    return format("%02d/%d/%d, %d:00:00", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, t.tm_hour);
}

// The text of the first set bit, tested in the order of the rows.
struct BitText {
    u8 bit;
    const char* text;
};
// With several bits set the row order decides, not the bit number. A value without a listed bit
// gives "UNKNOWN".
template <size_t N> const char* firstBitText(u8 value, const BitText (&rows)[N]) {
    for (const BitText& row : rows) {
        if ((value >> row.bit) & 1u) {
            return row.text;
        }
    }
    return "UNKNOWN";
}
const BitText kHostInterfaces[] = {{0, "PCIX"}, {1, "PCIE"}, {2, "iSCSI"}, {3, "SAS-3G"}};
// Bit 1 comes after bits 2 and 3 on purpose of precedence: a value of 0x0A has bits 1 and 3 set
// and gives "SATA-3G".
const BitText kDeviceInterfaces[] = {{0, "SPI"},    {2, "SATA-1-5G"}, {3, "SATA-3G"},
                                     {1, "SAS-3G"}, {4, "SAS-6G"},    {5, "SAS-12G"}};

// The length leaves out the terminator, so a component name matches when it merely begins with the
// prefix. It must equal the prefix's own length, because memcmp compares exactly that many bytes.
struct ImageMember {
    const char* prefix;
    size_t length;
    const char* member;
};
const ImageMember kVersionMembers[] = {{"APP", 3, "Firmware Version"},
                                       {"BIOS", 4, "Bios Version"},
                                       {"BTBL", 4, "Boot Block Version"},
                                       {"NVDT", 4, "NVDATA Version"},
                                       {"BOOT", 4, "Bootloader Version"}};

// The firmware's counts, kept within the table's 8 entries. The image count is a signed number.
u32 boundedCount(u32 count) {
    // The count comes from the firmware and bounds loops over fixed tables, so without this limit
    // a larger one would read past their end.
    return count < kMaxImageComponents ? count : kMaxImageComponents;
}
u32 boundedSignedCount(u32 count) {
    // 0xFFFFFFFF reads as -1 and gives 0 here, where boundedCount alone would give the full table.
    // A count of 12 gives the table size either way.
    return static_cast<i32>(count) <= 0 ? 0 : boundedCount(count);
}

// A code without an entry takes the fallback text passed to textOfCode, so the meaning of a
// missing code is found at the call; here 0 becomes "None".
const CodeText kSpinDownModes[] = {{1, "Internal Only"}, {2, "external only"}, {3, "all"}};
// getPolicies and getDefaultsInfo show the same coercionMode field with different spellings,
// "128MB" here and "128 MB" in kDefaultCoercion, so the two tables cannot be merged without
// changing output.
const CodeText kPolicyCoercion[] = {{1, "128MB"}, {2, "1GB"}};
const CodeText kBackplaneDetection[] = {
    {1, "disable auto detect SGPIO"}, {2, "disable i2c SEP auto detect"}, {3, "disable both auto detect"}};
const CodeText kAlarmStates[] = {{0, "Disable"}, {1, "On"}, {2, "Silent"}, {3, "Missing"}};
// Several codes share one text, so the code cannot be recovered from the output.
const CodeText kOemIds[] = {{1, "Vor"}, {3, "Vor"}, {4, "Vor"}, {6, "Vor"}, {8, "Vor"}, {2, "Tesk"}, {9, "Nuv"}};
// Code 1 is not listed and becomes "WB" through the fallback in getDefaultsInfo.
const CodeText kWritePolicies[] = {{0, "WT"}, {2, "Adaptive"}};
const CodeText kReadPolicies[] = {{0, "None"}, {2, "Adaptive"}};
const CodeText kDefaultCoercion[] = {{1, "128 MB"}, {2, "1 GB"}};
const CodeText kUncertifiedDrives[] = {{1, "Allow"}, {2, "Warn & Allow"}};
const CodeText kSmartModes[] = {{1, "Disable"}, {2, "Mode 2"}};

struct RaidLevelEntry {
    u8 byte; // 0 or 1: byte 1500 or 1501
    u8 bit;
    // The bit value that lists the text: with false, a clear bit means the level is supported.
    bool whenSet;
    const char* text;
};
// The order here is the order of the output. Bits 2 and 3 of the second byte appear twice, so one
// set bit adds two texts. Bytes 0x03 and 0x00 give "RAID0, RAID1, RAID00", the last because its
// bit is clear; with a second byte of 0x02 it drops out.
const RaidLevelEntry kRaidLevels[] = {
    {0, 0, true, "RAID0"},   {0, 1, true, "RAID1"},   {0, 2, true, "RAID5"},
    {0, 3, true, "RAID1E"},  {0, 4, true, "RAID6"},   {1, 1, false, "RAID00"},
    {0, 5, true, "RAID10"},  {0, 6, true, "RAID50"},  {0, 7, true, "RAID60"},
    {1, 2, true, "PRL 11"},  {1, 3, true, "PRL 11 with spanning"},
    {1, 0, true, "SRL 3 supported"}, {1, 2, true, "PRL11-RLQ0 DDF layout with no span"},
    {1, 3, true, "PRL11-RLQ0 DDF layout with span"}};

// The separator depends on the text so far being non-empty, so the caller must start from an empty
// string and needs no first-entry flag.
void appendListed(std::string& text, const char* entry) {
    if (!text.empty()) {
        text += ", ";
    }
    text += entry;
}

} // namespace

// Returns the joined list uncut; getPendingImagesInfo shortens it for its own member. No pending
// images give an empty string.
std::string pendingImageNames(const CtrlInfoBlock& info) {
    std::string names;
    const u32 count = boundedCount(info.pendingImageCount);
    for (u32 i = 0; i < count; ++i) {
        appendListed(names, fieldText(info.pendingImages[i].name).c_str());
    }
    return names;
}

int addDriverRows(json::Object& o) {
    System* system = System::getInstance();
    char text[kTextRoom] = {};
    // Without a System the status is -1, so passing the check below also proves that the pointer
    // can be used for the version call.
    int status = system ? system->getDriverName(text) : -1;
    if (status != 0) {
        return status;
    }
    o["Driver Name"] = fieldText(text);
    // Clears the name, so that no part of it can remain behind a shorter version text.
    std::memset(text, 0, sizeof text);
    status = system->getDriverVersion(text);
    if (status != 0) {
        return status;
    }
    o["Driver Version"] = fieldText(text);
    return 0;
}

// Tests the target before loading, so a null one costs no read. After a return of 0 the caller may
// use both *out and cachedCtrlInfo().
int AdapterDataZed::loadCtrlInfoFor(json::Object* out) {
    return out == nullptr ? -1 : loadCtrlInfo();
}

// Shared body of the three operations sections, which differ in their table alone. On failure the
// object is left untouched.
int AdapterDataZed::addCtrlInfoBitRows(json::Object* out, const SectionBitRow* rows, size_t count) {
    int status = loadCtrlInfoFor(out);
    if (status == 0) {
        addBitRows(rows, count, *cachedCtrlInfo(), *out);
    }
    return status;
}

int AdapterDataZed::getBasicInfo(json::Object* out) {
    int status = loadCtrlInfoFor(out);
    if (status != 0) {
        return status;
    }
    MfgRecordBlock record;
    // Read before the first member is set, so a failure here leaves the object as it was. The
    // later loadMfcDefaults failure keeps the four members added by then.
    status = readFresh(kOpMfgRecordRead, &record);
    if (status != 0) {
        return status;
    }
    const CtrlInfoBlock* info = cachedCtrlInfo();
    json::Object& o = *out;
    o["Model"] = fieldText(info->productName);
    o["Serial Number"] = fieldText(record.serialNumber);
    struct tm clock;
    std::memset(&clock, 0, sizeof clock);
    // The structure is zeroed first, so the text is built from defined values even if the
    // conversion leaves a field alone.
    ctrltime::toLocal(info->currentTime, &clock);
    o["Current Controller Date/Time"] = calendarText(clock);
    time_t now = time(nullptr);
    struct tm host;
    std::memset(&host, 0, sizeof host);
    // The host's own clock in the host's time zone, shown beside the controller's clock so the two
    // can be compared.
    localtime_r(&now, &host);
    o["Current System Date/time"] = calendarText(host);
    status = loadMfcDefaults();
    if (status != 0) {
        return status;
    }
    // Lower-case hexadecimal without a prefix or leading zeros.
    o["SAS Address"] = format("%llx", static_cast<unsigned long long>(cachedMfcDefaults()->sasAddress));
    o["Mfg Date"] = packedDateText(record.mfgDate);
    o["Rework Date"] = packedDateText(record.reworkDate);
    o["Revision No"] = fieldText(record.revision);
    return 0;
}

int AdapterDataZed::getVersionInfo(json::Object* out) {
    int status = loadCtrlInfoFor(out);
    if (status != 0) {
        return status;
    }
    const CtrlInfoBlock* info = cachedCtrlInfo();
    json::Object& o = *out;
    o["Firmware Package Build"] = fieldText(info->packageBuild);
    // Starts as the package build and is replaced below when a component named "APP" exists, so
    // the member is present in both cases. It must therefore stay ahead of the loop.
    o["Firmware Version"] = fieldText(info->packageBuild);
    const u32 count = boundedSignedCount(info->imageComponentCount);
    for (u32 i = 0; i < count; ++i) {
        const ImageComponentEntry& image = info->imageComponents[i];
        for (const ImageMember& m : kVersionMembers) {
            // The first matching prefix ends the inner loop. If two components match the same
            // prefix, the later one replaces the earlier version; components without a match are
            // skipped.
            if (std::memcmp(image.name, m.prefix, m.length) == 0) {
                o[m.member] = fieldText(image.version);
                break;
            }
        }
    }
    // Comes last, so a driver query that fails still leaves the firmware versions in the object.
    return addDriverRows(o);
}

int AdapterDataZed::getBusInfo(json::Object* out) {
    int status = loadCtrlInfoFor(out);
    if (status != 0) {
        return status;
    }
    const CtrlInfoBlock* info = cachedCtrlInfo();
    json::Object& o = *out;
    o["Vendor Id"] = json::Integer(long(info->vendorId), true);
    o["Device Id"] = json::Integer(long(info->deviceId), true);
    o["SubVendor Id"] = json::Integer(long(info->subVendorId), true);
    o["SubDevice Id"] = json::Integer(long(info->subDeviceId), true);
    o["Host Interface"] = firstBitText(info->hostInterface, kHostInterfaces);
    o["Device Interface"] = firstBitText(info->deviceInterface, kDeviceInterfaces);
    u8 pci[kLenPciLocation] = {};
    Controller* controller = getController();
    // A missing controller is treated like a failed query. The identifiers and interfaces set
    // above stay in the object.
    status = controller ? controller->getPciInfo(pci) : -1;
    if (status != 0) {
        return status;
    }
    u32 bus = 0;
    // The first four bytes are the bus number in host byte order, followed by one byte for the
    // device and one for the function. Copying avoids an unaligned read from the byte array.
    std::memcpy(&bus, pci, sizeof bus);
    o["Bus Number"] = number(long(bus));
    o["Device Number"] = number(pci[4]);
    o["Function Number"] = number(pci[5]);
    return 0;
}

int AdapterDataZed::getPendingImagesInfo(json::Object* out) {
    int status = loadCtrlInfoFor(out);
    if (status != 0) {
        return status;
    }
    const CtrlInfoBlock* info = cachedCtrlInfo();
    // Tests the raw count; the limit to the table size is applied later, in pendingImageNames.
    if (info->pendingImageCount == 0) {
        (*out)["Image name"] = "No pending images";
        return 0;
    }
    (*out)["Image name"] = pendingImageNames(*info).substr(0, kPendingNamesRoom);
    return 0;
}

int AdapterDataZed::getStatusInfo(json::Object* out) {
    int status = loadCtrlInfoFor(out);
    if (status != 0) {
        return status;
    }
    const CtrlInfoBlock* info = cachedCtrlInfo();
    json::Object& o = *out;
    // A fixed text, not taken from the block; it is reached once the information block has been
    // loaded.
    o["Controller Status"] = "OK";
    o["Memory Correctable Errors"] = number(info->memCorrectableErrors);
    o["Memory Uncorrectable Errors"] = number(info->memUncorrectableErrors);
    o["ECC Bucket Count"] = number(info->eccBucketCount);
    o["Any Offline VD Cache Preserved"] = yesNo(infoBit(*info, 1528, 5));
    // Kept apart from status because a battery failure must not end the section: the flag rows
    // below are still added, and the failure is returned at the end.
    int result = loadBbuStatus();
    if (result == 0) {
        o["BBU Status"] = number(long(cachedBbuStatus()->fwStatus));
    } else {
        o["BBU Status"] = "NA";
        // A controller without the battery hardware is a normal case, so it shows "NA" and still
        // counts as success. Other failures also show "NA" but are passed on.
        result = result == kFwStatusNoHardware ? 0 : result;
    }
    addBitRows(kStatusFlagRows, *info, o);
    return result;
}

int AdapterDataZed::getAdapterOperationsInfo(json::Object* out) {
    // The count is the array's size over that of one row, so a row added to the list needs no
    // change here.
    return addCtrlInfoBitRows(out, kAdapterOpsRows, sizeof kAdapterOpsRows / sizeof kAdapterOpsRows[0]);
}

int AdapterDataZed::getPdOperationsInfo(json::Object* out) {
    return addCtrlInfoBitRows(out, kPdOpsRows, sizeof kPdOpsRows / sizeof kPdOpsRows[0]);
}

int AdapterDataZed::getVdOperationsInfo(json::Object* out) {
    return addCtrlInfoBitRows(out, kVdOpsRows, sizeof kVdOpsRows / sizeof kVdOpsRows[0]);
}

int AdapterDataZed::getHwConfig(json::Object* out) {
    int status = loadCtrlInfoFor(out);
    if (status != 0) {
        return status;
    }
    const CtrlInfoBlock* info = cachedCtrlInfo();
    json::Object& o = *out;
    // The precision stops after two characters, so the field needs no terminator. The leading
    // blank is part of the value: "B0" gives " B0".
    o["ChipRevision"] = format(" %.2s", info->chipRevision);
    // A controller without battery refuses the FRU read; its section goes on without the FRU text.
    BbuFruBlock fru;
    std::string fruText;
    if (readFresh(kOpBbuFruRead, &fru) == 0) {
        const char* text = reinterpret_cast<const char*>(&fru);
        // The text starts at the beginning of the block; bounding the search by the block's size
        // keeps an unterminated text from running past it.
        fruText.assign(text, strnlen(text, sizeof fru));
    }
    // A refused read and an empty text both end up here as "N/A".
    o["BatteryFRU"] = fruText.empty() ? std::string("N/A") : fruText;
    o["Front End Port Count"] = number(info->frontendPortCount);
    o["Backend Port Count"] = number(info->backendPortCount);
    o["BBU"] = presentAbsent(infoBit(*info, 1456, 0));
    u8 alarm = 0;
    // A failed read and a code outside the table both show "On", so this value alone does not
    // prove that the state was read.
    const char* alarmText = getAlarmState(&alarm) == 0 ? textOfCode(kAlarmStates, alarm, "On") : "On";
    o["Alarm"] = alarmText;
    o["Serial Debugger"] = presentAbsent(infoBit(*info, 1456, 3));
    o["NVRAM Size"] = format("%dKB", int(info->nvramSizeKb));
    o["Flash Size"] = format("%dMB", int(info->flashSizeMb));
    o["On Board Memory Size"] = format("%dMB", int(info->memorySizeMb));
    o["On Board Expander"] = presentAbsent(infoBit(*info, 1456, 7));
    o["Temperature Sensor for ROC"] = presentAbsent(infoBit(*info, 1457, 2));
    o["Temperature Sensor for Controller"] = presentAbsent(infoBit(*info, 1457, 3));
    o["Current Size of Velotier (GB)"] = number(info->currentSscSize);
    o["Current Size of FW Cache (MB)"] = number(info->fwCacheSizeMb);
    o["ROC temperature(Degree Celcius)"] = number(info->rocTemperature);
    return 0;
}

void AdapterDataZed::addPolicyRow(const char* policy, const char* current, const char* defaultValue,
                                  json::Object& row) {
    row["Policy"] = policy;
    row["Current"] = current;
    row["Default"] = defaultValue;
}

int AdapterDataZed::getPolicies(json::Object* out) {
    // This section starts with the controller properties and not with loadCtrlInfoFor, so it has
    // to test the target itself.
    if (out == nullptr) {
        return -1;
    }
    int status = loadCtrlProps();
    if (status != 0) {
        return status;
    }
    const CtrlPropsBlock* p = cachedCtrlProps();
    struct PolicyRow {
        const char* policy;
        // Owns its text because format returns a temporary; a plain pointer to it would dangle
        // once the table is built.
        std::string current;
        const char* defaultValue;
    };
    // Current rates are written with a blank before the percent sign and defaults without one, so
    // 30 shows as "30 %" beside "30%". Code comparing the two texts would find them different.
    const PolicyRow rows[] = {
        {"Predictive Fail Poll Interval", format("%d sec", int(p->predFailPollInterval)), ""},
        {"Interrupt Throttle Active Count", format("%d", int(p->intrThrottleActiveCount)), ""},
        {"Interrupt Throttle Completion", format("%d us", int(p->intrThrottleCompletion)), ""},
        {"Rebuild Rate", format("%d %%", int(p->rebuildRate)), "30%"},
        {"PR Rate", format("%d %%", int(p->patrolReadRate)), "30%"},
        {"BGI Rate", format("%d %%", int(p->bgiRate)), "30%"},
        {"Check Consistency Rate", format("%d %%", int(p->ccRate)), "30%"},
        {"Reconstruction Rate", format("%d %%", int(p->reconRate)), "30%"},
        {"Cache Flush Interval", format("%ds", int(p->cacheFlushInterval)), ""},
    };
    json::Array table;
    for (const PolicyRow& r : rows) {
        json::Object row;
        addPolicyRow(r.policy, r.current.c_str(), r.defaultValue, row);
        table.Insert(row);
    }
    json::Object& o = *out;
    // The table is moved in after its last row, so it must not be used below this line.
    o["Policies Table"] = std::move(table);
    o["Flush Time(Default)"] = "4s";
    o["Drive Coercion Mode"] = textOfCode(kPolicyCoercion, p->coercionMode, "none");
    // Here 0 means "On", as for the battery warning and host reordering below; the hot spare,
    // enclosure and fail history rows read non-zero as "On". Check the direction before copying a
    // row.
    o["Auto Rebuild"] = onOff(p->autoRebuild == 0);
    o["Battery Warning"] = onOff(p->batteryWarning == 0);
    o["ECC Bucket Size"] = number(p->eccBucketSize);
    // The stored rate is in minutes and the division drops the rest: 1440 gives 24, 90 gives 1.
    o["ECC Bucket Leak Rate (hrs)"] = number(p->eccBucketLeakRate / 60);
    o["Restore HotSpare on Insertion"] = onOff(p->restoreHotSpareOnInsert != 0);
    o["Expose Enclosure Devices"] = onOff(p->exposeEnclDevices != 0);
    o["Maintain PD Fail History"] = onOff(p->maintainPdFailHistory != 0);
    o["Reorder Host Requests"] = onOff(p->hostReorderingDisabled == 0);
    o["Auto detect BackPlane"] = textOfCode(kBackplaneDetection, p->autoDetectBackplane,
                                            "logic of SGPIO,i2c SEP using h/w mechanism like GPIO pins");
    o["Load Balance Mode"] = p->loadBalanceMode == 0 ? "Auto" : "None";
    // Loaded this late because just the security key row needs it; a failure keeps the table and
    // the rows above but also leaves out the two switch rows that follow.
    status = loadCtrlInfo();
    if (status != 0) {
        return status;
    }
    o["Security Key Assigned"] = onOff(infoBit(*cachedCtrlInfo(), 1528, 1));
    o["Disable Online Controller Reset"] = onOff((p->switchesB >> kOnlineCtrlResetDisabled) & 1u);
    o["Use drive activity for locate"] = onOff((p->switchesB >> kDiskActivityForLocate) & 1u);
    return 0;
}

int AdapterDataZed::getBootInfo(json::Object* out) {
    int status = out == nullptr ? -1 : loadMfcDefaults();
    // Runs the second load only if the first succeeded, so a null target passes through as -1
    // without a read. The information block is needed much further down, for the spin-up limit.
    status = status != 0 ? status : loadCtrlInfo();
    if (status != 0) {
        return status;
    }
    const MfcDefaultsBlock* md = cachedMfcDefaults();
    json::Object& o = *out;
    o["BIOS Enumerate VDs"] = number(md->biosEnumerateLds);
    // Loaded after the first member, so a failure here returns an object holding that one member.
    status = loadBiosData();
    if (status != 0) {
        return status;
    }
    const BiosDataBlock* bios = cachedBiosData();
    // The stored flag has the opposite sense of the label, so 0 shows as "On".
    o["Stop BIOS on Error"] = bios->continueOnError == 0 ? "On" : "Off";
    o["Delay during POST"] = number(md->delayPost);
    o["Spin Down Mode"] = textOfCode(kSpinDownModes, md->spindownMode, "None");
    o["Enable Ctrl-R"] = yesNo(md->disableCtrlR != 0);
    o["Enable Cfgpane"] = yesNo(md->enableCfgPane != 0);
    o["Enable PreBoot CLI"] = yesNo(md->disableBootCli == 0);
    o["Enable BIOS"] = yesNo(bios->biosDisabled == 0);
    status = loadCtrlProps();
    if (status != 0) {
        return status;
    }
    const CtrlPropsBlock* p = cachedCtrlProps();
    o["Max Drives to Spinup at One Time"] = number(p->spinupDriveCount);
    o["Maximum number of direct attached drives to spin up in 1 min"] =
        number(cachedCtrlInfo()->maxSpinupPerMinute);
    o["Delay Among Spinup Groups (sec)"] = number(p->spinupDelay);
    // The switch bit is inverted: a set bit shows "Off".
    o["Allow Boot with Preserved Cache"] = onOff(((p->switchesB >> kBootWithPinnedCache) & 1u) == 0);
    return 0;
}

int AdapterDataZed::getDefaultsInfo(json::Object* out) {
    int status = out == nullptr ? -1 : loadMfcDefaults();
    status = status != 0 ? status : loadCtrlInfo();
    if (status != 0) {
        return status;
    }
    const MfcDefaultsBlock* md = cachedMfcDefaults();
    const CtrlInfoBlock* info = cachedCtrlInfo();
    json::Object& o = *out;
    o["Phy Polarity"] = number(md->phyPolarity);
    o["Phy PolaritySplit"] = number(md->phyPolaritySplit);
    o["Strip Size"] = info->minStripSize == 0
                          ? std::string("512Bytes")
                          : format("%dkB", int(std::pow(2.0, double(md->defaultStripSize) - 1.0)));
    o["Write Policy"] = textOfCode(kWritePolicies, md->defaultWritePolicy, "WB");
    o["Read Policy"] = textOfCode(kReadPolicies, md->defaultReadPolicy, "RA");
    o["Cache When BBU Bad"] = md->defaultCacheWhenBbuBad == 0 ? "Off" : "On";
    o["Cached IO"] = md->defaultCachedIo == 0 ? "Off" : "On";
    // The properties supply three of the rows that follow; a failure ends the section with the
    // rows above kept and the remaining defaults missing.
    status = loadCtrlProps();
    if (status != 0) {
        return status;
    }
    const CtrlPropsBlock* p = cachedCtrlProps();
    o["VD PowerSave Policy"] = powerSavePolicyText(p->defaultLdPsPolicy, infoBit(*info, 1509, 5));
    o["Default spin down time (mins)"] = number(p->spinDownTime);
    o["Coercion Mode"] = textOfCode(kDefaultCoercion, p->coercionMode, "None");
    o["ZCR Config"] = md->zcrConfig == 1 ? "RADIOS" : "Unknown";
    o["Max Chained Enclosures"] = number(md->maxChainedEnclosures);
    o["Direct PD Mapping"] = yesWhenOne(md->directPdMapping);
    o["Restore Hot Spare on Insertion"] = yesWhenOne(md->restoreHotSpareOnInsertion);
    o["Expose Enclosure Devices"] = yesWhenOne(md->exposeEnclosureDevices);
    o["Maintain PD Fail History"] = yesWhenOne(md->maintainPdFailHistory);
    o["Zero Based Enclosure Enumeration"] = yesWhenOne(md->zeroBasedEnclEnumeration);
    o["Disable Puncturing"] = yesWhenOne(md->disablePuncturing);
    o["EnableLDBBM"] = yesWhenOne(md->enableLdBbm);
    o["Un-Certified Hard Disk Drives"] = textOfCode(kUncertifiedDrives, md->uncertifiedHdd, "Block");
    o["SMART Mode"] = textOfCode(kSmartModes, md->smartMode, "Mode 6");
    o["Enable LED Header"] = yesWhenOne(md->enableLedHeaders);
    o["LED Show Drive Activity"] = yesWhenOne(md->driveActivityLed);
    o["Dirty LED Shows Drive Activity"] = yesWhenOne(md->dirtyLedShowsDriveActivity);
    o["EnableCrashDump"] = yesWhenOne(md->enableCrashDump);
    o["Disable Online Controller Reset"] = yesWhenOne(md->disableOnlineCtrlReset);
    o["Treat Single span R1E as R10"] = yesWhenOne(md->treatR1EAsR10);
    // Just the value 1 gives "Disable"; 0 and larger values give "Enable".
    o["Power Saving option"] = md->powerSavingOption == 1 ? "Disable" : "Enable";
    const u8 flags = md->flags64;
    o["TTY Log In Flash"] = yesNo(flags & 0x01);
    o["Auto Enhanced Import"] = yesNo(flags & 0x02);
    // Compares the two-bit field with 0x04, so 0x08 and 0x0C give "No". This is narrower than the
    // report's extension line, which says "Yes" for either bit.
    o["BreakMirror RAID Support"] = yesNo((flags & 0x0C) == 0x04);
    o["Disable Join Mirror"] = yesNo(flags & 0x10);
    o["Enable Shield State"] = yesNo(flags & 0x80);
    o["Time taken to detect CME"] =
        md->cacheErrorDetectTime == 0 ? std::string("60 sec") : format("%d sec", int(md->cacheErrorDetectTime));
    return 0;
}

int AdapterDataZed::getCapabilities(json::Object* out) {
    int status = loadCtrlInfoFor(out);
    if (status != 0) {
        return status;
    }
    const CtrlInfoBlock* info = cachedCtrlInfo();
    OemRecordBlock record;
    // The second test is skipped when the read fails, so the unfilled record is not looked at. A
    // failed read counts as not disabled and does not end the section.
    const bool sasDisabled = readFresh(kOpOemRecordRead, &record) == 0 && record.sasDisabled != 0;
    json::Object& o = *out;
    std::string drives;
    // Both bits may be set: 0x03 gives "SAS, SATA", and neither gives "NONE".
    if (info->driveMix & 0x01) {
        appendListed(drives, "SAS");
    }
    if (info->driveMix & 0x02) {
        appendListed(drives, "SATA");
    }
    o["Supported Drives"] = drives.empty() ? std::string("NONE") : drives;
    std::string levels;
    for (const RaidLevelEntry& e : kRaidLevels) {
        // Compares the bit with the value the entry expects, which lets one loop serve both the
        // normal entries and the inverted one.
        if (((info->raidLevels[e.byte] >> e.bit) & 1u) == (e.whenSet ? 1u : 0u)) {
            appendListed(levels, e.text);
        }
    }
    o["RAID Level Supported"] = levels;
    o["Enable JBOD"] = yesNo(infoBit(*info, 1569, 5));
    status = loadMfcDefaults();
    if (status != 0) {
        return status;
    }
    const MfcDefaultsBlock* md = cachedMfcDefaults();
    const auto allowed = [](u8 value) { return value != 0 ? "Allowed" : "Not Allowed"; };
    o["Mix in Enclosure"] = allowed(md->allowMixInEnclosure);
    o["Mix of SAS/SATA of HDD type in VD"] = allowed(md->allowMixInLd);
    o["Mix of SAS/SATA of SSD type in VD"] = allowed(md->allowSsdMixInLd);
    o["Mix of SSD/HDD in VD"] = allowed(md->allowMixSsdHddInLd);
    o["SAS Disable"] = yesNo(sasDisabled);
    o["Max Arms Per VD"] = number(info->maxArmsPerVd);
    o["Max Spans Per VD"] = number(info->maxSpansPerVd);
    o["Max Arrays"] = number(info->maxArrays);
    o["Max VD per array"] = number(info->maxVdPerArray);
    o["Max Number of VDs"] = number(info->maxVdCount);
    o["Max Parallel Commands"] = number(info->maxParallelCommands);
    o["Max SGE Count"] = number(info->maxSgeCount);
    o["Max Data Transfer Size"] = format("%d sectors", int(info->maxTransferSectors));
    o["Max Strips PerIO"] = number(info->maxStripsPerIo);
    o["Max Configurable Velotier Size"] = number(info->maxSscSize);
    return 0;
}

int AdapterDataZed::getScheduleTaskInfo(json::Object* out) {
    if (out == nullptr) {
        return -1;
    }
    struct tm when;
    std::memset(&when, 0, sizeof when);
    // Also has to fill the cached schedule, because the reoccurrence row below reads
    // cachedCcSchedule() without a load of its own. Keep this call first.
    int status = getCcSchedStartTime(&when);
    if (status != 0) {
        return status;
    }
    json::Object& o = *out;
    o["Consistency Check Reoccurrence"] = hoursText(cachedCcSchedule()->execDelay);
    o["Next Consistency check launch"] = scheduleText(when);
    status = loadPrProperties();
    if (status != 0) {
        return status;
    }
    const PatrolReadBlock* pr = cachedPrProperties();
    o["Patrol Read Reoccurrence"] = hoursText(pr->execDelay);
    // The structure is used again for a second time, so it is cleared to keep fields of the
    // consistency check from carrying over.
    std::memset(&when, 0, sizeof when);
    ctrltime::toLocal(pr->nextStart, &when);
    o["Next Patrol Read launch"] = scheduleText(when);
    o["Battery learn Reoccurrence"] =
        loadBbuProperties() == 0 ? hoursText(cachedBbuProperties()->autoLearnPeriod) : std::string("NA");
    std::string nextLearn = "NA";
    // Tested again because the cached properties may be used only after a successful load;
    // otherwise the text keeps its "NA".
    if (loadBbuProperties() == 0) {
        std::memset(&when, 0, sizeof when);
        ctrltime::toLocal(cachedBbuProperties()->nextLearnTime, &when);
        nextLearn = scheduleText(when);
    }
    o["Next Battery Learn"] = nextLearn;
    u32 oem = 0;
    // The last step that can fail, so a failure costs just the OEMID member.
    status = getOemMode(&oem);
    if (status != 0) {
        return status;
    }
    o["OEMID"] = textOfCode(kOemIds, oem, "Unknown");
    return 0;
}

// -ShowSummary: the system around one controller, on the console or into a file.
#include "CpMgmt/CmdPro/reports/ShowSummaryCp.h"

#include <cstring>
#include <set>
#include <vector>

#include "CpMgmt/CmdPro/enclosures/EnclTexts.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/FileIO.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "core/SizeText.h"
#include "ctrl/Controller.h"
#include "ctrl/HostInfo.h"
#include "wire/LibPacket.h"
#include "fwdata/drives/DriveTexts.h"
#include "fwdata/FwRead.h"
#include "fwdata/vds/LdInfoRead.h"
#include "fwdata/ZedData.h"
#include "wire/blocks/BbuBlocks.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/DeviceLists.h"
#include "wire/blocks/LdInfo.h"
#include "wire/blocks/MfcDefaultsBlock.h"
#include "wire/blocks/PdInfo.h"
#include "help/Version.h"
#include "parsers/reports/ShowSummaryPo.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

const int kDriverLineRoom = 20; // 19 characters and the NUL
// The one non-zero status of the battery read that read() does not treat as a failure: the battery
// section is left out and the summary goes on.
const int kNoBattery = 34;
const u32 kBbuStatusBits = 13;
// These offsets follow the standard SCSI INQUIRY layout: the vendor takes bytes 8 to 15 and the
// product bytes 16 to 31, blank-padded and without a NUL.
const u32 kEnclosureProductFrom = 16;
const u32 kProductIdFrom = 16;
const u32 kProductIdLength = 16;
const u32 kVendorIdFrom = 8;
const u32 kVendorIdLength = 8;
const u8 kRaid1E = 17;
// Taken from the array in the block, so the bound given to fieldText follows the block if its
// layout changes.
const u32 kVdNameLength = sizeof(LdPropsBlock::name);
const u32 kDesignNameLength = sizeof(BbuDesignBlock::deviceName);

// Shared by the controller and battery sections, which print the same status label.
const char kControllerStatusLabel[] = "                 Status            : ";
const char kConnectorLabel[] = "                Connector          : ";
const char kOperationLabel[] = "                Operation In Progress : ";

// Indexed by battery type. bbuTypeText lets nothing above 5 reach the table, so its limit and this
// list must change together.
const char* const kBbuTypes[] = {"No Battery", "Kelvo", "BBU", "ZCR Legacy", "Marrit", "Sorvel"};
const u8 kBbuTypeWithQualifier = 5;

// The index is the bit number in the battery's status word. A text added here needs kBbuStatusBits
// raised too; raising the count alone would leave null entries that bbuStatusText could return.
const char* const kBbuStatusTexts[kBbuStatusBits] = {
    "Pack Missing",        "Voltage Low",          "Temperature High",          "Charge Active",
    "Discharge Active",    "Learn Cycle Requested", "Learn Cycle Active",       "Learn Cycle Failed",
    "Learn Cycle Timeout", "i2c Errors Detected",  "Replace Battery pack",      "Remaining Capacity is Low",
    "Periodic Learn Required",
};

// Indexed by connector type. The printing code uses 0xFF for a type it could not read, which falls
// past the end and so comes out as "Unknown".
const char* const kConnectorTypes[] = {"Unknown", "", "Internal", "External"};

// The code is read in two ways: kDriveStates compares it with a whole state value, while
// kDriveOperations uses it as a bit number to shift by.
struct CodeWord {
    u16 code;
    const char* text;
};

// The hot-spare state has no row because its wording also depends on the role bits; driveStateText
// settles it before it searches here.
const CodeWord kDriveStates[] = {
    {PD_STATE_UNCONFIGURED_GOOD, "Unconfigured Good"},
    {PD_STATE_UNCONFIGURED_BAD, "Unconfigured Bad"},
    {PD_STATE_OFFLINE, "Offline"},
    {PD_STATE_FAILED, "Failed"},
    {PD_STATE_REBUILD, "Rebuild"},
    {PD_STATE_ONLINE, "Online"},
    {PD_STATE_COPYBACK, "Copyback"},
    {PD_STATE_SYSTEM, "System"},
};

// Drive operations by progress bit, in the order they are tested.
const CodeWord kDriveOperations[] = {{0, "Rebuild"}, {2, "Clear"}, {3, "Copyback"}, {1, "Patrol Read"}};

// The index is the bit number, 0 to 3, in the virtual drive's active-progress word, so the order
// must not change.
const char* const kVdOperations[] = {"Consistency Check", "Background Initialization", "Initialization",
                                     "Reconstruction"};

// States 0 to 2 have their own words in printVd and any other value prints as Optimal. The overall
// controller status is stricter: there only list state 3 counts as well.
const u8 kVdPartiallyDegraded = 1;
const u8 kVdDegraded = 2;
const u8 kVdOffline = 0;
const u8 kVdListOptimal = 3;

// Where the summary goes: the console through numbered messages, or the output file. Texts are written
// as text, never used as formats.
class SummaryOut {
public:
    // A null handle selects the console. The handle is only borrowed: the OutputFile in process()
    // opened it and finishes it, so it must outlive this object.
    explicit SummaryOut(FileHandle* file) : file(file) {}
    bool toFile() const { return file != nullptr; }
    void text(const std::string& piece) {
        if (file) {
            FileIO::getInstance()->printf(file, "%s", piece.c_str());
        } else {
            printMessage(MSG_TEXT, piece.c_str());
        }
    }
    void newline() {
        if (file) {
            text("\n");
        } else {
            printMessage(MSG_NEWLINE);
        }
    }
    void line(const std::string& piece) {
        text(piece);
        newline();
    }
    // The console prints a blank after a number, the file does not.
    void number(const std::string& digits) { text(file ? digits : digits + " "); }
    // std::to_string picks the string overload, which adds the console's blank: 7 prints as "7 "
    // on the console and as "7" in the file.
    void number(int value) { number(std::to_string(value)); }
    // The same message id serves both targets, and the arguments go on unchecked as printf-style
    // values. Callers therefore pass c_str() pointers and widen small integers to int.
    template <class... A> void message(u32 id, A... args) {
        if (file) {
            fprintfMessage(file, id, args...);
        } else {
            printMessage(id, args...);
        }
    }

private:
    FileHandle* file;
};

// The -f file: the run's first controller creates it, later ones append.
FileHandle* openSummaryFile(OutputFile& out, const std::string& name) {
    // Kept for the life of the process, so when one command covers several controllers the first
    // call for a name passes true and truncates, and the next passes false. The name is added only
    // after a successful open, so a failed one is tried again as a creation.
    static std::set<std::string> created;
    FileHandle* file = out.open(name, created.count(name) == 0);
    if (file) {
        created.insert(name);
    }
    return file;
}

// Sets found by whether the file opened, not by whether a line was read: an empty file gives an
// empty text with found true, and the driver line is then printed without a version. A line longer
// than 19 characters is cut and carries no line end.
std::string readDriverFirstLine(bool* found) {
    FileIO* io = FileIO::getInstance();
    FileHandle* file = io->openInput(hostinfo::driverVersionFile().c_str());
    *found = file != nullptr;
    if (!file) {
        return std::string();
    }
    char buffer[kDriverLineRoom] = {0};
    const char* got = io->getLine(buffer, sizeof buffer, file);
    io->close(file);
    return got ? std::string(buffer) : std::string();
}

// Name fields in the blocks have a fixed width and may fill it without a NUL, so the length bounds
// the search for the end.
std::string fieldText(const char* at, size_t length) {
    return std::string(at, strnlen(at, length));
}

// The inquiry bytes as characters, each one that is not printable a blank.
std::string inquiryText(const PdInfoBlock& info, u32 from, u32 length) {
    return printableText(info.inquiryData + from, length);
}

// A drive in rebuild, copyback or any state other than these three does not lower the controller's
// overall status.
bool driveNeedsAttention(u16 state) {
    return state == PD_STATE_UNCONFIGURED_BAD || state == PD_STATE_OFFLINE || state == PD_STATE_FAILED;
}

// What the summary read before printing.
struct SummaryData {
    CtrlInfoBlock info;
    wire::PciLocationBlock pci;
    MfcDefaultsBlock defaults;
    BbuStatusBlock bbu;
    BbuDesignBlock design;
    // False only after the no-battery status; run() then skips the battery section.
    bool bbuPresent;
    // Points at the list handed out by ZedData. This class only reads it and does not free it.
    const u8* pdList;
    EnclListBlock* enclosures;
    VdListBlock* vds;
    // The single flag behind the controller's status line. It draws on memory errors, battery,
    // drives, enclosures and virtual drives, which is why everything is read before the hardware
    // part is printed.
    bool allWell;
};

// Builds the summary of one controller. run() prints the system lines first, so they appear even
// when a later read fails, then read() collects the data and the section printers follow in order.
// The printers fetch the details of single devices again, so a failure can still end the output
// partway. The manager, adapter and output are borrowed and must outlive the object.
class Summary {
public:
    Summary(Controller* controller, u8 adapterNumber, RaidManager* manager, Adapter* adapter, SummaryOut& out)
        : number(adapterNumber), manager(manager), adapter(adapter), out(out), controller(controller) {}

    int run();

private:
    int read(SummaryData& data, std::vector<EnclListEntry>& enclosures, std::vector<VdListEntry>& vds);
    void printHead();
    void printController(const SummaryData& data);
    void printBattery(const SummaryData& data);
    int printEnclosures(const std::vector<EnclListEntry>& enclosures);
    int printDrives(const u8* list);
    int printDrive(u16 deviceId);
    int printConnector(PhysicalDevice* pd, const PdInfoBlock& info);
    int printVds(const std::vector<VdListEntry>& vds);
    int printVd(u8 targetId);

    u8 number;
    RaidManager* manager;
    Adapter* adapter;
    SummaryOut& out;
    Controller* controller;
};

void Summary::printHead() {
    std::string version;
    hostinfo::readOsText(hostinfo::kVersionFile, &version);
    out.text("System\n");
    out.text(ShowSummaryCp::osLine(version));
    bool found = false;
    const std::string driver = readDriverFirstLine(&found);
    out.text(ShowSummaryCp::driverLine(driver, found));
    char cli[kCliVersionSize] = {0};
    getCliVersion(cli);
    std::string cliText(cli);
    // Keeps the version up to its first blank; without a blank, find returns npos and substr keeps
    // the whole text.
    cliText = cliText.substr(0, cliText.find(' '));
    out.line("\tCLI Version: " + cliText);
    if (out.toFile()) {
        out.newline();
    }
}

// Collects what the printers need and works out allWell. The PCI location and the battery design
// are optional and read as zero when they fail; a missing battery is accepted too. Any other
// failure ends the summary with its status, and the two vectors may then be partly filled.
int Summary::read(SummaryData& data, std::vector<EnclListEntry>& enclosures, std::vector<VdListEntry>& vds) {
    int status = adapter->getControllerInfo(&data.info);
    if (status != 0) {
        std::memset(&data.info, 0, sizeof data.info);
        printMessage(MSG_OPERATION_FAILED, int(number), "AdpAll information");
        return status;
    }
    // Only the bus and device numbers depend on this read, so a failure prints them as zero
    // instead of ending the summary.
    if (driverRead(controller, kOpDrvPciLocationRead, &data.pci, sizeof data.pci) != 0) {
        std::memset(&data.pci, 0, sizeof data.pci);
    }
    status = adapter->readMfcDefaults(&data.defaults);
    if (status != 0) {
        std::memset(&data.defaults, 0, sizeof data.defaults);
        printMessage(MSG_OPERATION_FAILED, int(number), "AdpAll information");
        return status;
    }
    status = adapter->readBbuStatusBlock(&data.bbu);
    data.bbuPresent = status == 0;
    // Clearing the block also clears fwStatus, so a controller without a battery can still count
    // as Optimal below.
    if (status == kNoBattery) {
        std::memset(&data.bbu, 0, sizeof data.bbu);
    } else if (status != 0) {
        printMessage(MSG_TEXT, "Failed to get BBU Information\n");
        return status;
    } else if (adapter->readBbuDesignBlock(&data.design) != 0) {
        std::memset(&data.design, 0, sizeof data.design);
    }

    ZedData* zed = ZedData::getInstance(controller);
    u8* pdList = nullptr;
    // A missing ZedData becomes -1 and returns here, so the later readVdList call through the same
    // pointer never meets a null.
    status = zed ? zed->readPdList(&pdList) : -1;
    if (status != 0) {
        return status;
    }
    data.pdList = pdList;
    bool drivesWell = true;
    for (u32 i = 0; i < pdListCount(pdList); ++i) {
        PdInfoBlock info;
        // Each drive's full info is needed for its firmware state. One unreadable drive ends the
        // summary, as the overall status could not be decided without it.
        status = manager->getPdInfo(pdListEntry(pdList, i)->deviceId, &info);
        if (status != 0) {
            return status;
        }
        if (driveNeedsAttention(info.firmwareState)) {
            drivesWell = false;
        }
    }

    u8 enumeration = 0;
    if (adapter->isEnclosureEnumerationSupported(&enumeration) != 0) {
        printMessage(MSG_ADAPTER_NOT_REACHED, int(number));
        return -1;
    }
    u8 connectors = 0;
    // The count is not kept: the call only has to succeed before anything about the hardware is
    // printed. printConnector asks for it again when it needs the limit.
    if (enumeration && adapter->getConnectorInfoCount(&connectors) != 0) {
        printMessage(MSG_ADAPTER_NOT_REACHED, int(number));
        return -1;
    }
    EnclListBlock list;
    status = manager->getEnclList(&list);
    if (status != 0) {
        printMessage(MSG_ENCL_LIST_FAILED);
        return status;
    }
    bool enclosuresWell = true;
    // The second bound keeps the loop within kMaxEnclosures whatever count the block reports; the
    // virtual-drive loop does the same with kMaxVds.
    for (u32 i = 0; i < list.count && i < kMaxEnclosures; ++i) {
        enclosures.push_back(list.entries[i]);
        if (list.entries[i].fault != 0) {
            enclosuresWell = false;
        }
    }
    VdListBlock* vdList = nullptr;
    status = zed->readVdList(&vdList);
    if (status != 0) {
        return status;
    }
    bool vdsWell = true;
    for (u32 i = 0; i < vdList->count && i < kMaxVds; ++i) {
        vds.push_back(vdList->entries[i]);
        if (vdList->entries[i].state != kVdListOptimal) {
            vdsWell = false;
        }
    }
    // One bad part is enough for "Need Attention": a single uncorrectable memory error, any
    // battery status bit, a bad, offline or failed drive, a faulty enclosure, or a virtual drive
    // in a list state other than 3.
    data.allWell = data.info.memUncorrectableErrors == 0 && data.bbu.fwStatus == 0 && drivesWell &&
                   enclosuresWell && vdsWell;
    return 0;
}

void Summary::printController(const SummaryData& data) {
    // The console and the file break lines at different points. On the console the status line at
    // the end of this section stays open and the next section starts with the line end; in the
    // file each section closes its own last line.
    if (!out.toFile()) {
        out.newline();
    }
    out.text("Hardware\n");
    out.text("        Controller\n");
    const std::string product = fieldText(data.info.productName, kCtrlInfoNameLength);
    out.message(MSG_SUMMARY_PRODUCT, product.c_str(), int(data.pci.bus), int(data.pci.device));
    out.message(MSG_SUMMARY_SAS_ADDRESS, static_cast<unsigned long long>(data.defaults.sasAddress));
    out.message(MSG_SUMMARY_PACKAGE_VERSION, data.info.packageBuild);
    out.text(std::string(kControllerStatusLabel) + (data.allWell ? "Optimal" : "Need Attention"));
    if (out.toFile()) {
        out.newline();
    }
}

void Summary::printBattery(const SummaryData& data) {
    if (!out.toFile()) {
        out.newline();
    }
    out.line("        BBU");
    const std::string design = fieldText(data.design.deviceName, kDesignNameLength);
    out.line("                 BBU Type          : " + ShowSummaryCp::bbuTypeText(data.bbu.type, data.bbu.subType, design));
    out.text(std::string(kControllerStatusLabel) + ShowSummaryCp::bbuStatusText(data.bbu.fwStatus));
    if (out.toFile()) {
        out.newline();
    }
}

int Summary::printEnclosures(const std::vector<EnclListEntry>& enclosures) {
    // The leading line end closes the open status line on the console, and makes an empty line in
    // the file.
    out.text("\n        Enclosure\n");
    for (const EnclListEntry& entry : enclosures) {
        // An enclosure without a device object is passed over silently, while a failed info read
        // for a known one ends the section with an error.
        if (!manager->getPd(entry.enclDeviceId)) {
            continue;
        }
        PdInfoBlock info;
        int status = manager->getPdInfo(entry.enclDeviceId, &info);
        if (status != 0) {
            printMessage(MSG_ADAPTER_TEXT, int(number), "Failed to get Inquiry data of the Enclosure\n");
            return status;
        }
        out.line("                 Product Id        : " + inquiryText(info, kEnclosureProductFrom, kProductIdLength));
        out.line(std::string("                 Type              : ") + enclTypeName(entry.enclType));
        out.line(std::string("                 Status            : ") + (entry.fault != 0 ? "Faulty" : "OK"));
        out.newline();
    }
    return 0;
}

// Prints the connector, an optional enclosure position and the slot on one line. A drive that
// knows its connector is asked directly; otherwise its connector index is looked up in the
// adapter's table. With type 2, position 1 and slot 4 the console shows the name, then
// "<Internal><Encl Pos 1 >: Slot 4 ", the inner blanks coming from number().
int Summary::printConnector(PhysicalDevice* pd, const PdInfoBlock& info) {
    out.text(kConnectorLabel);
    if (pd->hasConnector()) {
        std::string* name = nullptr;
        if (pd->getConnectorName(&name) == 0 && name) {
            out.text(*name);
        }
        // The name is a heap string owned by the caller. Deleting is right even when the call gave
        // none, since deleting null does nothing.
        delete name;
        // A type that cannot be read shows as unknown.
        u8 type = 0xFF;
        if (pd->getConnectorType(&type) != 0) {
            type = 0xFF;
        }
        out.text(std::string("<") + ShowSummaryCp::connectorTypeText(type) + ">");
        u8 position = 0;
        if (pd->getEnclPosition(&position) == 0) {
            out.text("<Encl Pos ");
            out.number(int(position));
            out.text(">");
        }
    } else {
        u8 count = 0;
        int status = adapter->getConnectorInfoCount(&count);
        if (status != 0) {
            return status;
        }
        // An index outside the table names no connector.
        const u8 index = info.connectorIndex[0];
        std::string* name = nullptr;
        u8 type = 0xFF;
        if (index < count && adapter->getConnectorInfoName(index, &name) == 0 && name) {
            out.text(*name);
        }
        delete name;
        // With the index outside the table the call is skipped and type keeps 0xFF: index 255 with
        // two connectors prints "<Unknown>" and no name.
        if (index < count && adapter->getConnectorInfoId(index, &type) != 0) {
            type = 0xFF;
        }
        out.text(std::string("<") + ShowSummaryCp::connectorTypeText(type) + (out.toFile() ? "> " : ">"));
    }
    out.text(out.toFile() ? ": Slot " : ":");
    if (!out.toFile()) {
        out.text(" Slot ");
    }
    out.number(int(info.slotNumber));
    out.newline();
    return 0;
}

// Prints one entry of the device list. Failing to read its info, or finding no device object, ends
// the whole drive section; a failed progress read only leaves out the operation line.
int Summary::printDrive(u16 deviceId) {
    PdInfoBlock info;
    int status = manager->getPdInfo(deviceId, &info);
    if (status != 0) {
        return status;
    }
    PhysicalDevice* pd = manager->getPd(deviceId);
    if (!pd) {
        return -1;
    }
    // A device that is its own enclosure is the enclosure itself, already covered by the section
    // above, so it is skipped and not reported as an error.
    if (info.deviceId == info.enclDeviceId) {
        return 0;
    }
    status = printConnector(pd, info);
    if (status != 0) {
        return status;
    }
    out.line("                Vendor Id          : " + inquiryText(info, kVendorIdFrom, kVendorIdLength));
    out.line("                Product Id         : " + inquiryText(info, kProductIdFrom, kProductIdLength));
    out.line(std::string("                State              : ") +
             ShowSummaryCp::driveStateText(info.firmwareState, info.ddfType));
    // The interface type sits in the top four bits of ddfType, so 0x2000 gives 2; the lower bits
    // hold roles such as foreign or global spare.
    std::string type = std::string(pdInterfaceText(u32(info.ddfType >> 12))) + ",";
    if (info.securityFlags & PD_SEC_FDE_CAPABLE) {
        type += "FDE,";
    }
    type += info.mediaType != 0 ? "Solid State Device" : "Hard Disk Device";
    out.line("                Disk Type          : " + type);
    // Halving turns a count of 512-byte blocks into KB: 2048 blocks become 1024.
    out.line("                Capacity           : " + sizeText(info.coercedSize / 2));
    out.line(std::string("                Power State        : ") + (info.powerState != 0 ? "Spun down" : "Active"));
    u32 progress[8] = {0};
    if (pd->getProgress(progress) == 0) {
        // Only the first match is printed, and the table's order decides it, not the bit order:
        // with bits 1 and 3 set, Copyback wins over Patrol Read.
        for (const CodeWord& operation : kDriveOperations) {
            if (progress[0] & (1u << operation.code)) {
                out.line(std::string(kOperationLabel) + operation.text);
                break;
            }
        }
    }
    out.newline();
    return 0;
}

int Summary::printDrives(const u8* list) {
    const u32 count = pdListCount(list);
    if (count != 0) {
        out.text(out.toFile() ? "        PD \n" : "        PD ");
    }
    // The console gets this line end even with no drives, while the file gets nothing for an empty
    // list.
    if (!out.toFile()) {
        out.newline();
    }
    for (u32 i = 0; i < count; ++i) {
        int status = printDrive(pdListEntry(list, i)->deviceId);
        if (status != 0) {
            return status;
        }
    }
    return 0;
}

int Summary::printVd(u8 targetId) {
    LdInfoBlock info;
    int status = readLdInfoRecord(controller, targetId, &info);
    if (status != 0) {
        return status;
    }
    out.text("                Virtual drive      : Target Id ");
    out.number(int(info.properties.ldRef.targetId));
    out.line(",VD name " + fieldText(info.properties.name, kVdNameLength));
    out.line("                Size               : " + sizeText(info.size / 2));
    const u8 state = info.parameters.state;
    out.line(std::string("                State              : ") +
             (state == kVdPartiallyDegraded ? "Partially Degraded"
              : state == kVdDegraded        ? "Degraded"
              : state == kVdOffline         ? "Offline"
                                            : "Optimal"));
    const u32 active = info.progress.active;
    // Only the low four bits have texts. Unlike for a drive, every active operation is printed: in
    // the file each ends its own line, on the console they share one.
    if (active & 0x0F) {
        out.text(kOperationLabel);
        for (u32 bit = 0; bit < 4; ++bit) {
            if (active & (1u << bit)) {
                out.text(kVdOperations[bit]);
                if (out.toFile()) {
                    out.newline();
                }
            }
        }
        if (!out.toFile()) {
            out.newline();
        }
    }
    out.text("                RAID Level         : ");
    // An SSD cache drive shows this word in place of a RAID level, so its level fields are not
    // looked at.
    if (info.parameters.isSsdCache != 0) {
        out.text(out.toFile() ? "Velotier\n" : "Velotier \n");
    } else {
        out.number(ShowSummaryCp::raidLevelText(info.parameters.primaryRaidLevel, info.parameters.spanDepth));
        out.newline();
    }
    u8 snapshots = 0;
    // The line appears only when the controller itself reports snapshots as enabled; a failed
    // query leaves it out without failing the drive.
    if (adapter->isSnapshotEnabled(&snapshots) == 0 && snapshots != 0) {
        out.line(std::string("                Snapshot State     : ") +
                 (info.parameters.snapshotEnabled != 0 ? "Enabled" : "Disabled"));
    }
    out.newline();
    return 0;
}

int Summary::printVds(const std::vector<VdListEntry>& vds) {
    if (!vds.empty()) {
        out.text("Storage\n\n");
        out.text("       Virtual Drives");
    }
    if (!vds.empty() || !out.toFile()) {
        out.newline();
    }
    for (const VdListEntry& entry : vds) {
        int status = printVd(entry.targetId);
        if (status != 0) {
            return status;
        }
    }
    return 0;
}

int Summary::run() {
    printHead();
    SummaryData data;
    // Cleared before read(), so fields that a skipped or failed read does not fill are zero and
    // not leftover stack bytes.
    std::memset(&data, 0, sizeof data);
    std::vector<EnclListEntry> enclosures;
    std::vector<VdListEntry> vds;
    int status = read(data, enclosures, vds);
    if (status != 0) {
        return status;
    }
    printController(data);
    if (data.bbuPresent) {
        printBattery(data);
    }
    if (!enclosures.empty()) {
        status = printEnclosures(enclosures);
        if (status != 0) {
            return status;
        }
    } else if (!out.toFile()) {
        // Without enclosures nothing else would close the status line still open on the console.
        out.newline();
    }
    status = printDrives(data.pdList);
    // Virtual drives are printed only when every physical drive went through; otherwise the drive
    // status is returned.
    return status != 0 ? status : printVds(vds);
}

} // namespace

std::string ShowSummaryCp::osLine(const std::string& versionText) {
    const std::string text = versionText.substr(0, versionText.find('('));
    char label[32];
    // The tab and the 17-character label make 18 characters, so two blanks are added before the
    // version text.
    snprintf(label, sizeof label, "%-20s", "\tOperating System:");
    return label + text + "\n";
}

std::string ShowSummaryCp::driverLine(const std::string& firstLine, bool found) {
    if (!found) {
        return std::string();
    }
    std::string text = firstLine;
    // The line end is there only if the line fitted the read buffer, so it is removed when present
    // and one is added back for both cases.
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return "\tDriver Version: " + text + "\n";
}

std::string ShowSummaryCp::bbuTypeText(u8 type, u8 qualifier, const std::string& designName) {
    // Type 5 with qualifier 0 still uses the table; type 5 with qualifier 1, or type 6, takes the
    // design name.
    if (type < kBbuTypeWithQualifier || (type == kBbuTypeWithQualifier && qualifier == 0)) {
        return kBbuTypes[type];
    }
    return designName;
}

const char* ShowSummaryCp::bbuStatusText(u32 bits) {
    if (bits == 0) {
        return "Healthy";
    }
    // Only one condition is reported, even if several hold: 0x0404 has bits 2 and 10 set and gives
    // "Temperature High". 0x2000 sets only bit 13, which is past the table.
    for (u32 bit = 0; bit < kBbuStatusBits; ++bit) {
        if (bits & (1u << bit)) {
            return kBbuStatusTexts[bit];
        }
    }
    return "";
}

const char* ShowSummaryCp::connectorTypeText(u8 type) {
    return type < sizeof kConnectorTypes / sizeof kConnectorTypes[0] ? kConnectorTypes[type] : "Unknown";
}

const char* ShowSummaryCp::driveStateText(u16 firmwareState, u16 roleBits) {
    // Tested first, so a foreign drive is called Foreign whatever its firmware state says.
    if (roleBits & PD_DDF_FOREIGN) {
        return "Foreign";
    }
    if (firmwareState == PD_STATE_HOT_SPARE) {
        return (roleBits & PD_DDF_GLOBAL_SPARE) ? "Global HotSpare" : "Dedicated HotSpare";
    }
    for (const CodeWord& state : kDriveStates) {
        if (state.code == firmwareState) {
            return state.text;
        }
    }
    return "Unknown";
}

std::string ShowSummaryCp::raidLevelText(u8 primaryLevel, u8 spanDepth) {
    // Level 5 with span depth 2 gives "50", level 17 with depth 1 gives "1", and level 17 with
    // depth 3 gives "10".
    const u8 level = primaryLevel == kRaid1E ? 1 : primaryLevel;
    return std::to_string(level) + (spanDepth > 1 ? "0" : "");
}

// Opens the output first, then looks up the manager and adapter, and hands over to Summary. A
// missing object or an unopened file gives -1; a firmware status from run() is returned as it is.
int ShowSummaryCp::process(CpController* unit, ParsedObject* parsed) {
    ShowSummaryPo* po = parsedAs<ShowSummaryPo>(parsed, unit, "ShowSummaryPo *");
    if (!po) {
        return -1;
    }
    // A failure before the end leaves the file as written so far.
    OutputFile output;
    FileHandle* file = nullptr;
    if (po->getFileFlag()) {
        file = openSummaryFile(output, po->getFileName());
        if (!file) {
            printMessage(MSG_TEXT, "Failed to open the file\n");
            return -1;
        }
    }
    RaidManager* manager = requireRaidManager(unit);
    Adapter* adapter = manager ? requireAdapter(unit) : nullptr;
    if (!adapter) {
        return -1;
    }
    SummaryOut out(file);
    const int status = Summary(unit->getController(), po->getAdapter(), manager, adapter, out).run();
    // Finishing is where errors in writing the file come to light, so a summary that printed well
    // can still return -1. After a failed run the file is not checked, and the first error is the
    // one returned.
    if (status == 0 && output.finish() != 0) {
        printMessage(MSG_FILE_WRITE_FAILED);
        return -1;
    }
    return status;
}

LEGACY_CP_REGISTRATION(ShowSummaryCp, TOKEN_SHOWSUMMARY);

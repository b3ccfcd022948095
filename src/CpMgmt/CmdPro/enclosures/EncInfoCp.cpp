// -EncInfo and -EncStatus: the enclosures' identity, inquiry data and element status.
#include "CpMgmt/CmdPro/enclosures/EncInfoCp.h"

#include <cstring>
#include <memory>
#include <string>

#include "CpMgmt/CmdPro/enclosures/EnclTexts.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "core/StrayText.h"
#include "fwdata/enclosures/EnclStatus.h"
#include "wire/blocks/DeviceLists.h"
#include "wire/blocks/PdInfo.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

// Prints what the controller knows about its enclosures, for two commands that share one loop.
// Process gathers manager, adapter and enclosure list, then visits the listed enclosures: one
// command prints identity and the extended status record, the other the basic record. Both records
// go through printBlock, which takes labels and a decoder from a Block and the elements from a
// callback. Output appears as the loop advances, so a failure partway leaves the earlier
// enclosures printed.
const char kUnavailable[] = "Unavailable";

// Carries what the helpers need for one command. It is filled at the start of process, and manager
// and adapter are checked there, so the helpers use them without testing for null.
struct Run {
    int number;
    Controller* controller;
    Adapter* adapter;
    RaidManager* manager;
    u8 enumeration;
};

void print(const char* text) {
    printMessage(MSG_TEXT, text);
}

// A status line: its label, the code's text, a line end.
void printStatus(const char* label, u32 code) {
    print(label);
    print(legacyElementStatusText(code));
    print("\n");
}

void printCountLine(const char* label, u32 count) {
    print(label);
    printMessage(MSG_NUMBER, int(count));
    print("\n\n");
}

void printElementLine(const char* label, u32 i) {
    print(label);
    printMessage(MSG_NUMBER, int(i));
    print("\n");
}

// One flag of a status element: the index into its bytes, the mask in that byte, and the line to
// print when it is set.
struct Bit {
    u8 byte;
    u8 mask;
    const char* line;
};

// Each set flag prints its own line, in table order. With the power supply table, a byte 3 of 0x03
// prints the DC line and then the AC line; with no flag set nothing is printed.
void printBits(const SesElement& e, const Bit* bits, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (e.bytes[bits[i].byte] & bits[i].mask) {
            print(bits[i].line);
        }
    }
}

const Bit kPowerSupplyBits[] = {
    {3, 0x01, "Power Supply           : DC Failed \n"},
    {3, 0x02, "Power Supply           : AC Failed \n"},
    {3, 0x10, "Power Supply           : Device is Off \n"},
    {3, 0x08, "Power Supply           : Over Temperature Failed \n"},
    {2, 0x02, "Power Supply           : DC Over Current \n"},
    {2, 0x04, "Power Supply           : DC Under Voltage \n"},
    {2, 0x08, "Power Supply           : DC Over Voltage \n"},
};
const Bit kAlarmBits[] = {
    {3, 0x40, "Alarm Status             :Alarm Muted\n"},
    {3, 0x02, "Alarm Status             :Critical Sound if Alarm Not Muted\n"},
    {3, 0x04, "Alarm Status             :Non Critical Sound if Alarm Not Muted\n"},
};
const Bit kSimBits[] = {{2, 0x01, "SIM                          :Report set\n"}};
const Bit kVoltageBits[] = {
    {1, 0x02, "Voltage Sensor                :Crit Over\n"},
    {1, 0x01, "Voltage Sensor                :Crit Under\n"},
    {1, 0x08, "voltage Sensor                :Warn Over\n"},
    {1, 0x04, "Voltage Sensor                :Warn Under\n"},
};

// The speed is in the low three bits, so the others are masked off: 0x24 gives 4, medium. Codes
// other than 1, 4 and 7 print no line.
void printFanSpeed(const SesElement& e) {
    switch (e.bytes[3] & 0x07) {
    case 1: print("Fan Speed              :Low Speed\n"); break;
    case 4: print("Fan Speed              :Medium Speed\n"); break;
    case 7: print("Fan Speed              :High Speed\n"); break;
    default: break;
    }
}

// Byte 2 holds the reading with an offset of 20, so 45 prints as 25 and 10 prints as 246. With
// element code 5 the byte is printed as it stands.
void printTemperature(const SesElement& e) {
    print("Temperature                  : ");
    // Unsigned: a sensor below 20 degrees wraps.
    printMessage(MSG_NUMBER, int(e.code == 5 ? e.bytes[2] : u8(e.bytes[2] - 20)));
    print("\n");
}

// One block of elements: the count line, then per element its line, decoded lines and status line.
struct Block {
    const char* countLabel;
    const char* elementLabel;
    const char* statusLabel;
    void (*decode)(const SesElement& e);
};

// Fills the decode member for elements without extra lines, so printBlock can call it without a
// null test.
void noDetails(const SesElement&) {}
void powerSupplyDetails(const SesElement& e) {
    printBits(e, kPowerSupplyBits, sizeof kPowerSupplyBits / sizeof kPowerSupplyBits[0]);
}
void alarmDetails(const SesElement& e) {
    printBits(e, kAlarmBits, sizeof kAlarmBits / sizeof kAlarmBits[0]);
}
void simDetails(const SesElement& e) {
    printBits(e, kSimBits, sizeof kSimBits / sizeof kSimBits[0]);
}

const Block kSlots = {"Number of Slots              : ", "Slot                         : ",
                      "Slot Status                  : ", noDetails};
const Block kPowerSupplies = {"Number of Power Supplies     : ", "Power Supply                 : ",
                              "Power Supply Status          : ", powerSupplyDetails};
const Block kFans = {"Number of Fans               : ", "Fan                          : ",
                     "Fan Status                   : ", printFanSpeed};
const Block kTempSensors = {"Number of Temperature Sensors : ", "Temp Sensor                  : ",
                            "Temperature Sensor Status    : ", printTemperature};
const Block kAlarms = {"Number of Alarms             : ", "Alarm                        : ",
                       "Alarm Status                 : ", alarmDetails};
const Block kSims = {"Number of SIM Modules        : ", "SIM Module                   : ",
                     "SIM Module Status            :", simDetails};
const Block kChassis = {"Number of Chassis             : ", "Chassis                      : ",
                        "Chassis Status               : ", noDetails};

// Has static lifetime, so the references that the listings bind to it stay valid. It is shared and
// must stay constant.
const SesElement kZeroElement = {};

// elementAt gives element i, null for an entry the record could not hold (shown as zero).
template <class ElementAt> void printBlock(const Block& block, u32 count, ElementAt elementAt) {
    // The count alone decides how many elements are listed; an element the callback cannot supply
    // still gets its number and status line.
    printCountLine(block.countLabel, count);
    for (u32 i = 0; i < count; ++i) {
        const SesElement* e = elementAt(i);
        const SesElement& element = e ? *e : kZeroElement;
        printElementLine(block.elementLabel, i);
        block.decode(element);
        printStatus(block.statusLabel, element.code);
    }
}

// The index ties three things together: the group, its count in the record and its labels. The
// array must therefore follow the order of EnclGroup and hold kGroupCount entries, or counts would
// appear under the wrong heading.
void printBasicListing(const EnclStatusRecord& r) {
    print("\n\n");
    const Block* blocks[] = {&kSlots, &kPowerSupplies, &kFans, &kTempSensors, &kAlarms, &kSims};
    for (u8 g = 0; g < kGroupCount; ++g) {
        const EnclGroup group = EnclGroup(g);
        printBlock(*blocks[g], r.counts[g], [&](u32 i) { return r.element(group, i); });
    }
}

void printVoltage(const SesElement& e) {
    // Bytes 2 and 3 form a signed number, high byte first, scaled by 10. 0x04 0xB0 is 1200 and
    // gives 12000; 0xFF 0x9C is -100 and gives -1000. The narrowing to i16 is what makes the sign
    // appear.
    const int value = int(i16(u16(e.bytes[2] << 8 | e.bytes[3]))) * 10;
    if (value < 0) {
        // This message gets the magnitude, so -1000 is passed as 1000.
        printMessage(MSG_VOLTAGE_NEGATIVE, unsigned(-value));
    } else {
        printMessage(MSG_VOLTAGE_VALUE, unsigned(value));
    }
}

// Voltage sensors come first and are written out by hand, because their value follows the status
// text, whereas printBlock ends an element with its status line. The remaining types share
// printBlock.
void printExtendedListing(const EnclStatusExRecord& r) {
    const u32 voltages = r.count(kSesVoltage);
    printMessage(MSG_VOLTAGE_SENSOR_COUNT, int(voltages));
    for (u32 i = 0; i < voltages; ++i) {
        const SesElement* e = r.element(kSesVoltage, i);
        const SesElement& element = e ? *e : kZeroElement;
        printMessage(MSG_VOLTAGE_SENSOR, int(i));
        printBits(element, kVoltageBits, sizeof kVoltageBits / sizeof kVoltageBits[0]);
        print("Voltage Sensor Status             :");
        print(legacyElementStatusText(element.code));
        printVoltage(element);
    }
    struct TypeBlock {
        const Block* block;
        u8 type;
    };
    // Elements are looked up by type code here, so this order sets only the order of output; each
    // label set must still sit beside its own type.
    const TypeBlock blocks[] = {{&kPowerSupplies, kSesPowerSupply},
                                {&kFans, kSesCooling},
                                {&kTempSensors, kSesTemperature},
                                {&kChassis, kSesEnclosure}};
    for (const TypeBlock& b : blocks) {
        printBlock(*b.block, r.count(b.type), [&](u32 i) { return r.element(b.type, i); });
    }
}

// The failure of a status read, in the report's words; its status.
int reportSesFailure(const Run& run, u16 deviceId, const SesReadReport& report, bool basic) {
    // Without a data provider no page was involved, so one message serves both commands.
    if (report.failure == SesReadReport::NoProvider) {
        printMessage(MSG_NO_DATA_PROVIDER, run.number);
        return report.status;
    }
    // The extended listing reports any remaining failure with this message; the basic one does so
    // only for the configuration page.
    if (report.failure == SesReadReport::ConfigPage || !basic) {
        printMessage(MSG_SES_PAGE_FAILED, int(report.page), int(deviceId), unsigned(report.status));
    }
    // The basic listing adds this text for both page failures, so a configuration page failure
    // yields two outputs there.
    if (basic) {
        printStrayText("GetEnclStatusFunc: %s", sesPageFailedText(report, deviceId).c_str());
    }
    return report.status;
}

// Called after a successful extended read: elements that could not be located are named, but do
// not stop the listing.
void reportUnlocated(const SesReadReport& report) {
    for (const auto& missing : report.unlocated) {
        printStrayText("%s", unlocatedElementText(missing.first, missing.second).c_str());
    }
}

// The texts are printed only if the data was found; otherwise the four labels still appear with
// N/A, so the block keeps its shape.
void printVpd(PhysicalDevice* pd) {
    const EnclVpdTexts vpd = readEnclVpdTexts(pd);
    if (vpd.found) {
        print(("    FRU Part Number               : " + vpd.partNumber + "\n").c_str());
        print(("    Enclosure Serial Number       : " + vpd.serial + "\n").c_str());
        print(("    ESM Serial Number             : " + vpd.esmSerial + "\n").c_str());
        print(("    Enclosure Zoning Mode         : " + vpd.zoningMode + "\n").c_str());
        return;
    }
    print("    FRU Part Number               : N/A\n");
    print("    Enclosure Serial Number       : N/A \n");
    print("    ESM Serial Number             : N/A \n");
    print("    Enclosure Zoning Mode         : N/A \n");
}

// The identity block of one enclosure; 0 or the status of its failed inquiry read.
int printIdentity(const Run& run, u32 i, const EnclListEntry& e, PhysicalDevice* pd) {
    u16 partner = 0;
    // The result is kept because the partner line is printed further down, after the product data.
    const bool partnerRead = pd->getEnclPartnerDeviceId(&partner) == 0;
    std::string position = kUnavailable;
    std::string connector = kUnavailable;
    // Position and connector are filled in only when the adapter enumerates enclosures. Otherwise
    // both keep the unavailable text, and the connector also keeps it when its name cannot be
    // read.
    if (run.enumeration == 1) {
        position = std::to_string(e.position);
        std::string* name = nullptr;
        if (run.adapter->getConnectorInfoName(e.enclIndex, &name) == 0 && name != nullptr) {
            connector = *name;
        }
        // The name belongs to this function once returned, so it is copied above and freed here on
        // success and failure alike; deleting null does nothing.
        delete name;
    }
    printMessage(MSG_ENCL_IDENTITY, int(i), int(e.enclDeviceId), int(e.slots), int(e.powerSupplies), int(e.fans),
                 int(e.tempSensors), int(e.alarms), int(e.sims), int(e.pdCount), e.fault ? "Fault" : "Normal",
                 position.c_str(), connector.c_str());
    print("    Enclosure type                : ");
    print(enclTypeName(e.enclType));
    print("\n");
    printVpd(pd);
    if (partnerRead) {
        printMessage(MSG_ENCL_PARTNER_ID, int(partner));
    } else {
        printMessage(MSG_ENCL_PARTNER_TEXT, kUnavailable);
    }
    PdInfoBlock info;
    std::memset(&info, 0, sizeof info);
    // The enclosure is queried by its device id like a drive. A failure shows up only after the
    // identity lines above are already printed.
    int status = run.manager->getPdInfo(e.enclDeviceId, &info);
    if (status != 0) {
        printMessage(MSG_ADAPTER_TEXT, run.number, "Failed to get Inquiry data of the Enclosure\n");
        return status;
    }
    // These are the fixed fields of standard SCSI inquiry data. They are not terminated strings,
    // so each is cut out by offset and length: the vendor is bytes 8 to 15, the product 16 to 31,
    // the revision 32 to 35.
    const u8* inquiry = info.inquiryData;
    print("    Inquiry data                  :\n");
    print(("        Vendor Identification     : " + printableText(inquiry + 8, 8) + "\n").c_str());
    print(("        Product Identification    : " + printableText(inquiry + 16, 16) + "\n").c_str());
    print(("        Product Revision Level    : " + printableText(inquiry + 32, 4) + "\n").c_str());
    print(("        Vendor Specific           : " + printableText(inquiry + 36, 20) + "\n\n").c_str());
    return 0;
}

} // namespace

// Returns 0 when the loop runs to its end, -1 when the setup fails, and otherwise the status of
// the enclosure read that stopped it.
int EncInfoCp::process(CpController* unit, ParsedObject* parsed) {
    Run run{unitControllerNumber(unit), unit ? unit->getController() : nullptr, nullptr, nullptr, 0};
    run.manager = requireRaidManager(unit);
    if (run.manager == nullptr) {
        return -1;
    }
    u8 connectors = 0;
    // The tests run left to right and need each other: the adapter must be there before it is
    // asked about enumeration, and the connector count is queried only if enumeration is on. Any
    // failure gives the same message.
    if (run.manager->getAdapter(&run.adapter) != 0 || run.adapter == nullptr || run.adapter->isEnclosureEnumerationSupported(&run.enumeration) != 0 ||
        (run.enumeration && run.adapter->getConnectorInfoCount(&connectors) != 0)) {
        printMessage(MSG_ADAPTER_NOT_REACHED, run.number);
        return -1;
    }
    const u16 command = parsed ? parsed->getCommandId() : 0;
    std::unique_ptr<EnclListBlock> list(new EnclListBlock());
    if (run.manager->getEnclList(list.get()) != 0) {
        printMessage(MSG_ENCL_LIST_FAILED);
        return -1;
    }
    // The reported count is capped so that the loop cannot run past the entries of the block.
    const u32 count = list->count < kMaxEnclosures ? list->count : kMaxEnclosures;
    if (command == TOKEN_ENCINFO) {
        printMessage(MSG_ENCL_COUNT, run.number, int(count));
    }
    // Numbers the status listings actually printed, not the list entries: if entry 0 is skipped,
    // entry 1 appears as enclosure 0.
    int shown = 0;
    for (u32 i = 0; i < count; ++i) {
        const EnclListEntry& e = list->entries[i];
        PhysicalDevice* pd = run.manager->getPd(e.enclDeviceId);
        // An entry without a device object is passed over silently, so fewer enclosures may be
        // printed than the count line announced.
        if (pd == nullptr) {
            continue;
        }
        if (command == TOKEN_ENCINFO) {
            int status = printIdentity(run, i, e, pd);
            // A failed identity ends the whole command, and the enclosures after it are not shown.
            if (status != 0) {
                return status;
            }
        }
        // Comes after the identity on purpose of order: an enclosure with this index still has its
        // identity printed, but its element status is not read.
        if (e.enclIndex == kNoConnector) {
            continue;
        }
        // Created anew for each enclosure, so unlocated elements or a failure of one are not
        // carried to the next.
        SesReadReport report;
        if (command == TOKEN_ENCSTATUS) {
            EnclStatusRecord record;
            if (readEnclStatus(run.controller, e.enclDeviceId, &record, &report) != 0) {
                return reportSesFailure(run, e.enclDeviceId, report, true);
            }
            print("Enclosure ");
            printMessage(MSG_NUMBER, shown++);
            printBasicListing(record);
        } else if (command == TOKEN_ENCINFO) {
            EnclStatusExRecord record;
            if (readEnclStatusEx(run.controller, e.enclDeviceId, &record, &report) != 0) {
                return reportSesFailure(run, e.enclDeviceId, report, false);
            }
            reportUnlocated(report);
            printExtendedListing(record);
        }
    }
    return 0;
}

// Both commands lead to this class; process tells them apart by the command id of the parsed
// object.
LEGACY_CP_REGISTRATION(EncInfoCp, TOKEN_ENCINFO, TOKEN_ENCSTATUS);

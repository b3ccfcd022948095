// /cx/eX|eall show: one summary row per enclosure and its details.
#include "CpMgmt/CmdPro/enclosures/ShowEncInfoCp.h"

#include <cstring>
#include <memory>
#include <vector>

#include "CpMgmt/CmdPro/enclosures/EnclTexts.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/StrayText.h"
#include "fwdata/enclosures/EnclStatus.h"
#include "wire/blocks/DeviceLists.h"
#include "wire/blocks/PdInfo.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

const char kUnavailable[] = "Unavailable";
const char kLegend[] = "EID-Enclosure Device ID |PD-Physical drive count |PS-Power Supply count|\n"
                       "TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count \n";

// Trailing white space removed; an empty text becomes one blank.
std::string trimTrailingSpaces(std::string text) {
    const size_t end = text.find_last_not_of(" \t\n\v\f\r");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text.empty() ? std::string(" ") : text;
}

std::string inquiryText(const u8* inquiry, u32 offset, u32 length) {
    return trimTrailingSpaces(printableText(inquiry + offset, length));
}

// The text that the last set condition gives, else the fallback (null: no member).
struct Condition {
    u8 byte;
    u8 mask;
    const char* text;
};
template <size_t N> const char* lastCondition(const SesElement& e, const Condition (&conditions)[N], const char* fallback) {
    const char* text = fallback;
    for (const Condition& c : conditions) {
        if (e.bytes[c.byte] & c.mask) {
            text = c.text;
        }
    }
    return text;
}

const Condition kPowerSupplyStates[] = {{3, 0x01, "DC Failed"},         {3, 0x02, "AC Failed"},
                                        {3, 0x10, "Device is Off"},     {3, 0x08, "Over Temperature Failed"},
                                        {2, 0x02, "DC Over Current"},   {2, 0x04, "DC Under Voltage"},
                                        {2, 0x08, "DC Over Voltage"}};
const Condition kAlarmStates[] = {{3, 0x40, "Alarm Muted"},
                                  {3, 0x02, "Critical Sound if Alarm Not Muted"},
                                  {3, 0x04, "Non Critical Sound if Alarm Not Muted"}};
const Condition kVoltageStates[] = {{1, 0x02, "Crit Over"}, {1, 0x01, "Crit Under"}, {1, 0x08, "Warn Over"},
                                    {1, 0x04, "Warn Under"}};

const SesElement kZeroElement = {};

void addElementStatus(u32 code, json::Object& element) {
    element["Status"] = elementStatusText(code);
}

// One section: an object per element, built by fill; no section without elements.
template <class ElementAt, class Fill>
void addSection(json::Object& target, const char* section, const char* indexKey, u32 count, ElementAt elementAt,
                Fill fill) {
    json::Array elements;
    for (u32 i = 0; i < count; ++i) {
        const SesElement* e = elementAt(i);
        json::Object element;
        element[indexKey] = json::Integer(long(i));
        fill(e ? *e : kZeroElement, element);
        elements.Insert(element);
        target[section] = elements;
    }
}

void statusOnly(const SesElement& e, json::Object& element) {
    addElementStatus(e.code, element);
}

} // namespace

ShowEncInfoCp::ShowEncInfoCp(unsigned short variant) : ObCliRootCp(variant) {}

int ShowEncInfoCp::addEnclElementSections(const EnclStatusRecord& r, json::Object& target) {
    auto of = [&r](EnclGroup group) { return [&r, group](u32 i) { return r.element(group, i); }; };
    addSection(target, "Slot Info", "Slot", r.counts[kGroupSlots], of(kGroupSlots), statusOnly);
    addSection(target, "Power Supply Info", "Power Supply", r.counts[kGroupPowerSupplies], of(kGroupPowerSupplies),
               [](const SesElement& e, json::Object& element) {
                   element["State"] = lastCondition(e, kPowerSupplyStates, "OK");
                   addElementStatus(e.code, element);
               });
    addSection(target, "Fan Info", "Fan", r.counts[kGroupFans], of(kGroupFans),
               [](const SesElement& e, json::Object& element) {
                   const u8 speed = e.bytes[3] & 0x07;
                   const char* text = speed == 1 ? "Low Speed" : speed == 4 ? "Medium Speed" : speed == 7 ? "High Speed" : nullptr;
                   if (text != nullptr) {
                       element["Fan Speed"] = text;
                   }
                   addElementStatus(e.code, element);
               });
    addSection(target, "Temperature Sensor Info", "Temperature Sensor", r.counts[kGroupTempSensors],
               of(kGroupTempSensors), [](const SesElement& e, json::Object& element) {
                   element["Temperature"] = json::Integer(long(e.bytes[2]) - 20);
                   addElementStatus(e.code, element);
               });
    addSection(target, "Alarm Info", "Alarm", r.counts[kGroupAlarms], of(kGroupAlarms),
               [](const SesElement& e, json::Object& element) {
                   addElementStatus(e.code, element);
                   if (const char* state = lastCondition(e, kAlarmStates, nullptr)) {
                       element["State"] = state;
                   }
               });
    addSection(target, "SIM Info", "SIM Module", r.counts[kGroupSims], of(kGroupSims),
               [](const SesElement& e, json::Object& element) {
                   addElementStatus(e.code, element);
                   if (e.bytes[2] & 0x01) {
                       element["Report Set"] = "Yes";
                   }
               });
    return 0;
}

int ShowEncInfoCp::addEnclExtElementSections(const EnclStatusExRecord& r, json::Object& target) {
    auto of = [&r](u8 type) { return [&r, type](u32 i) { return r.element(type, i); }; };
    addSection(target, "Voltage Sensor Info", "Voltage Sensor", r.count(kSesVoltage), of(kSesVoltage),
               [](const SesElement& e, json::Object& element) {
                   if (const char* state = lastCondition(e, kVoltageStates, nullptr)) {
                       element["State"] = state;
                   }
                   addElementStatus(e.code, element);
                   const long millivolts = long(i16(u16(e.bytes[2] << 8 | e.bytes[3]))) * 10;
                   element[millivolts < 0 ? "Voltage (in mV)" : "Voltage(in mV)"] = json::Integer(millivolts);
               });
    addSection(target, "Chassis Info", "Chassis", r.count(kSesEnclosure), of(kSesEnclosure), statusOnly);
    return 0;
}

int ShowEncInfoCp::report(int status, const std::string& text) {
    setStatus(u32(status), text);
    return -1;
}

void ShowEncInfoCp::addFailureRow(u32 enclosure, int status, const std::string& text) {
    json::Object row;
    fillEnclStatusRow(getControllerId(), enclosure, u32(status), text, row);
    detailedStatus->Insert(row);
}

int ShowEncInfoCp::reportSesFailure(u16 deviceId, const SesReadReport& failure, bool basic) {
    if (failure.failure == SesReadReport::NoProvider) {
        return report(-1, "Failed to Get ZED instance");
    }
    const bool basicStatusPage = basic && failure.failure == SesReadReport::StatusPage;
    return report(-1, std::string(basicStatusPage ? "GetEnclStatusFunc: " : "") + sesPageFailedText(failure, deviceId));
}

int ShowEncInfoCp::connectorText(u8 connector, std::string* text) {
    u8 supported = 0;
    if (adapter->isEnclosureEnumerationSupported(&supported) != 0) {
        return report(-1, "Failed to get Connector Info");
    }
    *text = kUnavailable;
    std::string* name = nullptr;
    if (supported && adapter->getConnectorInfoName(connector, &name) == 0 && name != nullptr) {
        *text = *name;
    }
    delete name;
    return 0;
}

int ShowEncInfoCp::readInquiry(u16 deviceId, u8* inquiry) {
    PdInfoBlock info;
    std::memset(&info, 0, sizeof info);
    const int status = raidManager->getPdInfo(deviceId, &info);
    if (status != 0) {
        const std::string text = getFwStatusText(status);
        addFailureRow(deviceId, status, text.empty() ? "Failed to get Enclosure PD Info" : text);
        return -2;
    }
    std::memcpy(inquiry, info.inquiryData, sizeof info.inquiryData);
    return 0;
}

int ShowEncInfoCp::addEnclSummaryRow(const EnclListEntry& e, json::Array& rows) {
    if (raidManager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        return report(-1, "Failed communicating with adapter.");
    }
    std::string port;
    if (connectorText(e.enclIndex, &port) != 0) {
        return -1;
    }
    json::Object row;
    row["EID"] = json::Integer(e.enclDeviceId);
    row["State"] = e.fault ? "Fault" : "OK";
    row["Slots"] = json::Integer(e.slots);
    row["PD"] = json::Integer(e.pdCount);
    row["PS"] = json::Integer(e.powerSupplies);
    row["Fans"] = json::Integer(e.fans);
    row["TSs"] = json::Integer(e.tempSensors);
    row["Alms"] = json::Integer(e.alarms);
    row["SIM"] = json::Integer(e.sims);
    row["Port#"] = port;
    u8 inquiry[sizeof(PdInfoBlock::inquiryData)];
    if (readInquiry(e.enclDeviceId, inquiry) != 0) {
        return -2;
    }
    row["ProdID"] = inquiryText(inquiry, 16, 16);
    row["VendorSpecific"] = inquiryText(inquiry, 36, 20);
    rows.Insert(row);
    return 0;
}

int ShowEncInfoCp::addEnclDetails(const EnclListEntry& e, json::Object& target) {
    if (raidManager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        return report(-1, "Failed communicating with adapter.");
    }
    PhysicalDevice* pd = raidManager->getPd(e.enclDeviceId);
    if (pd == nullptr) {
        addFailureRow(e.enclDeviceId, -1, "Failed to get PD Info");
        return -2;
    }
    u16 partner = 0;
    const bool partnerRead = pd->getEnclPartnerDeviceId(&partner) == 0;
    std::string connector;
    if (connectorText(e.enclIndex, &connector) != 0) {
        return -1;
    }
    json::Object information;
    information["Device ID"] = json::Integer(e.enclDeviceId);
    information["Position"] = json::Integer(e.position);
    information["Connector Name"] = connector;
    information["Enclosure Type"] = enclTypeName(e.enclType);
    information["Status"] = e.fault ? "Faulty" : "OK";
    const EnclVpdTexts vpd = readEnclVpdTexts(pd);
    information["FRU Part Number"] = vpd.found ? vpd.partNumber : "N/A";
    information["Enclosure Serial Number"] = vpd.found ? vpd.serial : "N/A";
    information["ESM Serial Number"] = vpd.found ? vpd.esmSerial : "N/A";
    information["Enclosure Zoning Mode"] = vpd.found ? vpd.zoningMode : "N/A";
    if (partnerRead) {
        information["Partner Device ID"] = json::Integer(partner);
    } else {
        information["Partner Device ID"] = kUnavailable;
    }
    u8 inquiry[sizeof(PdInfoBlock::inquiryData)];
    if (readInquiry(e.enclDeviceId, inquiry) != 0) {
        return -2;
    }
    json::Object inquiryData;
    inquiryData["Vendor Identification"] = inquiryText(inquiry, 8, 8);
    inquiryData["Product Identification"] = inquiryText(inquiry, 16, 16);
    inquiryData["Product Revision Level"] = inquiryText(inquiry, 32, 4);
    target["Information"] = information;
    target["Inquiry Data"] = inquiryData;
    return 0;
}

int ShowEncInfoCp::addEnclStatus(const EnclListEntry& e, json::Object& target) {
    Controller* controller = cpController ? cpController->getController() : nullptr;
    SesReadReport failure;
    std::unique_ptr<EnclStatusRecord> basic(new EnclStatusRecord());
    if (readEnclStatus(controller, e.enclDeviceId, basic.get(), &failure) != 0) {
        return reportSesFailure(e.enclDeviceId, failure, true);
    }
    if (failure.bothSlotKinds) {
        printStrayText("GetEnclStatusFunc: Both Array Device and Device Elements were found!! One will override "
                       "the other depending upon occurrence in config struct");
    }
    addEnclElementSections(*basic, target);
    std::unique_ptr<EnclStatusExRecord> extended(new EnclStatusExRecord());
    if (readEnclStatusEx(controller, e.enclDeviceId, extended.get(), &failure) != 0) {
        return reportSesFailure(e.enclDeviceId, failure, false);
    }
    if (!failure.unlocated.empty()) {
        return report(-1, unlocatedElementText(failure.unlocated.front().first, failure.unlocated.front().second));
    }
    addEnclExtElementSections(*extended, target);
    return 0;
}

int ShowEncInfoCp::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    RaidManager* manager = command ? unitRaidManager(unit) : nullptr;
    if (manager == nullptr) {
        return report(-1, "Failed to get Raid Manager instance.");
    }
    raidManager = manager;
    cpController = unit;
    ObjectListView objects(command->getObjectList());
    const bool details = objects.countObjects(TOKEN_ALL) != 0;
    const bool status = !details && objects.countObjects(TOKEN_STATUS) != 0;
    const bool all = isAllObjects(objects.getObject(TOKEN_OBJ_ENCLOSURE, 0));
    std::unique_ptr<EnclListBlock> list(new EnclListBlock());
    int read = manager->getEnclList(list.get());
    if (read != 0) {
        report(-1, "Failed to get list of Enclosures.");
        return read;
    }
    const u32 listed = list->count < kMaxEnclosures ? list->count : kMaxEnclosures;
    std::vector<long> ids;
    for (u32 k = all ? 1 : 0; k < objects.countObjects(TOKEN_OBJ_ENCLOSURE); ++k) {
        ids.push_back(getObjectNumber(objects.getObject(TOKEN_OBJ_ENCLOSURE, k)));
    }
    for (u32 i = 0; all && i < listed; ++i) {
        ids.push_back(list->entries[i].enclDeviceId);
    }
    if (all && !details && !status && listed == 0) {
        setStatus(0, "No Enclosures found");
        return 0;
    }
    const int controller = getControllerId();
    bool failed = false;
    for (long id : ids) {
        const EnclListEntry* e = nullptr;
        for (u32 i = 0; i < listed; ++i) {
            e = list->entries[i].enclDeviceId == id ? &list->entries[i] : e;
        }
        if (e == nullptr) {
            addFailureRow(u32(id), -1, "Enclosure not found");
            failed = true;
            continue;
        }
        const std::string key = printed("Enclosure /c%d/e%d ", controller, int(e->enclDeviceId));
        int result = 0;
        if (!details && !status) {
            json::Array rows;
            for (u32 i = 0; i < (all ? listed : 1) && result != -1; ++i) {
                const int one = addEnclSummaryRow(all ? list->entries[i] : *e, rows);
                result = one != 0 ? one : result;
            }
            if (result == -1) {
                return -1;
            }
            failed = failed || result == -2;
            for (json::Array::iterator it = rows.Begin(); it != rows.End(); ++it) {
                responseArray->Insert(*it);
            }
            if (!responseArray->Empty()) {
                (*responseData)["Properties"] = *responseArray;
                (*responseData)[json::LEGACY_MESSAGE] = std::string(kLegend);
            }
            if (all) {
                break;
            }
            continue;
        }
        json::Object section;
        if (details) {
            json::Array rows;
            result = addEnclDetails(*e, section);
            result = result == 0 ? addEnclSummaryRow(*e, rows) : result;
            if (result == 0) {
                section["Properties"] = rows;
                (*responseData)[key] = section;
                (*responseData)[json::LEGACY_MESSAGE] = std::string(kLegend);
            }
        } else if (e->enclIndex != kNoConnector) {
            result = addEnclStatus(*e, section);
            if (result == 0) {
                (*responseData)[key] = section;
            }
        }
        if (result == -1) {
            return -1;
        }
        failed = failed || result == -2;
    }
    setStatus(failed ? 1 : 0, std::string());
    return failed ? 1 : 0;
}

OBJECT_SYNTAX_CREATOR(ShowEncInfoCp)

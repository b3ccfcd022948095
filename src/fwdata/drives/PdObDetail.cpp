// The object-syntax detail of one drive (show all): its table row and legend, then the State, Device
// attributes and Policies/Settings sections and the inquiry data; tape drives have a form of their own.
// Also the drive's security key id.
#include <cstring>
#include <utility>

#include "core/SizeText.h"
#include "core/json/Elements.h"
#include "ctrl/DataProvider.h"
#include "fwdata/AllowedOps.h"
#include "fwdata/drives/DriveTexts.h"
#include "fwdata/FwRead.h"
#include "fwdata/drives/PdDataZed.h"
#include "fwdata/ReportText.h"
#include "raid/Adapter.h"

namespace {

constexpr u8 kScsiTypeTape = 1;
constexpr u8 kInterfaceSata = 3;
// Any kind of data provider: the SCSI commands to the drive need one.
constexpr i8 kAnyProvider = -1;
constexpr u8 kNoTemperature = 255;
constexpr u32 kTemperatureLogSize = 32;
constexpr u32 kTemperatureLogCurrent = 9;
constexpr u32 kIdentifySize = 512;
constexpr u32 kIdentitySerialTail = 12; // the last eight of the 20 serial characters
constexpr u32 kInquiryTextBytes = 128;
constexpr u32 kInquirySerialOffset = 36;
constexpr u32 kInquirySerialLength = 20;
// The record holds the SAS addresses of two paths.
constexpr u32 kShownPorts = 2;
constexpr u8 kPassivePathBits = 0x0F;
constexpr u32 kBridgePageSize = 158;

const char* yesNo(bool set) {
    return set ? "Yes" : "No";
}

std::string temperatureText(u8 celsius) {
    std::string text;
    appendf(text, " %dC (%s F)", celsius, pdFahrenheitText(celsius).c_str());
    return text;
}

std::string sizeWithSectors(u64 blocks, u16 blockSize) {
    std::string text = sizeText(blocksToKb(blocks, blockSize));
    appendf(text, " [0x%llx Sectors]", static_cast<unsigned long long>(blocks));
    return text;
}

// "M-D-YYYY  h:m:s" and a line feed; "N/A" without a month.
std::string diagnosticsText(const u8* d) {
    if (d[2] == 0) {
        return "N/A";
    }
    std::string text;
    appendf(text, "%d%s%d%s%d%s %d%s%d%s%d\n", d[2], "-", d[3], "-", d[0] | d[1] << 8, " ", d[4], ":", d[5],
            ":", d[6]);
    return text;
}

// Two hexadecimal digits and a blank per byte; the text writer breaks it into lines of 16 bytes.
json::String inquiryDataText(const u8* data) {
    std::string text;
    appendHexBytes(text, data, kInquiryTextBytes);
    return json::String(std::move(text), true);
}

} // namespace

int PdDataZed::addInquiryData(u8 interfaceType, json::Object& section) {
    u8 data[kIdentifySize] = {};
    int status = 0;
    if (interfaceType == kInterfaceSata) {
        status = getAtaIdentifyData(data);
    } else if (DataProvider::getInstance(kAnyProvider) == nullptr) {
        return -1;
    } else {
        status = readStandardInquiry(data);
    }
    if (status == 0) {
        section["Inquiry Data"] = inquiryDataText(data);
    }
    return 0;
}

int PdDataZed::addDetailedInfo(json::Object& out) {
    int status = loadInfo();
    if (status != 0) {
        return status;
    }
    const PdInfoBlock& r = *info;
    const std::string path = drivePathText(controllerIndex(controller), r.enclDeviceId, r.slotNumber);
    const u8 interfaceType = static_cast<u8>(r.ddfType >> kPdDdfInterfaceShift);
    if (r.scsiDeviceType == kScsiTypeTape) {
        json::Object tape;
        tape["Device Id"] = json::Integer(r.deviceId);
        tape["SCSI Device Type"] = "Tape";
        tape["Interface Type"] = pdInterfaceText(r.interfaceType);
        tape["Link Speed"] = pdSpeedText(r.linkSpeed);
        if ((status = addInquiryData(interfaceType, tape)) != 0) {
            return status;
        }
        out["Tape Drive " + path] = std::move(tape);
        return 0;
    }

    json::Object state;
    state["Shield Counter"] = json::Integer(r.shieldCounter);
    state["Media Error Count"] = json::Integer(long(r.mediaErrorCount));
    state["Other Error Count"] = json::Integer(long(r.otherErrorCount));
    u8 temperature = r.temperature;
    if (!adapterFlag(controller, &Adapter::isTemperatureSupported) || temperature == kNoTemperature) {
        u8 page[kTemperatureLogSize] = {};
        getTemperatureLogPage(page);
        temperature = page[kTemperatureLogCurrent];
        state["Drive Temperature"] = temperature != 0 ? temperatureText(temperature) : std::string("N/A");
    } else {
        state["Drive Temperature"] = temperatureText(temperature);
    }
    state["Predictive Failure Count"] = json::Integer(long(r.predFailCount));
    state["S.M.A.R.T alert flagged by drive"] = yesNo(r.predFailCount != 0);

    json::Object device;
    if (interfaceType == kInterfaceSata) {
        u8 identity[68] = {};
        u8 length = 0;
        device["SN"] =
            getAtaIdentityText(identity, &length) == 0
                ? printableText(identity + kIdentitySerialTail, kInquirySerialLength - kIdentitySerialTail)
                : std::string("N/A");
    } else if (DataProvider::getInstance(kAnyProvider) == nullptr) {
        return -1;
    } else {
        u8 inquiry[kInquiryLength] = {};
        device["SN"] = readStandardInquiry(inquiry) == 0
                           ? printableText(inquiry + kInquirySerialOffset, kInquirySerialLength)
                           : std::string("N/A");
    }
    u8 found = 0;
    u8 partNumber[12] = {};
    getVendorPartNumber(&found, partNumber);
    if (found) {
        device["FRU/CRU"] = printableText(partNumber, sizeof partNumber);
    }
    char wwn[512] = {};
    getWwnText(wwn);
    wwn[sizeof wwn - 1] = '\0';
    device["WWN"] = wwn;
    device["Firmware Revision"] = rawChars(r.inquiryData + 32, 4);
    const u16 block = r.userDataBlockSize;
    device["Raw size"] = sizeWithSectors(r.rawSize, block);
    device["Coerced size"] = sizeWithSectors(r.coercedSize, block);
    device["Non Coerced size"] = sizeWithSectors(r.nonCoercedSize, block);
    device["Device Speed"] = pdSpeedText(r.deviceSpeed);
    device["Link Speed"] = pdSpeedText(r.linkSpeed);
    device["Drive write cache"] = (r.piFlags & 0x40) ? "Enabled" : "Disabled";
    if (adapterFlag(controller, &Adapter::isEmulatedDriveSupported)) {
        device["Logical Sector Size"] = pdBlockSizeText(block);
        device["Physical Sector Size"] = pdBlockSizeText(u32(block) << (r.emulationShift % 32));
    } else {
        device["Sector Size"] = pdBlockSizeText(block);
    }

    json::Object policies;
    addPolicies(policies);

    json::Object detail;
    detail["Drive " + path + " State"] = std::move(state);
    detail["Drive " + path + " Device attributes"] = std::move(device);
    detail["Drive " + path + " Policies/Settings"] = std::move(policies);
    if ((status = addInquiryData(interfaceType, detail)) != 0) {
        return status;
    }
    json::Object row;
    addToDriveTable(row);
    json::Array rows;
    rows.Insert(std::move(row));
    out["Drive " + path] = std::move(rows);
    out["Legacy Message"] = getTableLegend();
    out["Drive " + path + " - Detailed Information"] = std::move(detail);
    return 0;
}

void PdDataZed::addPolicies(json::Object& section) {
    const PdInfoBlock& r = *info;
    u8 group = 0;
    u8 span = 0;
    u8 row = 0;
    if (getDrivePosition(&group, &span, &row) == 0) {
        std::string text;
        appendf(text, "DriveGroup:%d, Span:%d, Row:%d", group, span, row);
        section["Drive position"] = std::move(text);
    }
    section["Enclosure position"] = json::Integer(r.enclPosition);
    // Without an adapter the controller counts as one of eight phys at most.
    Adapter* adapter = controllerAdapter(controller);
    u8 morePhys = 0;
    if (adapter == nullptr || adapter->isMoreThan8PhysSupported(&morePhys) == 0) {
        section["Connected Port Number"] = connectedPortsText(morePhys != 0);
    }
    section["Sequence Number"] = json::Integer(r.seqNum);
    section["Commissioned Spare"] = yesNo(r.piFlags & 0x80);
    section["Emergency Spare"] = yesNo(r.spareFlags & 0x01);
    section["Last Predictive Failure Event Sequence Number"] = json::Integer(long(r.lastPredFailEventSeqNum));
    section["Successful diagnostics completion on"] = diagnosticsText(r.diagCompletion);
    const u16 sec = r.securityFlags;
    section["SED Capable"] = yesNo(sec & PD_SEC_FDE_CAPABLE);
    section["SED Enabled"] = yesNo(sec & PD_SEC_FDE_ENABLED);
    section["Secured"] = yesNo(sec & PD_SEC_SECURED);
    section["Locked"] = yesNo(sec & PD_SEC_LOCKED);
    section["Needs EKM Attention"] = yesNo(sec & PD_SEC_EKM_ATTENTION);
    const bool piEligible = (r.piFlags & 0x10) != 0;
    section["PI Eligible"] = yesNo(piEligible);
    if (piEligible) {
        section["Drive is formatted for PI"] = yesNo(r.piFlags & 0x08);
        const u8 piType = r.piFlags & 0x07;
        if (piType == 0) {
            section["PI type"] = "No PI";
        } else {
            section["PI type"] = json::Integer(piType);
        }
        section["Number of bytes of user data in LBA"] = pdBlockSizeText(r.userDataBlockSize);
    }
    section["Wide Port Capable"] = yesNo(r.pathFlags & 0x80);
    json::Array ports;
    const u8 passive = r.pathFlags & kPassivePathBits;
    const u32 paths = r.pathCount < kShownPorts ? r.pathCount : kShownPorts;
    for (u32 i = 0; i < paths; ++i) {
        const bool isPassive = (passive >> i) & 1;
        const u8 speed = isPassive || (i == 1 && passive == 0) ? r.passiveLinkSpeed : r.linkSpeed;
        std::string address;
        appendf(address, "0x%llx", static_cast<unsigned long long>(r.sasAddress[i]));
        json::Object port;
        port["Port"] = json::Integer(long(i));
        port["Status"] = isPassive ? "Passive" : "Active";
        port["Linkspeed"] = pdSpeedText(speed);
        port["SAS address"] = std::move(address);
        ports.Insert(std::move(port));
    }
    section["Port Information"] = std::move(ports);
    if (r.sataBridge != 0) {
        section["SasSataBridge Vendor"] = printableText(r.bridgeVendor, 8);
        section["SasSataBridge Product Id"] = printableText(r.bridgeProductId, 8);
        section["SasSataBridge Product Revision Level"] = printableText(r.bridgeRevision, 4);
        u8 page[kBridgePageSize] = {};
        if (getSataBridgeLogPage(page, r.deviceId) == 0) {
            section["SasSataBridge FW Version"] = rawChars(page + 126, 12);
            section["SasSataBridge BTLDR Version"] = rawChars(page + 138, 12);
            section["SasSataBridge CFG Version"] = rawChars(page + 150, 8);
        }
    }
}

std::string PdDataZed::connectedPortsText(bool morePhys) {
    const PdInfoBlock& r = *info;
    std::string ports;
    u8* addresses = nullptr;
    if (!morePhys) {
        for (int bit = 0; bit < 8; ++bit) {
            if (r.connectedPorts & (1 << bit)) {
                appendf(ports, "%d ", bit);
            }
        }
    } else if (getSasAddress(&addresses) == 0 && addresses != nullptr) {
        u64 first = 0;
        u64 second = 0;
        std::memcpy(&first, addresses, sizeof first);
        std::memcpy(&second, addresses + sizeof first, sizeof second);
        if (first != 0) {
            appendf(ports, "%d(path0) ", r.connectedPorts & 0x0F);
        }
        if (second != 0) {
            appendf(ports, "%d(path1) ", r.connectedPorts >> 4);
        }
    }
    return ports;
}

int PdDataZed::getKeyId(std::string* out) {
    u16 deviceId = 0;
    int status = getDeviceId(&deviceId);
    return status != 0 ? status : readKeyIdText(controller, deviceId, out);
}

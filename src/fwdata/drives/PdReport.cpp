// The three legacy drive reports: identity and counters (toString), sizes, state, firmware level,
// addresses and inquiry data (toPdListString), security, speeds, media, temperature, PI, ports and
// bridge (toSecurityString).
#include <cstring>

#include "core/TableLookup.h"
#include "fwdata/drives/DriveTexts.h"
#include "fwdata/drives/PdDataZed.h"
#include "fwdata/ReportText.h"
#include "raid/Adapter.h"

namespace {

constexpr u8 kScsiTypeTape = 1;
constexpr u8 kInterfaceSas = 2;
constexpr u8 kInterfaceSata = 3;
constexpr u16 kNoCfgState = 0xFFFF;

// Firmware state texts; the states with a power variant name the three texts (spun up, transition,
// spun down).
struct StateRow {
    u16 state;
    const char* texts[3];
};
const StateRow kStateRows[] = {
#define PD_LEGACY_STATE(state, up, transition, down) {state, {up, transition, down}},
#include "fwdata/drives/PdLegacyStateTexts.def"
#undef PD_LEGACY_STATE
};

const char* stateText(u16 state, u8 powerState) {
    for (const StateRow& row : kStateRows) {
        if (row.state != state) {
            continue;
        }
        if (row.texts[1] == nullptr || powerState == 0) {
            return row.texts[0];
        }
        return powerState == 255 ? row.texts[1] : row.texts[2];
    }
    return "Unknown";
}

void appendSizeLine(std::string& text, const char* label, u64 blocks, u16 blockSize) {
    appendf(text, "%s: %s [0x%llx Sectors]\n", label, sizeText(blocksToKb(blocks, blockSize)).c_str(),
            static_cast<unsigned long long>(blocks));
}

void appendSectorValue(std::string& text, u16 blockSize) {
    if (blockSize == 0 || blockSize == 512) {
        text += "512 \n";
    } else {
        appendf(text, " %d\n", blockSize);
    }
}

} // namespace

std::string PdDataZed::toString() {
    if (loadInfo() != 0) {
        return std::string();
    }
    const PdInfoBlock& r = *info;
    std::string text;
    text.reserve(kReportRoom);
    if (r.scsiDeviceType == kScsiTypeTape) {
        appendf(text, "Device Id: %d\n", r.deviceId);
        text += "Inquiry Data: " + printableText(r.inquiryData + 8, 48) + "\n";
        text += "SCSI Device Type : Tape\n";
        appendf(text, "Interface Type: %s\nLink Speed: %s \n", pdInterfaceText(r.interfaceType),
                pdSpeedText(r.linkSpeed));
        return text;
    }
    if (r.enclDeviceId == 0xFFFF) {
        appendf(text, "Enclosure Device ID: N/A\nSlot Number: %d\n", r.slotNumber);
    } else {
        appendf(text, "Enclosure Device ID: %d\nSlot Number: %d\n", r.enclDeviceId, r.slotNumber);
    }
    u8 group = 0;
    u8 span = 0;
    u8 arm = 0;
    if (getDrivePosition(&group, &span, &arm) == 0) {
        appendf(text, "Drive's position: DiskGroup: %d, Span: %d, Arm: %d\n", group, span, arm);
    }
    char wwn[512] = {};
    getWwnText(wwn);
    wwn[sizeof wwn - 1] = '\0';
    // One format for the rest of the lines: each appendf call has a fixed cost.
    appendf(text,
            "Enclosure position: %d\nDevice Id: %d\nWWN: %s\nSequence Number: %d\nMedia Error Count: %lu\n"
            "Other Error Count: %lu\nPredictive Failure Count: %lu\n"
            "Last Predictive Failure Event Seq Number: %lu\nPD Type: %s\n",
            r.enclPosition, r.deviceId, wwn, r.seqNum, static_cast<unsigned long>(r.mediaErrorCount),
            static_cast<unsigned long>(r.otherErrorCount), static_cast<unsigned long>(r.predFailCount),
            static_cast<unsigned long>(r.lastPredFailEventSeqNum),
            pdInterfaceText(r.ddfType >> kPdDdfInterfaceShift));
    return text;
}

std::string PdDataZed::toPdListString() {
    if (loadInfo() != 0 || info->scsiDeviceType == kScsiTypeTape) {
        return std::string();
    }
    const PdInfoBlock& r = *info;
    u16 block = r.userDataBlockSize;
    std::string text;
    text.reserve(kReportRoom);
    appendSizeLine(text, "Raw Size", r.rawSize, block);
    appendSizeLine(text, "Non Coerced Size", r.nonCoercedSize, block);
    appendSizeLine(text, "Coerced Size", r.coercedSize, block);
    if (adapterFlag(controller, &Adapter::isEmulatedDriveSupported)) {
        text += "Logical Sector Size: ";
        appendSectorValue(text, block);
        u32 physical = block == 0 ? 512u : block;
        appendf(text, "Physical Sector Size:  %u\n",
                r.emulationShift < 16 ? physical << r.emulationShift : 0u);
    } else {
        text += "Sector Size: ";
        appendSectorValue(text, block);
    }
    bool cfgSet = cfgState != kNoCfgState;
    appendf(text, "%s%s\n", "Firmware state: ", stateText(cfgSet ? cfgState : r.firmwareState, r.powerState));
    if (adapterFlag(controller, &Adapter::isEmergencySpareSupported) && !cfgSet &&
        (r.ddfType & PD_DDF_CONFIGURED) != 0) {
        appendf(text, "Commissioned Spare : %s\nEmergency Spare : %s\n", (r.piFlags & 0x80) ? "Yes" : "No",
                (r.spareFlags & 0x01) ? "Yes" : "No");
    }
    text += "Device Firmware Level: " + rawChars(r.inquiryData + 32, 4);
    appendf(text, "\n%s%d\n", "Shield Counter: ", r.shieldCounter);
    const u8* d = r.diagCompletion;
    int year = d[0] | d[1] << 8;
    if (d[2] != 0) {
        appendf(text, "%s %d%s%d%s%d%s %d%s%d%s%d\n",
                "Successful diagnostics completion on (MM-DD-YYYY): ", d[2], "-", d[3], "-", year, " ", d[4],
                ":", d[5], ":", d[6]);
    } else {
        appendf(text, "%s %s\n", "Successful diagnostics completion on : ", "N/A");
    }
    // The record holds the addresses of two paths.
    u32 paths = r.pathCount < 2 ? r.pathCount : 2;
    for (u32 i = 0; i < paths; ++i) {
        appendf(text, "SAS Address(%d): 0x%llx\n", static_cast<int>(i),
                static_cast<unsigned long long>(r.sasAddress[i]));
    }
    bool queried = false;
    bool morePhys = adapterFlag(controller, &Adapter::isMoreThan8PhysSupported, &queried);
    if (queried) {
        text += "Connected Port Number: " + connectedPortsText(morePhys);
        text += "\n";
    }
    text += "Inquiry Data: ";
    u8 identity[68] = {};
    u8 identityLength = 0;
    bool haveIdentity =
        r.interfaceType == kInterfaceSata && getAtaIdentityText(identity, &identityLength) == 0;
    if (haveIdentity) {
        text += printableText(identity, sizeof identity);
    } else {
        text += printableText(r.inquiryData + 8, 48);
    }
    u8 found = 0;
    u8 partNumber[12] = {};
    if (r.interfaceType == kInterfaceSas) {
        getVendorPartNumber(&found, partNumber);
    } else if (haveIdentity) {
        const u8* model = identity + 20;
        if (std::memcmp(model + 36, "IBM", 3) == 0) {
            std::memcpy(partNumber, model + 20, 8);
            found = 1;
        }
    }
    if (found) {
        text += "\nIBM FRU/CRU: " + printableText(partNumber, sizeof partNumber);
    }
    return text;
}

std::string PdDataZed::toSecurityString() {
    if (loadInfo() != 0 || info->scsiDeviceType == kScsiTypeTape) {
        return std::string();
    }
    const PdInfoBlock& r = *info;
    u16 sec = r.securityFlags;
    std::string text;
    text.reserve(kReportRoom);
    appendf(text, "FDE Capable: %s\nFDE Enable: %s\nSecured: %s\nLocked: %s\nNeeds EKM Attention: %s\n",
            (sec & PD_SEC_FDE_CAPABLE) ? "Capable" : "Not Capable",
            (sec & PD_SEC_FDE_ENABLED) ? "Enable" : "Disable", (sec & PD_SEC_SECURED) ? "Secured" : "Unsecured",
            (sec & PD_SEC_LOCKED) ? "Locked" : "Unlocked", (sec & PD_SEC_EKM_ATTENTION) ? "Yes" : "No");
    text += "Foreign State: ";
    if (cfgState != kNoCfgState || (r.ddfType & PD_DDF_FOREIGN) == 0) {
        text += "None \n";
    } else {
        text += "Foreign \n";
        appendf(text, "Foreign Secure: %s\n",
                (sec & PD_SEC_FOREIGN) ? "Drive is secured by a foreign lock key"
                                       : "Drive is not secured by a foreign lock key");
    }
    appendf(text, "Device Speed: %s \nLink Speed: %s \nMedia Type: %s\n", pdSpeedText(r.deviceSpeed),
            pdSpeedText(r.linkSpeed), r.mediaType != 0 ? "Solid State Device" : "Hard Disk Device");
    if (r.notSupported != 0) {
        text += "Drive:  Not Supported\n";
    } else if (r.notCertified != 0) {
        text += "Drive:  Not Certified\n";
    }
    u8 temperature = r.temperature;
    if (!(adapterFlag(controller, &Adapter::isTemperatureSupported) && temperature != 0 &&
          temperature != 255)) {
        temperature = 0;
        if (r.powerState == 0) {
            u8 page[32] = {};
            getTemperatureLogPage(page);
            temperature = page[9];
        }
    }
    if (temperature != 0) {
        appendf(text, "Drive Temperature :%dC (%s F)\n", temperature, pdFahrenheitText(temperature).c_str());
    } else {
        text += "Drive Temperature : N/A\n";
    }
    if (r.piFlags & 0x10) {
        text += "PI Eligibility:  Yes \n";
        appendf(text, "Number of bytes of user data in LBA: %u \n",
                static_cast<unsigned>(r.userDataBlockSize));
    } else {
        text += "PI Eligibility:  No \n";
    }
    text += (r.piFlags & 0x08) ? "Drive is formatted for PI information:  Yes \n"
                               : "Drive is formatted for PI information:  No\n";
    u8 piType = r.piFlags & 0x07;
    if (piType == 0) {
        text += "PI: No PI\n";
    } else {
        appendf(text, "PI: PI with type %d\n", piType);
    }
    u8 broken = r.pathFlags & 0x0F;
    for (u32 i = 0; i < r.pathCount; ++i) {
        bool passive = i < 4 && (broken & (1u << i)) != 0;
        u8 speed = passive || (i == 1 && broken == 0) ? r.passiveLinkSpeed : r.linkSpeed;
        appendf(text, "Port-%d :\nPort status: %s\nPort's Linkspeed: %s \n", static_cast<int>(i),
                passive ? "Passive" : "Active", pdSpeedText(speed));
    }
    appendf(text, "Drive has flagged a S.M.A.R.T alert : %s\n", r.predFailCount != 0 ? "Yes" : "No");
    if (r.sataBridge != 0) {
        text += "SasSataBridge Vendor :  " + printableText(r.bridgeVendor, 8);
        text += "\nSasSataBridge Product Id :  " + printableText(r.bridgeProductId, 8);
        text += "\nSasSataBridge Product Revision Level :  " + printableText(r.bridgeRevision, 4);
        u8* page = new u8[158];
        if (page != nullptr) {
            std::memset(page, 0, 158);
            if (getSataBridgeLogPage(page, r.deviceId) == 0) {
                text += "\nSasSataBridge FW Version: " + rawChars(page + 126, 12);
                text += "\nSasSataBridge BTLDR Ver: " + rawChars(page + 138, 12);
                text += "\nSasSataBridge CFG Ver: " + rawChars(page + 150, 8);
            }
            delete[] page;
        }
    }
    if (r.pathFlags & 0x80) {
        if (r.sataBridge != 0) {
            text += "\n";
        }
        text += "Wide Port Capable\n";
    }
    text += "\n\n";
    return text;
}

int PdDataZed::getWwnText(char* out) {
    int status = loadInfo();
    if (status != 0) {
        return status;
    }
    const PdInfoBlock& r = *info;
    if (r.interfaceType == kInterfaceSata) {
        static const char kHex[] = "0123456789abcdef";
        const u8* id = r.vpdPage83 + 8;
        for (u32 i = 0; i < 8; ++i) {
            out[2 * i] = kHex[id[i] >> 4];
            out[2 * i + 1] = kHex[id[i] & 0x0F];
        }
        return 0;
    }
    if (r.interfaceType != kInterfaceSas) {
        return 0;
    }
    // Designators of the identification page: a SCSI name string (type 8) carries the name after a
    // four-character prefix.
    const u8* page = r.vpdPage83;
    const u32 pageSize = sizeof r.vpdPage83;
    u32 end = 4 + page[3];
    if (end > pageSize) {
        end = pageSize;
    }
    for (u32 p = 4; p + 4 <= end;) {
        u32 length = page[p + 3];
        u32 stop = p + 4 + length < end ? p + 4 + length : end;
        if ((page[p + 1] & 0x0F) == 8) {
            u32 n = 0;
            for (u32 q = p + 8; q < stop && page[q] != 0; ++q) {
                out[n++] = static_cast<char>(page[q]);
            }
            out[n] = '\0';
        }
        p += 4 + length;
    }
    return 0;
}

// /cx/pX|pall show and set linkspeed: the controller's SAS phys and their link-rate limits.
#include "CpMgmt/CmdPro/phys/PhyCp.h"

#include "CpMgmt/CmdPro/phys/PhyRate.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "fwdata/FwRead.h"
#include "fwdata/phys/PhyTexts.h"
#include "wire/blocks/CfgPageRequest.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"

namespace {

const char kLegend[] = "Invld_Dwrd_Cnt=Invalid DWord Count|Dis_Prt_Err_Cnt=Running Disparity Error Count|\n"
                       "Ls_Dwrd_Syn_Cnt=Loss of DWord Synch Count|Phy_Rst_Prbl_Cnt=Phy Reset problem Count|\n"
                       "dgrd=Degraded\n";
const char kNotValid[] = "Not_Valid";
// Phys a mailbox byte can name.
const u32 kAddressablePhys = 256;

// Words 3 to 6 of the seven a counter read gives, with their columns.
const struct {
    u32 word;
    const char* column;
} kCounterColumns[] = {
    {3, "Invld_Dwrd_Cnt"},
    {4, "Dis_Prt_Err_Cnt"},
    {5, "Ls_Dwrd_Syn_Cnt"},
    {6, "Phy_Rst_Prbl_Cnt"},
};

} // namespace

PhyCp::PhyCp(unsigned short variant)
    : ObCliRootCp(variant), phyTable{}, adapter(nullptr), allPhys(false), showAll(false), described(false),
      phyNumber(0) {}

std::string PhyCp::normalisedLinkSpeed(const std::string& value) {
    const size_t dot = value.find('.');
    if (dot == std::string::npos) {
        return value + ".0";
    }
    const size_t next = dot + 2;
    if (next < value.size() && (value[next] < '0' || value[next] > '4')) {
        return kNotValid;
    }
    return value.substr(0, next);
}

int PhyCp::fail(int status, const char* text) {
    setStatus(u32(status), text);
    described = true;
    return status;
}

int PhyCp::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    if (command == nullptr || unit == nullptr) {
        return fail(-1, "");
    }
    int status = dcmdReadBlock(unit->getController(), kOpPhyTableRead, &phyTable);
    if (status != 0) {
        return fail(status, "Failed to get phy information !!");
    }
    ObjectListView objects(command->getObjectList());
    KeyValue* phy = objects.getObject(TOKEN_OBJ_PHY, 0);
    if (isAllObjects(phy)) {
        allPhys = true;
    } else if (phy != nullptr) {
        phyNumber = u32(getObjectNumber(phy));
    }
    showAll = objects.countObjects(TOKEN_ALL) != 0;
    KeyValue* speed = objects.getObject(TOKEN_PHY_LINK_SPEED, 0);
    if (speed != nullptr) {
        linkSpeedText = normalisedLinkSpeed(speed->getValue());
    }
    if (command->getCommandId() == TOKEN_SHOW) {
        status = showPhyInfo(unit);
    } else if (command->getCommandId() == TOKEN_SET) {
        status = setLinkSpeed(unit);
        flushRows("Phy Info");
    }
    if (!described) {
        setStatus(u32(status), std::string());
    }
    return status;
}

int PhyCp::openAdapter(CpController* unit, u32* count) {
    RaidManager* manager = unitRaidManager(unit);
    if (manager == nullptr) {
        return fail(-1, "Failed to initialize RM");
    }
    int status = manager->refresh();
    if (status != 0) {
        return fail(status, "Failed to initialize RM");
    }
    status = manager->getAdapter(&adapter);
    if (status != 0 || adapter == nullptr) {
        adapter = nullptr;
        return fail(status != 0 ? status : -1, "Failed communicating to adapter");
    }
    status = count ? adapter->getPhyCount(count) : 0;
    return status != 0 ? fail(status, "Failed to get Phy count") : 0;
}

int PhyCp::showPhyInfo(CpController* unit) {
    u32 count = 0;
    int status = openAdapter(unit, allPhys ? &count : nullptr);
    if (status != 0) {
        return status;
    }
    u32 first = phyNumber;
    u32 last = phyNumber + 1;
    if (allPhys) {
        phyNumber = 0;
        first = 0;
        // The table holds at most its 16 records whatever count the controller reports.
        last = count < kPhyRoom ? count : kPhyRoom;
    } else if (phyNumber >= phyTable.count || phyNumber >= kPhyRoom) {
        return fail(-1, "PhyNo is Invalid");
    }
    for (u32 p = first; p < last; ++p) {
        addPhyInfoRow(phyTable.phys[p], p);
    }
    flushRows("PhyInfo");
    if (!showAll) {
        return 0;
    }
    u8 extended = 0;
    adapter->isPhyDisableSupported(&extended);
    for (u32 p = first; p < last; ++p) {
        u8 disabled = 0;
        u32 words[kPhyCounterWords] = {0};
        status = adapter->isPhyDisabled(p, &disabled);
        if (status != 0) {
            addPhyErrorRow(status, p, words, "Failed to get Phy disable info");
        } else if (disabled) {
            addPhyErrorRow(-1, p, words, "Phy is Disabled");
        } else if ((extended ? adapter->getPhyErrorCountersExt(p, words)
                             : adapter->getPhyErrorCounters(p, words)) != 0) {
            addPhyErrorRow(-1, p, words, "Failed to get configulx2 info");
        } else {
            addPhyErrorRow(0, p, words, std::string());
        }
    }
    const bool counted = !successRows.Empty();
    flushRows("Phy Error Counters");
    if (counted) {
        (*responseData)["Legacy Message"] = kLegend;
    }
    return 0;
}

int PhyCp::setLinkSpeed(CpController* unit) {
    u8 code = 0;
    if (linkSpeedText == kNotValid || !phyRateCodeOf(linkSpeedText, &code)) {
        return fail(-1, "Phy-Link-Speed can have only 5 values(0,1.5,3,6 and 12)");
    }
    const PhyRateCheck check = checkPhyRate(unit->getController(), code);
    if (check.status != 0) {
        return fail(check.status, "Failed to get controller info");
    }
    if (check.unsupported) {
        return fail(-1, "Requested Phy-Link-Speed is not supported on this controller");
    }
    u32 first = phyNumber;
    u32 last = phyNumber + 1;
    if (allPhys) {
        u32 count = 0;
        const int status = openAdapter(unit, &count);
        if (status != 0) {
            return status;
        }
        first = 0;
        last = count < kAddressablePhys ? count : kAddressablePhys;
    } else if (phyNumber >= kAddressablePhys) {
        // The mailbox byte would name another phy.
        addLinkSpeedRow(-1, phyNumber, "PhyNo is Invalid");
        return -1;
    }
    // A refusal of one phy is not hidden by the phys after it.
    int result = 0;
    for (u32 p = first; p < last; ++p) {
        const int status = sendPhyRate(unit->getController(), u8(p), code);
        std::string message;
        if (status != 0) {
            message = getFwStatusText(status);
            if (message.empty()) {
                message = "Set link speed failed";
            }
            result = status;
        }
        addLinkSpeedRow(status, p, message);
    }
    return result;
}

void PhyCp::addPhyInfoRow(const PhyEntry& entry, u32 phy) {
    const char* type = phyDeviceTypeText(entry);
    json::Object row;
    row["PhyNo"] = json::UnknownElement(phy);
    row["SAS_Addr"] = phySasAddressText(entry);
    row["Phy_Identifier"] = json::UnknownElement(unsigned(entry.phyIdentifier));
    row["Link_Speed"] = phyLinkRateText(entry);
    row["Device_Type "] = *type ? type : "-";
    row["Description"] = "-";
    successRows.Insert(row);
}

void PhyCp::addPhyErrorRow(int status, u32 phy, const u32* words, const std::string& message) {
    json::Object row;
    if (status != 0) {
        row["Ctrl"] = json::UnknownElement(unsigned(getControllerId()));
        row["Status"] = "Failed";
        row["Phy No"] = json::UnknownElement(phy);
        row["ErrMsg"] = message;
        row["ErrCd"] = json::UnknownElement(status);
        failureRows.Insert(row);
        return;
    }
    row["Phy_No"] = json::UnknownElement(phy);
    for (const auto& counter : kCounterColumns) {
        row[counter.column] = json::UnknownElement(words[counter.word]);
    }
    successRows.Insert(row);
}

void PhyCp::addLinkSpeedRow(int status, u32 phy, const std::string& message) {
    json::Object row;
    if (status != 0) {
        row["Ctrl"] = json::UnknownElement(unsigned(getControllerId()));
        row["Status"] = "Failed";
        row["Phy No"] = json::UnknownElement(phy);
        row["LinkSpeed"] = linkSpeedText;
        row["ErrMsg"] = message;
        row["ErrCd"] = json::UnknownElement(status);
        failureRows.Insert(row);
        return;
    }
    row["Phy No"] = json::UnknownElement(phy);
    row["LinkSpeed"] = linkSpeedText;
    row["Description"] = message;
    successRows.Insert(row);
}

void PhyCp::flushRows(const char* member) {
    for (json::Array::iterator it = failureRows.Begin(); it != failureRows.End(); ++it) {
        detailedStatus->Insert(*it);
    }
    failureRows.Clear();
    if (!successRows.Empty()) {
        (*responseData)[member] = successRows;
    }
    successRows.Clear();
}

OBJECT_SYNTAX_CREATOR(PhyCp)

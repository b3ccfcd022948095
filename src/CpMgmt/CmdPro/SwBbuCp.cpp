#include "CpMgmt/CmdPro/SwBbuCp.h"

#include <cstring>

#include "CpMgmt/CpController.h"
#include "cmdline/ObclSubCommands.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/DcmdZedDpParams.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"

namespace {

constexpr int kNoBattery = 34;

enum : u32 {
    kOpBbuStatus = 0x05010000,
    kOpBbuCapacity = 0x05020000,
    kOpBbuDesign = 0x05030000,
    kOpBbuProperties = 0x05050100,
    kOpBbuFru = 0x010E0302,
};

u8 controllerIndex(CpController* unit) {
    Controller* controller = unit ? unit->getController() : nullptr;
    ControllerId* id = controller ? controller->getControllerId() : nullptr;
    return id ? id->getIndex() : 0;
}

} // namespace

int sendBbuDcmd(u32 opcode, void* buffer, u32 size, CpController* unit) {
    Controller* controller = unit ? unit->getController() : nullptr;
    if (controller == nullptr) {
        return -1;
    }
    std::memset(buffer, 0, size);
    DcmdZedDpParams* params = new DcmdZedDpParams(opcode, 0, 0, 0, buffer, 0);
    if (params == nullptr) {
        return -1;
    }
    int status = controller->sendCommand(params);
    delete params;
    return status;
}

SwBbuCp::SwBbuCp(unsigned short variant) : ObCliRootCp(variant), adapter(nullptr), ctrlNumber(0) {
    std::memset(&reading, 0, sizeof reading);
    reading.designInfoValid = 1;
    reading.capacityInfoValid = 1;
    reading.propertiesValid = 1;
    reading.oemMode = kBbuOemModeUnknown;
}

SwBbuCp::~SwBbuCp() {}

ArrayList<unsigned short>* SwBbuCp::getTokens() {
    return newIdList({TOKEN_CPID_CTRL_BBUINFO});
}

CommandProcessor* SwBbuCp::create(unsigned short variant) {
    return new SwBbuCp(variant);
}

void SwBbuCp::addBbuShowRow(int status, const char* name, const json::UnknownElement& value,
                            const char* message) {
    if (status != 0) {
        failureRow.Clear();
        failureRow["Ctrl"] = json::UnknownElement(unsigned(ctrlNumber));
        failureRow["Status"] = "Failed";
        failureRow["Property"] = name;
        failureRow["ErrMsg"] = (message && *message) ? message : "-";
        failureRow["ErrCd"] = json::UnknownElement(status);
    } else {
        row.Clear();
        row["Property"] = name;
        row["Value"] = value;
    }
}

int SwBbuCp::failureEnding(int status, const char* message) {
    addBbuShowRow(status, "-", "-", message);
    failureRows.Insert(failureRow);
    if (!failureRows.Empty()) {
        *detailedStatus = failureRows;
    }
    writeResult(static_cast<u32>(status), std::string());
    return status;
}

int SwBbuCp::openAdapter(CpController* unit) {
    ctrlNumber = controllerIndex(unit);
    RaidManager* manager =
        unit && unit->getController() ? RaidManager::getInstance(unit->getController()) : nullptr;
    raidManager = manager;
    if (manager == nullptr) {
        return failureEnding(-1, "Failed to get RM instance");
    }
    int status = manager->refresh();
    if (status == 0) {
        status = manager->getAdapter(&adapter);
    }
    if (status != 0 || adapter == nullptr) {
        adapter = nullptr;
        return failureEnding(status != 0 ? status : -1, "Failed communicating to adapter!");
    }
    return 0;
}

u32 SwBbuCp::oemMode() {
    u32 mode = 0;
    return adapter != nullptr && adapter->getOemMode(&mode) == 0 ? mode : kBbuOemModeUnknown;
}

int SwBbuCp::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = dynamic_cast<CmdObject*>(parsed);
    if (command == nullptr) {
        writeResult(static_cast<u32>(-1), std::string());
        return -1;
    }
    int status = openAdapter(unit);
    if (status != 0) {
        return status;
    }
    status = sendBbuDcmd(kOpBbuStatus, &reading.status, sizeof reading.status, unit);
    if (status == kNoBattery) {
        return failureEnding(kNoBattery, "BBU not present!");
    }
    if (sendBbuDcmd(kOpBbuDesign, &reading.design, sizeof reading.design, unit) != 0) {
        reading.designInfoValid = 0;
    }
    if (sendBbuDcmd(kOpBbuCapacity, &reading.capacity, sizeof reading.capacity, unit) != 0) {
        reading.capacityInfoValid = 0;
    }
    sendBbuDcmd(kOpBbuFru, &reading.fru, sizeof reading.fru, unit);
    status = sendBbuDcmd(kOpBbuProperties, &reading.properties, sizeof reading.properties, unit);
    if (status != 0) {
        reading.propertiesValid = 0;
    }
    reading.oemMode = oemMode();

    ObjectListView objects(command->getObjectList());
    if (objects.countObjects(TOKEN_ALL) != 0) {
        bbu::showStatus(reading, sectionRows, *responseData);
        bbu::showCapacity(reading, sectionRows, *responseData);
        bbu::showDesignInfo(reading, sectionRows, *responseData);
        bbu::showProperties(reading, sectionRows, *responseData);
        status = 0;
    }
    if (objects.countObjects(TOKEN_STATUS) != 0) {
        bbu::showStatus(reading, sectionRows, *responseData);
        status = 0;
    }
    if (objects.countObjects(TOKEN_BBU_SHOW) != 0) {
        json::Object summary;
        status = showBbuSummary(unit, summary);
        *responseData = summary;
    }
    if (objects.countObjects(TOKEN_BBU_PROP) != 0) {
        bbu::showProperties(reading, sectionRows, *responseData);
        status = 0;
    }
    writeResult(static_cast<u32>(status), std::string());
    return status;
}

int SwBbuCp::showBbuSummary(CpController* unit, json::Object& target) {
    sectionRows.Clear();
    row.Clear();
    int status = openAdapter(unit);
    if (status != 0) {
        return status;
    }
    const u32 mode = oemMode();
    BbuStatusBlock batteryStatus;
    if (sendBbuDcmd(kOpBbuStatus, &batteryStatus, sizeof batteryStatus, unit) == kNoBattery) {
        return kNoBattery;
    }
    BbuDesignBlock design;
    const int designStatus = sendBbuDcmd(kOpBbuDesign, &design, sizeof design, unit);
    if (designStatus != 0) {
        addBbuShowRow(designStatus, "-", "-", "Get BBU Design Info Failed!");
        failureRows.Insert(failureRow);
    }
    BbuPropertiesBlock properties;
    status = sendBbuDcmd(kOpBbuProperties, &properties, sizeof properties, unit);
    if (status != 0) {
        addBbuShowRow(status, "-", "-", "Get BBU Properties Failed!");
        failureRows.Insert(failureRow);
    }
    bbu::fillSummaryRow(batteryStatus, designStatus == 0 ? &design : nullptr,
                        status == 0 ? &properties : nullptr, mode, row);
    sectionRows.Insert(row);
    target["BBU_Info"] = sectionRows;
    if (designStatus == 0) {
        target["Legacy Message"] = bbu::modeText(design.batteryMode);
    }
    return status;
}

// -Version: the controller's product, serial number and firmware package, the tool's version banner.
#include "CpMgmt/CmdPro/help/CliVersionCp.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "ctrl/System.h"
#include "fwdata/FwRead.h"
#include "fwdata/SectionRows.h"
#include "help/Version.h"
#include "parsers/help/CliVersionParser.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

const size_t kLineSize = 160;
const size_t kDriverDateOffset = 0;
const size_t kDriverVersionOffset = 32;
const size_t kInquiryDataLength = 96;
const size_t kInquiryProductOffset = 16;

void printTitle(const char* title) {
    printMessage(MSG_TEXT, title);
    printMessage(MSG_NEWLINE);
    printMessage(MSG_TEXT, "\t\t");
    printMessage(MSG_SECTION_RULE);
    printMessage(MSG_NEWLINE);
}

void printLine(const char* format, const std::string& value) {
    char line[kLineSize];
    std::snprintf(line, sizeof line, format, value.c_str());
    printMessage(MSG_TEXT, line);
    printMessage(MSG_NEWLINE);
}

} // namespace

int CliVersionCp::process(CpController* unit, ParsedObject* parsed) {
    const int number = int(unitControllerNumber(unit));
    CliVersionPo* po = parsedAs<CliVersionPo>(parsed, unit, "CliVersionPo *");
    if (po == nullptr) {
        return -1;
    }
    const int status = dcmdReadBlock(unit->getController(), kOpCtrlInfoRead, &info);
    if (status != 0) {
        std::memset(&info, 0, sizeof info);
        printMessage(MSG_OPERATION_FAILED, number, "AdpAll information");
        return status;
    }
    switch (po->getComponent()) {
    case CliVersionPo::CTRL:
        return printCtrlVersion();
    case CliVersionPo::CLI:
        return printCliVersion();
    case CliVersionPo::DRIVER:
        return printDriverVersion();
    case CliVersionPo::PD:
        return printPdVersions(unit, parsed);
    default:
        return -1;
    }
}

int CliVersionCp::printCtrlVersion() {
    printTitle("\t\tCTRL VERSION:");
    printLine("Product Name : %s", fieldText(info.productName, kCtrlInfoNameLength));
    printLine("Serial No : %s", fieldText(ctrlInfoSerialNumber(info), kCtrlInfoSerialLength));
    printLine("Fw Pakage Build : %s", fieldText(info.packageBuild));
    return 0;
}

int CliVersionCp::printCliVersion() {
    printString(cliVersionBanner());
    return 0;
}

int CliVersionCp::printDriverVersion() {
    u8 record[System::kDriverVersionRecordSize] = {0};
    System* system = System::getInstance();
    if (system == nullptr || system->getDriverVersionRecord(record) != 0) {
        return 0;
    }
    const char* text = reinterpret_cast<const char*>(record);
    printTitle("\t\tDRIVER VERSION:");
    printMessage(MSG_TEXT, "Driver Version:        ");
    printMessage(MSG_TEXT,
                 fieldText(text + kDriverVersionOffset, sizeof record - kDriverVersionOffset).c_str());
    printMessage(MSG_NEWLINE);
    printMessage(MSG_TEXT, "Release Date:     ");
    printMessage(MSG_TEXT, fieldText(text + kDriverDateOffset, sizeof record - kDriverDateOffset).c_str());
    printMessage(MSG_NEWLINE);
    return 0;
}

int CliVersionCp::printPdVersions(CpController* unit, ParsedObject* parsed) {
    RaidManager* manager = unitRaidManager(unit);
    if (manager == nullptr) {
        printMessage(MSG_NO_RAID_MANAGER, int(parsed->getAdapter()));
        return -1;
    }
    List<PhysicalDevice*>* drives = nullptr;
    if (manager->getPdList(&drives) != 0 || drives == nullptr) {
        printMessage(MSG_OPERATION_FAILED, int(unitControllerNumber(unit)), "Get PD List");
        return -1;
    }
    printMessage(MSG_TEXT, "Location");
    printMessage(MSG_TEXT, "\tModel\t\t\t");
    printMessage(MSG_TEXT, "Fw Version");
    printMessage(MSG_NEWLINE);
    for (u32 i = 0; i < drives->size(); ++i) {
        PhysicalDevice* pd = drives->get(i);
        if (pd == nullptr) {
            continue;
        }
        // A drive without a readable connector shows 255 in the location column.
        u8 connector = 0xFF;
        pd->getConnectorType(&connector);
        u8* inquiry = nullptr;
        std::string model;
        if (pd->getInquiryData(&inquiry) == 0 && inquiry != nullptr) {
            // Product identification directly followed by the revision, up to the first NUL.
            model = fieldText(reinterpret_cast<const char*>(inquiry) + kInquiryProductOffset,
                              kInquiryDataLength - kInquiryProductOffset);
        }
        printMessage(MSG_NUMBER, int(connector));
        printMessage(MSG_TEXT, "\t\t");
        printMessage(MSG_TEXT, model.c_str());
        printMessage(MSG_NEWLINE);
    }
    return 0;
}

LEGACY_CP_REGISTRATION(CliVersionCp, TOKEN_CLIVERSION);

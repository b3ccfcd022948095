#include "CpMgmt/CmdPro/CliVersionCp.h"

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
#include "parsers/CliVersionParser.h"

namespace {

const size_t kLineSize = 160;
// The standard form of the version banner, whatever the controller's OEM mode.
const u8 kStandardOemMode = 1;
const size_t kDriverDateOffset = 0;
const size_t kDriverVersionOffset = 32;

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
    printString(versionBanner(kStandardOemMode));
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

int CliVersionCp::printPdVersions(CpController*, ParsedObject*) {
    return -1;
}

ArrayList<unsigned short>* CliVersionCp::getTokens() {
    return newIdList({TOKEN_CLIVERSION});
}

CommandProcessor* CliVersionCp::create(unsigned short variant) {
    return createForVariantZero<CliVersionCp>(variant);
}

static CpRegistration<CliVersionCp> cliVersionCpRegistration;

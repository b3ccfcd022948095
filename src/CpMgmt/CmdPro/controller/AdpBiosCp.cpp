// -AdpBIOS: switches the controller BIOS, its error handling and its choice of the boot drive.
#include "CpMgmt/CmdPro/controller/AdpBiosCp.h"

#include <cstring>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/controller/AdpBiosParser.h"
#include "raid/Adapter.h"

namespace {

// One switch of the block: the byte the action sets and the texts of its messages, each printed with the
// text first and the controller number second.
struct BiosSwitch {
    u16 action;
    // A pointer to member lets one code path in process compare and change whichever byte the row
    // names.
    u8 BiosDataBlock::*field;
    u8 value;
    u32 doneMessage;
    // Also used with alreadyMessage, since both describe the resulting state; failedText belongs
    // to the failure message.
    const char* doneText;
    u32 failedMessage;
    const char* failedText;
    u32 alreadyMessage;
};

// Each field has two rows with opposite values, and the polarity differs by field: biosDisabled is
// 1 for off, while autoSelectBootVd is 1 for on. A new switch needs a row here and, to be shown, a
// line in display.
const BiosSwitch kSwitches[] = {
    {TOKEN_ENABLE, &BiosDataBlock::biosDisabled, 0, MSG_BIOS_SWITCHED, "Enabled", MSG_BIOS_SWITCH_FAILED,
     "Enable", MSG_BIOS_ALREADY},
    {TOKEN_DISABLE, &BiosDataBlock::biosDisabled, 1, MSG_BIOS_SWITCHED, "Disabled", MSG_BIOS_SWITCH_FAILED,
     "Disable", MSG_BIOS_ALREADY},
    {TOKEN_STOPONERROR, &BiosDataBlock::continueOnError, 0, MSG_BIOS_SET_TO, "Stop On Error",
     MSG_BIOS_SET_TO_FAILED, "Stop On Error", MSG_BIOS_ALREADY},
    {TOKEN_BYPASSERROR, &BiosDataBlock::continueOnError, 1, MSG_BIOS_SET_TO, "Bypass Error",
     MSG_BIOS_SET_TO_FAILED, "Bypass Error", MSG_BIOS_ALREADY},
    {TOKEN_ENBLAUTOSELECTBOOTLD, &BiosDataBlock::autoSelectBootVd, 1, MSG_AUTO_SELECT_BOOT_SWITCHED,
     "Enabled", MSG_AUTO_SELECT_BOOT_FAILED, "Enable", MSG_AUTO_SELECT_BOOT_ALREADY},
    {TOKEN_DSBLAUTOSELECTBOOTLD, &BiosDataBlock::autoSelectBootVd, 0, MSG_AUTO_SELECT_BOOT_SWITCHED,
     "Disabled", MSG_AUTO_SELECT_BOOT_FAILED, "Disable", MSG_AUTO_SELECT_BOOT_ALREADY},
};

// The result points into the static table and stays valid; an action without a row gives null.
const BiosSwitch* findSwitch(u16 action) {
    for (const BiosSwitch& s : kSwitches) {
        if (s.action == action) {
            return &s;
        }
    }
    return nullptr;
}

} // namespace

void AdpBiosCp::display(int number) const {
    printMessage(MSG_BIOS_STATE, number, block.biosDisabled != 0 ? "Disabled" : "Enabled");
    printMessage(MSG_BIOS_ERROR_MODE, block.continueOnError != 0 ? "Bypass" : "Stop on");
    printMessage(MSG_AUTO_SELECT_BOOT_STATE, number, block.autoSelectBootVd != 0 ? "Enabled" : "Disabled");
}

// Works as read, modify, write: the whole block is fetched, one byte is changed and the whole
// block is sent back, so the other settings keep the values just read.
int AdpBiosCp::process(CpController* unit, ParsedObject* parsed) {
    Adapter* adapter = nullptr;
    AdpBiosParsedObject* po =
        parsedWithAdapter<AdpBiosParsedObject>(parsed, unit, "AdpBiosCp::process(): PoPtr...", &adapter);
    if (!po) {
        return -1;
    }
    int number = unitControllerNumber(unit);
    std::memset(&block, 0, sizeof block);
    if (adapter->readBiosBlock(&block) != 0) {
        printMessage(MSG_GET_DATA_FAILED, number);
        return -1;
    }
    // Display has no row in the table, so it must be handled before the lookup.
    if (po->getAction() == TOKEN_DISPLAY) {
        display(number);
        return 0;
    }
    const BiosSwitch* change = findSwitch(po->getAction());
    if (!change) {
        return 0;
    }
    // The comparison is exact, whereas display treats any non-zero byte as set. With biosDisabled
    // at 0, enabling prints the "already" message and writes nothing; at 1, it stores 0 and
    // writes.
    if (block.*change->field == change->value) {
        printMessage(change->alreadyMessage, change->doneText, number);
        return 0;
    }
    block.*change->field = change->value;
    // After a failed write the member still holds the changed byte, which does no lasting harm
    // because the next process reads the block again.
    if (adapter->writeBiosBlock(&block) != 0) {
        printMessage(change->failedMessage, change->failedText, number);
        return -1;
    }
    printMessage(change->doneMessage, change->doneText, number);
    return 0;
}

AdpBiosCp::AdpBiosCp() {
    std::memset(&block, 0, sizeof block);
}

LEGACY_CP_REGISTRATION(AdpBiosCp, TOKEN_ADPBIOS);

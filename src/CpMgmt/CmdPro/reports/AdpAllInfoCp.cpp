// -AdpAllInfo: the controller report, printed from seven firmware blocks read for it.
#include "CpMgmt/CmdPro/reports/AdpAllInfoCp.h"

#include <cstring>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "fwdata/FwRead.h"
#include "parsers/reports/AdpAllInfoParser.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/OemRecord.h"

namespace {

// Gathers the controller's firmware blocks into one member struct, then hands that struct to
// printAdapterReport in a single call. Failed manufacturing, settings, OEM, time and second-record
// reads do not stop the report, and the first three leave fallback values behind. A failed
// defaults or information read ends the command before the report is printed, with that read's
// status as the result.
const char kOperationName[] = "AdpAll information";

} // namespace

AdpAllInfoCp::AdpAllInfoCp() {
    std::memset(&blocks, 0, sizeof blocks);
}

int AdpAllInfoCp::process(CpController* unit, ParsedObject* parsed) {
    ARCO_APP_LOG_START();
    const u8 number = unitControllerNumber(unit);
    AdpAllInfoParsedObject* po = parsedAs<AdpAllInfoParsedObject>(parsed, unit, "AdpAllInfoParsedObject *");
    if (po == nullptr) {
        return -1;
    }
    Controller* controller = unit->getController();
    // Without the manufacturing record the report goes on with dates of 00/00/00.
    if (dcmdReadBlock(controller, kOpMfgRecordRead, &blocks.record) != 0) {
        printMessage(MSG_OPERATION_FAILED, number, kOperationName);
        // The blocks outlive one call of process, so clearing them keeps an earlier run's record
        // out of this report.
        std::memset(&blocks.record, 0, sizeof blocks.record);
    }
    // Set before the read, so a failed settings read simply leaves the default in place.
    blocks.postDelay = kDefaultPostDelay;
    if (dcmdReadBlock(controller, kOpFwSettingsRead, &blocks.settings) == 0) {
        blocks.postDelay = postDelayOf(blocks.settings);
    }
    OemRecordBlock oem;
    if (dcmdReadBlock(controller, kOpOemRecordRead, &oem) == 0) {
        blocks.clusterDisable = oem.clusterDisable;
        blocks.sasDisable = oem.sasDisabled;
    } else {
        // Without the OEM record, clustering counts as disabled and SAS as not disabled.
        blocks.clusterDisable = 1;
        blocks.sasDisable = 0;
    }
    int status = dcmdReadBlock(controller, kOpMfcDefaultsRead, &blocks.defaults);
    if (status != 0) {
        std::memset(&blocks.defaults, 0, sizeof blocks.defaults);
        printMessage(MSG_OPERATION_FAILED, number, kOperationName);
        return status;
    }
    const i32 validLength = defaultsValidLength(blocks.defaults);
    status = dcmdReadBlock(controller, kOpCtrlInfoRead, &blocks.info);
    if (status != 0) {
        std::memset(&blocks.info, 0, sizeof blocks.info);
        printMessage(MSG_OPERATION_FAILED, number, kOperationName);
        return status;
    }
    int result = dcmdReadBlock(controller, kOpCtrlTimeRead, &blocks.time);
    // The status travels with the blocks. If the time read fails with 3, the result is 0 when this
    // read succeeds and 3 when it fails too.
    blocks.secondStatus = dcmdReadBlock(controller, kOpBbuFruRead, &blocks.second);
    if (blocks.secondStatus == 0) {
        result = 0;
    }
    printAdapterReport(blocks, po->getAdapter(), validLength);
    return result;
}

LEGACY_CP_REGISTRATION(AdpAllInfoCp, TOKEN_ADPALLINFO);

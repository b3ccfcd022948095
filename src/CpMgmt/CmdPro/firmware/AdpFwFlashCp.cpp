// -AdpFwFlash: checks a controller firmware image against the controller and flashes it.
#include "CpMgmt/CmdPro/firmware/AdpFwFlashCp.h"

#include <cstdio>
#include <vector>

#include "CpMgmt/CmdPro/firmware/FlashSequence.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "wire/FwOpcodes.h"
#include "fwdata/firmware/FirmwareImage.h"
#include "wire/blocks/BbuBlocks.h"
#include "parsers/firmware/AdpFwFlashPo.h"
#include "raid/Adapter.h"

namespace {

// The result of an image that is not valid.
const int kImageNotValid = 17;

// Prints the versions compared; false when the battery's version cannot be read for a DRAQ image (after
// its log line and message).
bool showVersions(Adapter* adapter, int number, fwimage::VersionCheck* check) {
    switch (check->kind) {
    case fwimage::VersionCheck::kDraq: {
        BbuDesignBlock design;
        const int status = adapter->readBbuDesignBlock(&design);
        if (status != 0) {
            ARCO_APP_LOG_BY_ID(3, 3, LOG_STR_ZED_ERROR, kOpBbuDesignRead, status);
            printMessage(MSG_ADAPTER_TEXT, number, "Get BBU Design Info Failed.");
            return false;
        }
        check->current = fwimage::moduleVersionOf(design);
        printMessage(MSG_FLASH_CTRL_FW_VERSION, check->current.c_str());
        printMessage(MSG_FLASH_IMAGE_FW_VERSION, check->newer.c_str());
        return true;
    }
    case fwimage::VersionCheck::kPackage:
        printMessage(MSG_FLASH_CTRL_PACKAGE, check->current.c_str());
        printMessage(MSG_FLASH_IMAGE_PACKAGE, check->newer.c_str());
        return true;
    case fwimage::VersionCheck::kFirmware:
        printMessage(MSG_FLASH_CTRL_FW_VERSION, check->current.c_str());
        printMessage(MSG_FLASH_IMAGE_FW_VERSION, check->newer.c_str());
        return true;
    case fwimage::VersionCheck::kNone:
        break;
    }
    return true;
}

void showProgress(u32 percent) {
    std::printf("\r%u%%   Completed", unsigned(percent));
    char text[64];
    std::snprintf(text, sizeof text, "\r%u %%  Download Completed", unsigned(percent));
    printMessage(MSG_TEXT, text);
}

} // namespace

int AdpFwFlashCp::process(CpController* unit, ParsedObject* parsed) {
    AdpFwFlashPo* po = parsedAs<AdpFwFlashPo>(parsed, unit, "AdpFwFlashPo *");
    if (!po) {
        return -1;
    }
    const int number = unitControllerNumber(unit);
    const std::string& name = po->getFileName();
    const i64 size = fwimage::getImageFileSize(name);
    if (size < 0) {
        printMessage(MSG_FILE_OPEN_FAILED, name.c_str());
    }
    const u8 fwType = po->getFwType();
    if (fwType > fwimage::kFwTypeDraq) {
        printMessage(MSG_TEXT, "Invalid FW Type\n");
        return -1;
    }
    if (fwType == fwimage::kFwTypeApp && !fwimage::sizeFitsType(size, fwType)) {
        printMessage(MSG_IMAGE_NOT_VALIDATED, name.c_str());
        return kImageNotValid;
    }
    fwimage::ImageFile image(name);
    if (image.handle() == nullptr) {
        printMessage(MSG_FILE_OPEN_FAILED, name.c_str());
        return -1;
    }
    if (!fwimage::sizeFitsType(size, fwType)) {
        printMessage(MSG_IMAGE_NOT_VALIDATED, name.c_str());
        return kImageNotValid;
    }
    Adapter* adapter = requireAdapter(unit);
    if (!adapter) {
        return -1;
    }
    CtrlInfoBlock info;
    int status = adapter->getControllerInfo(&info);
    if (status != 0) {
        printMessage(MSG_FLASH_CTRL_INFO_FAILED);
        return status;
    }
    printMessage(MSG_ADAPTER_TEXT, number, fwimage::productNameOf(info).c_str());
    printMessage(MSG_VENDOR_DEVICE_IDS, unsigned(info.vendorId), unsigned(info.deviceId));

    if (!po->getNoSigChk() || !po->getNoVerChk()) {
        std::vector<FlashHeader> headers;
        if (fwimage::readFlashHeaders(image.handle(), u32(size), fwType, &headers) != 0 ||
            (!po->getNoSigChk() && headers.front().checkWord != info.imageCheckWord)) {
            printMessage(MSG_IMAGE_INVALID);
            return kImageNotValid;
        }
        if (!po->getNoVerChk()) {
            fwimage::VersionCheck check = fwimage::planVersionCheck(headers, info);
            if (!showVersions(adapter, number, &check)) {
                return -1;
            }
            if (check.notNewer()) {
                printMessage(MSG_IMAGE_NOT_NEWER);
                return -1;
            }
        }
    }

    const FlashOutcome outcome = runFlashSequence(adapter, image.handle(), u32(size), printMessage, showProgress);
    switch (outcome.failedAt) {
    case FlashOutcome::kDone:
        printMessage(MSG_FLASH_COMPLETED, number);
        printMessage(MSG_REBOOT_FOR_CHANGES);
        return 0;
    case FlashOutcome::kOpen:
        printMessage(outcome.status == kFwStatusFlashNoMemory ? MSG_FLASH_NO_MEMORY
                     : outcome.status == kFwStatusFlashBusy   ? MSG_FLASH_BUSY
                                                              : MSG_FLASH_OPEN_FAILED);
        break;
    case FlashOutcome::kChunk:
        printMessage(MSG_FLASH_DOWNLOAD_FAILED);
        break;
    case FlashOutcome::kReadError:
    case FlashOutcome::kFlash:
        break;
    }
    return outcome.status;
}

LEGACY_CP_REGISTRATION(AdpFwFlashCp, TOKEN_ADPFWFLASH);

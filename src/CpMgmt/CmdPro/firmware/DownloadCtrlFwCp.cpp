// /cx download file=F: checks a controller firmware image against the controller and flashes it.
#include "CpMgmt/CmdPro/firmware/DownloadCtrlFwCp.h"

#include <cstdio>
#include <vector>

#include "CpMgmt/CmdPro/firmware/FlashSequence.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/Messages.h"
#include "fwdata/firmware/FirmwareImage.h"
#include "raid/Adapter.h"
#include "wire/FwOpcodes.h"

namespace {

// The result of an image whose size does not fit its type.
const int kImageNotValid = 17;
// fwtype= values other than 0 and 1.
const u8 kFwTypeInvalid = 2;

const char kCloseFailed[] = "CTRL_FLASH_FW_CLOSE failed";

u8 fwTypeOf(const ObjectListView& objects) {
    KeyValue* value = objects.findOfType(TOKEN_FWTYPE, 0);
    const i64 type = value ? value->getInt64Value() : i64(fwimage::kFwTypeApp);
    return type == fwimage::kFwTypeApp || type == fwimage::kFwTypeDraq ? u8(type) : kFwTypeInvalid;
}

void showProgress(u32 percent) {
    char text[64];
    std::snprintf(text, sizeof text, "\r%u %%  Download Completed", unsigned(percent));
    printStrayMessage(MSG_TEXT, text);
}

const char* openFailureText(int status) {
    if (status == kFwStatusFlashNoMemory) {
        return "Firmware Failed to Allocate Memory for Flash. Stop!!!";
    }
    return status == kFwStatusFlashBusy ? "Flash download is already in progress. Stop!!!"
                                        : "Failed to open flash. Stop!!!";
}

} // namespace

DownloadCtrlFwCp::DownloadCtrlFwCp(unsigned short variant) : ObCliRootCp(variant) {}

int DownloadCtrlFwCp::process(CpController* unit, ParsedObject* parsed) {
    auto result = [this](int status, const std::string& text) {
        setStatus(u32(status), text);
        return status;
    };
    CmdObject* command = parsedAs<CmdObject>(parsed);
    if (!command) {
        return result(-1, "File option is missing");
    }
    ObjectListView objects(command->getObjectList());
    KeyValue* file = objects.findOfType(TOKEN_FILEPATH, 0);
    if (!file) {
        return result(-1, "File option is missing");
    }
    const std::string name = file->getValue();
    if (name.empty()) {
        return result(-1, "source file name is missing");
    }
    const bool noSigChk = objects.countOfType(TOKEN_NOSIGCHK) != 0;
    const bool noVerChk = objects.countOfType(TOKEN_NOVERCHK) != 0;
    const i64 size = fwimage::getImageFileSize(name);
    const u8 fwType = fwTypeOf(objects);
    if (fwType == kFwTypeInvalid) {
        return result(-1, "Invalid FW Type");
    }
    if (fwType != fwimage::kFwTypeDraq && !fwimage::sizeFitsType(size, fwType)) {
        return result(kImageNotValid, "Failed to validate Image file " + name);
    }
    fwimage::ImageFile image(name);
    if (image.handle() == nullptr) {
        return result(-1, "Image file " + name + " open failed");
    }
    if (!fwimage::sizeFitsType(size, fwType)) {
        return result(kImageNotValid, "Failed to validate Image file " + name);
    }
    RunStart start;
    if (openRun(unit, command, kAdapterRunOpening, &start) != 0) {
        return -1;
    }
    CtrlInfoBlock info;
    int status = start.adapter->getControllerInfo(&info);
    if (status != 0) {
        return result(status, "Failed to get controller information");
    }

    fwimage::VersionCheck check;
    if (!noSigChk || !noVerChk) {
        std::vector<FlashHeader> headers;
        if (fwimage::readFlashHeaders(image.handle(), u32(size), fwType, &headers) != 0) {
            return result(-1, "The image file is invalid!!!");
        }
        if (!noSigChk && headers.front().checkWord != info.imageCheckWord) {
            return result(-1, "checkword not matched. Image file is invalid!!!");
        }
        if (!noVerChk) {
            check = fwimage::planVersionCheck(headers, info);
            if (check.kind == fwimage::VersionCheck::kDraq) {
                BbuDesignBlock design;
                status = start.adapter->readBbuDesignBlock(&design);
                if (status != 0) {
                    return result(status, "Get BBU Design Info Failed");
                }
                check.current = fwimage::moduleVersionOf(design);
            }
            if (check.notNewer()) {
                return result(-1, "The image file has older version than or same as that on the controller. "
                                  "The controller is not flashed");
            }
        }
    }

    const FlashOutcome outcome =
        runFlashSequence(start.adapter, image.handle(), u32(size), printStrayMessage, showProgress);
    switch (outcome.failedAt) {
    case FlashOutcome::kDone:
        break;
    case FlashOutcome::kOpen:
        return result(outcome.status, openFailureText(outcome.status));
    case FlashOutcome::kChunk:
        // The download's failure stays the command's result whatever the close answers.
        return result(outcome.status, "Failed to Download Flash. Stop!!!");
    case FlashOutcome::kReadError:
    case FlashOutcome::kFlash:
        return outcome.closeStatus != 0 ? result(outcome.closeStatus, kCloseFailed) : outcome.status;
    }
    if (!noVerChk) {
        const bool package = check.kind == fwimage::VersionCheck::kPackage;
        (*responseData)[package ? "Current package version" : "Current FW version"] = check.current;
        (*responseData)[package ? "New package version" : "New FW version"] = check.newer;
    }
    return result(0, "F/W Flash Completed. The new image will take effect after reboot");
}

OBJECT_SYNTAX_CREATOR(DownloadCtrlFwCp)

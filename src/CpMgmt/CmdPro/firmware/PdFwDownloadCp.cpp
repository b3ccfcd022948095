// -PdFwDownload: sends a firmware file to the listed drives or enclosure devices.
#include "CpMgmt/CmdPro/firmware/PdFwDownloadCp.h"

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TextUtil.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/FwFileName.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "core/StrayText.h"
#include "wire/FwOpcodes.h"
#include "fwdata/firmware/DeviceFwDownload.h"
#include "parsers/firmware/PdFwDownloadPo.h"
#include "core/EnclSlotId.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

const char kInvalidFileKind[] = "Invalid firmware type for Quorin device -- valid Quorin firmware required\n";
const char kUnsupportedSize[] = "\nThe firmware image size is not supported for a download\n";
const char kPrepareFailed[] = "\nExecution of QR_DCMD_CTRL_PD_FW_DOWNLOAD_PREPARE command failed\n ";
const char kPrepareBusy[] = "\nMicroCode Update is already in progress. Please wait...";
const char kPrepareGaveUp[] = "\nMicroCode Update is already in progress. try again later";

// The progress lines go straight to standard output, beside the console printer.
class LegacyTexts : public FwDownloadObserver {
public:
    void prepareBusy() override { printMessage(MSG_TEXT, kPrepareBusy); }
    void prepared() override { printMessage(MSG_NEWLINE); }
    void sending(u32 length, const u8* cdb) override {
        printStrayText("Flashing firmware image size 0x%x (0x%x 0x%x 0x%x). Please wait...\n", length, cdb[6], cdb[7],
                       cdb[8]);
    }
};

// One listed target, named in the messages by its enclosure (or device id) and slot.
struct Target {
    u16 enclosure;
    u8 slot;
};

// The texts of a download that stopped, ending with the failure message; the result is its status.
int reportFailure(const FwDownloadResult& result, const Target& target, int adapter, const std::string& fileName) {
    switch (result.step) {
    case FwDownloadStep::Done:
        return result.status;
    case FwDownloadStep::FileRead:
    case FwDownloadStep::Transfer:
        break;
    case FwDownloadStep::ControllerInfo:
        printMessage(MSG_OPERATION_FAILED, adapter, "Get Controller Info command failed");
        return result.status;
    case FwDownloadStep::NoProvider:
        printMessage(MSG_NO_DATA_PROVIDER, adapter);
        break;
    case FwDownloadStep::DeviceId:
        printMessage(MSG_TEXT, findFwPrepareAnswer(kFwStatusNoDevice)->legacyText);
        break;
    case FwDownloadStep::FileOpen:
        printMessage(MSG_FILE_OPEN_FAILED, fileName.c_str());
        break;
    case FwDownloadStep::FileSize:
        printMessage(MSG_TEXT, kUnsupportedSize);
        break;
    case FwDownloadStep::PrepareAnswer:
        printMessage(MSG_TEXT, findFwPrepareAnswer(result.answer)->legacyText);
        break;
    case FwDownloadStep::PrepareBusy:
        printMessage(MSG_TEXT, kPrepareGaveUp);
        printMessage(MSG_NEWLINE);
        break;
    case FwDownloadStep::PrepareFailed:
        printMessage(MSG_TEXT, kPrepareFailed);
        break;
    }
    printMessage(MSG_PD_FW_DOWNLOAD_FAILED, u16ToText(target.enclosure), int(target.slot), adapter);
    return result.status;
}

// The drive's part of the download: 0 with the device filled in, or the status that ends the command.
int describeDrive(PhysicalDevice* pd, const PdFwDownloadPo& po, const Target& target, int adapter,
                  FwDownloadPlan* plan, FwDownloadDevice* device) {
    const char* enclosure = u16ToText(target.enclosure);
    if (po.getSataBridge() != 0) {
        u8 bridge = 0;
        int status = pd->hasSataBridge(&bridge);
        if (status != 0) {
            return status;
        }
        if (bridge == 0) {
            printMessage(MSG_PD_NOT_SATA_BRIDGE, adapter, enclosure, int(target.slot));
            return -1;
        }
        plan->mode = kFwModeChunked;
        if (fwFileKind(plan->fileName, &device->bufferId) != 0) {
            printMessage(MSG_TEXT, kInvalidFileKind);
            return -1;
        }
        device->bridge = true;
    }
    u8 allowed = 1;
    int status = pd->isFwDownloadAllowed(&allowed);
    if (status != 0) {
        return status;
    }
    if (allowed == 0) {
        printMessage(MSG_PD_FW_DOWNLOAD_NOT_ALLOWED, enclosure, int(target.slot), adapter);
        return -1;
    }
    status = pd->getDeviceId(&device->deviceId);
    if (status != 0) {
        return status;
    }
    return pd->getInterfaceType(&device->interfaceType);
}

} // namespace

int PdFwDownloadCp::process(CpController* unit, ParsedObject* parsed) {
    PdFwDownloadPo* po = parsedAs<PdFwDownloadPo>(parsed);
    if (po == nullptr) {
        return -1;
    }
    RaidManager* manager = nullptr;
    if (requireRefreshedAdapter(unit, &manager) == nullptr) {
        return -1;
    }
    const int adapter = unitControllerNumber(unit);
    ArrayList<EnclSlotId*>* targets = po->getPdList();
    LegacyTexts texts;
    for (u32 i = 0; targets != nullptr && i < targets->size(); ++i) {
        Target target{targets->get(i)->getEnclId(), targets->get(i)->getSlot()};
        FwDownloadPlan plan;
        plan.fileName = po->getFileName();
        plan.mode = u8(po->getMode());
        plan.forceActivate = po->getForceActivate() != 0;
        FwDownloadDevice device;
        if (po->getEncdevId() != 0) {
            device.deviceId = target.enclosure;
            plan.mode = kFwModeChunked;
        } else {
            int status = resolveEnclosureId(unit, &target.enclosure);
            if (status != 0) {
                return status;
            }
            EnclSlotId position(target.enclosure, target.slot);
            PhysicalDevice* pd = manager->getPdBySlot(&position);
            if (pd == nullptr) {
                printMessage(MSG_PD_NOT_FOUND, adapter, u16ToText(target.enclosure), int(target.slot));
                noteRefusedChange();
                continue;
            }
            status = describeDrive(pd, *po, target, adapter, &plan, &device);
            if (status != 0) {
                return status;
            }
        }
        FwDownloadResult result = DeviceFwDownload(unit->getController(), plan, &texts).run(device);
        if (result.step != FwDownloadStep::Done) {
            return reportFailure(result, target, adapter, plan.fileName);
        }
    }
    return 0;
}

LEGACY_CP_REGISTRATION(PdFwDownloadCp, TOKEN_PDFWDOWNLOAD);

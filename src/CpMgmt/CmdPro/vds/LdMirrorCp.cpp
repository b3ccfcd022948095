// -LDViewMirror, -LDJoinMirror and -LDBreakMirror: show, join or break the mirror of logical drives.
#include "CpMgmt/CmdPro/vds/LdMirrorCp.h"

#include "CpMgmt/CmdPro/config/ConfigWalk.h"
#include "CpMgmt/CmdPro/vds/LdListWalk.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/vds/LdMirrorParser.h"
#include "raid/Adapter.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

// -DataSrc 1 copies the mirror's data over the drive's.
const u8 kSourceFromMirror = 1;

// A refusal framed by empty lines.
int refuse(const char* text) {
    printMessage(MSG_NEWLINE);
    printMessage(MSG_TEXT, text);
    printMessage(MSG_NEWLINE);
    return -1;
}

} // namespace

int LdMirrorCp::showMirror(RaidManager* manager, u8* mirror, int number) {
    // A block that cannot be built has no drive groups; the controller's own must not be shown instead.
    List<DiskGroup*>* groups = nullptr;
    int status = manager->buildConfig(mirror);
    if (status == 0) {
        status = manager->getDiskGroupList(&groups);
    }
    if (status != 0 || groups == nullptr) {
        printMessage(MSG_DG_LIST_FAILED);
        return status != 0 ? status : -1;
    }
    return cfgwalk::walk(groups, cfgwalk::kMirror, number);
}

int LdMirrorCp::onDrive(RaidManager* manager, VirtualDisk* vd, LdMirrorParsedObject* po, int number,
                        std::vector<u8*>* shown) {
    const u16 command = po->getCommandId();
    if (command == TOKEN_LDBREAKMIRROR) {
        return refuse("Invalid operation!! \nBreak mirror is an offline operation.");
    }
    if (!vd->isBreakMirrorAllowed()) {
        printMessage(MSG_TEXT, "VD does not have mirror");
        return -1;
    }
    if (command == TOKEN_LDJOINMIRROR) {
        if (po->getDataSource() == kSourceFromMirror && po->getForce() != 1) {
            printMessage(MSG_TEXT, "Performing this operation will change the Data on Source VD.\n");
            printMessage(MSG_TEXT, " use -force option if you are sure to perform this operation\n");
            return -1;
        }
        const int status = vd->joinMirror(po->getDataSource());
        if (status != 0) {
            printMessage(MSG_TEXT, "Failed to Join the mirror\n");
        }
        return status;
    }
    u8* mirror = nullptr;
    const int status = vd->getMirror(&mirror);
    if (status != 0) {
        return status;
    }
    // The manager's configuration is built over the block: it is freed only once the manager lets go.
    shown->push_back(mirror);
    // A tree that stopped short is a failure of the command, not only of the display.
    return showMirror(manager, mirror, number);
}

int LdMirrorCp::process(CpController* unit, ParsedObject* parsed) {
    const int number = unitControllerNumber(unit);
    Adapter* adapter = nullptr;
    LdMirrorParsedObject* po =
        parsedWithAdapter<LdMirrorParsedObject>(parsed, unit, "LdMirrorParsedObject *...", &adapter);
    RaidManager* manager = unitRaidManager(unit);
    if (po == nullptr || manager == nullptr) {
        return -1;
    }
    u8 supported = 0;
    adapter->isBreakMirrorSupported(&supported);
    if (supported != 1) {
        return refuse("This feature is not supported");
    }
    u8 vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) {
        printMessage(MSG_VD_COUNT_FAILED, number);
        return -1;
    }
    const bool changing = po->getCommandId() != TOKEN_LDVIEWMIRROR;
    if (vdCount == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, number);
        if (changing) {
            refuseListedVdsWhenNone(po);
        }
        return 0;
    }
    List<VirtualDisk*>* list = nullptr;
    if (manager->getVdList(&list) == 0 && list != nullptr) {
        manager->sortVdList(list);
    }
    std::vector<u8*> shown;
    int result = 0;
    const LdListWalk walk(manager, po, list, vdCount);
    for (u32 i = 0; i < walk.size(); ++i) {
        VirtualDisk* vd = nullptr;
        const LdListWalk::Step step = walk.lookUp(i, number, &vd, &result, changing);
        if (step == LdListWalk::kPastEnd) {
            break;
        }
        if (step != LdListWalk::kDrive) {
            continue;
        }
        result = onDrive(manager, vd, po, number, &shown);
        if (result != 0) {
            break;
        }
    }
    if (!shown.empty()) {
        // Back to the controller's own configuration before the mirror blocks go.
        manager->refresh();
        for (u8* mirror : shown) {
            delete[] mirror;
        }
    }
    return result;
}

LEGACY_CP_REGISTRATION(LdMirrorCp, TOKEN_LDBREAKMIRROR, TOKEN_LDVIEWMIRROR, TOKEN_LDJOINMIRROR);

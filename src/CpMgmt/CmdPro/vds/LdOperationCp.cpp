// -LDCC, -LDInit and -LDBI: start, abort, suspend, resume or show a check or an initialisation.
#include "CpMgmt/CmdPro/vds/LdOperationCp.h"

#include <cstdio>

#include "CpMgmt/CmdPro/vds/LdListWalk.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/vds/LdOperationParser.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"
#include "wire/blocks/LdInfo.h"

namespace {

const u32 kSuspendAllowed = 1u << 17;
const u32 kResumeAllowed = 1u << 18;
const size_t kLineSize = 100;

// What one command watches and stops: its run's bit and progress words, the stop and the lines.
struct LdRun {
    u16 command;
    u32 bit;
    u16 LdProgressBlock::*progress;
    u16 LdProgressBlock::*elapsed;
    int (VirtualDisk::*stop)();
    MessageId abortLine;
    MessageId progressLine;
    MessageId notRunning;
    const char* suspendedText; // null: the run cannot be suspended
};

const LdRun kRuns[] = {
    {TOKEN_LDCC, LD_ACTIVE_CC, &LdProgressBlock::ccProgress, &LdProgressBlock::ccElapsed, &VirtualDisk::stopCc,
     MSG_LD_CC_ABORT, MSG_LD_CC_PROGRESS, MSG_LD_CC_NOT_RUNNING, "LD-CC is in Suspend Stage\n"},
    {TOKEN_LDINIT, LD_ACTIVE_INIT, &LdProgressBlock::initProgress, &LdProgressBlock::initElapsed,
     &VirtualDisk::stopInit, MSG_LD_INIT_ABORT, MSG_LD_INIT_PROGRESS, MSG_LD_INIT_NOT_RUNNING, nullptr},
    // A background initialisation stops with the check's stop.
    {TOKEN_LDBI, LD_ACTIVE_BGI, &LdProgressBlock::bgiProgress, &LdProgressBlock::bgiElapsed, &VirtualDisk::stopCc,
     MSG_LD_BGI_ABORT, MSG_LD_BGI_PROGRESS, MSG_LD_BGI_NOT_RUNNING, "LD-BGI is in Suspend Stage\n"},
};

const LdRun& runOf(u16 command) {
    for (const LdRun& r : kRuns) {
        if (r.command == command) {
            return r;
        }
    }
    return kRuns[0];
}

int ldRefOf(VirtualDisk* vd) {
    VdIdZed* id = vd ? dynamic_cast<VdIdZed*>(vd->getId()) : nullptr;
    return id ? int(id->getLdRef()) : 0xFFFF;
}

// The closing words of a start or abort line.
void closeLine(int status) {
    printMessage(status != 0 ? MSG_LD_OP_FAILED : MSG_LD_OP_SUCCESS);
}

// A drive's operation refused after its message: the status, noted so that a later drive's success does
// not hide it.
int refuse(int status) {
    noteRefusedChange(status);
    return status;
}

// The operations that change a drive; the others show it.
bool changesDrives(u16 operation) {
    return operation != TOKEN_SHOWPROG && operation != TOKEN_GETSETTING;
}

} // namespace

int LdOperationCp::abort(VirtualDisk* vd, u16 command) {
    const int t = vdTargetId(vd);
    const LdRun& run = runOf(command);
    LdProgressBlock progress{};
    int status = vd->getProgress(&progress);
    if (status != 0) {
        printMessage(MSG_LD_PROGRESS_FAILED, t);
        closeLine(status);
        return status;
    }
    if (!(progress.active & run.bit)) {
        printMessage(run.notRunning, t);
        return 0;
    }
    status = (vd->*run.stop)();
    printMessage(run.abortLine, t, ldRefOf(vd));
    closeLine(status);
    return status;
}

int LdOperationCp::start(VirtualDisk* vd, LdOperationParsedObject* po, int number) {
    const int t = vdTargetId(vd);
    if (po->getCommandId() != TOKEN_LDCC) {
        const int status = po->full ? vd->startFullInit() : vd->startInit();
        printMessage(MSG_LD_INIT_START, t, ldRefOf(vd));
        closeLine(status);
        return status;
    }
    u8 allowed = 0;
    int status = vd->isStartCcAllowed(&allowed);
    if (!allowed) {
        printMessage(MSG_LD_CC_NOT_POSSIBLE, number, t);
        return refuse(status != 0 ? status : -1);
    }
    u8 consistent = 0;
    status = vd->isConsistent(&consistent);
    if (status != 0) {
        return status;
    }
    if (!consistent && po->force != 1) {
        printMessage(MSG_LD_NOT_INITIALISED);
        return refuse(-1);
    }
    status = vd->startCc();
    printMessage(MSG_LD_CC_START, t, ldRefOf(vd));
    closeLine(status);
    return status;
}

int LdOperationCp::showProgress(VirtualDisk* vd, u16 command) {
    const int t = vdTargetId(vd);
    const LdRun& run = runOf(command);
    LdProgressBlock progress{};
    const int status = vd->getProgress(&progress);
    if (status != 0) {
        printMessage(MSG_LD_PROGRESS_FAILED, t);
        return status;
    }
    if (!(progress.active & run.bit)) {
        printMessage(run.notRunning, t);
    } else if (run.suspendedText && (progress.paused[0] & run.bit)) {
        printMessage(MSG_TEXT, run.suspendedText);
    } else {
        const int percent = progressPercent(progress.*run.progress);
        printMessage(run.progressLine, t, ldRefOf(vd), percent, int(progress.*run.elapsed / 60));
    }
    return 0;
}

int LdOperationCp::setBackgroundInit(VirtualDisk* vd, bool disable, int number) {
    const int t = vdTargetId(vd);
    int status = vd->loadInfo();
    if (status != 0) {
        printMessage(MSG_LD_DATA_FAILED, number, t);
        return status;
    }
    vd->setNoBgi(disable ? 1 : 0);
    status = vd->commitProperties();
    if (status != 0) {
        printMessage(MSG_LD_BGI_SET_FAILED, disable ? "Disable" : "Enable", t, number);
    } else {
        printMessage(MSG_LD_BGI_SET, disable ? "Disabled" : "Enabled", t, ldRefOf(vd), number);
    }
    return status;
}

int LdOperationCp::suspendOrResume(VirtualDisk* vd, u16 command, bool suspend) {
    const int t = vdTargetId(vd);
    u32 allowedOps = 0;
    int status = vd->getAllowedOps(&allowedOps);
    if (status != 0) {
        printMessage(MSG_TEXT, "Fail to Get VD Allowed operation. VD = ");
        printMessage(MSG_NUMBER, t);
        printMessage(MSG_NEWLINE);
        return status;
    }
    if (command == TOKEN_LDINIT) {
        return 0;
    }
    const char* word = suspend ? "Suspend" : "Resume";
    if (!(allowedOps & (suspend ? kSuspendAllowed : kResumeAllowed))) {
        char line[kLineSize];
        snprintf(line, sizeof line, "CC/BGI %s not allowed operation on this VD = ", word);
        printMessage(MSG_TEXT, line);
        printMessage(MSG_NUMBER, t);
        printMessage(MSG_NEWLINE);
        return refuse(-1);
    }
    status = suspend ? vd->suspendCc() : vd->resumeCc();
    char line[kLineSize];
    if (status != 0) {
        snprintf(line, sizeof line, "CC/BGI %s operation failed on VD - %u retCode = 0x%X", word, unsigned(t),
                 unsigned(status));
    } else {
        snprintf(line, sizeof line, "CC/BGI %s operation successful on VD - %u ", word, unsigned(t));
    }
    printMessage(MSG_TEXT, line);
    printMessage(MSG_NEWLINE);
    return status;
}

int LdOperationCp::runOnDrive(VirtualDisk* vd, LdOperationParsedObject* po, int number) {
    const u16 command = po->getCommandId();
    const int t = vdTargetId(vd);
    switch (po->getOperation()) {
    case TOKEN_STOP:
        return abort(vd, command);
    case TOKEN_START:
        return start(vd, po, number);
    case TOKEN_SHOWPROG:
        return showProgress(vd, command);
    case TOKEN_ENABLE:
    case TOKEN_DISABLE:
        return setBackgroundInit(vd, po->getOperation() == TOKEN_DISABLE, number);
    case TOKEN_GETSETTING: {
        u8 noBgi = 0;
        const int status = vd->getNoBgi(&noBgi);
        if (status != 0) {
            printMessage(MSG_LD_DATA_FAILED, number, t);
        } else {
            printMessage(MSG_LD_BGI_SETTING, noBgi ? "Disabled" : "Enabled", t, ldRefOf(vd), number);
        }
        return status;
    }
    case TOKEN_SUSPEND:
    case TOKEN_RESUME:
        return suspendOrResume(vd, command, po->getOperation() == TOKEN_SUSPEND);
    default:
        return 0;
    }
}

int LdOperationCp::process(CpController* unit, ParsedObject* parsed) {
    const int number = unitControllerNumber(unit);
    LdOperationParsedObject* po = parsedAs<LdOperationParsedObject>(parsed, unit, "LdOperationParsedObject");
    if (po == nullptr) {
        return -1;
    }
    const u16 operation = po->getOperation();
    if (operation == TOKEN_PROGDSPLY) {
        return 0;
    }
    RaidManager* manager = requireRaidManager(unit);
    if (manager == nullptr) {
        return -1;
    }
    u8 vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) {
        printMessage(MSG_OPERATION_FAILED, number, "LD");
        return -1;
    }
    if (operation == TOKEN_SUSPEND || operation == TOKEN_RESUME) {
        Adapter* adapter = nullptr;
        int status = manager->getAdapter(&adapter);
        if (status != 0 || adapter == nullptr) {
            printMessage(MSG_TEXT, "Failed To Get Adapter.\n");
            return status != 0 ? status : -1;
        }
        u8 supported = 0;
        if ((status = adapter->isSuspendResumeBgOpsSupported(&supported)) != 0) {
            return status;
        }
        if (supported != 1) {
            printMessage(MSG_TEXT, "FW Not Allowed Suspend-Resume on BG Operations.\n");
            return -1;
        }
    }
    if (vdCount == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, number);
        return -1;
    }
    List<VirtualDisk*>* list = nullptr;
    if (manager->getVdList(&list) != 0 || list == nullptr) {
        return -1;
    }
    manager->sortVdList(list);
    int result = 0;
    const LdListWalk walk(manager, po, list, vdCount);
    for (u32 i = 0; i < walk.size(); ++i) {
        VirtualDisk* vd = nullptr;
        const LdListWalk::Step step = walk.lookUp(i, number, &vd, &result, changesDrives(operation));
        if (step == LdListWalk::kPastEnd) {
            break;
        }
        if (step != LdListWalk::kDrive) {
            continue;
        }
        result = runOnDrive(vd, po, number);
    }
    return result;
}

LEGACY_CP_REGISTRATION(LdOperationCp, TOKEN_LDCC, TOKEN_LDINIT, TOKEN_LDBI);

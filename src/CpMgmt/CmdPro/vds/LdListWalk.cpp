// The virtual drives a -L list addresses, in walk order.
#include "CpMgmt/CmdPro/vds/LdListWalk.h"

#include "CpMgmt/CommandProcessor.h"
#include "core/ExitStatus.h"
#include "core/Messages.h"
#include "core/Selectors.h"
#include "parsers/LdParsedObject.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"

int openSortedVdList(RaidManager* manager, int adapterNumber, List<VirtualDisk*>** list, u8* vdCount,
                     bool withHeader) {
    if (manager->getVdCount(vdCount) != 0) {
        printMessage(MSG_VD_COUNT_FAILED, adapterNumber);
        return -1;
    }
    if (withHeader) {
        printMessage(MSG_VD_INFO_HEADER, adapterNumber);
    }
    if (*vdCount == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, adapterNumber);
        return 1;
    }
    if (manager->getVdList(list) != 0 || *list == nullptr) {
        return -1;
    }
    manager->sortVdList(*list);
    return 0;
}

void refuseListedVdsWhenNone(LdParsedObject* po) {
    if (!po->namesAllLds()) {
        noteRefusedChange();
    }
}

LdListWalk::LdListWalk(RaidManager* manager, LdParsedObject* po, List<VirtualDisk*>* sorted, u8 vdCount)
    : manager(manager), po(po), sorted(sorted), all(po->namesAllLds()),
      positions(all ? vdCount : po->getLdCount()) {}

LdListWalk::Step LdListWalk::at(u32 i, u8* target, VirtualDisk** vd) const {
    *vd = nullptr;
    if (all) {
        if (sorted == nullptr || i >= sorted->size()) {
            *target = 0xFF;
            return kPastEnd;
        }
        *vd = sorted->get(i);
        *target = vdTargetId(*vd);
        return kDrive;
    }
    *target = po->getLd(u8(i));
    if (!manager->isVdInConfig(*target, 0)) {
        return kUnknown;
    }
    *vd = findVdByTarget(sorted, *target);
    return kDrive;
}

VirtualDisk* LdListWalk::drive(u32 i, int adapterNumber, bool changing) const {
    u8 target = 0;
    VirtualDisk* vd = nullptr;
    if (at(i, &target, &vd) != kPastEnd && vd == nullptr && !all) {
        printMessage(MSG_VD_NOT_FOUND, adapterNumber, int(target));
        if (changing) {
            noteRefusedChange();
        }
    }
    return vd;
}

LdListWalk::Step LdListWalk::lookUp(u32 i, int adapterNumber, VirtualDisk** vd, int* status,
                                    bool changing) const {
    u8 target = 0;
    const Step step = at(i, &target, vd);
    *vd = nullptr;
    if (step == kPastEnd) {
        return step;
    }
    if (step == kUnknown) {
        printMessage(MSG_VD_NOT_FOUND, adapterNumber, int(target));
        if (changing) {
            noteRefusedChange();
        }
        *status = -1;
        return step;
    }
    VdIdZed id(0, target, 0xFFFF);
    *status = manager->getVd(&id, vd);
    if (*status != 0 || *vd == nullptr) {
        printMessage(MSG_GET_FAILED, "VD object");
        *status = *status != 0 ? *status : -1;
        *vd = nullptr;
        return kNoObject;
    }
    return kDrive;
}

// The drive lines of the legacy reports, shared by the drive, VD and configuration reports.
#include "CpMgmt/CmdPro/drives/DriveLines.h"

#include <string>

#include "cmdline/TextUtil.h"
#include "core/Messages.h"
#include "fwdata/DataBases.h"
#include "raid/PhysicalDevice.h"
#include "wire/blocks/ConfigData.h"

void printDriveTexts(PhysicalDevice* pd) {
    if (pd == nullptr) {
        return;
    }
    printMessage(MSG_TEXT, pd->toString().c_str());
    printMessage(MSG_TEXT, pd->toPdListString().c_str());
    printMessage(MSG_TEXT, pd->toSecurityString().c_str());
}

void reportDrive(PhysicalDevice* pd, int adapter, int* firstFailure) {
    PdIdZed* id = pd ? dynamic_cast<PdIdZed*>(pd->getId()) : nullptr;
    if (id != nullptr && id->getDeviceId() != kNoDevice) {
        // The record is read on first use; without it the texts would be blank.
        u16 sequence = 0;
        const int status = pd->getSeqNum(&sequence);
        if (status != 0) {
            printMessage(MSG_PD_INFO_FAILED, adapter, u16ToText(id->getEnclDeviceId()),
                         int(id->getSlotNumber()));
            if (*firstFailure == 0) {
                *firstFailure = status;
            }
            return;
        }
    }
    printDriveTexts(pd);
}

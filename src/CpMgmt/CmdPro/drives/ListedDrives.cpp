// The -PhysDrv list walk and the instant erase, shared by the drive-state commands and the security erases.
#include "CpMgmt/CmdPro/drives/ListedDrives.h"

#include "core/Messages.h"
#include "raid/Adapter.h"
#include "core/EnclSlotId.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

// Turns a list entry into a drive and settles which instant erase a drive takes. The enclosure is
// resolved before the slot look-up and written back through enclId, so messages of the caller show
// the resolved id. Choosing and sending are separate steps: sendInstantErase sends the plain erase
// for every kind but kForced, so a caller must deal with kNotAllowed first.
int findListedDrive(CpController* unit, RaidManager* manager, int adapter, u16* enclId, u8 slot,
                    PhysicalDevice** pd) {
    int status = CommandProcessor::resolveEnclosureId(unit, enclId);
    if (status != 0) {
        return status;
    }
    EnclSlotId position(*enclId, slot);
    *pd = manager->getPdBySlot(&position);
    if (*pd == nullptr) {
        printMessage(MSG_PD_NOT_FOUND, adapter, u16ToText(*enclId), int(slot));
        return -1;
    }
    return 0;
}

InstantErase instantEraseOf(PhysicalDevice* pd, Adapter* adapter) {
    u8 needsForce = 0;
    pd->isCryptoEraseNeedsForce(&needsForce);
    if (needsForce == 1) {
        return InstantErase::kForced;
    }
    // The answers start at 0, so a query that writes nothing counts as a no. With foreign 1 and
    // locked 1 but a null adapter, supported stays 0 and the result is kNotAllowed.
    u8 foreign = 0;
    u8 supported = 0;
    u8 locked = 0;
    pd->isForeignSecured(&foreign);
    if (adapter != nullptr) {
        adapter->isSecuritySupported(&supported);
    }
    pd->isLocked(&locked);
    return foreign == 1 && supported == 1 && locked == 1 ? InstantErase::kPlain : InstantErase::kNotAllowed;
}

int sendInstantErase(PhysicalDevice* pd, InstantErase kind) {
    return kind == InstantErase::kForced ? pd->secureEraseForced() : pd->secureErase();
}

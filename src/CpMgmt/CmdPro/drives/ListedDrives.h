// The -PhysDrv list walk and the instant erase, shared by the drive-state commands and the security erases.
#pragma once

#include "CpMgmt/CommandProcessor.h"
#include "cmdline/TextUtil.h"

class Adapter;
class PhysicalDevice;
class RaidManager;

// The drive of a list entry: 0 with *pd (and *enclId resolved), the resolver's status, or -1 after the
// not-found message with the adapter number.
int findListedDrive(CpController* unit, RaidManager* manager, int adapter, u16* enclId, u8 slot,
                    PhysicalDevice** pd);

// Runs step(pd, enclosure text, slot) on each drive of the list in order; the first non-zero status (of
// the look-up or the step) ends the loop and is the result. The list's entries answer getEnclId and
// getSlot (EnclSlotId, PdIdListObject).
template <class List, class Step>
int forEachListedDrive(CpController* unit, RaidManager* manager, int adapter, List* drives, Step step) {
    for (u32 i = 0; drives != nullptr && i < drives->size(); ++i) {
        u16 enclId = drives->get(i)->getEnclId();
        const u8 slot = drives->get(i)->getSlot();
        PhysicalDevice* pd = nullptr;
        int status = findListedDrive(unit, manager, adapter, &enclId, slot, &pd);
        if (status == 0) {
            status = step(pd, u16ToText(enclId), slot);
        }
        if (status != 0) {
            return status;
        }
    }
    return 0;
}

// Which instant secure erase a drive takes: the forced one when its allowed operations ask for it, else
// the plain one for a foreign-locked drive on a controller with security support (adapter may be null:
// no support), else none.
enum class InstantErase { kForced, kPlain, kNotAllowed };
InstantErase instantEraseOf(PhysicalDevice* pd, Adapter* adapter);
// Sends that erase: its status.
int sendInstantErase(PhysicalDevice* pd, InstantErase kind);

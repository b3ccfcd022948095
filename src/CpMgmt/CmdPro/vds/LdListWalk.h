// The -L list walk, shared by the legacy VD commands and -SecureErase (security/).
// The virtual drives a -L list addresses, in walk order: with -Lall the drives of the sorted configuration
// list, as many as the firmware counts; else the listed target ids, in the order given.
#pragma once

#include "core/List.h"
#include "core/Types.h"

class LdParsedObject;
class RaidManager;
class VirtualDisk;

// The controller's virtual-drive list sorted by target id, *vdCount the firmware's count: 0 to go on, 1
// after MSG_NO_VD_CONFIGURED when none is configured, -1 after MSG_VD_COUNT_FAILED or when the list cannot
// be had. withHeader prints MSG_VD_INFO_HEADER once the count is known.
int openSortedVdList(RaidManager* manager, int adapterNumber, List<VirtualDisk*>** list, u8* vdCount,
                     bool withHeader = false);

// After MSG_NO_VD_CONFIGURED, for a command that changes the drives: listed drives are not there, a
// refused change; -Lall over none has nothing to do.
void refuseListedVdsWhenNone(LdParsedObject* po);

class LdListWalk {
public:
    enum Step {
        kDrive,   // a drive to act on
        kUnknown, // a listed target id the configuration does not hold
        kPastEnd, // -Lall: the list holds fewer drives than the firmware's count; so do all later positions
        kNoObject, // the manager gave no drive object for the target id
    };

    // The list stays the caller's and must be sorted by target id.
    LdListWalk(RaidManager* manager, LdParsedObject* po, List<VirtualDisk*>* sorted, u8 vdCount);

    bool isAll() const { return all; }
    u32 size() const { return positions; }
    // Position i: its target id, and the list's drive with that id (null when the list lacks it, which
    // can happen for a listed id the firmware reports).
    Step at(u32 i, u8* target, VirtualDisk** vd) const;
    // The list's drive of position i; null past the list's end with -Lall, and for a listed target id the
    // configuration lacks, then after MSG_VD_NOT_FOUND with the adapter number (for a command that changes
    // the drives also a refused change).
    VirtualDisk* drive(u32 i, int adapterNumber, bool changing = false) const;
    // Position i as the manager's drive object for its target id (LD reference = target id, any sequence
    // number) into *vd, *status 0. Failures print their message: kUnknown MSG_VD_NOT_FOUND with the
    // adapter number, *status -1 (for a command that changes the drives also a refused change);
    // kNoObject MSG_GET_FAILED, *status the look-up's (-1 when it gave none). kPastEnd leaves *status as it
    // was.
    Step lookUp(u32 i, int adapterNumber, VirtualDisk** vd, int* status, bool changing = false) const;

private:
    RaidManager* manager;
    LdParsedObject* po;
    List<VirtualDisk*>* sorted;
    bool all;
    u32 positions;
};

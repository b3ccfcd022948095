// The opening that the legacy drive-state commands share: the parsed object with the unit's manager,
// and the state change of -PDOffline and -PDMakeJBOD.
#pragma once

#include "CpMgmt/CmdPro/drives/ListedDrives.h"
#include "CpMgmt/CommandProcessor.h"

class RaidManager;

// The parsed object as the processor's own type (MSG_CAST_FAILED with the type text otherwise) and the
// unit's manager (requireRaidManager); null when either is missing.
template <class PO>
PO* parsedWithManager(ParsedObject* parsed, CpController* unit, const char* typeText, RaidManager** manager) {
    PO* own = parsedAs<PO>(parsed, unit, typeText);
    *manager = own ? requireRaidManager(unit) : nullptr;
    return *manager ? own : nullptr;
}

// -PDOffline and -PDMakeJBOD: the command's drives, each set to the firmware state and reported with the
// done message (adapter, enclosure, slot), or with the failure message, which ends the command with the
// status.
int setListedDrivesState(CpController* unit, ParsedObject* parsed, u8 state, u32 doneMessage);

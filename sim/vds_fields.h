// Field tables of the virtual-drive blocks: the list entry (members of an element of ctrl["vds"]), the
// progress record (vd["progress"]) and the LD information flags. The target id, the size, the paused
// byte and the creation time are worked out in vds.cpp.
#pragma once

#include "sim_fields.h"

#include "fwdata/blocks/DeviceLists.h"
#include "fwdata/blocks/LdInfo.h"

namespace sim {

const Field<ZedVdListEntry> kVdListFields[] = {
    numberField<&ZedVdListEntry::seqNum>("seq", 1, "sequence number"),
    numberField<&ZedVdListEntry::state>("state", 3, "virtual drive state, 3 optimal"),
};

const Field<ZedLdInfo> kLdInfoFields[] = {
    flagField<&ZedLdInfo::recoveryFlags>("recovery", false, "recovery flag of the information record"),
};

const Field<ZedLdProgress> kLdProgressFields[] = {
    numberField<&ZedLdProgress::active>("active", 0, "running operation bits"),
    numberField<&ZedLdProgress::ccProgress>("cc", 0, "consistency check, 65535 = 100 %"),
    numberField<&ZedLdProgress::ccElapsed>("ccElapsed", 0, "seconds"),
    numberField<&ZedLdProgress::bgiProgress>("bgi", 0, "background initialisation, 65535 = 100 %"),
    numberField<&ZedLdProgress::bgiElapsed>("bgiElapsed", 0, "seconds"),
    numberField<&ZedLdProgress::initProgress>("init", 0, "initialisation, 65535 = 100 %"),
    numberField<&ZedLdProgress::initElapsed>("initElapsed", 0, "seconds"),
    numberField<&ZedLdProgress::reconProgress>("recon", 0, "reconstruction, 65535 = 100 %"),
    numberField<&ZedLdProgress::reconElapsed>("reconElapsed", 0, "seconds"),
};

} // namespace sim

// Field tables of the drive blocks: the members of a drive (an element of ctrl["drives"], or the
// enclosure device the record is asked for) taken as they are. Fields worked out from the rest of the
// state (state, sizes, slot, interface, inquiry, spares) are filled in drives.cpp.
#pragma once

#include "config_model.h"
#include "sim_fields.h"

#include "fwdata/blocks/DeviceLists.h"
#include "fwdata/blocks/PdInfo.h"

namespace sim {

// Tables that tie the JSON members of a drive or enclosure device to fields of two binary blocks,
// each row giving the target field, the member name, a default and a short description. The drive
// list code clears an entry, applies the first table, and only then works out the enclosure index,
// which needs the enclosure's device id already read. The information record applies the second
// table in the same way and fills in its derived fields afterwards.
const Field<ZedPdListEntry> kPdListFields[] = {
    numberField<&ZedPdListEntry::deviceId>("deviceId", kNoDeviceId,
                                           "firmware device id (the pass-through target)"),
    numberField<&ZedPdListEntry::enclDeviceId>("enclDeviceId", kNoDeviceId, "device id of its enclosure"),
    numberField<&ZedPdListEntry::scsiDeviceType>("scsiType", 0, "SCSI device type"),
};

// This table has to be applied before the derived fields, because fillInfo reads some results
// back: deviceId 8 without a "sasAddress" member gives the address 0x5000000000000008, and
// coercedSize is the default for the non-coerced size, which in turn is the default for the raw
// size. The defaults of "recordOps" and "copybackPartner" hold only until fillInfo derives a value
// for a drive that lacks the member. An emulationShift of 3 with 512-byte sectors means 4096-byte
// physical sectors.
const Field<ZedPdInfo> kPdInfoFields[] = {
    numberField<&ZedPdInfo::deviceId>("deviceId", kNoDeviceId,
                                      "firmware device id (the pass-through target)"),
    flagField<&ZedPdInfo::notSupported>("notSupported", false, "the drive is not supported"),
    numberField<&ZedPdInfo::deviceSpeed>("deviceSpeed", 3, "device speed code"),
    numberField<&ZedPdInfo::mediaErrorCount>("mediaErrors", 0, "media error count"),
    numberField<&ZedPdInfo::otherErrorCount>("otherErrors", 0, "other error count"),
    numberField<&ZedPdInfo::predFailCount>("predictiveFailures", 0, "predictive failure count"),
    flagField<&ZedPdInfo::disabledForRemoval>("disabledForRemoval", false, "prepared for removal"),
    numberField<&ZedPdInfo::linkSpeed>("linkSpeed", 3, "link speed code"),
    numberField<&ZedPdInfo::coercedSize>("coercedSize", 0, "coerced size, 512-byte blocks"),
    numberField<&ZedPdInfo::powerState>("powerState", 0, "power state"),
    numberField<&ZedPdInfo::enclPosition>("enclPosition", 1, "enclosure position"),
    numberField<&ZedPdInfo::allowedOperations>("recordOps", 0, "operation bits of the information record"),
    numberField<&ZedPdInfo::copybackPartnerId>("copybackPartner", 0xFFFF,
                                               "device id of the copyback partner"),
    numberField<&ZedPdInfo::enclPartnerDeviceId>("enclPartner", 0xFFFF, "device id of the partner enclosure"),
    numberField<&ZedPdInfo::securityFlags>("security", 0, "security flag bits"),
    flagField<&ZedPdInfo::notCertified>("notCertified", false, "the drive is not certified"),
    flagField<&ZedPdInfo::sataBridge>("sataBridge", false, "behind a SAS-SATA bridge"),
    numberField<&ZedPdInfo::temperature>("temperature", 30, "degrees Celsius"),
    numberField<&ZedPdInfo::emulationShift>("emulationShift", 0,
                                            "physical sector as a power of two of logical ones"),
    numberField<&ZedPdInfo::userDataBlockSize>("sectorSize", 512, "logical sector bytes"),
    numberField<&ZedPdInfo::piFlags>("piFlags", 0, "protection information flags"),
    numberField<&ZedPdInfo::spareFlags>("spareFlags", 0, "spare flags"),
};

} // namespace sim

// Field table of the BIOS data block, members of ctrl["bios"]; the checksum is worked out (bios.cpp).
#pragma once

#include "sim_fields.h"

#include "fwdata/blocks/BiosDataBlock.h"

namespace sim {

const Field<BiosDataBlock> kBiosFields[] = {
    numberField<&BiosDataBlock::bootDevice>(
        "bootDevice", 0xFF, "boot virtual drive (firmware reference) or boot drive (device id); 0xFF none"),
    numberField<&BiosDataBlock::biosDisabled>("biosDisabled", 0, "0 the BIOS is enabled"),
    numberField<&BiosDataBlock::continueOnError>("continueOnError", 0, "0 the BIOS stops on error"),
    numberField<&BiosDataBlock::bootIsPd>("bootIsPd", 0, "1 the boot device is a drive, 0 a virtual drive"),
    numberField<&BiosDataBlock::keyMgmtAgentFlags>("keyMgmtAgentFlags", 0, "key management agent flags"),
    numberField<&BiosDataBlock::autoSelectBootVd>("autoSelectBootVd", 0,
                                                  "the BIOS chooses the boot virtual drive"),
};

} // namespace sim

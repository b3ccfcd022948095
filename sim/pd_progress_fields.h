// Field table of the drive progress record, members of drive["progress"].
#pragma once

#include "sim_fields.h"

#include "fwdata/blocks/PdProgressBlock.h"

namespace sim {

// Gives the base values of a drive's progress record: readDriveProgress runs the table over a
// zeroed block, then adds the patrol read, copyback and erase bits on top. Rebuild and copyback
// share one progress value, clear and erase the other, so active tells which is meant; 4 there is
// a clear alone.
const Field<PdProgressBlock> kPdProgressFields[] = {
    numberField<&PdProgressBlock::active>("active", 0,
                                          "running operations: bit 0 rebuild, 2 clear, 3 copyback, 4 erase"),
    numberField<&PdProgressBlock::rebuildProgress>("rebuildProgress", 0,
                                                   "rebuild or copyback, 65535 = 100 %"),
    numberField<&PdProgressBlock::rebuildElapsed>("rebuildElapsed", 0, "seconds"),
    numberField<&PdProgressBlock::clearProgress>("clearProgress", 0, "clear or erase, 65535 = 100 %"),
    numberField<&PdProgressBlock::clearElapsed>("clearElapsed", 0, "seconds"),
    numberField<&PdProgressBlock::suspended>("suspended", 0, "suspended operations, bits as active"),
};

} // namespace sim

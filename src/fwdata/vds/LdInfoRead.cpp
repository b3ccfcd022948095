// A fresh read of one virtual drive's information record.
#include "fwdata/vds/LdInfoRead.h"

#include "ctrl/wire/FwOpcodes.h"
#include "fwdata/FwRead.h"
#include "fwdata/blocks/LdInfo.h"

int readLdInfoRecord(Controller* controller, u8 targetId, LdInfoBlock* out) {
    return out ? dcmdRead(controller, kOpLdInfoRead, targetId, out, sizeof *out) : -1;
}

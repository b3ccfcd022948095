// A fresh read of one virtual drive's information record.
#include "fwdata/vds/LdInfoRead.h"

#include "fwdata/FwRead.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/LdInfo.h"

int readLdInfoRecord(Controller* controller, u8 targetId, LdInfoBlock* out) {
    return out ? dcmdRead(controller, kOpLdInfoRead, targetId, out, sizeof *out) : -1;
}

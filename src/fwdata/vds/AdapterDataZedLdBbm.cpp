// The bad-block table counts of all virtual drives, one record per target id.
#include "fwdata/controller/AdapterDataZed.h"

#include <cstring>

#include "wire/FwOpcodes.h"
#include "wire/blocks/LdBadBlocks.h"

int AdapterDataZed::getLdBadBlockList(LdBadBlockListBlock* out) {
    if (out == nullptr) {
        return -1;
    }
    std::memset(out, 0, sizeof *out);
    return sendDcmd(kOpLdBadBlockListRead, out, sizeof *out);
}

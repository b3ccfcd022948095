// Commands on one virtual drive's bad-block table and its mirror: clear and read the table counts, break,
// read and join the mirror.
#include "wire/FwOpcodes.h"
#include "fwdata/ConfigView.h"
#include "fwdata/FwRead.h"
#include "fwdata/vds/VdDataZed.h"
#include "wire/blocks/ConfigData.h"
#include "wire/blocks/LdBadBlocks.h"

int VdDataZed::clearBadBlocks() {
    return sendLdDcmd(kOpLdBadBlocksClear, 0);
}

int VdDataZed::getBadBlockCounts(LdBadBlockCountsBlock* out) {
    if (out == nullptr) {
        return -1;
    }
    LdBadBlockCountsBlock counts;
    const int status = dcmdRead(controller, kOpLdBadBlockCountsRead, ldRefWord(targetId()), &counts, sizeof counts);
    if (status == 0) {
        *out = counts;
    }
    return status;
}

int VdDataZed::breakMirror() {
    return sendLdDcmd(kOpLdMirrorBreak, 0);
}

int VdDataZed::joinMirror(u8 value) {
    return sendLdDcmd(kOpLdMirrorJoin, value);
}

int VdDataZed::getMirror(u8** out) {
    if (out == nullptr) {
        return -1;
    }
    u8* buffer = nullptr;
    u32 length = 0;
    const int status = twoStepRead(controller, kOpLdMirrorConfigRead, ldRefWord(targetId()), kConfigFirstReadSize,
                                   &ConfigView::fullLength, &buffer, &length);
    if (status == 0) {
        *out = buffer;
    }
    return status;
}

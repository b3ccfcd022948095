// Controller-wide cache commands: the preserved-cache map and its discard, and the SSD-cache association
// record (read count first, then the whole record; written back as one record).
#include "fwdata/controller/AdapterDataZed.h"

#include <cstring>

#include "fwdata/FwRead.h"
#include "fwdata/ZedData.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/DeviceLists.h"

namespace {

const u32 kDiscardConfirm = 1; // mailbox byte 1 of the discard
const u32 kAssocWriteAll = 0xFF;

} // namespace

int AdapterDataZed::getPreservedCacheList(u64* map) {
    if (map == nullptr) {
        return -1;
    }
    u8 reply[kLenPreservedCacheMap];
    std::memset(reply, 0, sizeof reply);
    int status = sendDcmd(kOpPreservedCacheListRead, reply, sizeof reply);
    if (status == 0) {
        *map = u64(readU32(reply, 0)) | u64(readU32(reply, 4)) << 32;
    }
    return status;
}

int AdapterDataZed::discardPreservedCache(u8 targetId) {
    return sendDcmd(kOpPreservedCacheDiscard, nullptr, 0, u32(targetId) | kDiscardConfirm << 8);
}

int AdapterDataZed::getSscAssociation(u8** out, u8 targetId) {
    Controller* ctrl = getController();
    if (out == nullptr || ctrl == nullptr) {
        return -1;
    }
    return readAssocList(ctrl, targetId, out);
}

int AdapterDataZed::setSscAssociation(const u32* record) {
    if (record == nullptr || record[0] < kTargetIdListHeaderSize) {
        return -1;
    }
    return sendDcmd(kOpLdAssocListWrite, const_cast<u32*>(record), record[0], kAssocWriteAll);
}

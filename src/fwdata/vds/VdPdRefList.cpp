// The virtual drives associated with this one (kOpLdAssocListRead), as a target-id list.
#include "wire/FwOpcodes.h"
#include "fwdata/FwRead.h"
#include "fwdata/vds/VdDataZed.h"
#include "wire/blocks/DeviceLists.h"

namespace {

constexpr u32 kEntrySize = 12;

// The count comes from the firmware: one past the bound reads the most a list holds, and is bounded by
// what was read instead of refused.
u32 pdRefListLength(const u8* first, u32) {
    const u32 count = readU32(first, 4);
    if (count == 0) {
        return 0;
    }
    return (count < kMaxTargetIds ? count : kMaxTargetIds) * kEntrySize;
}

// A count past the bound is no change of the list: it is bounded after the read, not read again.
bool sameIdCount(const u8* first, const u8* second) {
    const u32 before = readU32(first, 4);
    const u32 after = readU32(second, 4);
    return before == after || before > kMaxTargetIds || after > kMaxTargetIds;
}

} // namespace

int VdDataZed::getPdRefList(u32** out) {
    u32* list = nullptr;
    u32 length = 0;
    const int status = twoStepRead(controller, kOpLdAssocListRead, targetId(), kTargetIdListHeaderSize,
                                   &pdRefListLength, &sameIdCount, &list, &length);
    if (status != 0) {
        return status;
    }
    const u32 entries = length / kEntrySize;
    if (list[1] > entries) {
        list[1] = entries;
    }
    *out = list;
    return 0;
}

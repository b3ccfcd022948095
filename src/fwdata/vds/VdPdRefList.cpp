// The virtual drives associated with this one (kOpLdAssocListRead), as a target-id list.
#include <cstring>

#include "wire/FwOpcodes.h"
#include "fwdata/FwRead.h"
#include "fwdata/vds/VdDataZed.h"
#include "wire/blocks/DeviceLists.h"

namespace {

constexpr u32 kEntrySize = 12;

} // namespace

int VdDataZed::getPdRefList(u32** out) {
    for (u32 pass = 1;; ++pass) {
        TargetIdListHead header;
        int status = dcmdRead(controller, kOpLdAssocListRead, targetId(), &header, sizeof header);
        if (status != 0) {
            return status;
        }
        if (header.count == 0) {
            u32* copy = new u32[kEntrySize / 4];
            if (copy == nullptr) {
                return -1;
            }
            std::memcpy(copy, &header, sizeof header);
            *out = copy;
            return 0;
        }
        // The count comes from the firmware: bound the buffer, then the count by what the buffer holds.
        u32 wanted = header.count < kMaxTargetIds ? header.count : kMaxTargetIds;
        u32 length = wanted * kEntrySize;
        u32* list = new u32[length / 4];
        if (list == nullptr) {
            return -1;
        }
        status = dcmdRead(controller, kOpLdAssocListRead, targetId(), list, length);
        if (status != 0) {
            delete[] list;
            return status;
        }
        // Another run changed the list between the reads: both again, a few times, then the second as
        // read. A count past the bound is no change of the list and is bounded below.
        if (list[1] != header.count && header.count <= kMaxTargetIds && list[1] <= kMaxTargetIds &&
            pass < kTwoStepReadTries) {
            delete[] list;
            continue;
        }
        u32 room = length - kTargetIdListIdsOffset;
        if (list[1] > room) {
            list[1] = room;
        }
        if (list[1] > wanted) {
            list[1] = wanted;
        }
        *out = list;
        return 0;
    }
}

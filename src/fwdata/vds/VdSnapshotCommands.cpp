// The snapshot command group 0x030F of one virtual drive: the frames only; nothing in the tool calls them
// yet. LD ref in mailbox word 0 unless noted.
#include <cstring>
#include <vector>

#include "ctrl/Controller.h"
#include "ctrl/DcmdZedDpParams.h"
#include "fwdata/FwRead.h"
#include "fwdata/vds/VdDataZed.h"
#include "raid/RaidElement.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/DeviceLists.h"

namespace {

const size_t kTextBlockSize = 72;
const size_t kTextOffset = 12;
const size_t kMostTextLength = 16;
const size_t kListHeaderSize = 12;
const size_t kListIdsOffset = 11;
const size_t kListEntrySize = 12;
const size_t kTableHeaderSize = 40;
const size_t kTableCountOffset = 8;
const size_t kTableEntrySize = 24;
const size_t kTableTail = 16;
const u8 kScratchFill = 0xAA;
const u8 kAllWord = 255;

u32 readU32(const u8* bytes) {
    u32 value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

} // namespace

int VdDataZed::sendSnapshot(u32 opcode, u32 word0, u32 word1, void* data, u32 length) {
    DcmdZedDpParams params(opcode, word0, word1, 0, data, length);
    return controller ? controller->sendCommand(&params) : -1;
}

int VdDataZed::disableSnapshots() {
    return isSnapshotEnabled() ? sendLdDcmd(kOpSnapshotDisable, 0) : 0;
}

int VdDataZed::getSnapshotTargetIds(u32* ids, u32* count) {
    if (!isRecoveryVd()) {
        return 0;
    }
    u8 header[kListHeaderSize] = {0};
    int status = dcmdRead(controller, kOpSnapshotLdListRead, ldRefWord(targetId()), header, sizeof header);
    const u32 found = readU32(header + 4);
    if (status != 0 || found == 0) {
        return status;
    }
    if (found > kMaxTargetIds) {
        return -1;
    }
    *count = found;
    std::vector<u8> scratch(size_t(found) * kListEntrySize, kScratchFill);
    status = dcmdRead(controller, kOpSnapshotLdListRead, ldRefWord(targetId()), scratch.data(), u32(scratch.size()));
    for (u32 i = 0; status == 0 && ids != nullptr && i < found && kListIdsOffset + i < scratch.size(); ++i) {
        ids[i] = scratch[kListIdsOffset + i];
    }
    return status;
}

int VdDataZed::takeSnapshot(const char* text) {
    if (!isSnapshotEnabled() || text == nullptr || std::strlen(text) > kMostTextLength) {
        return -1;
    }
    u8 block[kTextBlockSize] = {0};
    const u32 ref = ldRefWord(targetId());
    std::memcpy(block, &ref, sizeof ref);
    std::memcpy(block + kTextOffset, text, std::strlen(text) + 1);
    return sendSnapshot(kOpSnapshotRequest, 1, 0, block, sizeof block);
}

int VdDataZed::createSnapshotViewFrom(const u8* blockA, const u8* blockB, u8 c, i32 d, u32 e, u32 f) {
    u8 block[kTextBlockSize] = {0};
    const u32 ref = ldRefWord(targetId());
    const i64 wide = d;
    std::memcpy(block, &ref, 4);
    std::memcpy(block + 4, &e, 4);
    std::memcpy(block + 8, &f, 4);
    if (blockB != nullptr) {
        std::memcpy(block + 12, blockB, 16);
    }
    std::memcpy(block + 32, &wide, 8);
    if (blockA != nullptr && blockA[0] != 0) {
        std::memcpy(block + 40, blockA, 16);
    }
    block[64] = c;
    return sendSnapshot(kOpSnapshotViewCreate, ref, 0, block, sizeof block);
}

int VdDataZed::setPropFlag1(i32 value) {
    LdInfoBlock* record = nullptr;
    int status = info(&record);
    if (status != 0) {
        return status;
    }
    dirty = 1;
    if (properties == nullptr) {
        return -1;
    }
    properties = &record->properties;
    properties->propFlags = u8((properties->propFlags & ~2u) | (u32(value) & 1) << 1);
    return 0;
}

int VdDataZed::disableSnapshotsOf(u32 word0) {
    return sendSnapshot(kOpSnapshotDisable, word0, 0, nullptr, 0);
}

int VdDataZed::enableSnapshots(u32 a, u32 b, u8 c, u8 flag) {
    u8 block[16] = {0};
    std::memcpy(block, &a, 4);
    std::memcpy(block + 4, &b, 4);
    block[8] = c;
    block[9] = flag ? 1 : 0;
    return sendSnapshot(kOpSnapshotEnable, ldRefWord(targetId()), 0, block, sizeof block);
}

int VdDataZed::rollbackSnapshot(const u8* block8) {
    u8 block[8] = {0};
    std::memcpy(block, block8, sizeof block);
    return sendSnapshot(kOpSnapshotRollback, ldRefWord(targetId()), 0, block, sizeof block);
}

int VdDataZed::deleteSnapshot(u8 value, const u8* block8) {
    u8 block[8] = {0};
    std::memcpy(block, block8, sizeof block);
    return sendSnapshot(kOpSnapshotDelete, ldRefWord(targetId()), value, block, sizeof block);
}

int VdDataZed::deleteSnapshotView(const u8* block8) {
    u8 block[8] = {0};
    std::memcpy(block, block8, sizeof block);
    return sendSnapshot(kOpSnapshotViewDelete, ldRefWord(targetId()), 0, block, sizeof block);
}

int VdDataZed::createSnapshotView(const u8* block72) {
    u8 block[kTextBlockSize] = {0};
    std::memcpy(block, block72, sizeof block);
    return sendSnapshot(kOpSnapshotViewCreate, ldRefWord(targetId()), 0, block, sizeof block);
}

int VdDataZed::readCountedList(u32 opcode, u32 headerSize, u32 countOffset, u32 countWidth, u32 entrySize,
                               u32 tail, void** out) {
    std::vector<u8> header(headerSize, 0);
    int status = dcmdRead(controller, opcode, ldRefWord(targetId()), header.data(), headerSize);
    u32 count = 0;
    if (status == 0) {
        count = countWidth == 1 ? header[countOffset] : readU32(header.data() + countOffset);
    }
    if (status != 0 || count == 0) {
        return status;
    }
    // The drive list holds one entry per target id; the table's count is a byte.
    if (count > kMaxTargetIds) {
        return -1;
    }
    const u32 length = count * entrySize + tail;
    u8* buffer = new u8[length]();
    status = dcmdRead(controller, opcode, ldRefWord(targetId()), buffer, length);
    if (status != 0) {
        delete[] buffer;
        return status;
    }
    *out = buffer;
    return 0;
}

int VdDataZed::readSnapshotDriveList(void** out) {
    return readCountedList(kOpSnapshotLdListRead, kListHeaderSize, 4, 4, kListEntrySize, 0, out);
}

int VdDataZed::readSnapshotTable(void** out) {
    return readCountedList(kOpSnapshotTableRead, kTableHeaderSize, kTableCountOffset, 1, kTableEntrySize,
                           kTableTail, out);
}

int VdDataZed::cleanSnapshots() {
    return sendLdDcmd(kOpSnapshotClean, kAllWord);
}

// The 64-byte firmware frame of one command, placed on a 64 KiB boundary inside the block it holds.
#include "ctrl/ZedFrame.h"

#include <cstdint>
#include <cstring>

#include "wire/FwFrames.h"

namespace {

const u32 kBlockSize = 0x10400;

// One block outside the heap serves the frame of every command in turn (a command builds its frame, sends
// it and drops it); a frame built while another lives gets a block of its own. A kept heap block would
// sit between the heap's free pieces and make later large allocations search them.
u8 sharedBlock[kBlockSize];
bool sharedInUse = false;

u8* takeBlock() {
    if (!sharedInUse) {
        sharedInUse = true;
        return sharedBlock;
    }
    return new u8[kBlockSize];
}

void releaseBlock(u8* block) {
    if (block == sharedBlock) {
        sharedInUse = false;
    } else {
        delete[] block;
    }
}

template <typename T> void store(u8* frame, u32 offset, T value) {
    if (!frame || offset >= wire::kFrameSize || offset % sizeof(T) != 0) {
        return;
    }
    memcpy(frame + offset, &value, sizeof value);
}

} // namespace

ZedFrame::ZedFrame() : block(takeBlock()), frame(nullptr) {
    if (block) {
        uintptr_t start = reinterpret_cast<uintptr_t>(block);
        frame = reinterpret_cast<u8*>((start + 0xFFFF) & ~uintptr_t(0xFFFF));
        clear();
    }
}

ZedFrame::~ZedFrame() {
    releaseBlock(block);
}

void ZedFrame::setU8(u32 offset, u8 value) {
    store(frame, offset, value);
}
void ZedFrame::setU16(u32 offset, u16 value) {
    store(frame, offset, value);
}
void ZedFrame::setU32(u32 offset, u32 value) {
    store(frame, offset, value);
}
void ZedFrame::setU64(u32 offset, u64 value) {
    store(frame, offset, value);
}

void ZedFrame::clear() {
    if (frame) {
        memset(frame, 0, wire::kFrameSize);
    }
}

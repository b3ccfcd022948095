// The 64-byte firmware frame of one command, placed on a 64 KiB boundary inside its own block.
#include "ctrl/ZedFrame.h"

#include <cstdint>
#include <cstring>

#include "ctrl/wire/FwFrames.h"

namespace {

const u32 kBlockSize = 0x10400;

// The block of the frame let go last, kept for the next one: a command builds its frame, sends it and
// drops it, so one kept block spares an allocation of 65 KiB per command.
u8* spareBlock = nullptr;

u8* takeBlock() {
    u8* block = spareBlock;
    spareBlock = nullptr;
    return block ? block : new u8[kBlockSize];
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
    if (spareBlock == nullptr) {
        spareBlock = block;
    } else {
        delete[] block;
    }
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

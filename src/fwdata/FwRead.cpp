// Reads of firmware blocks from the controller: one DCMD into a buffer.
#include "fwdata/FwRead.h"

#include <cstring>

#include "ctrl/Controller.h"
#include "ctrl/DcmdZedDpParams.h"
#include "ctrl/DriverZedDPParams.h"
#include "wire/FwOpcodes.h"

// Sends firmware and driver commands through Controller::sendCommand and builds the two-step read
// of variable-length blocks on top. The public twoStepRead forms all go to readInPasses, which
// repeats readBothSteps while the block's counts change between its two reads. Reads clear their
// buffer first, while dcmdSend passes the caller's bytes on unchanged. A missing controller gives
// -1 before anything is sent.
int dcmdRead(Controller* controller, u32 opcode, u32 mbox0, void* buffer, u32 length) {
    if (controller == nullptr || buffer == nullptr) {
        return -1;
    }
    std::memset(buffer, 0, length);
    return dcmdSend(controller, opcode, mbox0, buffer, length);
}

int dcmdSend(Controller* controller, u32 opcode, u32 mbox0, void* buffer, u32 length) {
    // A null buffer passes only with length 0, for commands that carry no data; dcmdRead is
    // stricter because it clears the buffer.
    if (controller == nullptr || (buffer == nullptr && length != 0)) {
        return -1;
    }
    DcmdZedDpParams params(opcode, mbox0, 0, 0, buffer, length);
    return controller->sendCommand(&params);
}

int driverRead(Controller* controller, u32 opcode, void* buffer, u32 length) {
    if (controller == nullptr || buffer == nullptr) {
        return -1;
    }
    std::memset(buffer, 0, length);
    DriverZedDPParams params(opcode, 0, 0, 0, buffer, length);
    return controller->sendCommand(&params);
}

int readKeyIdText(Controller* controller, u32 deviceId, std::string* out) {
    if (out == nullptr) {
        return -1;
    }
    char record[kLenKeyId];
    int status = dcmdRead(controller, kOpKeyIdRead, deviceId, record, sizeof record);
    if (status == 0) {
        // The bounded length matters when the reply fills the whole record without a NUL: the text
        // then takes all its bytes.
        out->assign(record, strnlen(record, sizeof record));
    }
    return status;
}

// Bytes 78 56 34 12 give 0x12345678. Assembling byte by byte works at any alignment and host byte
// order; the caller makes sure that offset + 3 lies inside the block.
u32 readU32(const u8* bytes, u32 offset) {
    return u32(bytes[offset]) | u32(bytes[offset + 1]) << 8 | u32(bytes[offset + 2]) << 16 |
           u32(bytes[offset + 3]) << 24;
}

namespace {

// A buffer of length bytes held as Word[] (the array its caller releases); a word buffer is zeroed, so that
// its last word holds no stray bytes past the block.
template <class Word> u8* newBlock(u32 length) {
    if constexpr (sizeof(Word) == 1) {
        return new u8[length];
    } else {
        // Rounds up to whole words: 10 bytes as u32 take (10 + 3) / 4 = 3 words. dcmdRead clears
        // only the 10 bytes, so the () is what zeroes the last two.
        return reinterpret_cast<u8*>(new Word[(length + sizeof(Word) - 1) / sizeof(Word)]());
    }
}

// Word must be the type given to newBlock, since delete[] has to match the element type of the
// new[].
template <class Word> void deleteBlock(u8* block) {
    delete[] reinterpret_cast<Word*>(block);
}

// One pass of a two-step read; *changed when the second read's counts are not those of the first.
template <class Word>
int readBothSteps(Controller* controller, u32 opcode, u32 mbox0, u32 firstLength, FullLengthFn fullLength,
                  SameCountsFn sameCounts, Word** out, u32* outLength, u32 sameFrom, u32 sameTo,
                  bool* changed) {
    u8* first = newBlock<Word>(firstLength);
    if (first == nullptr) {
        return -1;
    }
    int status = dcmdRead(controller, opcode, mbox0, first, firstLength);
    if (status != 0) {
        deleteBlock<Word>(first);
        return status;
    }
    u32 length = fullLength(first, firstLength);
    if (length == kRefuseBlock) {
        deleteBlock<Word>(first);
        return -1;
    }
    // The first buffer already holds the whole block, so it goes to the caller as it is and no
    // second read is made.
    if (length == 0) {
        *out = reinterpret_cast<Word*>(first);
        *outLength = firstLength;
        return 0;
    }
    u8* full = newBlock<Word>(length);
    if (full == nullptr) {
        deleteBlock<Word>(first);
        return -1;
    }
    status = dcmdRead(controller, opcode, mbox0, full, length);
    if (status == 0) {
        const u32 again = fullLength(full, length);
        const bool sameLength = again == length || (again == 0 && length <= firstLength);
        // The head is compared only when the range is not empty and lies inside both reads;
        // otherwise it counts as the same. Bounds 4 and 16 compare the 12 bytes 4 to 15.
        const bool sameHead = !(sameTo > sameFrom && sameTo <= firstLength && sameTo <= length) ||
                              std::memcmp(first + sameFrom, full + sameFrom, sameTo - sameFrom) == 0;
        // A given sameCounts decides alone; the length and head results are then ignored.
        const bool same = sameCounts != nullptr ? sameCounts(first, full) : sameLength && sameHead;
        // A block whose counts changed between the reads cannot be walked safely.
        if (again == kRefuseBlock) {
            // Leaves *changed false, so readInPasses gives up instead of trying again.
            status = -1;
        } else if (!same) {
            *changed = true;
            // This -1 stays the final status when the last pass also sees a change.
            status = -1;
        }
    }
    deleteBlock<Word>(first);
    if (status != 0) {
        deleteBlock<Word>(full);
        return status;
    }
    *out = reinterpret_cast<Word*>(full);
    *outLength = length;
    return 0;
}

template <class Word>
int readInPasses(Controller* controller, u32 opcode, u32 mbox0, u32 firstLength, FullLengthFn fullLength,
                 SameCountsFn sameCounts, Word** out, u32* outLength, u32 sameFrom, u32 sameTo) {
    int status = -1;
    for (u32 pass = 0; pass < kTwoStepReadTries; ++pass) {
        bool changed = false;
        status = readBothSteps(controller, opcode, mbox0, firstLength, fullLength, sameCounts, out, outLength,
                               sameFrom, sameTo, &changed);
        // Success, a failed command and refused counts all end the loop here; only changed counts
        // lead to another pass.
        if (!changed) {
            break;
        }
    }
    return status;
}

} // namespace

int twoStepRead(Controller* controller, u32 opcode, u32 mbox0, u32 firstLength, FullLengthFn fullLength,
                u8** out, u32* outLength, u32 sameFrom, u32 sameTo) {
    // The null sameCounts selects the comparison by length and head bytes.
    return readInPasses(controller, opcode, mbox0, firstLength, fullLength, nullptr, out, outLength, sameFrom,
                        sameTo);
}

int twoStepRead(Controller* controller, u32 opcode, u32 mbox0, u32 firstLength, FullLengthFn fullLength,
                SameCountsFn sameCounts, u8** out, u32* outLength) {
    return readInPasses(controller, opcode, mbox0, firstLength, fullLength, sameCounts, out, outLength, 0, 0);
}

int twoStepRead(Controller* controller, u32 opcode, u32 mbox0, u32 firstLength, FullLengthFn fullLength,
                SameCountsFn sameCounts, u32** out, u32* outLength) {
    return readInPasses(controller, opcode, mbox0, firstLength, fullLength, sameCounts, out, outLength, 0, 0);
}

// Reads of firmware blocks from the controller: one DCMD into a buffer, or the two-step read of a
// variable-length block (a short read for the counts, then one read of exactly the computed length).
#pragma once

#include <string>

#include "core/Types.h"

class Controller;

// Zeroes the buffer and reads length bytes with the opcode; mailbox byte 0 (word 0) as given.
int dcmdRead(Controller* controller, u32 opcode, u32 mbox0, void* buffer, u32 length);
// dcmdRead of a whole block, mailbox all zero.
template <class Block> int dcmdReadBlock(Controller* controller, u32 opcode, Block* block) {
    return dcmdRead(controller, opcode, 0, block, sizeof *block);
}
// Sends the opcode with mailbox word 0 and the buffer as it is (null with length 0: no data).
int dcmdSend(Controller* controller, u32 opcode, u32 mbox0, void* buffer, u32 length);
// Zeroes the buffer and sends the driver command; the driver table fixes the length, so the buffer
// must hold the table's length for the opcode.
int driverRead(Controller* controller, u32 opcode, void* buffer, u32 length);

// Length of the whole block from its first read: 0 when the first read already holds all of it,
// kRefuseBlock when the counts cannot be right.
constexpr u32 kRefuseBlock = 0xFFFFFFFFu;
typedef u32 (*FullLengthFn)(const u8* first, u32 firstLength);

// Passes of a two-step read whose counts changed between its two reads (another run changed the block).
constexpr u32 kTwoStepReadTries = 4;

// The whole block in a new buffer that the caller owns (released with delete[]). The second read must
// give the same length as the first, and bytes [sameFrom, sameTo) of its head (the counts) must read as in
// the first; where they do not, both reads are made again, kTwoStepReadTries passes in all, and then the
// block is refused with -1. A refused or failed read ends it at once. Failed reads keep nothing.
int twoStepRead(Controller* controller, u32 opcode, u32 mbox0, u32 firstLength, FullLengthFn fullLength,
                u8** out, u32* outLength, u32 sameFrom = 0, u32 sameTo = 0);

// Whether the second read's counts are those of the first, for a block that judges them by its own rule.
typedef bool (*SameCountsFn)(const u8* first, const u8* second);
// twoStepRead whose passes compare the counts by sameCounts instead of by the length and the head's bytes.
int twoStepRead(Controller* controller, u32 opcode, u32 mbox0, u32 firstLength, FullLengthFn fullLength,
                SameCountsFn sameCounts, u8** out, u32* outLength);
// The same read into a new buffer of u32 words (released with delete[] as u32[]), for a block its callers
// take as words; the reads and *outLength keep their lengths in bytes.
int twoStepRead(Controller* controller, u32 opcode, u32 mbox0, u32 firstLength, FullLengthFn fullLength,
                SameCountsFn sameCounts, u32** out, u32* outLength);

// Little-endian u32 at an offset of a byte block.
u32 readU32(const u8* bytes, u32 offset);

// The security key id of a drive by device id, or of the controller itself (kKeyIdOfController): the
// text at the start of the 256-byte reply, up to its NUL. out is left as it was on a failure.
int readKeyIdText(Controller* controller, u32 deviceId, std::string* out);

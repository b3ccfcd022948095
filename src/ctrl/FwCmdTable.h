// Per-opcode data length and direction of firmware commands.
#pragma once

#include "core/Types.h"

struct FwCmdRow {
    enum Length : u8 { kFixed, kCaller };
    enum Dir : u8 { kNone = 0, kTo = 1, kFrom = 2, kBoth = 3 };
    u32 opcode;
    Length lengthKind;
    u32 length; // the fixed length, or the default for a requested length of 0
    Dir dir;
};

// Which opcode table a parameter class reads.
enum class FwCmdTable { Dcmd, DcmdPrivate, Driver };

// Null when the table has no row for the opcode.
const FwCmdRow* findFwCmdRow(FwCmdTable table, u32 opcode);

// Length for a requested length, and flags word; the given fall-backs apply to an opcode without a row.
u32 fwCmdDataLength(const FwCmdRow* row, u32 requested);
u16 fwCmdFlags(const FwCmdRow* row, u8 directionWithoutRow);

// Category of a DCMD opcode, 255 when not listed.
u8 getDcmdCategory(u32 opcode);

// Length given to an opcode that has no length row.
constexpr u32 kNoRowLength = 65535;

// Per-command rules of the controller loop, read from the rows of CpMgmt/CommandTraits.def.
#pragma once

#include "core/Types.h"

namespace trait {
enum CommandTrait : u32 {
    NO_CONTROLLER = 1u << 0,
    COUNT_RESULT = 1u << 1,
    NO_REFRESH = 1u << 2,
    CONTROLLER_COUNT = 1u << 3,
};
} // namespace trait

struct CommandTraitsRow {
    u16 command;
    u32 traits;
};

// The rows of the table, in file order, and their number.
const CommandTraitsRow* commandTraitsRows(u32* count);
// The traits of the command's row; 0 for a command without a row.
u32 commandTraits(u16 command);
inline bool hasTrait(u16 command, trait::CommandTrait wanted) {
    return (commandTraits(command) & wanted) != 0;
}

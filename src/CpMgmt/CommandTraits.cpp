// Per-command rules of the controller loop, read from the rows of CpMgmt/CommandTraits.def.
#include "CpMgmt/CommandTraits.h"

#include "cmdline/TokenCodes.h"
#include "core/TableLookup.h"

namespace {

using namespace trait;

const CommandTraitsRow kRows[] = {
#define COMMAND(command, traits) {command, traits},
#include "CpMgmt/CommandTraits.def"
#undef COMMAND
};

} // namespace

const CommandTraitsRow* commandTraitsRows(u32* count) {
    if (count) {
        *count = sizeof kRows / sizeof kRows[0];
    }
    return kRows;
}

u32 commandTraits(u16 command) {
    const CommandTraitsRow* row = findRow(kRows, &CommandTraitsRow::command, command);
    return row ? row->traits : 0;
}

// The opcode table against itself and against the tool's frame tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ctrl/FwCmdTable.h"
#include "wire/FwOpcodes.h"

namespace {

// Turns the rows of the opcode definition list into an array and checks it from two sides: the
// values must rise from row to row, and every opcode must have a row in the frame table chosen for
// it. Both tests walk the same array, so an opcode added to the list is checked without a change
// here.
struct NamedOpcode {
    const char* name;
    u32 opcode;
    bool driver; // a FW_DRIVER row
};

const NamedOpcode kOpcodes[] = {
#define FW_DCMD(name, opcode) {#name, opcode, false},
#define FW_DRIVER(name, opcode) {#name, opcode, true},
#include "wire/FwOpcodes.def"
#undef FW_DRIVER
#undef FW_DCMD
};

std::string described(const NamedOpcode& op) {
    char value[16];
    std::snprintf(value, sizeof value, "0x%08X", op.opcode);
    return std::string(op.name) + " (" + value + ")";
}

// The frame table the tool reads for an opcode: its parameter class picks it by the opcode's kind.
struct FrameTable {
    FwCmdTable table;
    const char* files;
};

// The driver flag is tested first, so a driver row goes to the driver table whatever its name.
// Among the others the first six characters decide; a name shorter than that compares unequal and
// falls through to the plain command table.
FrameTable frameTableOf(const NamedOpcode& op) {
    if (op.driver) {
        return {FwCmdTable::Driver, "src/ctrl/tables/DriverCmdTable.def"};
    }
    if (std::string(op.name).compare(0, 6, "kOpPrv") == 0) {
        return {FwCmdTable::DcmdPrivate, "src/ctrl/tables/DcmdPrvTable.def"};
    }
    return {FwCmdTable::Dcmd,
            "src/ctrl/tables/DcmdTable.def (DcmdNoDataTable.def for a command without data)"};
}

TEST(OpcodeTable, RowsAreInValueOrder) {
    for (size_t i = 1; i < sizeof kOpcodes / sizeof kOpcodes[0]; ++i) {
        // The comparison is strict, so two rows with the same value fail just as a misplaced row
        // does.
        EXPECT_LT(kOpcodes[i - 1].opcode, kOpcodes[i].opcode)
            << described(kOpcodes[i]) << " comes after " << described(kOpcodes[i - 1])
            << " in src/wire/FwOpcodes.def, which is kept in value order: move the row to its place";
    }
}

TEST(OpcodeTable, EveryOpcodeHasItsFrameRow) {
    for (const NamedOpcode& op : kOpcodes) {
        const FrameTable frames = frameTableOf(op);
        EXPECT_NE(findFwCmdRow(frames.table, op.opcode), nullptr)
            << described(op) << " has no row in " << frames.files
            << ": add its data length and direction there. Without it the tool sends the opcode with length "
            << kNoRowLength << ", reading from the device, and the controller refuses it with status 3";
    }
}

} // namespace

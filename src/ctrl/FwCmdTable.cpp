#include "ctrl/FwCmdTable.h"

#include "ctrl/wire/FwPackets.h"

namespace {

constexpr FwCmdRow::Length kFixed = FwCmdRow::kFixed;
constexpr FwCmdRow::Length kCaller = FwCmdRow::kCaller;
constexpr FwCmdRow::Dir kNone = FwCmdRow::kNone;
constexpr FwCmdRow::Dir kTo = FwCmdRow::kTo;
constexpr FwCmdRow::Dir kFrom = FwCmdRow::kFrom;
constexpr FwCmdRow::Dir kBoth = FwCmdRow::kBoth;

const FwCmdRow kDcmdRows[] = {
#include "ctrl/tables/DcmdNoDataTable.def"
#include "ctrl/tables/DcmdTable.def"
};
const FwCmdRow kDcmdPrvRows[] = {
#include "ctrl/tables/DcmdPrvTable.def"
};
const FwCmdRow kDriverRows[] = {
#include "ctrl/tables/DriverCmdTable.def"
};

struct CategoryRow {
    u32 opcode;
    u8 category;
};
const CategoryRow kCategoryRows[] = {
#include "ctrl/tables/DcmdCategoryTable.def"
};

template <size_t N> const FwCmdRow* find(const FwCmdRow (&rows)[N], u32 opcode) {
    for (const FwCmdRow& row : rows) {
        if (row.opcode == opcode) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

const FwCmdRow* findFwCmdRow(FwCmdTable table, u32 opcode) {
    switch (table) {
    case FwCmdTable::Dcmd:
        return find(kDcmdRows, opcode);
    case FwCmdTable::DcmdPrivate:
        return find(kDcmdPrvRows, opcode);
    case FwCmdTable::Driver:
        return find(kDriverRows, opcode);
    }
    return nullptr;
}

u32 fwCmdDataLength(const FwCmdRow* row, u32 requested) {
    if (!row) {
        return kNoRowLength;
    }
    if (row->lengthKind == FwCmdRow::kFixed) {
        return row->length;
    }
    return requested != 0 ? requested : row->length;
}

u16 fwCmdFlags(const FwCmdRow* row, u8 directionWithoutRow) {
    return wire::flagsOfDirection(row ? u8(row->dir) : directionWithoutRow);
}

u8 getDcmdCategory(u32 opcode) {
    for (const CategoryRow& row : kCategoryRows) {
        if (row.opcode == opcode) {
            return row.category;
        }
    }
    return 255;
}

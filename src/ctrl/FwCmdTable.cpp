// Per-opcode data length and direction of firmware commands.
#include "ctrl/FwCmdTable.h"

#include <algorithm>
#include <vector>

#include "core/TableLookup.h"
#include "wire/FwOpcodes.h"
#include "wire/FwPackets.h"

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

// The first DCMD row of each opcode, in opcode order: every command looks its row up twice.
class DcmdRowIndex {
public:
    DcmdRowIndex() {
        for (const FwCmdRow& row : kDcmdRows) {
            rows.push_back(&row);
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const FwCmdRow* a, const FwCmdRow* b) { return a->opcode < b->opcode; });
    }
    const FwCmdRow* find(u32 opcode) const {
        auto it = std::lower_bound(rows.begin(), rows.end(), opcode,
                                   [](const FwCmdRow* row, u32 wanted) { return row->opcode < wanted; });
        return it != rows.end() && (*it)->opcode == opcode ? *it : nullptr;
    }

private:
    std::vector<const FwCmdRow*> rows;
};

} // namespace

const FwCmdRow* findFwCmdRow(FwCmdTable table, u32 opcode) {
    static const DcmdRowIndex dcmdIndex;
    switch (table) {
    case FwCmdTable::Dcmd:
        return dcmdIndex.find(opcode);
    case FwCmdTable::DcmdPrivate:
        return findRow(kDcmdPrvRows, &FwCmdRow::opcode, opcode);
    case FwCmdTable::Driver:
        return findRow(kDriverRows, &FwCmdRow::opcode, opcode);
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
    const CategoryRow* row = findRow(kCategoryRows, &CategoryRow::opcode, opcode);
    return row ? row->category : 255;
}

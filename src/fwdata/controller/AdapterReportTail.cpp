// The sections of the legacy controller report after "Device Present": supported operations, error
// counters, cluster information and the manufacturing defaults.
#include <cstdio>
#include <cstring>

#include "fwdata/controller/AdapterReport.h"

namespace {

// A row belongs to one section, and printOps walks the whole table once for the section it is
// given. Rows of different sections may therefore be mixed in the table; only the order inside a
// section shows in the report.
enum class Section { ADAPTER, VD, PD };
// A closed gate drops the row's line completely; it does not turn the answer into "No".
enum class Gate { NONE, LDPI, SPIN_DOWN };

struct OpRow {
    Section section;
    const char* label;
    u32 byte;
    int bit; // -1: the u16 at the byte, as a number
    Gate gate;
};
// The included list expands through the two macros above, so its order is the print order.
// REPORT_OP_NUMBER fills in -1 as the bit, which is what sends a row down the number branch of
// printOps.
const OpRow kOpRows[] = {
#define REPORT_OP(section, label, byte, bit, gate) {Section::section, label, byte, bit, Gate::gate},
#define REPORT_OP_NUMBER(section, label, byte, gate) {Section::section, label, byte, -1, Gate::gate},
#include "fwdata/controller/AdapterReportOps.def"
};

// Row offsets count from the start of the block, so a change to the layout of CtrlInfoBlock
// silently moves what the rows read.
const u8* bytesOf(const CtrlInfoBlock& info) {
    return reinterpret_cast<const u8*>(&info);
}

// The shift binds tighter than the mask: bit 5 of 0x20 gives 1, bit 4 gives 0. The offset is not
// checked against the block's size, so rows must stay inside it.
bool infoBit(const CtrlInfoBlock& info, u32 byte, int bit) {
    return (bytesOf(info)[byte] >> bit & 1u) != 0;
}

bool gateOpen(const CtrlInfoBlock& info, Gate gate) {
    switch (gate) {
    case Gate::LDPI:
        return infoBit(info, 1956, 0);
    case Gate::SPIN_DOWN:
        return infoBit(info, 1517, 0);
    case Gate::NONE:
        break;
    }
    return true;
}

void printOps(const CtrlInfoBlock& info, Section section, const char* head) {
    report::sectionHead(head);
    for (const OpRow& row : kOpRows) {
        if (row.section != section || !gateOpen(info, row.gate)) {
            continue;
        }
        if (row.bit < 0) {
            u16 value = 0;
            // Copied rather than read through a u16 pointer, because a row's offset need not be
            // aligned. The two bytes are taken in the host's byte order.
            std::memcpy(&value, bytesOf(info) + row.byte, sizeof value);
            report::numberLine(row.label, value);
        } else {
            report::yesNoLine(row.label, infoBit(info, row.byte, row.bit));
        }
    }
}

enum class DefaultKind { NUMBER, YES_NO, CHOICE, STRIP, SECONDS, FLAG, POWER_SAVING };

struct DefaultRow {
    DefaultKind kind;
    const char* label;
    // A lambda without captures, so it converts to a plain function pointer. It widens the field
    // to u32, letting one table serve fields of different widths.
    u32 (*value)(const AdapterReportBlocks&);
    const char* texts[5]; // CHOICE: values 0 to 3, then any other
};
const DefaultRow kDefaultRows[] = {
#define DEFAULT_VALUE(field) [](const AdapterReportBlocks& b) -> u32 { return b.defaults.field; }
#define DEFAULT_NUMBER(label, field) {DefaultKind::NUMBER, label, DEFAULT_VALUE(field), {}},
#define DEFAULT_YES_NO(label, field) {DefaultKind::YES_NO, label, DEFAULT_VALUE(field), {}},
#define DEFAULT_CHOICE(label, field, t0, t1, t2, t3, other)                                                  \
    {DefaultKind::CHOICE, label, DEFAULT_VALUE(field), {t0, t1, t2, t3, other}},
#define DEFAULT_STRIP(label, field) {DefaultKind::STRIP, label, DEFAULT_VALUE(field), {}},
#define DEFAULT_SECONDS(label, field) {DefaultKind::SECONDS, label, DEFAULT_VALUE(field), {}},
#define DEFAULT_FLAG(label, flag)                                                                            \
    {DefaultKind::FLAG, label, [](const AdapterReportBlocks& b) -> u32 { return b.flag; }, {}},
#define DEFAULT_POWER_SAVING(label, field) {DefaultKind::POWER_SAVING, label, DEFAULT_VALUE(field), {}},
#include "fwdata/controller/AdapterReportDefaults.def"
#undef DEFAULT_VALUE
};

// The index is the bit number that printPowerSaving tests, so the order of these texts is part of
// their meaning.
const char* const kPowerSavingTexts[] = {
    "Don't spin down unconfigured drives",
    "Don't spin down Hot spares",
    "Don't Auto spin down Configured Drives",
    "Power settings apply to all drives - individual PD/LD power settings cannot be set",
    "Max power savings option is  not allowed for LDs. Only T10 power conditions are to be used.",
    "Cached writes are not used for spun down VDs",
    "Can schedule disable power savings at controller level",
};

// The texts of the set bits, the first on the label's line; 0 and 255 have a text of their own. A value
// with none of bits 0 to 6 set prints nothing, so the next label continues the line.
void printPowerSaving(u32 option) {
    // 0 and 255 must be handled before the loop: 0 would print nothing there, and 255 would list
    // the seven single texts instead of the summary.
    if (option == 0) {
        report::textLine("", "All power saving options are enabled");
        return;
    }
    if (option == 255) {
        report::textLine("", "All power saving options are disabled");
        return;
    }
    for (u32 bit = 0; bit < sizeof kPowerSavingTexts / sizeof kPowerSavingTexts[0]; ++bit) {
        // An option of 5 has bits 0 and 2 set and prints the first and third texts, each through
        // its own textLine call.
        if (option >> bit & 1u) {
            report::textLine("", kPowerSavingTexts[bit]);
        }
    }
}

void printDefault(const DefaultRow& row, const AdapterReportBlocks& b) {
    const u32 value = row.value(b);
    switch (row.kind) {
    case DefaultKind::NUMBER:
        report::numberLine(row.label, static_cast<i32>(value));
        return;
    case DefaultKind::YES_NO:
    case DefaultKind::FLAG:
        report::yesNoLine(row.label, value != 0);
        return;
    case DefaultKind::CHOICE: {
        // The bound keeps a larger value from indexing past the texts. A value of 4 or more, or a
        // null entry among the first four, takes the last text.
        const char* text = value < 4 ? row.texts[value] : nullptr;
        report::textLine(row.label, text ? text : row.texts[4]);
        return;
    }
    case DefaultKind::STRIP: {
        // Unlike the limits' strip sizes, "%dkB" of 2^(code - 1).
        char text[24] = "512Bytes";
        if (value != 0) {
            // Code 1 gives 1kB and code 7 gives 1 << 6, or 64kB. Codes from 32 up print 0kB, which
            // keeps the shift count below the width of the type.
            std::snprintf(text, sizeof text, "%ukB", value < 32 ? 1u << (value - 1) : 0u);
        }
        report::textLine(row.label, text);
        return;
    }
    case DefaultKind::SECONDS:
        // Built from pieces because the unit follows the number; the last piece also ends the
        // line.
        report::text(row.label);
        report::number(static_cast<i32>(value));
        report::text("seconds\n");
        return;
    case DefaultKind::POWER_SAVING:
        report::text(row.label);
        printPowerSaving(value);
        return;
    }
}

// Extension lines of a manufacturing defaults block of 65 bytes or more: "Yes" when any bit of the mask
// is set in byte 64.
struct ExtensionRow {
    const char* label;
    u8 mask;
};
// A mask may cover several bits: 0x0C gives "Yes" for bit 2, bit 3 or both.
const ExtensionRow kExtensionRows[] = {
    {"TTY Log In Flash                 : ", 0x01}, {"Auto Enhanced Import             : ", 0x02},
    {"BreakMirror RAID Support         : ", 0x0C}, {"Disable Join Mirror              : ", 0x10},
    {"Enable Shield State              : ", 0x80},
};
// Byte 64 is the 65th byte, so a valid length of 64 does not reach it yet.
constexpr i32 kExtensionValidLength = 65;

void printDefaults(const AdapterReportBlocks& b, i32 validLength) {
    report::sectionHead("Default Settings\n");
    for (const DefaultRow& row : kDefaultRows) {
        printDefault(row, b);
    }
    // For a shorter block the extension lines are left out, since byte 64 then holds no valid
    // flags and a "No" would be a false answer.
    if (validLength >= kExtensionValidLength) {
        for (const ExtensionRow& row : kExtensionRows) {
            report::yesNoLine(row.label, (b.defaults.flags64 & row.mask) != 0);
        }
    }
    // A stored 0 stands for the 60 second default and prints as "60s"; a stored 5 prints as "5s".
    char seconds[16] = "60s";
    if (b.defaults.cacheErrorDetectTime != 0) {
        std::snprintf(seconds, sizeof seconds, "%ds", b.defaults.cacheErrorDetectTime);
    }
    report::textLine("Time taken to detect CME         : ", seconds);
}

} // namespace

// The order of the calls is the order of the printed report. validLength matters to the defaults
// section alone, where it decides on the extension lines.
void printAdapterReportTail(const AdapterReportBlocks& blocks, i32 validLength) {
    const CtrlInfoBlock& info = blocks.info;
    printOps(info, Section::ADAPTER, "Supported Adapter Operations\n");
    report::lineEnd();
    printOps(info, Section::VD, "Supported VD Operations\n");
    report::lineEnd();
    // No line end closes the drive operations.
    printOps(info, Section::PD, "Supported PD Operations\n");

    report::sectionHead("Error Counters\n");
    report::numberLine("Memory Correctable Errors   : ", info.memCorrectableErrors);
    report::numberLine("Memory Uncorrectable Errors : ", info.memUncorrectableErrors);
    report::lineEnd();

    report::sectionHead("Cluster Information\n");
    report::yesNoLine("Cluster Permitted     : ", info.clusterPermitted != 0);
    report::yesNoLine("Cluster Active        : ", info.clusterActive != 0);
    report::lineEnd();

    printDefaults(blocks, validLength);
}

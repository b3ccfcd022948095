// The legacy usage text and the per-command help pages.
#include "help/LegacyHelp.h"

#include <cstring>

#include "core/Messages.h"
#include "help/Version.h"

namespace {

enum RowMode : u8 { MODE_ALL, MODE_OEM2, MODE_OTHER };

// A row of the page table: a page or block name opens a run of text rows and uses of blocks.
enum RowKind : u8 { KIND_PAGE, KIND_BLOCK, KIND_TEXT, KIND_USE };

struct HelpRow {
    RowKind kind;
    RowMode mode;
    const char* text;
};

#define PAGE(name) {KIND_PAGE, MODE_ALL, #name},
#define BLOCK(name) {KIND_BLOCK, MODE_ALL, #name},
#define ROW(mode, text) {KIND_TEXT, MODE_##mode, text},
#define USE(name) {KIND_USE, MODE_ALL, #name},
const HelpRow kPageRows[] = {
#include "help/LegacyBlocks.def"
#include "help/LegacyPagesFlashCard.def"
#include "help/LegacyPagesNewer.def"
#include "help/LegacyPagesSummary.def"
#include "help/LegacyPagesSecurity.def"
#include "help/LegacyPagesConfig.def"
#include "help/LegacyPagesDrives.def"
#include "help/LegacyPagesAdapter.def"
#include "help/LegacyPagesProperties.def"
};
#undef PAGE
#undef BLOCK
#undef ROW
#undef USE

struct UsageRow {
    RowMode mode;
    const char* text;
};

#define USAGE(mode, text) {MODE_##mode, text},
const UsageRow kUsageRows[] = {
#include "help/LegacyUsage.def"
};
#undef USAGE

enum TopicKind : u8 { TARGET_PAGE, TARGET_ZQ, TARGET_USAGE };

struct TopicRow {
    const char* keyword;
    TopicKind kind;
    const char* target;
};

#define TOPIC(keyword, kind, target) {keyword, TARGET_##kind, #target},
const TopicRow kTopics[] = {
#include "help/LegacyTopics.def"
};
#undef TOPIC

#define ZQ_TOPIC(keyword, page) {keyword, TARGET_PAGE, #page},
const TopicRow kZqTopics[] = {
#include "help/LegacyTopics.def"
};
#undef ZQ_TOPIC

#define UNMATCHED(text) text,
const char* const kUnmatchedRows[] = {
#include "help/LegacyTopics.def"
};
#undef UNMATCHED

const char kCommandName[] = "arcocli";
const char kEditionCommandName[] = "Karvo2";
// Blocks use blocks; deeper nesting is a fault in the table.
const int kMaxBlockDepth = 4;

bool rowApplies(RowMode mode, u8 oemMode) {
    return mode == MODE_ALL || (mode == MODE_OEM2) == (oemMode == kOemModePassphrase);
}

// Prints a row with the value put for every "%s", through message 1.
void printRow(const char* row, const char* value) {
    std::string line;
    for (const char* p = row; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            line += value;
            ++p;
        } else {
            line += *p;
        }
    }
    printMessage(MSG_TEXT, line.c_str());
}

const u32 kPageRowCount = sizeof kPageRows / sizeof kPageRows[0];

// Index of the page or block row with the name; kPageRowCount when none.
u32 findRun(RowKind kind, const char* name) {
    for (u32 i = 0; i < kPageRowCount; ++i) {
        if (kPageRows[i].kind == kind && std::strcmp(kPageRows[i].text, name) == 0) {
            return i;
        }
    }
    return kPageRowCount;
}

void printRun(u32 start, const char* commandName, u8 oemMode, int depth) {
    for (u32 i = start + 1; i < kPageRowCount; ++i) {
        const HelpRow& row = kPageRows[i];
        if (row.kind == KIND_PAGE || row.kind == KIND_BLOCK) {
            return;
        }
        if (!rowApplies(row.mode, oemMode)) {
            continue;
        }
        if (row.kind == KIND_TEXT) {
            printRow(row.text, commandName);
            continue;
        }
        u32 block = findRun(KIND_BLOCK, row.text);
        if (block < kPageRowCount && depth < kMaxBlockDepth) {
            printRun(block, commandName, oemMode, depth + 1);
        }
    }
}

const TopicRow* findTopic(const TopicRow* rows, u32 count, const std::string& topic) {
    for (u32 i = 0; i < count; ++i) {
        if (topic == rows[i].keyword) {
            return &rows[i];
        }
    }
    return nullptr;
}

} // namespace

const char* legacyCommandName(u8 oemMode) {
    return oemMode == kOemModeEdition ? kEditionCommandName : kCommandName;
}

void printLegacyUsage(const char* commandName, u8 oemMode) {
    for (const UsageRow& row : kUsageRows) {
        if (rowApplies(row.mode, oemMode)) {
            printRow(row.text, commandName);
        }
    }
}

bool printLegacyPage(const char* printer, const char* commandName, u8 oemMode) {
    u32 page = printer ? findRun(KIND_PAGE, printer) : kPageRowCount;
    if (page == kPageRowCount) {
        return false;
    }
    printRun(page, commandName, oemMode, 0);
    return true;
}

void printZqHelp(const char* commandName, const char* topic, u8 oemMode) {
    const TopicRow* row = findTopic(kZqTopics, sizeof kZqTopics / sizeof kZqTopics[0], topic ? topic : "");
    if (row) {
        printLegacyPage(row->target, commandName, oemMode);
    }
}

std::string normaliseLegacyTopic(const std::string& topic) {
    std::string text = topic.substr(0, kLegacyTopicMax);
    if (!text.empty() && text[0] == '-') {
        text.erase(0, 1);
    }
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        }
    }
    return text;
}

void printLegacyHelpTopic(const std::string& topic, const char* commandName, u8 oemMode) {
    if (topic.empty()) {
        printLegacyUsage(commandName, oemMode);
        return;
    }
    const std::string normalised = normaliseLegacyTopic(topic);
    const TopicRow* row = findTopic(kTopics, legacyTopicCount(), normalised);
    if (row && row->kind == TARGET_USAGE) {
        printLegacyUsage(commandName, oemMode);
    } else if (row && row->kind == TARGET_ZQ) {
        printZqHelp(commandName, normalised.c_str(), oemMode);
    } else if (row) {
        printLegacyPage(row->target, commandName, oemMode);
    } else if (normalised.size() <= 3) {
        if (normalised.size() >= 2 && normalised[0] == 'A' && normalised[1] >= '0' && normalised[1] <= '9') {
            printLegacyUsage(commandName, oemMode);
        }
    } else {
        for (const char* line : kUnmatchedRows) {
            printRow(line, normalised.c_str());
        }
    }
}

u32 legacyTopicCount() {
    return sizeof kTopics / sizeof kTopics[0];
}

const char* legacyTopicKeyword(u32 index) {
    return index < legacyTopicCount() ? kTopics[index].keyword : nullptr;
}

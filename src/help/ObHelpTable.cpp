// The object-syntax help table: the syntax rows and the detailed pages in output order.
#include "help/ObHelpTable.h"

#include <algorithm>
#include <cstring>

#include "cmdline/ObclSubCommands.h"
#include "cmdline/TokenCodes.h"
#include "core/json/Output.h"
#include "help/Version.h"

const char* const kHelpNotFound = "\nCould not find help for the given combination of commands\n\n";

namespace {

const char* const kNotice = "     Copyright (c) 2012. All rights reserved.\n\n\n";

const char kGeneralHelp[] =
#define GENERAL_LINE(text) text "\n"
#include "help/ObHelpGeneral.def"
#undef GENERAL_LINE
    "\n\n";

// Page layouts: how a detailed page departs from the plain one.
enum PageLayout : u32 {
    PLAIN = 0,
    SYNTAX_LINE_FIRST = 1 << 0, // the syntax text comes before the NAME line too
    SYNTAX_NO_BLANK = 1 << 1,   // "SYNTAX:" straight before the text
    SYNTAX_OWN_LINE = 1 << 2,   // "SYNTAX:" alone, the text on the next lines
    OPTIONS_LINES = 1 << 3,     // an "OPTIONS:" section
    OPTION_LINES = 1 << 4,      // the same, headed "OPTION:"
    NO_CONVENTION = 1 << 5,     // no "CONVENTION:" section
    SLOT_RANGE_LINES = 1 << 6,  // the conventions end with the e:s lines
    INSERT_LINES = 1 << 7,      // the conventions end with the A/B/C lines
    NO_LAST_NEWLINE = 1 << 8,   // the page's last line has no newline
};

#define KEY_IDS(...) __VA_ARGS__

// The most ids a key holds, its marker included, and a 0 after them.
const u32 kKeyIds = 8;

// A row as the table file writes it; a detailed row's text is its NAME line.
struct RowSource {
    u32 row;
    u32 subCommand;
    u32 key[kKeyIds]; // ended by the first 0
    const char* text;
    u32 syntaxRow; // the syntax row a detailed page restates; 0 for a syntax row
    u32 layout;
};

constexpr RowSource kRows[] = {
#define SYNTAX(row, sub, key, text) {row, sub, {TOKEN_TAG_CMDSYTX, KEY_IDS key}, text, 0, PLAIN},
#define PAGE(row, sub, key, name, syntaxRow, layout)                                                         \
    {row, sub, {TOKEN_TAG_DETAILED, KEY_IDS key}, name, syntaxRow, layout},
#include "help/HelpTable.def"
#undef PAGE
#undef SYNTAX
};
constexpr u32 kRowCount = sizeof(kRows) / sizeof(kRows[0]);

// Rows are found by their number, and a page by the number of the syntax row it restates.
constexpr bool rowsNumberedInOrder() {
    for (u32 i = 0; i < kRowCount; ++i) {
        const u32 syntax = kRows[i].syntaxRow;
        if (kRows[i].row != i + 1 || (syntax != 0 && (syntax > kRowCount || kRows[syntax - 1].syntaxRow != 0))) {
            return false;
        }
    }
    return true;
}
static_assert(rowsNumberedInOrder(), "help/HelpTable.def: rows are numbered 1, 2, 3... in table order and a PAGE "
                                     "names a SYNTAX row; renumber the rows after the one added or removed, "
                                     "and the rows that name them (PAGE, ObHelpOptions.def)");

struct PageOption {
    u32 row;
    const char* word;
    const char* meaning;
};

const PageOption kOptions[] = {
#define OPTION(row, word, meaning) {row, word, meaning},
#include "help/ObHelpOptions.def"
#undef OPTION
};

// The convention line of each path part, by the letter the part starts with in a syntax path.
struct PathConvention {
    char letter;
    const char* line; // null: the part has no line
};

const PathConvention kConventions[] = {
    {'c', "/cx - specifies the controller where X is the controller index"},
    {'e', "/ex - specifies a enclosure where X is the enclosure device ID."},
    {'s', "/sx - specifies a physical drive where X is the slot number."},
    {'v', "/vx - specifies the virtualdrive where X is the vd ID"},
    {'d', "/dx - specifies the disk group where X is the dg index"},
    {'f', "/fall - specifies the foreign configuration"},
    {'b', "/bbu - Battery Backup Unit."},
    {'p', nullptr},
};

const char* const kSlotRangeLines =
    "e:s|e:s-x|e:s-x,y - 'e' specifies the enclosure id and 's' represents the slot in\n"
    "the enclosure. 'e:s-x' is the range convension used to represents slots 's' to\n"
    "'x' in the enclosure 'e'.\n";
const char* const kInsertLines = "A  - Drive Group number\nB  - array number\nC  - row number in an array\n";

const RowSource& sourceOf(u32 row) {
    return kRows[row - 1];
}

// The title of a NAME line: what follows "NAME", its colon and the blanks after it.
std::string titleOf(const char* nameLine) {
    std::string title(nameLine);
    size_t at = title.find(':');
    at = (at == std::string::npos) ? 0 : at + 1;
    while (at < title.size() && (title[at] == ' ' || title[at] == '\t')) {
        ++at;
    }
    return title.substr(at);
}

// One convention line per path part of the syntax's first path ("/cx[/ex]/sx": /cx, /ex, /sx).
std::string conventionLines(const char* syntax) {
    const char* path = strchr(syntax, '/');
    const char* end = path ? path + strcspn(path, " \t\n") : nullptr;
    std::string lines;
    for (const char* p = path; p && p < end; ++p) {
        if (*p != '/') {
            continue;
        }
        for (const PathConvention& part : kConventions) {
            if (p[1] == part.letter && part.line) {
                lines += part.line;
                lines += '\n';
            }
        }
    }
    return lines;
}

std::string composePage(const RowSource& page) {
    const char* syntax = sourceOf(page.syntaxRow).text;
    std::string text;
    if (page.layout & SYNTAX_LINE_FIRST) {
        text += syntax;
    }
    text += page.text;
    text += "\n\n";
    if (page.layout & SYNTAX_OWN_LINE) {
        text += "SYNTAX:\n";
    } else {
        text += (page.layout & SYNTAX_NO_BLANK) ? "SYNTAX:" : "SYNTAX: ";
    }
    text += syntax;
    text += "\nDESCRIPTION: " + titleOf(page.text) + "\n";
    if (page.layout & (OPTIONS_LINES | OPTION_LINES)) {
        text += (page.layout & OPTION_LINES) ? "\nOPTION:\n" : "\nOPTIONS:\n";
        for (const PageOption& option : kOptions) {
            if (option.row == page.row) {
                text += std::string(option.word) + " - " + option.meaning + "\n";
            }
        }
    }
    if (!(page.layout & NO_CONVENTION)) {
        text += "\nCONVENTION:\n" + conventionLines(syntax);
        text += (page.layout & SLOT_RANGE_LINES) ? kSlotRangeLines : "";
        text += (page.layout & INSERT_LINES) ? kInsertLines : "";
    }
    if ((page.layout & NO_LAST_NEWLINE) && !text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

std::vector<HelpEntry> buildRows() {
    std::vector<HelpEntry> rows;
    rows.reserve(kRowCount);
    for (const RowSource& source : kRows) {
        std::string text = source.syntaxRow ? composePage(source) : std::string(source.text);
        std::vector<u32> key(source.key, std::find(source.key, source.key + kKeyIds, 0u));
        rows.push_back(HelpEntry{key, text, source.subCommand, source.row});
    }
    return rows;
}

} // namespace

void HelpEntry::print() const {
    outputText() += text;
}

const std::vector<HelpEntry>& helpTableRows() {
    static const std::vector<HelpEntry> rows = buildRows();
    return rows;
}

std::string helpBanner() {
    char version[kCliVersionSize];
    getCliVersion(version);
    return std::string("     \n     Storage Command Line Tool  Ver ") + version + "\n\n" + kNotice;
}

const char* generalHelpText() {
    return kGeneralHelp;
}

// Keyword tables of the scanner: one row per word with its context and token.
#pragma once

#include "core/Types.h"

// One row of a keyword table.
struct KeywordEntry {
    u16 context; // CONTEXT_FIRST_WORD or CONTEXT_ANY
    const char* word;
    u16 token;
    u16 next; // first-word row: the lookup context it starts; other rows: NEXT_VALUE or NEXT_NONE
};

enum : u16 {
    CONTEXT_FIRST_WORD = 0,
    CONTEXT_ANY = 0xFFFF,
    CONTEXT_COMMAND = 0xFF01, // context after a command word
    NEXT_VALUE = 2,           // switch to the value state after this word
    NEXT_NONE = 0xFFFF,
};

struct KeywordTable {
    const KeywordEntry* rows;
    u32 count;
};

const KeywordTable& legacyKeywordTable();
const KeywordTable& objectKeywordTable();
// The table chosen by objectSyntaxMode.
const KeywordTable& activeKeywordTable();

// Finding the row of a code in a table of rows.
#pragma once

#include <cstddef>

#include "core/Types.h"

// The first row whose key member equals the wanted code; null when no row does.
template <class Row, class Key, size_t N, class Code>
const Row* findRow(const Row (&table)[N], Key Row::*key, Code wanted) {
    for (const Row& row : table) {
        if (row.*key == wanted) {
            return &row;
        }
    }
    return nullptr;
}

// A row of a code and its text.
struct CodeText {
    u32 code;
    const char* text;
};

// The text of the code's row; `otherwise` when no row holds the code.
template <size_t N> const char* textOfCode(const CodeText (&table)[N], u32 code, const char* otherwise = nullptr) {
    const CodeText* row = findRow(table, &CodeText::code, code);
    return row ? row->text : otherwise;
}

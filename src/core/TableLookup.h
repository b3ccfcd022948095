// Finding the row of a code in a table of rows.
#pragma once

#include <cstddef>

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

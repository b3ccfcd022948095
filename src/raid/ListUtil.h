// Small helpers over the shared list type for lists whose owner creates them on first use or deletes
// their entries with them.
#pragma once

#include "core/List.h"

// Appends to the list, creating it with capacity 4 first; -1 when it cannot be created.
template <typename T> int appendCreating(ArrayList<T>** list, T item) {
    if (*list == nullptr) {
        *list = new ArrayList<T>(4);
        if (*list == nullptr) {
            return -1;
        }
    }
    (*list)->add(item);
    return 0;
}

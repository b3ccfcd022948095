// A list of object numbers as the legacy parsers keep it (-L logical drives, -Connector connectors): the
// numbers typed, in command-line order, and the entry of the "all" word where it stood (64 for -LALL,
// 255 for -ConnectorAll). Whether the list names every object is kept beside the numbers, so a typed 64
// or 255 names that one object only.
#pragma once

#include "core/List.h"
#include "core/Types.h"

class SelectionList : public ArrayList<unsigned char> {
public:
    explicit SelectionList(u32 capacity = 4) : ArrayList<unsigned char>(capacity), allFirst(false) {}

    // The "all" word: its entry, standing for every object when it is the first entry.
    void addAll(u8 entry) {
        allFirst = allFirst || size() == 0;
        add(entry);
    }
    // The first entry came from the "all" word.
    bool startsWithAll() const { return allFirst; }
    // Appends the other list's entries; takes its mark when this list was empty.
    void append(SelectionList* other) {
        if (other == nullptr) {
            return;
        }
        allFirst = allFirst || (size() == 0 && other->allFirst);
        for (u32 i = 0; i < other->size(); ++i) {
            add(other->get(i));
        }
    }

private:
    bool allFirst;
};

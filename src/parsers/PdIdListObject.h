// One drive of a drive list held by a parser or a parsed object: enclosure id and slot.
#pragma once

#include "core/List.h"
#include "core/Types.h"

class Token;

class PdIdListObject {
public:
    PdIdListObject(u16 enclId, u8 slot, i32 first, i32 second)
        : enclId(enclId), slot(slot), first(first), second(second) {}
    virtual ~PdIdListObject() {}

    u16 getEnclId() const { return enclId; }
    u8 getSlot() const { return slot; }

private:
    u16 enclId; // kNoEnclosure without one, kEnclosureAsked written as "?"
    u8 slot;
    [[maybe_unused]] i32 first; // always -1; never read
    [[maybe_unused]] i32 second;
};

// A new list with a new element (same enclosure and slot, -1, -1) per element of the source; null for null.
ArrayList<PdIdListObject*>* copyPdIdList(List<PdIdListObject*>* source);
// Appends one element per drive of a drive-list token's text ("E:S,E:S,...") and marks the token processed:
// 0, or -1 for a token without text or a text that is no drive list.
int appendPdIdList(Token* token, ArrayList<PdIdListObject*>* list);
// Deletes every element, then the list.
void deletePdIdList(ArrayList<PdIdListObject*>* list);

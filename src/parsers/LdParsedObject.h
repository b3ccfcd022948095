// Base of the parsed commands that address logical drives: its own copy of the -L list.
#pragma once

#include "cmdline/ParsedObject.h"
#include "core/List.h"
#include "core/Selectors.h"
#include "core/Types.h"
#include "parsers/SelectionList.h"

class LdParsedObject : public ParsedObject {
public:
    // Copies the entries of ldList; the caller keeps its list.
    LdParsedObject(u16 commandId, SelectionList* ldList, u8 adapter);
    ~LdParsedObject() override;

    ParsedObject* clone() override;

    u8 getLdCount() { return static_cast<u8>(ldList.size()); }
    // 64 past the end of the list.
    u8 getLd(u8 index) { return index < ldList.size() ? ldList.get(index) : ALL_LOGICAL_DRIVES; }
    // Every logical drive: -LALL came first, or the list is empty.
    bool namesAllLds() const { return ldList.size() == 0 || ldList.startsWithAll(); }
    SelectionList* getLdList() { return &ldList; }

private:
    SelectionList ldList;
};

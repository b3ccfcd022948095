// Parsed commands that carry nothing but the command token and the adapter.
#pragma once

#include "cmdline/ParsedObject.h"

template <class Self> class PlainParsedObject : public ParsedObject {
public:
    PlainParsedObject(u16 commandId, u8 adapter) : ParsedObject(commandId, adapter) {}
    ~PlainParsedObject() override {}

    ParsedObject* clone() override { return new Self(getCommandId(), getAdapter()); }
};

#define PLAIN_PARSED_OBJECT(Name)                                                                            \
    class Name : public PlainParsedObject<Name> {                                                            \
    public:                                                                                                  \
        Name(u16 commandId, u8 adapter) : PlainParsedObject<Name>(commandId, adapter) {}                     \
    }

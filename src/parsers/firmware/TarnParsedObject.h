// Abstract base of the host-cache parsed object: adapter 0, no fields of its own.
#pragma once

#include "cmdline/ParsedObject.h"

class TarnParsedObject : public ParsedObject {
public:
    explicit TarnParsedObject(u16 commandId) : ParsedObject(commandId, 0) {}
    ~TarnParsedObject() override {}

    ParsedObject* clone() override = 0;
};

// The parsed -LDInfo / -DiscardPreservedCache command for one adapter.
#pragma once

#include "parsers/LdParsedObject.h"

class LdInfoParsedObject : public LdParsedObject {
public:
    LdInfoParsedObject(u16 commandId, SelectionList* ldList, u8 force, u8 adapter)
        : LdParsedObject(commandId, ldList, adapter), force(force) {}
    ~LdInfoParsedObject() override {}

    ParsedObject* clone() override {
        return new LdInfoParsedObject(getCommandId(), getLdList(), force, getAdapter());
    }
    u8 getForce() const { return force; }

private:
    u8 force; // 1 with -force
};

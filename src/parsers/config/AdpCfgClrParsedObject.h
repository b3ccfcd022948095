// The parsed -CfgClr command for one adapter.
#pragma once

#include "cmdline/ParsedObject.h"

class AdpCfgClrParsedObject : public ParsedObject {
public:
    AdpCfgClrParsedObject(u16 commandId, u8 force, u8 adapter)
        : ParsedObject(commandId, adapter), force(force) {}
    ~AdpCfgClrParsedObject() override {}

    ParsedObject* clone() override { return new AdpCfgClrParsedObject(getCommandId(), force, getAdapter()); }
    u8 getForce() const { return force; }

private:
    u8 force; // 1 with -force
};

// The parsed -PdReplaceMissing command: the drive list (its first drive replaces), the array and the row
// of the missing drive.
#pragma once

#include "parsers/drives/PdInfoParsedObject.h"

class PdReplaceMissingParsedObject : public PdInfoParsedObject {
public:
    PdReplaceMissingParsedObject(u16 commandId, ArrayList<EnclSlotId*>* pdList, u8 array, u8 row, u8 adapter)
        : PdInfoParsedObject(commandId, pdList, adapter), array(array), row(row) {}
    ~PdReplaceMissingParsedObject() override {}

    ParsedObject* clone() override {
        return new PdReplaceMissingParsedObject(getCommandId(), getPdList(), array, row, getAdapter());
    }

    // The array's position in the configuration, from 0.
    u8 getArray() const { return array; }
    u8 getRow() const { return row; }

private:
    u8 array;
    u8 row;
};

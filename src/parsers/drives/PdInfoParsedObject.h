// The parsed -pdInfo command for one adapter; the drive list is shared by every object of the command.
#pragma once

#include "cmdline/ParsedObject.h"
#include "parsers/SharedPdList.h"

class PdInfoParsedObject : public ParsedObject {
public:
    PdInfoParsedObject(u16 commandId, ArrayList<EnclSlotId*>* pdList, u8 adapter);
    ~PdInfoParsedObject() override;

    ParsedObject* clone() override;

    // The shared list: read it, never free it.
    ArrayList<EnclSlotId*>* getPdList() { return pdList; }

private:
    ArrayList<EnclSlotId*>* pdList;
};

// The parsed -PDOffline, -PDMakeGood and -PDMakeJBOD commands for one adapter, told apart by the command
// id; the drive list is shared by every object of the command.
#pragma once

#include "cmdline/ParsedObject.h"
#include "parsers/SharedPdList.h"

class PdOffLineParsedObject : public ParsedObject {
public:
    PdOffLineParsedObject(u16 commandId, ArrayList<EnclSlotId*>* pdList, u8 force, u8 adapter)
        : ParsedObject(commandId, adapter), pdList(pdList), force(force) {
        retainSharedPdList();
    }
    ~PdOffLineParsedObject() override { releaseSharedPdList(pdList); }

    ParsedObject* clone() override { return new PdOffLineParsedObject(getCommandId(), pdList, force, getAdapter()); }

    // The shared list: read it, never free it.
    ArrayList<EnclSlotId*>* getPdList() { return pdList; }
    u8 getForce() const { return force; }

private:
    ArrayList<EnclSlotId*>* pdList;
    u8 force; // 1 with -Force (-PDMakeGood only)
};

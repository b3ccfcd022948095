// The parsed -PDClear command for one adapter: the action and the drive list that every object of the
// command shares.
#pragma once

#include "cmdline/ParsedObject.h"
#include "parsers/SharedPdList.h"

class PdClrParsedObject : public ParsedObject {
public:
    enum Action : u8 { START = 0, STOP = 1, SHOW_PROGRESS = 2, PROGRESS_DISPLAY = 3, NO_ACTION = 0xFF };

    PdClrParsedObject(u16 commandId, ArrayList<EnclSlotId*>* pdList, u8 action, u8 adapter)
        : ParsedObject(commandId, adapter), pdList(pdList), action(action) {
        retainSharedPdList();
    }
    ~PdClrParsedObject() override { releaseSharedPdList(pdList); }

    ParsedObject* clone() override { return new PdClrParsedObject(getCommandId(), pdList, action, getAdapter()); }

    // The shared list: read it, never free it.
    ArrayList<EnclSlotId*>* getPdList() { return pdList; }
    u8 getAction() const { return action; }

private:
    ArrayList<EnclSlotId*>* pdList;
    u8 action;
};

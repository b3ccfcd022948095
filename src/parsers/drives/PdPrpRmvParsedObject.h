// The parsed -PdPrpRmv command for one adapter: the undo flag and the drive list that every object of
// the command shares.
#pragma once

#include "cmdline/ParsedObject.h"
#include "parsers/SharedPdList.h"

class PdPrpRmvParsedObject : public ParsedObject {
public:
    PdPrpRmvParsedObject(u16 commandId, ArrayList<EnclSlotId*>* pdList, u8 undo, u8 adapter)
        : ParsedObject(commandId, adapter), pdList(pdList), undo(undo) {
        retainSharedPdList();
    }
    ~PdPrpRmvParsedObject() override { releaseSharedPdList(pdList); }

    ParsedObject* clone() override { return new PdPrpRmvParsedObject(getCommandId(), pdList, undo, getAdapter()); }

    // The shared list: read it, never free it.
    ArrayList<EnclSlotId*>* getPdList() { return pdList; }
    // 1 with -UnDo: spin the drives up again.
    u8 getUndo() const { return undo; }

private:
    ArrayList<EnclSlotId*>* pdList;
    u8 undo;
};

// The parsed -DpmStat command for one adapter: the action word (Dsply or Clear), the statistics kind and
// the -PhysDrv list (at most one drive, null for every drive) that every object of the command shares.
#pragma once

#include "cmdline/ParsedObject.h"
#include "parsers/SharedPdList.h"

class DpmStatParsedObject : public ParsedObject {
public:
    enum : u16 { NO_TYPE = 255 };

    DpmStatParsedObject(u16 commandId, ArrayList<EnclSlotId*>* pdList, u16 action, u8 adapter)
        : ParsedObject(commandId, adapter), pdList(pdList), action(action), statType(NO_TYPE) {
        retainSharedPdList();
    }
    ~DpmStatParsedObject() override { releaseSharedPdList(pdList); }

    ParsedObject* clone() override {
        DpmStatParsedObject* copy = new DpmStatParsedObject(getCommandId(), pdList, action, getAdapter());
        copy->setStatType(statType);
        return copy;
    }

    void setStatType(u16 type) { statType = type; }
    // TOKEN_DISPLAY or TOKEN_CLEAR.
    u16 getAction() const { return action; }
    // TOKEN_DPM_LCT, TOKEN_DPM_HIST, TOKEN_RA, TOKEN_DPM_EXT, or NO_TYPE.
    u16 getStatType() const { return statType; }
    // The shared list: read it, never free it.
    ArrayList<EnclSlotId*>* getPdList() { return pdList; }

private:
    ArrayList<EnclSlotId*>* pdList;
    u16 action;
    u16 statType;
};

// -PDInstantSecureErase -PhysDrv[E0:S0,E1:S1,...] [-Force] -aN|-a0,1,2|-aALL, also under its retired word
// -PDReprovision: one PdReprovisionParsedObject per adapter entry with the command word typed, all sharing
// one drive list.
#pragma once

#include "cmdline/ParsedObject.h"
#include "parsers/SharedPdListParser.h"

class PdReprovisionParsedObject : public ParsedObject {
public:
    PdReprovisionParsedObject(u16 commandId, ArrayList<EnclSlotId*>* pdList, u8 force, u8 adapter)
        : ParsedObject(commandId, adapter), force(force), pdList(pdList) {
        retainSharedPdList();
    }
    ~PdReprovisionParsedObject() override { releaseSharedPdList(pdList); }

    ParsedObject* clone() override {
        return new PdReprovisionParsedObject(getCommandId(), pdList, force, getAdapter());
    }

    // The shared list: read it, never free it.
    ArrayList<EnclSlotId*>* getPdList() { return pdList; }

    // 1 with -Force: the erase is confirmed.
    u8 force;

private:
    ArrayList<EnclSlotId*>* pdList;
};

class PdReprovisionParser : public SharedPdListParser {
public:
    explicit PdReprovisionParser(u16 commandId);

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleForce(List<Token*>* tokens, unsigned char position);

    // TOKEN_PDINSTANTSECUREERASE, then TOKEN_PDREPROVISION.
    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new PdReprovisionParser(commandId); }

private:
    u8 force;
};

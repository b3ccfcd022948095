// -PDRbld -Start|-Stop|-Suspend|-Resume|-ShowProg|-ProgDsply -PhysDrv[E0:S0,...] -aN|-a0,1,2|-aALL: one
// PdRebuildParsedObject per adapter entry with the operation word's token id.
#pragma once

#include "cmdline/ParsedObject.h"
#include "parsers/PdIdListObject.h"
#include "parsers/PdIdListParser.h"

class PdRebuildParsedObject : public ParsedObject {
public:
    // Copies the list; the caller keeps its own.
    PdRebuildParsedObject(u16 commandId, List<PdIdListObject*>* drives, u16 operation, u8 adapter)
        : ParsedObject(commandId, adapter), drives(copyPdIdList(drives)), operation(operation) {}
    ~PdRebuildParsedObject() override { deletePdIdList(drives); }

    ParsedObject* clone() override {
        return new PdRebuildParsedObject(getCommandId(), drives, operation, getAdapter());
    }
    u16 getOperation() const { return operation; }

    ArrayList<PdIdListObject*>* drives; // own copy, never null

private:
    u16 operation; // TOKEN_START, _STOP, _SUSPEND, _RESUME, _SHOWPROG or _PROGDSPLY
};

class PdRbldParser : public PdIdListParser {
public:
    PdRbldParser();

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleCommand(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short) { return new PdRbldParser(); }

private:
    u16 operation; // 0 until the operation word
};

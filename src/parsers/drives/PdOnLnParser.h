// -PDOnline, -PdMarkMissing and -PdLocate [-start|-stop] with -PhysDrv[E0:S0,...], and -PdGetMissing, each
// -aN|-a0,1,2|-aALL: one PdOnLineParsedObject (command id 35) per adapter entry, the command typed kept as
// its operation.
#pragma once

#include "cmdline/ParsedObject.h"
#include "parsers/PdIdListObject.h"
#include "parsers/PdIdListParser.h"

class PdOnLineParsedObject : public ParsedObject {
public:
    enum Operation : u8 { MARK_MISSING = 0, GET_MISSING = 1, ONLINE = 2, LOCATE = 3 };

    // Copies the list; the caller keeps its own.
    PdOnLineParsedObject(u16 commandId, List<PdIdListObject*>* drives, u8 operation, u8 locateStop,
                         u8 adapter)
        : ParsedObject(commandId, adapter), drives(copyPdIdList(drives)), operation(operation),
          locateStop(locateStop) {}
    ~PdOnLineParsedObject() override { deletePdIdList(drives); }

    ParsedObject* clone() override {
        return new PdOnLineParsedObject(getCommandId(), drives, operation, locateStop, getAdapter());
    }
    u8 getOperation() const { return operation; }
    u8 getLocateStop() const { return locateStop; }

    ArrayList<PdIdListObject*>* drives; // own copy, never null (empty for -PdGetMissing)

private:
    u8 operation;
    u8 locateStop; // 1 after -stop or -abort
};

class PdOnLnParser : public PdIdListParser {
public:
    PdOnLnParser();

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleCommand(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short) { return new PdOnLnParser(); }

private:
    u8 operation;
    u8 locateStop;
};

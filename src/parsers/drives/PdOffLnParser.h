// -PDOffline, -PDMakeGood [-Force] and -PDMakeJBOD with -PhysDrv[E0:S0,...] -aN|-a0,1,2|-aALL: one
// PdOffLineParsedObject per adapter entry, all sharing one drive list.
#pragma once

#include "parsers/SharedPdListParser.h"

// The parse the three commands share; only -PDMakeGood takes -Force.
class PdDriveStateParser : public SharedPdListParser {
public:
    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleForce(List<Token*>* tokens, unsigned char position);

protected:
    PdDriveStateParser(u16 commandId, bool takesForce);

private:
    u8 force;
};

class PdOffLnParser : public PdDriveStateParser {
public:
    PdOffLnParser() : PdDriveStateParser(TOKEN_PDOFFLINE, false) {}
    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short) { return new PdOffLnParser(); }
};

class PdMakeGoodParser : public PdDriveStateParser {
public:
    explicit PdMakeGoodParser(u16 commandId) : PdDriveStateParser(commandId, true) {}
    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new PdMakeGoodParser(commandId); }
};

class PdMakeSystemParser : public PdDriveStateParser {
public:
    explicit PdMakeSystemParser(u16 commandId) : PdDriveStateParser(commandId, false) {}
    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new PdMakeSystemParser(commandId); }
};

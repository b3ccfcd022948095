// -pdInfo -PhysDrv[E0:S0,E1:S1,...] -aN|-a0,1,2|-aALL: one PdInfoParsedObject per adapter entry, all
// sharing one drive list.
#pragma once

#include "parsers/SharedPdListParser.h"

class PdInfoParser : public SharedPdListParser {
public:
    explicit PdInfoParser(u16 commandId);

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handlePdInfo(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new PdInfoParser(commandId); }
};

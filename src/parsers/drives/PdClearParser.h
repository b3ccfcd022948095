// -PDClear -Start|-Stop|-ShowProg|-ProgDsply -PhysDrv[E0:S0,E1:S1,...] -aN|-a0,1,2|-aALL: one
// PdClrParsedObject per adapter entry, all sharing one drive list.
#pragma once

#include "parsers/SharedPdListParser.h"

class PdClearParser : public SharedPdListParser {
public:
    explicit PdClearParser(u16 commandId);

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleAction(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new PdClearParser(commandId); }

private:
    u8 action; // PdClrParsedObject::Action
};

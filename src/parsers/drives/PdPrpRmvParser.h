// -PdPrpRmv [-UnDo] -PhysDrv[E0:S0,...] -aN|-a0,1,2|-aALL: one PdPrpRmvParsedObject per adapter entry,
// all sharing one drive list.
#pragma once

#include "parsers/SharedPdListParser.h"

class PdPrpRmvParser : public SharedPdListParser {
public:
    explicit PdPrpRmvParser(u16 commandId);

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleUndo(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new PdPrpRmvParser(commandId); }

private:
    u8 undo;
};

// -PDHSP -Set [-Dedicated -ArrayN|-Array0,1,2...] [-EnclAffinity] [-nonRevertible] | -Rmv
// -PhysDrv[E0:S0,E1:S1,...] -aN|-a0,1,2|-aALL: one PdHspParsedObject per adapter entry.
#pragma once

#include "parsers/PdIdListParser.h"

class PdHspParser : public PdIdListParser {
public:
    explicit PdHspParser(u16 commandId);

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleSetRemove(List<Token*>* tokens, unsigned char position);
    int handleEnclAffinity(List<Token*>* tokens, unsigned char position);
    int handleNonRevertible(List<Token*>* tokens, unsigned char position);
    int handleDedicated(List<Token*>* tokens, unsigned char position);
    // -Array with one or more numbers; a number that is no array position (above 255) refuses the line.
    int handleArray(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new PdHspParser(commandId); }

private:
    ArrayList<unsigned char> arrays;
    u8 enclAffinity;
    u8 dedicated;
    u8 revertible;
    u32 set;
};

// -LDInfo -Lx|-L0,1,2|-Lall -aN|-a0,1,2|-aALL and -DiscardPreservedCache ... [-force]: one
// LdInfoParsedObject per adapter entry.
#pragma once

#include "parsers/LdObjectsParser.h"

class LdInfoParser : public LdObjectsParser {
public:
    explicit LdInfoParser(u16 commandId);
    ~LdInfoParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleForce(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new LdInfoParser(commandId); }

private:
    u8 force; // 1 with -force
};

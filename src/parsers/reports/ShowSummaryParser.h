// -ShowSummary [-f file] -aN|-a0,1|-aALL: one ShowSummaryPo per adapter entry.
#pragma once

#include "parsers/LdObjectsParser.h"

class ShowSummaryParser : public LdObjectsParser {
public:
    explicit ShowSummaryParser(u16 commandId);
    ~ShowSummaryParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleCommandWord(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new ShowSummaryParser(commandId); }

private:
    u8 fileFlag;
};

// -AdpPR -Dsbl|EnblAuto|EnblMan|Start|Suspend|Resume|Stop|Info|SSDPatrolReadEnbl|SSDPatrolReadDsbl
//        |{SetDelay Val}|{-SetStartTime yyyymmdd hh}|{maxConcurrentPD Val} -aN|-a0,1,2|-aALL:
// one AdpPrParsedObject per adapter entry.
#pragma once

#include <ctime>

#include "core/IdList.h"
#include "parsers/LegacyParser.h"

class AdpPrParser : public LegacyParser {
public:
    explicit AdpPrParser(u16 commandId);
    ~AdpPrParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    // The command word and the action after it, with the action's value.
    int handleCommandWord(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens() { return newIdList({TOKEN_ADPPR}); }
    static Parser* create(unsigned short commandId) { return new AdpPrParser(commandId); }

private:
    u16 action;
    u16 value;
    struct tm startTime;
};

// -AdpCcSched -Dsbl|-Info|{-ModeConc|-ModeSeq [-ExcludeLD -LN|-L0,1,2] [-SetStartTime yyyymmdd hh]
//   [-SetDelay val]} | -SetStartTime yyyymmdd hh | -SetDelay val  -aN|-a0,1,2|-aALL: one
// AdpCCSchedParsedObject per adapter entry; the -L list names the drives left out.
#pragma once

#include <ctime>

#include "core/IdList.h"
#include "parsers/LdObjectsParser.h"

class AdpCCSchedParser : public LdObjectsParser {
public:
    explicit AdpCCSchedParser(u16 commandId);
    ~AdpCCSchedParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleCommandWord(List<Token*>* tokens, unsigned char position);
    int handleMode(List<Token*>* tokens, unsigned char position);
    int handleExcludeLd(List<Token*>* tokens, unsigned char position);
    int handleDelay(List<Token*>* tokens, unsigned char position);
    int handleStartTime(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens() { return newIdList({TOKEN_CC_SCHEDULING}); }
    static Parser* create(unsigned short commandId) { return new AdpCCSchedParser(commandId); }

private:
    // The first option that chooses sets it; a delay or start time after a mode word keeps the mode's.
    void choose(u32 chosen);

    u32 operation;
    u32 mode;
    u32 delay; // hours
    struct tm startTime;
};

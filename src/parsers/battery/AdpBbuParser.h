// -AdpBbuCmd [sub-command [options]] -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#pragma once

#include <string>

#include "core/IdList.h"
#include "parsers/controller/AdpTimeParser.h"
#include "parsers/LegacyParser.h"

class AdpBbuParser : public LegacyParser {
public:
    explicit AdpBbuParser(u16 commandId);
    ~AdpBbuParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleSubCommand(List<Token*>* tokens, unsigned char position);
    int handleNumBytes(List<Token*>* tokens, unsigned char position);
    int handleFile(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens() { return newIdList({TOKEN_ADPBBUCMD}, 1); }
    static Parser* create(unsigned short commandId) { return new AdpBbuParser(commandId); }

private:
    int handleScheduleLearn(List<Token*>* tokens, unsigned char position);
    int handleOffset(List<Token*>* tokens, unsigned char position);

    std::string fileName;
    u8 command;
    u8 scheduleOption;
    AdpDateTime learnSchedule;
    u8 learnDay;
    u32 offset;
    u32 numBytes;
};

// -AdpBbuCmd [sub-command [options]] -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#include "parsers/battery/AdpBbuParser.h"

#include <cctype>

#include "cmdline/ParserFactory.h"
#include "cmdline/TextUtil.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/Messages.h"
#include "parsers/battery/AdpBbuPo.h"
#include "parsers/ParserUtil.h"

namespace {

const u8 kLastHour = 23;

struct SubCommandRow {
    u16 token;
    u8 command;
};

const SubCommandRow kSubCommands[] = {
    {TOKEN_GETBBUSTATUS, AdpBbuPo::STATUS},          {TOKEN_GETBBUCAPACITYINFO, AdpBbuPo::CAPACITY},
    {TOKEN_GETBBUDESIGNINFO, AdpBbuPo::DESIGN},      {TOKEN_BBULEARN, AdpBbuPo::LEARN},
    {TOKEN_GETBBUPROPERTIES, AdpBbuPo::PROPERTIES},  {TOKEN_SETBBUPROPERTIES, AdpBbuPo::SET_PROPERTIES},
    {TOKEN_BBUMFGSLEEP, AdpBbuPo::MFG_SLEEP},        {TOKEN_BBUMFGSEAL, AdpBbuPo::MFG_SEAL},
    {TOKEN_GETGGEEPDATA, AdpBbuPo::GAS_GAUGE},       {TOKEN_GETBBUMODES, AdpBbuPo::MODES},
    {TOKEN_SCHEDULELEARN, AdpBbuPo::SCHEDULE_LEARN},
};

bool isToken(List<Token*>* tokens, u32 position, u16 id) {
    Token* token = tokenAt(tokens, position);
    return token != nullptr && token->getId() == id;
}

// The text of an alphanumeric token at the position, consumed; false when there is none.
bool takeText(List<Token*>* tokens, u32 position, std::string* out) {
    Token* token = tokenAt(tokens, position);
    if (token == nullptr || token->getId() != TOKEN_ALPHANUM_CONSTANT) {
        return false;
    }
    token->setProcessed(1);
    TokenValueStr* value = dynamic_cast<TokenValueStr*>(token->getValue());
    if (value == nullptr) {
        return false;
    }
    *out = value->toString();
    return true;
}

// The byte count after a NUMBYTES keyword at the position; 0 with no effect when the keyword is not there.
int takeByteCount(List<Token*>* tokens, u32 keyword, u32* out) {
    if (!isToken(tokens, keyword, TOKEN_NUMBYTES)) {
        return 0;
    }
    Token* number = tokenAt(tokens, keyword + 1);
    if (number == nullptr || number->getId() != TOKEN_NUMBER) {
        return -1;
    }
    number->setProcessed(1);
    TokenValueInt* value = dynamic_cast<TokenValueInt*>(number->getValue());
    *out = value ? static_cast<u32>(value->getValue()) : 0xFFFFFFFFu;
    return 0;
}

} // namespace

AdpBbuParser::AdpBbuParser(u16 commandId)
    : LegacyParser(commandId), command(0), scheduleOption(AdpBbuPo::SCHEDULE_NONE),
      learnDay(AdpBbuPo::NO_DAY), offset(0), numBytes(0) {
    for (const SubCommandRow& row : kSubCommands) {
        registerMember(row.token, this, &AdpBbuParser::handleSubCommand);
    }
    registerMember(TOKEN_NUMBYTES, this, &AdpBbuParser::handleNumBytes);
    registerMember(TOKEN_FILE, this, &AdpBbuParser::handleFile);
}

int AdpBbuParser::handleSubCommand(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    if (token == nullptr) {
        return -1;
    }
    for (const SubCommandRow& row : kSubCommands) {
        if (row.token == token->getId()) {
            command = row.command;
        }
    }
    token->setProcessed(1);
    if (command == AdpBbuPo::GAS_GAUGE) {
        // Without an offset the byte count follows the sub-command directly and the offset stays 0.
        if (!isToken(tokens, u32(position) + 1, TOKEN_OFFSET)) {
            return takeByteCount(tokens, u32(position) + 1, &numBytes);
        }
        handleNumBytes(tokens, position);
        handleOffset(tokens, position);
        return 0;
    }
    if (command == AdpBbuPo::SCHEDULE_LEARN) {
        return handleScheduleLearn(tokens, position);
    }
    return 0;
}

int AdpBbuParser::handleNumBytes(List<Token*>* tokens, unsigned char position) {
    return takeByteCount(tokens, u32(position) + 3, &numBytes);
}

int AdpBbuParser::handleOffset(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, u8(position + 1), TOKEN_OFFSET) != 0) {
        return 0;
    }
    std::string text;
    if (!takeText(tokens, u32(position) + 2, &text)) {
        return -1;
    }
    offset = static_cast<u32>(hexToU64(text.c_str()));
    return 0;
}

int AdpBbuParser::handleScheduleLearn(List<Token*>* tokens, unsigned char position) {
    const u32 p = position;
    if (isToken(tokens, p + 1, TOKEN_DISABLE)) {
        scheduleOption = AdpBbuPo::SCHEDULE_DISABLE;
    } else if (isToken(tokens, p + 1, TOKEN_PRINFO)) {
        scheduleOption = AdpBbuPo::SCHEDULE_INFO;
    } else if (isToken(tokens, p + 1, TOKEN_STARTTIME)) {
        scheduleOption = AdpBbuPo::SCHEDULE_START;
    } else {
        return -1;
    }
    tokenAt(tokens, p + 1)->setProcessed(1);
    if (scheduleOption != AdpBbuPo::SCHEDULE_START) {
        return 0;
    }
    std::string day;
    if (!takeText(tokens, p + 2, &day)) {
        return -1;
    }
    for (char& c : day) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    u8 found = AdpBbuPo::NO_DAY;
    for (u8 i = 0; i < AdpBbuPo::DAY_COUNT && found == AdpBbuPo::NO_DAY; ++i) {
        if (day == AdpBbuPo::dayName(i)) {
            found = i;
        }
    }
    if (found == AdpBbuPo::NO_DAY) {
        printMessage(MSG_TEXT, "Invalid Day! Check help File.\n");
        return -1;
    }
    learnDay = found;
    Token* hour = tokenAt(tokens, p + 3);
    if (hour == nullptr || hour->getId() != TOKEN_NUMBER) {
        return -1;
    }
    hour->setProcessed(1);
    TokenValueInt* value = dynamic_cast<TokenValueInt*>(hour->getValue());
    u32 h = value ? static_cast<u32>(value->getValue()) : 0xFFFFFFFFu;
    if (h > kLastHour) {
        printMessage(MSG_TEXT, "Invalid Hour!\n");
        return -1;
    }
    learnSchedule.hour = static_cast<u8>(h);
    return tokenAt(tokens, p + 4) != nullptr ? 0 : -1;
}

int AdpBbuParser::handleFile(List<Token*>* tokens, unsigned char position) {
    return ParserUtil::takeValueWord(tokens, position, TOKEN_FILE, &fileName);
}

ArrayList<ParsedObject*>* AdpBbuParser::parse(List<Token*>* tokens) {
    if (parseTokens(tokens) != 0) {
        return nullptr;
    }
    if (command == 0) {
        command = AdpBbuPo::FULL_REPORT;
    }
    return buildPerAdapter<AdpBbuPo>(fileName, command, offset, numBytes, scheduleOption, learnSchedule,
                                     learnDay);
}

static ParserFactoryRegistration<AdpBbuParser> registration;

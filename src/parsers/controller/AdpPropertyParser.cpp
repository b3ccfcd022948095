// -AdpSetProp: one AdpPropertyPo per adapter entry.
#include "parsers/controller/AdpPropertyParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "parsers/controller/AdpPropertyLimits.h"
#include "parsers/controller/AdpPropertyPo.h"

namespace {

// Parses the commands that set or get a controller property. A keyword either stands for a fixed
// property id and value, or names a property whose value follows when the command is a set. The
// range checks happen while the tokens are read, and the results collect in the parser's fields.
// Afterwards parse picks an AdpPropertyPo constructor according to which optional numbers were
// given, so the not-given markers set in the constructor must survive until then unless a number
// replaces them.
struct FixedKeyword {
    u16 token;
    u16 propertyId;
    u32 value;
};

// The keyword list is shared with the limits table: here the value rows expand to nothing, there
// the fixed rows do. A keyword added to the .def file thus reaches the right table by its macro
// alone.
const FixedKeyword kFixedKeywords[] = {
#define VALUE_KEYWORD(token, largest)
#define FIXED_KEYWORD(token, id, value) {token, id, value},
#include "parsers/controller/AdpPropertyKeywords.def"
};

struct PolicyWord {
    u16 token;
    u32 policy;
};

// The policy words after DefaultLdPSPolicy; any other word is the controller's default (0).
const PolicyWord kPolicyWords[] = {
    {TOKEN_AUTO, 1},
    {TOKEN_NONE, 254},
    {TOKEN_MAX, 2},
    {TOKEN_DONOTCACHE, 6},
};

// The values of the tuning numbers that fit their byte; 255 stands for a number not given.
const u32 kLargestTuningValue = 254;
const u32 kLargestWindowHours = 255;
const u32 kLargestWindowMinutes = 65535;

// Null means the keyword is not a fixed one, and handleProperty then looks it up among the
// properties that read a number.
const FixedKeyword* findFixedKeyword(u16 token) {
    for (const FixedKeyword& k : kFixedKeywords) {
        if (k.token == token) {
            return &k;
        }
    }
    return nullptr;
}

// The number token at the position: consumed and its value stored, 0; -1 when there is no number
// with a value there or the value is above the largest.
int takeNumber(List<Token*>* tokens, u32 position, u32 largest, u32* out) {
    Token* token = tokenAt(tokens, position);
    if (!token || token->getId() != TOKEN_NUMBER) {
        return -1;
    }
    TokenValueInt* number = dynamic_cast<TokenValueInt*>(token->getValue());
    // The comparison is unsigned, so a value of -1 counts as 4294967295 and fails against limits
    // such as 254 or 65535.
    if (!number || static_cast<u32>(number->getValue()) > largest) {
        return -1;
    }
    // Marked only after the checks, so a refused number leaves both the token and the output as
    // they were.
    token->setProcessed(1);
    *out = static_cast<u32>(number->getValue());
    return 0;
}

} // namespace

// The starting value 0xFFFFFFFF comes out of AdpPropertyPo::getValue as -1. The optional numbers
// start at 255, also in the 32-bit numIOsToOrder, because parse compares against that same marker.
AdpPropertyParser::AdpPropertyParser(u16 commandId)
    : LegacyParser(commandId), propertyToken(255), value(0xFFFFFFFFu), maxFlushLines(kPropValueNotGiven),
      numIOsToOrder(kPropValueNotGiven), maxPdLatency(kPropValueNotGiven) {
    addTemplateWord(TOKEN_SET_ADPPROPERTY, "AdpSetProperty");
    addTemplateWord(TOKEN_GET_ADPPROPERTY, "AdpGetProperty");
    addTemplateWord(TOKEN_PERCENT, "%");
    addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
    addTemplateWord(TOKEN_ADAPTER, "a");
    registerMember(TOKEN_SET_ADPPROPERTY, this, &AdpPropertyParser::handleProperty);
    registerMember(TOKEN_GET_ADPPROPERTY, this, &AdpPropertyParser::handleProperty);
    registerMember(TOKEN_PERCENT, this, &AdpPropertyParser::handlePercent);
}

int AdpPropertyParser::handleProperty(List<Token*>* tokens, unsigned char position) {
    Token* command = tokenAt(tokens, position);
    if (!command || (command->getId() != TOKEN_SET_ADPPROPERTY && command->getId() != TOKEN_GET_ADPPROPERTY)) {
        return -1;
    }
    command->setProcessed(1);
    bool isSet = command->getId() == TOKEN_SET_ADPPROPERTY;
    u32 next = u32(position) + 1;
    Token* keyword = tokenAt(tokens, next);
    if (!keyword) {
        return -1;
    }
    // Several keywords can share one property id and differ in value, as the alarm words do. Set
    // and get are treated alike here, and nothing after the keyword is read.
    if (const FixedKeyword* fixed = findFixedKeyword(keyword->getId())) {
        keyword->setProcessed(1);
        propertyToken = fixed->propertyId;
        value = fixed->value;
        return 0;
    }
    u32 largest = 0;
    if (!largestPropertyValue(keyword->getId(), &largest)) {
        return -1;
    }
    keyword->setProcessed(1);
    propertyToken = keyword->getId();
    // A get stops at the property name, leaving value at 0xFFFFFFFF; a set without a value fails
    // in readSetValue.
    return isSet ? readSetValue(tokens, next + 1, largest) : 0;
}

// A number is tried first, for whichever property was named. Words are accepted only for the
// default power-saving policy and the disable window; for other properties they are an error.
int AdpPropertyParser::readSetValue(List<Token*>* tokens, u32 position, u32 largest) {
    Token* token = tokenAt(tokens, position);
    if (!token) {
        return -1;
    }
    if (token->getId() == TOKEN_NUMBER) {
        if (takeNumber(tokens, position, largest, &value) != 0) {
            return -1;
        }
        return propertyToken == TOKEN_PERFMODE ? readPerfTuning(tokens, position + 1) : 0;
    }
    if (propertyToken == TOKEN_DEFAULTLDPSPOLICY) {
        return readPolicyWord(token);
    }
    if (propertyToken == TOKEN_DISABLELDPS) {
        return readDisableWindow(tokens, position);
    }
    return -1;
}

// Cannot fail: TOKEN_MAX gives 2, and a word missing from the table gives 0.
int AdpPropertyParser::readPolicyWord(Token* word) {
    word->setProcessed(1);
    value = 0;
    for (const PolicyWord& p : kPolicyWords) {
        if (p.token == word->getId()) {
            value = p.policy;
        }
    }
    return 0;
}

// INTERVAL hours [TIME minutes]; another word leaves the window unset.
int AdpPropertyParser::readDisableWindow(List<Token*>* tokens, u32 position) {
    // The caller has already found a token at this position, so it is used without a null check.
    if (tokenAt(tokens, position)->getId() != TOKEN_INTERVAL) {
        return 0;
    }
    tokenAt(tokens, position)->setProcessed(1);
    Token* hours = tokenAt(tokens, ++position);
    if (!hours) {
        return -1;
    }
    if (hours->getId() == TOKEN_NUMBER && takeNumber(tokens, position, kLargestWindowHours, &value) != 0) {
        return -1;
    }
    // A token must follow the hours even when no TIME is given; a command that ends there is
    // refused. The adapter selection can be that token, and it is left unmarked for its own
    // handler.
    Token* time = tokenAt(tokens, ++position);
    if (!time) {
        return -1;
    }
    if (time->getId() != TOKEN_TIME) {
        return 0;
    }
    time->setProcessed(1);
    Token* minutes = tokenAt(tokens, ++position);
    if (!minutes) {
        return -1;
    }
    // The minutes share numIOsToOrder with the performance tuning. INTERVAL 8 TIME 30 ends with
    // value 8 and numIOsToOrder 30, while maxFlushLines stays not given, which is how parse
    // recognises the window.
    if (minutes->getId() == TOKEN_NUMBER &&
        takeNumber(tokens, position, kLargestWindowMinutes, &numIOsToOrder) != 0) {
        return -1;
    }
    return 0;
}

// [MAXFLUSHLINES n [NUMIOSTOORDER n | MAXPDLATENCYMS n]] after the mode.
int AdpPropertyParser::readPerfTuning(List<Token*>* tokens, u32 position) {
    Token* flush = tokenAt(tokens, position);
    if (!flush || flush->getId() != TOKEN_MAXFLUSHLINES) {
        return 0;
    }
    flush->setProcessed(1);
    u32 number = 0;
    if (takeNumber(tokens, position + 1, kLargestTuningValue, &number) != 0) {
        return -1;
    }
    // The limit of 254 makes the cast lossless and keeps a given number distinct from the marker
    // 255. It is saved now because number is reused for the next value.
    maxFlushLines = static_cast<u8>(number);
    Token* limit = tokenAt(tokens, position + 2);
    // The second tuning number is optional, and one command can give either the I/O count or the
    // latency, not both.
    if (!limit || (limit->getId() != TOKEN_NUMIOSTOORDER && limit->getId() != TOKEN_MAXPDLATENCYMS)) {
        return 0;
    }
    limit->setProcessed(1);
    if (takeNumber(tokens, position + 3, kLargestTuningValue, &number) != 0) {
        return -1;
    }
    if (limit->getId() == TOKEN_NUMIOSTOORDER) {
        numIOsToOrder = number;
    } else {
        maxPdLatency = static_cast<u8>(number);
    }
    return 0;
}

// Consumes the percent sign alone; the number before it is read by readSetValue.
int AdpPropertyParser::handlePercent(List<Token*>* tokens, unsigned char position) {
    return consumeToken(tokens, position, TOKEN_PERCENT);
}

ArrayList<ParsedObject*>* AdpPropertyParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) == -1) {
        return nullptr;
    }
    // maxPdLatency needs no test of its own, because readPerfTuning sets it only after
    // maxFlushLines.
    if (numIOsToOrder == kPropValueNotGiven && maxFlushLines == kPropValueNotGiven) {
        return buildPerAdapter<AdpPropertyPo>(propertyToken, value);
    }
    if (maxFlushLines == kPropValueNotGiven) {
        return buildPerAdapter<AdpPropertyPo>(propertyToken, value, numIOsToOrder);
    }
    return buildPerAdapter<AdpPropertyPo>(propertyToken, value, maxFlushLines, numIOsToOrder, maxPdLatency);
}

ArrayList<unsigned short>* AdpPropertyParser::getTokens() {
    return newIdList({TOKEN_SET_ADPPROPERTY, TOKEN_GET_ADPPROPERTY}, 2);
}

static ParserFactoryRegistration<AdpPropertyParser> registration;

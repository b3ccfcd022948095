// -AdpPR: one AdpPrParsedObject per adapter entry.
#include "parsers/controller/AdpPrParser.h"

#include <cstring>

#include "cmdline/ParserFactory.h"
#include "core/Messages.h"
#include "parsers/controller/AdpPrParsedObject.h"
#include "parsers/controller/ScheduleOptions.h"

namespace {

// Reads a patrol read command: the word after the command selects a row of the action table, and
// the row decides whether a number must follow. A single handler does all of this, leaving action,
// value and start time in the parser's fields for parse to pass to buildPerAdapter. A word that is
// not in the table fails the whole command.
const u16 kNoValue = 255;

// The actions; those with a number after them give its largest value and the text above it.
struct PrAction {
    u16 token;
    u32 limit;
    const char* tooLarge;
};
// A null text marks an action without a number, and its limit is then not looked at. A new action
// that takes a number needs both, with a limit of at most 65535 because the value is stored in 16
// bits.
const PrAction kPrActions[] = {
    {TOKEN_DISABLE, 0, nullptr},
    {TOKEN_PRENABLEAUTO, 0, nullptr},
    {TOKEN_PRENABLEMANUAL, 0, nullptr},
    {TOKEN_START, 0, nullptr},
    {TOKEN_STOP, 0, nullptr},
    {TOKEN_SUSPEND, 0, nullptr},
    {TOKEN_RESUME, 0, nullptr},
    {TOKEN_PRINFO, 0, nullptr},
    {TOKEN_PR_SSD_ENABLE, 0, nullptr},
    {TOKEN_PR_SSD_DISABLE, 0, nullptr},
    {TOKEN_PRSETDELAY, 65535, "Invalid value provided! Valid values are 0 ~ 65535.\n"},
    {TOKEN_MAXCONCURRENT_PD, 255, "Invalid value provided! Valid values are 0-255.\n"},
    {TOKEN_START_TIME, 0, nullptr},
};

const PrAction* findAction(u16 token) {
    for (const PrAction& a : kPrActions) {
        if (a.token == token) {
            return &a;
        }
    }
    return nullptr;
}

} // namespace

AdpPrParser::AdpPrParser(u16 commandId) : LegacyParser(commandId), action(0), value(kNoValue) {
    std::memset(&startTime, 0, sizeof startTime);
    registerMember(TOKEN_ADPPR, this, &AdpPrParser::handleCommandWord);
}

int AdpPrParser::handleCommandWord(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_ADPPR) != 0) {
        return -1;
    }
    Token* word = tokenAt(tokens, u32(position) + 1);
    const PrAction* found = word ? findAction(word->getId()) : nullptr;
    if (found == nullptr) {
        return -1;
    }
    word->setProcessed(1);
    action = found->token;
    // Tested before the table's text, since the start time row has none and would otherwise return
    // with the date and hour unread.
    if (action == TOKEN_START_TIME) {
        return readStartTime(tokens, u8(position + 1), &startTime);
    }
    if (found->tooLarge == nullptr) {
        return 0;
    }
    u32 n = 0;
    if (!takeNumber(tokens, u32(position) + 2, &n)) {
        return -1;
    }
    // The limit belongs to the action: 300 is accepted as a delay but refused as a concurrent
    // drive count, whose limit is 255.
    if (n > found->limit) {
        printMessage(MSG_TEXT, found->tooLarge);
        return -1;
    }
    value = u16(n);
    return 0;
}

ArrayList<ParsedObject*>* AdpPrParser::parse(List<Token*>* tokens) {
    if (parseTokens(tokens) != 0) {
        return nullptr;
    }
    return buildPerAdapter<AdpPrParsedObject>(action, value, &startTime);
}

static ParserFactoryRegistration<AdpPrParser> registration;

// -AdpCcSched: one AdpCCSchedParsedObject per adapter entry; the -L list names the drives left out.
#include "parsers/controller/AdpCCSchedParser.h"

#include <cstring>

#include "cmdline/ParserFactory.h"
#include "core/Messages.h"
#include "parsers/controller/AdpCCSchedParsedObject.h"
#include "parsers/controller/ScheduleOptions.h"

namespace {

// Turns one consistency check scheduling command into parsed objects that carry an operation, a
// mode, a delay, a start time and the drives to leave out. The constructor ties option words to
// handlers, which record what they read in the parser's own fields during parseTokens. Then parse
// hands those fields to buildPerAdapter, so they have to be complete by then. A mode word sets the
// operation outright, while a delay or start time claims it only if nothing else has.
typedef AdpCCSchedParsedObject Po;

// The largest count of hours whose seconds fit 32 bits.
const u32 kMaxDelayHours = 1193046;

} // namespace

AdpCCSchedParser::AdpCCSchedParser(u16 commandId)
    : LdObjectsParser(commandId), operation(Po::NONE), mode(Po::MODE_NOT_SET), delay(Po::kNoDelay) {
    // A zero tm_year means no start time was given; the parsed object's constructor tests exactly
    // that before copying.
    std::memset(&startTime, 0, sizeof startTime);
    registerMember(TOKEN_CC_SCHEDULING, this, &AdpCCSchedParser::handleCommandWord);
    registerMember(TOKEN_MODESEQ, this, &AdpCCSchedParser::handleMode);
    registerMember(TOKEN_MODECONC, this, &AdpCCSchedParser::handleMode);
    registerMember(TOKEN_START_TIME, this, &AdpCCSchedParser::handleStartTime);
    registerMember(TOKEN_PRSETDELAY, this, &AdpCCSchedParser::handleDelay);
    registerMember(TOKEN_EXCLUDE_LD, this, &AdpCCSchedParser::handleExcludeLd);
}

void AdpCCSchedParser::choose(u32 chosen) {
    if (operation == Po::NONE) {
        operation = chosen;
    }
}

// Looks one word past the command for the info and disable forms. Another word there is left
// unmarked and is no error, since the mode, delay and start time words have handlers of their own.
int AdpCCSchedParser::handleCommandWord(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_CC_SCHEDULING) != 0) {
        return -1;
    }
    Token* next = tokenAt(tokens, u32(position) + 1);
    if (next != nullptr && next->getId() == TOKEN_PRINFO) {
        operation = Po::SHOW_INFO;
        next->setProcessed(1);
    } else if (next != nullptr && next->getId() == TOKEN_DISABLE) {
        operation = Po::SET_MODE;
        mode = Po::MODE_DISABLED;
        next->setProcessed(1);
    }
    return 0;
}

int AdpCCSchedParser::handleMode(List<Token*>* tokens, unsigned char position) {
    Token* word = tokenAt(tokens, position);
    u16 id = word ? word->getId() : 0;
    if (consumeToken(tokens, position, id == TOKEN_MODESEQ ? TOKEN_MODESEQ : TOKEN_MODECONC) != 0) {
        return -1;
    }
    // Set without choose, so the mode wins even when a delay was read before it; that delay is
    // still kept as an extra value of SET_MODE.
    operation = Po::SET_MODE;
    mode = id == TOKEN_MODESEQ ? Po::MODE_SEQUENTIAL : Po::MODE_CONCURRENT;
    return 0;
}

int AdpCCSchedParser::handleExcludeLd(List<Token*>* tokens, unsigned char position) {
    return consumeToken(tokens, position, TOKEN_EXCLUDE_LD);
}

int AdpCCSchedParser::handleDelay(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_PRSETDELAY) != 0) {
        return -1;
    }
    choose(Po::SET_DELAY);
    if (!takeNumber(tokens, u32(position) + 1, &delay)) {
        return -1;
    }
    // 1193046 hours make 4294965600 seconds, just under the 32-bit limit of 4294967295. The check
    // also keeps an entered number from equalling kNoDelay.
    if (delay > kMaxDelayHours) {
        printMessage(MSG_TEXT, "Invalid Delay Value \n");
        return -1;
    }
    return 0;
}

int AdpCCSchedParser::handleStartTime(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_START_TIME) != 0) {
        return -1;
    }
    choose(Po::SET_START_TIME);
    return readStartTime(tokens, position, &startTime);
}

ArrayList<ParsedObject*>* AdpCCSchedParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0) {
        return nullptr;
    }
    // ldList holds the excluded drives here, and the parsed object copies its entries, so it does
    // not depend on this parser's list.
    return buildPerAdapter<Po>(operation, mode, delay, &startTime, &ldList);
}

static ParserFactoryRegistration<AdpCCSchedParser> registration;

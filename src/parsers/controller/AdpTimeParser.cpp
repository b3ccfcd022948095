// -AdpSetTime: one parsed object per adapter entry, carrying the checked date and time of the set command.
#include "parsers/controller/AdpTimeParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"

namespace {

const u8 kLastHour = 23;
const u8 kLastMinuteOrSecond = 59;

// The number token at the position, consumed: 0 with its value, else -1.
int takeNumber(List<Token*>* tokens, u32 position, u32* out) {
    Token* token = tokenAt(tokens, position);
    TokenValueInt* value =
        token && token->getId() == TOKEN_NUMBER ? dynamic_cast<TokenValueInt*>(token->getValue()) : nullptr;
    if (value == nullptr) {
        return -1;
    }
    token->setProcessed(1);
    *out = static_cast<u32>(value->getValue());
    return 0;
}

// A leap year every fourth year, as the command has always counted.
bool isDayOfMonth(u32 year, u32 month, u32 day) {
    static const u8 kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) {
        return false;
    }
    u32 last = kMonthDays[month - 1] + (month == 2 && year % 4 == 0 ? 1u : 0u);
    return day <= last;
}

} // namespace

int AdpTimeParsedObject::getDateTime(AdpDateTime* out) const {
    if (dateTime.year == AdpDateTime::NO_DATE) {
        return 1;
    }
    if (out != nullptr) {
        *out = dateTime;
    }
    return 0;
}

AdpTimeParser::AdpTimeParser(u16 commandId) : LegacyParser(commandId) {
    registerMember(TOKEN_SETTIME, this, &AdpTimeParser::handleTime);
    registerMember(TOKEN_GETTIME, this, &AdpTimeParser::handleTime);
}

int AdpTimeParser::readDateOrTime(List<Token*>* tokens, u32* position) {
    u32 n = 0;
    if (takeNumber(tokens, ++*position, &n) != 0) {
        return -1;
    }
    if (n <= kLastHour) {
        if (dateTime.hour != AdpDateTime::NO_TIME) {
            return -1;
        }
        u32 minute = 0;
        u32 second = 0;
        // The colons between the numbers are taken as they come.
        Token* colon = tokenAt(tokens, ++*position);
        if (colon == nullptr) {
            return -1;
        }
        colon->setProcessed(1);
        if (takeNumber(tokens, ++*position, &minute) != 0 || minute > kLastMinuteOrSecond) {
            return -1;
        }
        colon = tokenAt(tokens, ++*position);
        if (colon == nullptr) {
            return -1;
        }
        colon->setProcessed(1);
        if (takeNumber(tokens, ++*position, &second) != 0 || second > kLastMinuteOrSecond) {
            return -1;
        }
        dateTime.hour = static_cast<u8>(n);
        dateTime.minute = static_cast<u8>(minute);
        dateTime.second = static_cast<u8>(second);
        return 0;
    }
    if (dateTime.year != AdpDateTime::NO_DATE) {
        return -1;
    }
    u32 year = n / 10000;
    u32 month = n / 100 % 100;
    u32 day = n % 100;
    // A year that does not fit the clock's 16 bits, or reads as "no date", is no date either.
    if (year >= AdpDateTime::NO_DATE || !isDayOfMonth(year, month, day)) {
        return -1;
    }
    dateTime.year = static_cast<u16>(year);
    dateTime.month = static_cast<u8>(month);
    dateTime.day = static_cast<u8>(day);
    return 0;
}

int AdpTimeParser::handleTime(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    u16 id = token ? token->getId() : 0;
    if (id != TOKEN_SETTIME && id != TOKEN_GETTIME) {
        return -1;
    }
    commandId = id;
    token->setProcessed(1);
    if (id == TOKEN_GETTIME) {
        return 0;
    }
    u32 at = position;
    if (readDateOrTime(tokens, &at) != 0 || readDateOrTime(tokens, &at) != 0) {
        return -1;
    }
    return dateTime.year == AdpDateTime::NO_DATE || dateTime.hour == AdpDateTime::NO_TIME ? -1 : 0;
}

ArrayList<ParsedObject*>* AdpTimeParser::parse(List<Token*>* tokens) {
    if (parseTokens(tokens) != 0) {
        return nullptr;
    }
    return buildPerAdapter<AdpTimeParsedObject>(dateTime);
}

static ParserFactoryRegistration<AdpTimeParser> registration;

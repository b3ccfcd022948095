// -AdpSetTime yyyymmdd hh:mm:ss -aN and -AdpGetTime -aN|-a0,1,2|-aALL: one parsed object per adapter entry,
// carrying the checked date and time of the set command.
#pragma once

#include "cmdline/ParsedObject.h"
#include "core/IdList.h"
#include "parsers/LegacyParser.h"

// A calendar date and time of day in the order of the controller's clock block.
struct AdpDateTime {
    enum : u16 { NO_DATE = 0xFFFF };
    enum : u8 { NO_TIME = 0xFF };

    u16 year = NO_DATE;
    u8 month = 0;
    u8 day = 0;
    u8 hour = NO_TIME;
    u8 minute = 0;
    u8 second = 0;
};

class AdpTimeParsedObject : public ParsedObject {
public:
    AdpTimeParsedObject(u16 commandId, const AdpDateTime& dateTime, u8 adapter)
        : ParsedObject(commandId, adapter), dateTime(dateTime) {}
    ~AdpTimeParsedObject() override {}

    ParsedObject* clone() override { return new AdpTimeParsedObject(getCommandId(), dateTime, getAdapter()); }
    // 0 with the date and time written; 1, writing nothing, when no date is held (-AdpGetTime).
    int getDateTime(AdpDateTime* out) const;

private:
    AdpDateTime dateTime;
};

class AdpTimeParser : public LegacyParser {
public:
    explicit AdpTimeParser(u16 commandId);

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleTime(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens() { return newIdList({TOKEN_SETTIME, TOKEN_GETTIME}, 2); }
    static Parser* create(unsigned short commandId) { return new AdpTimeParser(commandId); }

private:
    // Reads a date (yyyymmdd) or a time (hh:mm:ss) starting at the number after *position, moving *position
    // to the last token read: 0, or -1 for a missing or refused value or a second date or time.
    int readDateOrTime(List<Token*>* tokens, u32* position);

    AdpDateTime dateTime;
};

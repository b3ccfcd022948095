// The parsed -AdpPR command for one adapter: the action, its value and the start time.
#pragma once

#include <cstring>
#include <ctime>

#include "cmdline/ParsedObject.h"

class AdpPrParsedObject : public ParsedObject {
public:
    // The start time is copied when given with a year.
    AdpPrParsedObject(u16 commandId, u16 action, u16 value, const struct tm* start, u8 adapter)
        : ParsedObject(commandId, adapter), action(action), value(value) {
        std::memset(&startTime, 0, sizeof startTime);
        if (start != nullptr && start->tm_year != 0) {
            startTime = *start;
        }
    }
    ~AdpPrParsedObject() override {}

    ParsedObject* clone() override {
        return new AdpPrParsedObject(getCommandId(), action, value, &startTime, getAdapter());
    }
    u16 getAction() const { return action; }
    // The delay in hours or the drive count; 255 for the other actions.
    u16 getValue() const { return value; }
    // All zero unless the action sets the start time.
    struct tm* getStartTime() { return &startTime; }

private:
    u16 action;
    u16 value;
    struct tm startTime;
};

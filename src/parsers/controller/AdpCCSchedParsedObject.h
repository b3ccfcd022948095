// The parsed -AdpCcSched command for one adapter.
#pragma once

#include <cstring>
#include <ctime>

#include "cmdline/ParsedObject.h"
#include "core/List.h"

class AdpCCSchedParsedObject : public ParsedObject {
public:
    enum Operation : u32 { SHOW_INFO = 0, SET_MODE = 1, SET_START_TIME = 2, SET_DELAY = 3, NONE = 4 };
    enum Mode : u32 { MODE_DISABLED = 0, MODE_SEQUENTIAL = 1, MODE_CONCURRENT = 2, MODE_NOT_SET = 3 };
    static const u32 kNoDelay = 0xFFFFFFFFu;

    // The start time is copied when given with a year, the excluded drives when there are any.
    AdpCCSchedParsedObject(u16 commandId, u32 operation, u32 mode, u32 delay, const struct tm* start,
                           List<unsigned char>* excluded, u8 adapter)
        : ParsedObject(commandId, adapter), operation(operation), mode(mode), delay(delay),
          excludeLdList(nullptr) {
        std::memset(&startTime, 0, sizeof startTime);
        if (start != nullptr && start->tm_year != 0) {
            startTime = *start;
        }
        if (excluded != nullptr && excluded->size() > 0) {
            excludeLdList = new ArrayList<unsigned char>(4);
            for (u32 i = 0; excludeLdList && i < excluded->size(); ++i) {
                excludeLdList->add(excluded->get(i));
            }
        }
    }
    ~AdpCCSchedParsedObject() override { delete excludeLdList; }
    AdpCCSchedParsedObject(const AdpCCSchedParsedObject&) = delete;
    AdpCCSchedParsedObject& operator=(const AdpCCSchedParsedObject&) = delete;

    ParsedObject* clone() override {
        return new AdpCCSchedParsedObject(getCommandId(), operation, mode, delay, &startTime, excludeLdList,
                                          getAdapter());
    }
    u32 getOperation() const { return operation; }
    u32 getMode() const { return mode; }
    // Hours; kNoDelay when not given.
    u32 getDelay() const { return delay; }
    // Year 0 when not given.
    struct tm* getStartTime() { return &startTime; }
    // Null when no drive was excluded; owned by the object.
    ArrayList<unsigned char>* getExcludeLdList() { return excludeLdList; }

private:
    u32 operation;
    u32 mode;
    u32 delay;
    struct tm startTime;
    ArrayList<unsigned char>* excludeLdList;
};

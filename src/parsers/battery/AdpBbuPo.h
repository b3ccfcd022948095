// The parsed -AdpBbuCmd command for one adapter: the battery sub-command and its options.
#pragma once

#include <string>

#include "cmdline/ParsedObject.h"
#include "parsers/controller/AdpTimeParser.h"

class AdpBbuPo : public ParsedObject {
public:
    // Sub-command numbers; FULL_REPORT when none was given.
    enum : u8 {
        STATUS = 1,
        CAPACITY = 2,
        DESIGN = 3,
        LEARN = 4,
        PROPERTIES = 5,
        SET_PROPERTIES = 6,
        MFG_SLEEP = 7,
        MFG_SEAL = 8,
        GAS_GAUGE = 9,
        FULL_REPORT = 10,
        MODES = 11,
        SCHEDULE_LEARN = 12,
    };
    // Options of SCHEDULE_LEARN.
    enum : u8 { SCHEDULE_NONE = 0, SCHEDULE_DISABLE = 1, SCHEDULE_INFO = 2, SCHEDULE_START = 3 };
    enum : u8 { NO_DAY = 0xFF, DAY_COUNT = 7 };
    // "SUN" .. "SAT", by the C library's weekday numbers.
    static const char* dayName(u8 day) {
        static const char* const kNames[DAY_COUNT] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
        return day < DAY_COUNT ? kNames[day] : "";
    }

    AdpBbuPo(u16 commandId, const std::string& fileName, u8 command, u32 offset, u32 numBytes,
             u8 scheduleOption, const AdpDateTime& learnSchedule, u8 learnDay, u8 adapter)
        : ParsedObject(commandId, adapter), learnDay(learnDay), fileName(fileName), command(command),
          offset(offset), numBytes(numBytes), scheduleOption(scheduleOption), learnSchedule(learnSchedule) {}
    ~AdpBbuPo() override {}

    ParsedObject* clone() override {
        return new AdpBbuPo(getCommandId(), fileName, command, offset, numBytes, scheduleOption,
                            learnSchedule, learnDay, getAdapter());
    }
    u8 getCommand() const { return command; }
    u32 getOffset() const { return offset; }
    u32 getNumBytes() const { return numBytes; }
    const AdpDateTime* getLearnSchedule() const { return &learnSchedule; }
    u8 getScheduleOption() const { return scheduleOption; }
    std::string getFileName() const { return fileName; }

    u8 learnDay; // 0 Sunday .. 6 Saturday, NO_DAY without a start time

private:
    std::string fileName;
    u8 command;
    u32 offset;
    u32 numBytes;
    u8 scheduleOption;
    AdpDateTime learnSchedule;
};

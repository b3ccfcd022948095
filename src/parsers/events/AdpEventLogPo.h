// The parsed -AdpEventLog command for one adapter: the operation, the class filter, the -GetLatest count,
// the logical drives of -GetCCIncon, the event file and whether the file is appended to.
#pragma once

#include <string>
#include <vector>

#include "cmdline/ParsedObject.h"

class AdpEventLogPo : public ParsedObject {
public:
    enum : u8 {
        OPERATION_CLEAR = 0,
        OPERATION_SINCE_REBOOT = 1,
        OPERATION_SINCE_SHUTDOWN = 2,
        OPERATION_LOG_INFO = 3,
        OPERATION_EVENTS = 4,
        OPERATION_INCLUDE_DELETED = 5,
        OPERATION_LATEST = 6,
        OPERATION_CC_INCONSISTENCIES = 7,
    };
    // Class filter bits: information, warning, critical, fatal (classes 0 to 3).
    enum : u8 { CLASS_INFO = 0x08, CLASS_WARNING = 0x10, CLASS_CRITICAL = 0x20, CLASS_FATAL = 0x40 };

    AdpEventLogPo(u16 commandId, const std::string& fileName, u8 operation, u8 classFilter, u16 eventCount,
                  const std::vector<u8>& ldList, bool allLds, u8 append, u8 adapter)
        : ParsedObject(commandId, adapter), fileName(fileName), operation(operation),
          classFilter(classFilter), append(append), eventCount(eventCount), ldList(ldList), allLds(allLds) {}
    ~AdpEventLogPo() override {}

    ParsedObject* clone() override {
        return new AdpEventLogPo(getCommandId(), fileName, operation, classFilter, eventCount, ldList, allLds,
                                 append, getAdapter());
    }
    const std::string& getFileName() const { return fileName; }
    u8 getOperation() const { return operation; }
    u8 getClassFilter() const { return classFilter; }
    // 1 for the second and later adapters of the command line: the event file is appended to.
    u8 getAppend() const { return append; }
    u16 getEventCount() const { return eventCount; }
    // Target ids in the order given (64 where -LALL stood).
    const std::vector<u8>& getLdList() const { return ldList; }
    // -LALL came first: every logical drive.
    bool namesAllLds() const { return allLds; }

private:
    std::string fileName;
    u8 operation;
    u8 classFilter;
    u8 append;
    u16 eventCount;
    std::vector<u8> ldList;
    bool allLds;
};

// The parsed -AdpAEC command for one adapter: the action and the values it reads.
#pragma once

#include <string>

#include "cmdline/ParsedObject.h"

class AdAECPo : public ParsedObject {
public:
    enum : u8 {
        ACTION_START = 1,
        ACTION_STOP = 2,
        ACTION_DISABLE = 3,
        ACTION_CAPTURE_MODE = 4,
        ACTION_GET = 5,
        ACTION_SHOW = 6,
        ACTION_FILTER = 7,
        ACTION_CLEAR = 8,
    };
    enum : u8 { MODE_CONTINUOUS = 0, MODE_FULL = 1 };

    AdAECPo(u16 commandId, u8 action, u32 numEvents, u8 captureMode, u32 filterMask, u8 group,
            const std::string& fileName, u8 adapter)
        : ParsedObject(commandId, adapter), fileName(fileName), action(action), captureMode(captureMode),
          group(group), numEvents(numEvents), filterMask(filterMask) {}
    ~AdAECPo() override {}

    ParsedObject* clone() override {
        return new AdAECPo(getCommandId(), action, numEvents, captureMode, filterMask, group, fileName,
                           getAdapter());
    }
    u8 getAction() const { return action; }
    u32 getNumEvents() const { return numEvents; }
    u8 getCaptureMode() const { return captureMode; }
    u32 getFilterMask() const { return filterMask; }
    u8 getGroup() const { return group; }
    std::string getFileName() const { return fileName; }

private:
    std::string fileName;
    u8 action;
    u8 captureMode;
    u8 group;
    u32 numEvents;
    u32 filterMask;
};

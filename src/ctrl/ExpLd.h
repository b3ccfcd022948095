// Hooks the configuration code calls before commands that change virtual drives.
#pragma once

#include "core/Types.h"

class Controller;

// Modes of notifyLdChange.
enum : u32 {
    EXPLD_ADD = 0,
    EXPLD_DELETE = 1,
    EXPLD_CLEAR = 3,
};

class ExpLd {
public:
    // The one hook object, whatever the controller number.
    static ExpLd* getInstance(u8 controllerNumber);

    // 0 when the change may go ahead.
    virtual int notifyLdChange(Controller* controller, u16 targetId, u32 mode) = 0;
    virtual int notifyLdChanged(Controller* controller, u16 targetId, u32 mode) = 0;
    virtual int notifyRescan(Controller* controller) = 0;
    virtual ~ExpLd() {}
};

class ArExpLd : public ExpLd {
public:
    int notifyLdChange(Controller*, u16, u32) override { return 0; }
    int notifyLdChanged(Controller*, u16, u32) override { return 0; }
    int notifyRescan(Controller*) override { return 0; }
};

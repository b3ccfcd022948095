// The frame of /cx[/ex]/sx stop, pause and resume: the operation keyword picks a row of the verb's
// table, whose checks and firmware command run on every addressed drive, one row each.
#pragma once

#include "CpMgmt/ObCliRootCp.h"
#include "raid/PhysicalDevice.h"

class DrvOpFamily : public ObCliRootCp {
public:
    ~DrvOpFamily() override {}

    int process(CpController* unit, ParsedObject* parsed) override;

    // A check of the drive: 0 or the failing status; the answer 1 allows.
    typedef int (*Check)(PhysicalDevice* drive, u8* answer);
    struct Operation {
        u16 keyword;
        const char* name;
        Check allowed;          // null: none
        const char* refusal;    // the text of a no
        u32 progressBit;        // 0: none; else the running bit the command needs
        const char* notRunning; // the text when that bit is clear
        const char* recheck;    // not null: the allowed check once more after the progress, with this no
        int (PhysicalDevice::*command)();
    };
    // The controller's own condition of the verb (pause and resume): the text of a no; null: none.
    struct Verb {
        const char* controllerRefusal;
        const Operation* operations;
        u32 count;
    };

protected:
    DrvOpFamily(unsigned short variant, const Verb& verb) : ObCliRootCp(variant), verb(verb) {}

private:
    DriveOutcome runOn(PhysicalDevice* drive, const Operation& op);
    // 0 when the controller can hold background operations; else the status with its text recorded.
    int checkController(CpController* unit);

    const Verb& verb;
};

// A drive's allowed check as a table entry.
template <int (PhysicalDevice::*Ask)(u8*)> int askDrive(PhysicalDevice* drive, u8* answer) {
    return (drive->*Ask)(answer);
}

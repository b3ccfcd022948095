// -AdpAlILog: the all-in-one diagnostic log of one controller: host lines, the controller, its
// properties and battery, every device, every logical drive, the event history and the terminal log,
// opened and closed by the date.
#pragma once

#include <string>

#include "CpMgmt/CommandProcessor.h"
#include "wire/blocks/BbuBlocks.h"
#include "wire/blocks/CtrlInfoBlock.h"

struct LdInfoBlock;

class AdpAllInOneLogCp : public CommandProcessor {
public:
    AdpAllInOneLogCp();
    ~AdpAllInOneLogCp() override {}

    // 0 when the whole log printed; -1 without a manager or parsed object; the information read's
    // status; else the status of the section that ended the log.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

    // An event time stamp as text: "days:hours:minutes " since the controller started (top byte 0xFF),
    // else "yy-mm-dd,hh:mm:ss " of the controller calendar from 2000-01-01.
    static std::string formatEventTime(u32 stamp);
    static bool isLeapYear(u32 year);

private:
    int writeLog(CpController* unit, u8 adapter);

    void printDateTime();
    void printOsVersion(u32 flag);
    void printPhysicalMemory();
    void printDriverInfo();
    void printProcessor();

    void printControllerSection();
    void printProperties();
    void printBattery();
    void printTermLog(u8 adapter);

    int printDeviceInfo(CpController* unit);
    int printDefectCounts(CpController* unit, u16 deviceId);

    int printLogicalDrives(CpController* unit);
    void printRedundantSpace(const LdInfoBlock& info);
    // The drives of the virtual drive's arrays; refresh: the configuration is read afresh first.
    int printVdDrives(u8 targetId, bool refresh);
    // The block size of the virtual drive's first drive; 0 when it has none.
    u16 vdBlockSize(u8 targetId);

    int printEventHistory(CpController* unit);

    RaidManager* manager;
    CtrlInfoBlock info;
    BbuStatusBlock battery;
    BbuDesignBlock design;
};

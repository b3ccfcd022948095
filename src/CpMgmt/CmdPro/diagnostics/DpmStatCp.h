// -DpmStat -Dsply Lct|Hist|Ra|Ext [-PhysDrv[E:S]] | -Clear ...: prints the drive performance monitor's
// configuration and one kind of statistics of every drive (or the one named), or clears a kind.
#pragma once

#include <string>

#include "CpMgmt/CommandProcessor.h"

class DpmStatCp : public CommandProcessor {
public:
    ~DpmStatCp() override {}

    // The clear's firmware status; 0 after a display, -1 when a read failed.
    int process(CpController* unit, ParsedObject* parsed) override;

    // The printers of one drive: 0, or -1 when its statistics cannot be read. T is the time base.
    static int printLongestCommands(PhysicalDevice* drive, u32 timeBase);
    static int printHistogram(PhysicalDevice* drive);
    static int printExtended(PhysicalDevice* drive);
    static int printRunningAverageRow(PhysicalDevice* drive, u32 timeBase);

    // A command's time stamp: "yy-mm-dd,hh:mm:ss " since 2000, or "days:hours:minutes " when the top
    // byte is 0xFF (seconds since the controller started).
    static std::string formatStamp(u32 stamp);
    static bool isLeapYear(i32 year);

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};

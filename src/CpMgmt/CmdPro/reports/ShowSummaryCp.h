// -ShowSummary [-f file] -aN|-a0,1|-aALL: the system around one controller (operating system, driver and
// tool versions, the controller, its battery, enclosures, drives and virtual drives, each with a status
// word), on the console or into the file.
#pragma once

#include <string>

#include "CpMgmt/CommandProcessor.h"
#include "core/Types.h"

class ShowSummaryCp : public CommandProcessor {
public:
    ShowSummaryCp() {}
    ~ShowSummaryCp() override {}

    // 0, -1, or the status of a failed firmware read.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

    // The operating-system line from the text of the kernel's version file: the text before its first
    // "(" (all of it without one) after the label, padded to 20, and a line end.
    static std::string osLine(const std::string& versionText);
    // The driver line from the first line of the driver's version file; empty without one.
    static std::string driverLine(const std::string& firstLine, bool found);
    // The battery type text: the table's for types 0 to 4 and type 5 without a qualifier, else the design
    // block's device name.
    static std::string bbuTypeText(u8 type, u8 qualifier, const std::string& designName);
    // "Healthy" without status bits, else the text of the lowest of bits 0 to 12; empty for others only.
    static const char* bbuStatusText(u32 bits);
    // Connector types 0 to 3; "Unknown" above.
    static const char* connectorTypeText(u8 type);
    // The state word of a drive from its firmware state and role bits.
    static const char* driveStateText(u16 firmwareState, u16 roleBits);
    // The RAID level digits: 17 counts as 1; a spanned level is followed by "0".
    static std::string raidLevelText(u8 primaryLevel, u8 spanDepth);
};

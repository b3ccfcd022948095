// /cx/pX|pall show [all] and /cx/pX|pall set linkspeed=0|1.5|3|6|12: the controller's SAS phys with
// their error counters, and the link-rate limit of one phy or of all of them.
#pragma once

#include <string>

#include "CpMgmt/ObCliRootCp.h"
#include "wire/blocks/PhyTableBlock.h"

class PhyCp : public ObCliRootCp {
public:
    explicit PhyCp(unsigned short variant);
    ~PhyCp() override {}

    // The status of the phy table read, of show's preparation (-1 for a phy not in the table), or of
    // set: -1 for a refused rate, a failed preparation's status, the command's status for one phy and
    // the last failing phy's for all of them.
    int process(CpController* unit, ParsedObject* parsed) override;

    // The link speed as typed in Gb/s, to one decimal ("3" and "3.00" give "3.0"); "Not_Valid" when a
    // second decimal would round the first up.
    static std::string normalisedLinkSpeed(const std::string& value);

private:
    int showPhyInfo(CpController* unit);
    int setLinkSpeed(CpController* unit);
    // The opening that show and set of all phys share: the refreshed manager, the adapter and, when asked,
    // the phy count. A failure records its text.
    int openAdapter(CpController* unit, u32* count);
    // Ends the run with the status and text, which the envelope shows.
    int fail(int status, const char* text);

    void addPhyInfoRow(const PhyEntry& entry, u32 phy);
    void addPhyErrorRow(int status, u32 phy, const u32* words, const std::string& message);
    void addLinkSpeedRow(int status, u32 phy, const std::string& message);
    // Moves the failure rows to "Detailed Status" and, when there are any, the success rows to member.
    void flushRows(const char* member);

    PhyTableBlock phyTable;
    Adapter* adapter;
    json::Array failureRows;
    json::Array successRows;
    bool allPhys;
    bool showAll;
    bool described; // the envelope's text is set
    u32 phyNumber;
    std::string linkSpeedText;
};

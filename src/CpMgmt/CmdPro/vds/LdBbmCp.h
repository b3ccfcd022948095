// -GetBbtEntries and -LDBBMClr: the bad-block table counts of virtual drives, and clearing the tables.
#pragma once

#include "CpMgmt/CommandProcessor.h"

struct LdBadBlockCountsBlock;
struct LdBadBlockListBlock;

class LdBbtEntriesCp : public CommandProcessor {
public:
    ~LdBbtEntriesCp() override {}

    // The last read's status (1 when bad-block management is off), or -1.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    int showOneVd(u8 number, VirtualDisk* vd);
    int showAllVds(u8 number, Adapter* adapter, List<VirtualDisk*>* vds);
    void printOneVdTable(const LdBadBlockCountsBlock& counts, u8 targetId);
    void printAllVdsTable(const LdBadBlockListBlock& reply, List<VirtualDisk*>* vds);
};

class LdBBMClearCp : public CommandProcessor {
public:
    ~LdBBMClearCp() override {}

    // The status of the last table check or clear; -1 when neither ran or without support.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};

// -LdExpansion grows listed virtual drives into free space of their arrays, growing the arrays to their
// smallest drive first unless -dontExpandArray is given; -getLdExpansionInfo reports how far they could grow.
#pragma once

#include <functional>

#include "CpMgmt/CommandProcessor.h"

class LdParsedObject;

// The opening both commands share and the drives of the -L list in walk order.
class LdExpansionRun {
public:
    // Controller checks and the sorted drive list: 0 to walk, else 1 with *result the command's result
    // (its message printed). A percentage above 100 is refused after the count is read; -1 (the report)
    // skips that check. The expansion's refusals are noted as refused changes.
    int open(CpController* unit, LdParsedObject* po, int percentage, int* result);

    // Visits the drives in walk order until a visit answers true (the command ends with *result). A listed
    // drive that does not exist prints MSG_VD_NOT_FOUND and makes the result -1 (for the expansion also a
    // refused change). The result, from 0.
    int walk(const std::function<bool(VirtualDisk*, int*)>& visit);

    u8 number = 0;

private:
    bool expanding = false; // the expansion, not the report
    RaidManager* manager = nullptr;
    LdParsedObject* po = nullptr;
    List<VirtualDisk*>* list = nullptr;
    u8 vdCount = 0;
};

class LdExpansionCp : public CommandProcessor {
public:
    ~LdExpansionCp() override {}

    // 0, or the last drive's status; a failing data operation ends the command with its status. A drive
    // left as it was by a refusal (not allowed, no room, not there) is a refused change.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    // True when the drive's walk ends the command, with *result its result; else *result is the status of
    // the drive's last span.
    bool expandVd(VirtualDisk* vd, u8 number, u8 percentage, bool growArrays, int* result);
};

class LdExpansionInfoCp : public CommandProcessor {
public:
    ~LdExpansionInfoCp() override {}

    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    int reportVd(VirtualDisk* vd, int* result);
};

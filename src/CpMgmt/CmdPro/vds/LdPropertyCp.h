// -LDGetProp and -LDSetProp: one property of each requested logical drive shown, or changed and written back.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class Adapter;
class LdListWalk;
class LdPropParsedObject;
class RaidManager;
class VirtualDisk;

class LdPropertyCp : public CommandProcessor {
public:
    ~LdPropertyCp() override {}

    // -1 on the opening failures and a refused change; else the status left by the last drive's step.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

    // 0 when write-back can take effect now; else -1 with the reason printed.
    static int writeBackReady(RaidManager* manager, Adapter* adapter, int number);

private:
    int showProperty(Adapter* adapter, VirtualDisk* vd, u16 property, int number);
    // The first requested drive blocked behind an offline SSD cache gets its access back; 0 when none is.
    int removeBlocked(const LdListWalk& walk, int number);
    int setProperty(RaidManager* manager, Adapter* adapter, VirtualDisk* vd, LdPropParsedObject* po, int number);
};

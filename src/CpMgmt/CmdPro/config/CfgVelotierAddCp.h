// -CfgVelotierAdd: an SSD-cache volume on solid-state drives, with -assign its association at once;
// -Velotier -assign|-remove: virtual drives into or out of the association.
#pragma once

#include "CpMgmt/CmdPro/config/CfgLdAddCp.h"

class CfgSSCDAddParsedObject;

class CfgVelotierAddCp : public CfgLdAddCp {
public:
    CfgVelotierAddCp() : cacheTarget(kNoCacheVolume) {}
    ~CfgVelotierAddCp() override {}

    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

    // The volume on the resolved drive list: 0 (after the created line), -2, 3, -1 or a status.
    int createCacheVolume(CpController* unit, CfgSSCDAddParsedObject* parsed);
    // Adds or removes the listed virtual drives: 0, -1, 1 for an association that cannot be read, the
    // failed controller-information read's status, or the write's status as a byte.
    int changeAssociation(CpController* unit, CfgSSCDAddParsedObject* parsed);

private:
    // The listed drives, all solid state, as the one drive list: 0, or the result after its message.
    int resolveDrives(CpController* unit, CfgSSCDAddParsedObject* parsed);

    enum : int { kNoCacheVolume = -1 };
    int cacheTarget; // the target id of the volume created or found
};

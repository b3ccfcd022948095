// The configuration data of one controller: the firmware side of its configuration manager. The
// operations the manager forwards unchanged come from raid/RaidManagerForwards.def, the others below.
#pragma once

#include "core/List.h"
#include "core/Types.h"

class Adapter;
class Controller;
class ControllerId;
class EnclSlotId;
class PhysicalDevice;
class RmCfg;
class UnCfgdVdOnFreeSpOnPd;
class UnCfgdVdOnFreshPd;
class VdId;
class VirtualDisk;
struct ZedNewVdSize;
struct ZedNewVdSpec;

class RmData {
public:
    explicit RmData(Controller* controller);
    virtual ~RmData() = 0;
    RmData(const RmData&) = delete;
    RmData& operator=(const RmData&) = delete;

    Controller* getController() const { return controller; }

    virtual PhysicalDevice* findPd(EnclSlotId* position) = 0;
    virtual PhysicalDevice* getPd(u16 deviceId) = 0;
    virtual int getVd(VdId* id, VirtualDisk** out) = 0;
    virtual int fillVdSeqNum(VdId* id, VirtualDisk* vd, u8 enable) = 0;
    virtual int refresh() = 0;
    virtual int getAdapter(Adapter** out) = 0;
    virtual int getUnusedPdList(List<PhysicalDevice*>** out) = 0;
    virtual int getConfig(RmCfg** out) = 0;
    // Number of foreign configurations, -1 when the scan fails.
    virtual int getForeignCfgCount() = 0;
    virtual int getForeignCfg(RmCfg** out, u8 index, u8 combined) = 0;
    virtual int getJbodPdList(List<PhysicalDevice*>** out) = 0;
    // Builds the object model of a raw configuration (not foreign).
    virtual int buildConfig(void* configData, RmCfg** out) = 0;
    virtual int importForeignCfg(u8 index) = 0;
    // Adds or removes a target id of the association list that target id 0 reads.
    virtual int setLdAssoc(u8 targetId, u8 add) = 0;

#define RM_FORWARD(R, name, params, args) virtual R name params = 0;
#include "raid/RaidManagerForwards.def"
#undef RM_FORWARD

protected:
    Controller* controller;     // not owned
    ControllerId* controllerId; // not owned
};

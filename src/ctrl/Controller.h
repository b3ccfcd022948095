// One discovered controller: its identifier, the data providers that reach it, its PCI location.
#pragma once

#include "core/List.h"
#include "core/Types.h"
#include "wire/FwOpcodes.h"

class ControllerId;
class DataProvider;
class DpParams;

// Controller kind codes.
enum : u16 {
    CTRL_KIND_BASE = 0,
    CTRL_KIND_OEM = 1,
    CTRL_KIND_PROTOCOL = 2,
    CTRL_KIND_VOR = 4,
    CTRL_KIND_SAS = 5,
    CTRL_KIND_VOR_SAS_HWR = 7,
    CTRL_KIND_RAID_BASE = 10,
    CTRL_KIND_HWR = 11,
    CTRL_KIND_NONE = 255,
};

// The kind codes a controller object is made of, in construction order.
class ControllerTypeList {
public:
    explicit ControllerTypeList(u16 capacity);
    virtual ~ControllerTypeList();
    ControllerTypeList(const ControllerTypeList&) = delete;
    ControllerTypeList& operator=(const ControllerTypeList&) = delete;

    void add(u16 kind); // ignored when full
    u16 getCount() const { return count; }
    u16 get(u16 index) const; // 255 at or past the count
    bool contains(u16 kind) const;

private:
    u16 capacity;
    u16 count;
    u16* kinds;
};

class Controller {
public:
    explicit Controller(ControllerId* id);

    virtual u16 kind() const { return CTRL_KIND_BASE; }
    virtual ControllerTypeList* getTypeList() { return &types; }
    virtual const char* getDescription() const = 0;
    virtual ControllerId* getControllerId() const { return id; }
    // Calls the release hook, then deletes the controller.
    virtual void destroy();
    virtual u8 getIndexOffset() const = 0;
    virtual const char* getName() const = 0;
    // Releases the provider list, not the providers (one shared object of the run).
    virtual ~Controller() = 0;

    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // The status of the first provider that supports the parameters' kind; -1 when none does.
    int sendCommand(DpParams* params);
    // Commands sent so far that may have changed a drive, virtual-drive or configuration record: every
    // command but the plain reads (Controller.cpp lists them). Such records read from the controller
    // stay current while the count stands still.
    u32 getChangeCount() const { return changeCount; }
    void addDataProvider(DataProvider* provider);
    // Reads the PCI location into the controller's block and copies the 112 bytes out on success.
    u8 getPciInfo(void* out);

protected:
    void addKind(u16 kind) { types.add(kind); }
    const ControllerTypeList& ownKinds() const { return types; }

private:
    ControllerTypeList types;
    ControllerId* id;
    ArrayList<DataProvider*>* providers;
    u8 pciInfo[kLenPciLocation];
    u32 changeCount;
};

// The first controller number of a run.
u8 getControllerIndexBase();

// Called by Controller::destroy() while the controller is still whole: a higher layer registers it to drop
// what it keeps for that controller. One hook; a later registration replaces it.
using ControllerReleaseHook = void (*)(Controller*);
void setControllerReleaseHook(ControllerReleaseHook hook);

// Controller discovery and creation for the command framework.
#pragma once

#include "core/List.h"
#include "core/Types.h"

class Controller;
class ControllerId;
class CtVendorDeviceId;

class ControllerMgmt {
public:
    // Kind 0 or -1: the storage-library management object; any other kind none.
    static ControllerMgmt* getInstance(i8 kind);

    // The library's controllers in its order, or none. The caller owns the list and the ids.
    virtual ArrayList<ControllerId*>* discover() = 0;
    // The controllers of all ids in order, skipping ids that give none; none for an empty list.
    virtual ArrayList<Controller*>* createControllers(ArrayList<ControllerId*>* ids) = 0;
    // A controller holding the storage-library provider, or none when its identity cannot be read.
    virtual Controller* createController(ControllerId* id) = 0;
    virtual ~ControllerMgmt();

    static void addSupportedIds(ArrayList<CtVendorDeviceId*>* ids);
    static void releaseSupportedIds();
    static ArrayList<CtVendorDeviceId*>* getSupportedIds() { return supportedIds; }

protected:
    ControllerMgmt();

private:
    static ArrayList<CtVendorDeviceId*>* supportedIds;
    static bool registrationsDone;
};

class ArControllerMgmt : public ControllerMgmt {
public:
    ArrayList<ControllerId*>* discover() override;
    ArrayList<Controller*>* createControllers(ArrayList<ControllerId*>* ids) override;
    Controller* createController(ControllerId* id) override;
};

class ArZedControllerMgmt : public ArControllerMgmt {};

// Lists the controllers the storage library sees.
#pragma once

#include "core/List.h"

class ControllerId;
class CtVendorDeviceId;

class ControllerExplorer {
public:
    static ControllerExplorer* getInstance();
    // New ids (index 255) in the library's order, or none when the library lists none.
    // The supported-device list is not consulted.
    virtual ArrayList<ControllerId*>* getControllerIds(ArrayList<CtVendorDeviceId*>* supported) = 0;
    virtual ~ControllerExplorer() {}
    // Status of the last list read: 0 when the library answered, also with no controller.
    int getListStatus() const { return listStatus; }

protected:
    int listStatus = 0;
};

class ArControllerExplorer : public ControllerExplorer {
public:
    ArrayList<ControllerId*>* getControllerIds(ArrayList<CtVendorDeviceId*>* supported) override;
};

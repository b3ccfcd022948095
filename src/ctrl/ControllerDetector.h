// The identity reader: a controller's PCI identity and PCI location, read through the storage library.
#pragma once

#include "core/Types.h"

class ControllerId;

// A controller's PCI identity.
class CddpData {
public:
    CddpData(u16 deviceId, u16 subDeviceId, u16 vendorId, u16 subVendorId)
        : deviceId(deviceId), subDeviceId(subDeviceId), vendorId(vendorId), subVendorId(subVendorId) {}
    virtual ~CddpData() {}

    u16 deviceId;
    u16 subDeviceId;
    u16 vendorId;
    u16 subVendorId;
};

class ControllerDetectorDataProvider {
public:
    // The storage-library reader.
    static ControllerDetectorDataProvider* getInstance();

    // A new identity, or none when it cannot be read.
    virtual CddpData* getCtrlInfo(ControllerId* id) = 0;
    // Fills bus (u32 at 0), device (u8 at 4) and function (u8 at 5) of the 112-byte output.
    virtual u8 getPciInfo(ControllerId* id, void* out) = 0;
    virtual ~ControllerDetectorDataProvider() {}
};

class ArCddp : public ControllerDetectorDataProvider {
public:
    CddpData* getCtrlInfo(ControllerId* id) override;
    u8 getPciInfo(ControllerId* id, void* out) override;
};

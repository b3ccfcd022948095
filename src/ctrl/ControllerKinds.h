// The controller class tree. Each constructor appends its kind code after its bases have appended theirs.
#pragma once

#include <string>

#include "ctrl/Controller.h"

class CddpData;

class OemController : public virtual Controller {
public:
    explicit OemController(ControllerId* id);
    u16 kind() const override { return CTRL_KIND_OEM; }
    virtual u16 findCommonKind(const ControllerTypeList* other) const = 0;
};

class ProtocolController : public virtual Controller {
public:
    explicit ProtocolController(ControllerId* id);
    u16 kind() const override { return CTRL_KIND_PROTOCOL; }
    virtual u16 findCommonKind(const ControllerTypeList* other) const = 0;
};

class RaidBaseController : public virtual Controller {
public:
    explicit RaidBaseController(ControllerId* id);
    u16 kind() const override { return CTRL_KIND_RAID_BASE; }
    virtual u16 findCommonKind(const ControllerTypeList* other) const = 0;
};

class VorController : public OemController {
public:
    explicit VorController(ControllerId* id);
    u16 kind() const override { return CTRL_KIND_VOR; }
    u8 getIndexOffset() const override { return 0; }
    const char* getName() const override { return "VOR"; }

    // Detect method: runs this class's detect list when it holds methods, else answers 4.
    static u16 detect(CddpData* identity);
};

class SasController : public ProtocolController {
public:
    explicit SasController(ControllerId* id);
    u16 kind() const override { return CTRL_KIND_SAS; }
};

class HwrController : public RaidBaseController {
public:
    explicit HwrController(ControllerId* id);
    u16 kind() const override { return CTRL_KIND_HWR; }
};

class VorSasHwrController : public VorController, public SasController, public HwrController {
public:
    explicit VorSasHwrController(ControllerId* id);
    u16 kind() const override { return CTRL_KIND_VOR_SAS_HWR; }
    const char* getDescription() const override;
    // The first of this controller's kinds, from the last appended, that the other list holds; 255 if none.
    u16 findCommonKind(const ControllerTypeList* other) const override;

    static u16 detect(CddpData* identity);
    static Controller* create(ControllerId* id);
};

// One supported PCI device.
class CtVendorDeviceId {
public:
    CtVendorDeviceId(u32 vendorId, u32 deviceId) : vendorId(vendorId), deviceId(deviceId) {}
    virtual ~CtVendorDeviceId() {}
    u32 getVendorId() const { return vendorId; }
    u32 getDeviceId() const { return deviceId; }

private:
    u32 vendorId;
    u32 deviceId;
};

// Makes the controller classes known to discovery: detect methods, supported devices, creator.
void registerControllerClasses();

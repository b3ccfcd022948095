// The controller class tree.
#include "ctrl/ControllerKinds.h"

#include "ctrl/ControllerFactory.h"
#include "ctrl/ControllerMgmt.h"
#include "ctrl/DetectMethods.h"

namespace {

struct DeviceRow {
    u32 vendorId;
    u32 deviceId;
};
const DeviceRow kSupportedDevices[] = {
#include "ctrl/tables/SupportedDevices.def"
};

// A class's detect method: its own list decides when it holds methods, else the class's kind.
u16 detectWith(DetectList list, u16 ownKind, CddpData* identity) {
    return detectMethodCount(list) == 0 ? ownKind : runDetectList(list, identity);
}

} // namespace

OemController::OemController(ControllerId* id) : Controller(id) {
    addKind(CTRL_KIND_OEM);
}
ProtocolController::ProtocolController(ControllerId* id) : Controller(id) {
    addKind(CTRL_KIND_PROTOCOL);
}
RaidBaseController::RaidBaseController(ControllerId* id) : Controller(id) {
    addKind(CTRL_KIND_RAID_BASE);
}
VorController::VorController(ControllerId* id) : Controller(id), OemController(id) {
    addKind(CTRL_KIND_VOR);
}
SasController::SasController(ControllerId* id) : Controller(id), ProtocolController(id) {
    addKind(CTRL_KIND_SAS);
}
HwrController::HwrController(ControllerId* id) : Controller(id), RaidBaseController(id) {
    addKind(CTRL_KIND_HWR);
}

VorSasHwrController::VorSasHwrController(ControllerId* id)
    : Controller(id), VorController(id), SasController(id), HwrController(id) {
    addKind(CTRL_KIND_VOR_SAS_HWR);
}

const char* VorSasHwrController::getDescription() const {
    static const std::string description("VOR Sas Controller");
    return description.c_str();
}

u16 VorSasHwrController::findCommonKind(const ControllerTypeList* other) const {
    if (!other) {
        return CTRL_KIND_NONE;
    }
    const ControllerTypeList& own = ownKinds();
    for (u16 i = own.getCount(); i > 0; --i) {
        u16 kind = own.get(u16(i - 1));
        if (other->contains(kind)) {
            return kind;
        }
    }
    return CTRL_KIND_NONE;
}

u16 VorController::detect(CddpData* identity) {
    return detectWith(DetectList::Vor, CTRL_KIND_VOR, identity);
}

u16 VorSasHwrController::detect(CddpData* identity) {
    return detectWith(DetectList::VorSasHwr, CTRL_KIND_VOR_SAS_HWR, identity);
}

Controller* VorSasHwrController::create(ControllerId* id) {
    return new VorSasHwrController(id);
}

void registerControllerClasses() {
    // VorController under the top-level list.
    addDetectMethod(DetectList::TopLevel, &VorController::detect);

    // VorSasHwrController under VorController, with its supported devices and its creator.
    ArrayList<CtVendorDeviceId*>* devices = new ArrayList<CtVendorDeviceId*>(4);
    if (devices) {
        for (const DeviceRow& row : kSupportedDevices) {
            devices->add(new CtVendorDeviceId(row.vendorId, row.deviceId));
        }
        ControllerMgmt::addSupportedIds(devices);
        delete devices;
    }
    addDetectMethod(DetectList::Vor, &VorSasHwrController::detect);
    ControllerFactory::getInstance()->registerCreator(CTRL_KIND_VOR_SAS_HWR, &VorSasHwrController::create);
}

// The adapter facade: everything that belongs to a controller as a whole.
#include "raid/Adapter.h"

#include "core/List.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

const u16 kNoBootPd = 255;

// begin, the change, end, each only after the one before succeeded: 0 or the first failing status.
template <class Change> int updateBiosData(Adapter* adapter, Change change) {
    int status = adapter->beginBiosDataUpdate();
    if (status == 0) {
        status = change();
    }
    if (status == 0) {
        status = adapter->endBiosDataUpdate();
    }
    return status;
}

} // namespace

Adapter::Adapter(AdapterData* data, Controller* controller)
    : RaidElement(data, controller), adapterData(data) {}

Adapter::~Adapter() {}

RaidElement* Adapter::create(RaidElementData* data, Controller* controller) {
    AdapterData* adapterData = dynamic_cast<AdapterData*>(data);
    if (adapterData == nullptr) {
        return nullptr;
    }
    return new Adapter(adapterData, controller);
}

std::string Adapter::toString() {
    return adapterData->toString();
}

int Adapter::checkSscCapacity(u8* supported, u8* full) {
    if (supported == nullptr || full == nullptr) {
        return 0;
    }
    *supported = 0;
    *full = 0;
    u16 maxSize = 0;
    u16 curSize = 0;
    adapterData->getMaxSscSize(&maxSize);
    adapterData->getCurrentSscSize(&curSize);
    if (maxSize != 0 && maxSize >= curSize) {
        *supported = 1;
        if (curSize >= maxSize) {
            *full = 1;
        }
    }
    return 0;
}

int Adapter::getBootPd(PhysicalDevice** out) {
    if (out == nullptr) {
        return -1;
    }
    u16 bootId = kNoBootPd;
    int status = adapterData->getBootPhysicalDrive(&bootId);
    if (status != 0) {
        return status;
    }
    if (bootId == kNoBootPd) {
        return 0;
    }
    RaidManager* manager = RaidManager::getInstance(controller);
    List<PhysicalDevice*>* pds = nullptr;
    if (manager == nullptr || manager->getPdList(&pds) != 0 || pds == nullptr) {
        return -1;
    }
    for (u32 i = 0; i < pds->size(); ++i) {
        PhysicalDevice* pd = pds->get(i);
        u16 deviceId = kNoBootPd;
        if (pd == nullptr) {
            continue;
        }
        pd->getDeviceId(&deviceId);
        if (deviceId == bootId) {
            *out = pd;
            break;
        }
    }
    return 0;
}

int Adapter::getBootVd(VirtualDisk** out) {
    if (out == nullptr) {
        return -1;
    }
    VdId* bootId = nullptr;
    int status = adapterData->getBootVirtualDrive(&bootId);
    if (status != 0) {
        return status;
    }
    if (bootId == nullptr) {
        return 0;
    }
    int result = -1;
    RaidManager* manager = RaidManager::getInstance(controller);
    List<VirtualDisk*>* vds = nullptr;
    if (manager != nullptr && manager->getVdList(&vds) == 0 && vds != nullptr) {
        result = 0;
        for (u32 i = 0; i < vds->size(); ++i) {
            VirtualDisk* vd = vds->get(i);
            VdId* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
            if (id == nullptr) {
                result = -1;
                break;
            }
            if (id->equals(bootId)) {
                *out = vd;
                break;
            }
        }
    }
    delete bootId;
    return result;
}

int Adapter::changeBootPd(PhysicalDevice* pd, bool set) {
    return updateBiosData(this, [&] { return set ? setBootPhysicalDrive(pd) : unsetBootPhysicalDrive(pd); });
}

int Adapter::changeBootVd(VirtualDisk* vd, bool set) {
    return updateBiosData(this, [&] { return set ? setBootVirtualDrive(vd) : unsetBootVirtualDrive(vd); });
}

// The controller connector behind which a drive sits: its own path for an enclosure device, else its
// enclosure's.
#include "fwdata/AllowedOps.h"
#include "fwdata/drives/PdDataZed.h"
#include "wire/blocks/DeviceLists.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

constexpr u16 kNoEnclosure = 0xFFFF;
constexpr u32 kPathRoom = sizeof(PdInfoBlock::connectorIndex);

// The manager and the adapter exist and the controller enumerates enclosures.
bool connectorEnumeration(Controller* controller, Adapter** adapter, RaidManager** manager) {
    *manager = RaidManager::getInstance(controller);
    *adapter = controllerAdapter(controller);
    u8 supported = 0;
    return *manager != nullptr && *adapter != nullptr &&
           (*adapter)->isEnclosureEnumerationSupported(&supported) == 0 && supported == 1;
}

// The connector index the drive's queries use, then one read of the adapter's connector table with it;
// 0, -1 on any failure, or the status of a failed record read.
template <class Read> int readConnectorInfo(PdDataZed* pd, Controller* controller, Read read) {
    u8 index = kNoConnector;
    int status = pd->getConnectorIndex(&index);
    if (status != 0) {
        return status;
    }
    Adapter* adapter = controllerAdapter(controller);
    return adapter != nullptr && read(adapter, index) == 0 ? 0 : -1;
}

} // namespace

bool PdDataZed::hasConnector() {
    if (loadInfo() != 0 || info->enclDeviceId == kNoEnclosure) {
        return false;
    }
    if (info->enclDeviceId == info->deviceId) {
        return true;
    }
    // Only an enclosure known to sit at or past the connector count rules the connector out.
    Adapter* adapter = nullptr;
    RaidManager* manager = nullptr;
    if (!connectorEnumeration(controller, &adapter, &manager)) {
        return true;
    }
    PhysicalDevice* enclosure = manager->getPd(info->enclDeviceId);
    u8 index = kNoConnector;
    u8 count = 0;
    if (enclosure == nullptr || enclosure->getConnectorIndex(&index) != 0 ||
        adapter->getConnectorInfoCount(&count) != 0) {
        return true;
    }
    return index < count;
}

int PdDataZed::getConnectorIndex(u8* out) {
    Adapter* adapter = nullptr;
    RaidManager* manager = nullptr;
    if (!hasConnector() || !connectorEnumeration(controller, &adapter, &manager)) {
        return -1;
    }
    int status = loadInfo();
    if (status != 0) {
        return status;
    }
    if (info->enclDeviceId == info->deviceId) {
        // The first active path with a connector; none leaves out unchanged.
        for (u32 n = 0; n < info->pathCount && n < kPathRoom; ++n) {
            if (!(info->pathFlags & (1u << n)) && info->connectorIndex[n] < kNoConnector) {
                *out = info->connectorIndex[n];
                break;
            }
        }
        return 0;
    }
    PhysicalDevice* enclosure = manager->getPd(info->enclDeviceId);
    return enclosure != nullptr && enclosure->getConnectorIndex(out) == 0 ? 0 : -1;
}

int PdDataZed::getConnectorType(u8* out) {
    return readConnectorInfo(this, controller,
                             [out](Adapter* adapter, u8 index) { return adapter->getConnectorInfoId(index, out); });
}

int PdDataZed::getConnectorName(std::string** out) {
    return readConnectorInfo(this, controller, [out](Adapter* adapter, u8 index) {
        return adapter->getConnectorInfoName(index, out);
    });
}

int PdDataZed::getEnclPosition(u8* out) {
    Adapter* adapter = nullptr;
    RaidManager* manager = nullptr;
    if (!hasConnector() || !connectorEnumeration(controller, &adapter, &manager)) {
        return -1;
    }
    if (loadInfo() != 0) {
        return -1;
    }
    if (info->enclDeviceId == info->deviceId) {
        *out = info->enclPosition;
        return 0;
    }
    PhysicalDevice* enclosure = manager->getPd(info->enclDeviceId);
    return enclosure != nullptr && enclosure->getEnclPosition(out) == 0 ? 0 : -1;
}

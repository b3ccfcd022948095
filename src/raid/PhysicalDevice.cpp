// The physical drive facade: links to the drive's array and hot-spare record, the legacy texts.
#include "raid/PhysicalDevice.h"

#include "raid/Spare.h"

PhysicalDevice::PhysicalDevice(PdData* data, Controller* controller)
    : RaidElement(data, controller), pdData(data), array(nullptr), spare(nullptr) {}

PhysicalDevice::~PhysicalDevice() {}

RaidElement* PhysicalDevice::create(RaidElementData* data, Controller* controller) {
    PdData* pd = dynamic_cast<PdData*>(data);
    return pd ? new PhysicalDevice(pd, controller) : nullptr;
}

std::string PhysicalDevice::toString() {
    std::string text = pdData->toString();
    text += spare ? spare->toString() : std::string("\n");
    return text;
}

int PhysicalDevice::setArray(Array* value) {
    array = value;
    return 0;
}

int PhysicalDevice::getArray(Array** out) {
    *out = array;
    return 0;
}

int PhysicalDevice::setSpare(Spare* value) {
    spare = value;
    return 0;
}

int PhysicalDevice::addHotSpareInfo(json::Object* row) {
    if (spare == nullptr || row == nullptr) {
        return -1;
    }
    return spare->addToSpareTable(*row);
}

int comparePdByEnclSlot(const void* a, const void* b) {
    PhysicalDevice* first = *static_cast<PhysicalDevice* const*>(a);
    PhysicalDevice* second = *static_cast<PhysicalDevice* const*>(b);
    u16 enclA = 0;
    u16 enclB = 0;
    u8 slotA = 0;
    u8 slotB = 0;
    const bool readA = first && first->getEnclDeviceId(&enclA) == 0 && first->getSlotNumber(&slotA) == 0;
    const bool readB = second && second->getEnclDeviceId(&enclB) == 0 && second->getSlotNumber(&slotB) == 0;
    if (!readA || !readB) {
        // A drive whose position cannot be read goes after the others, so the order stays total.
        return readA == readB ? 0 : readA ? -1 : 1;
    }
    if (enclA != enclB) {
        return enclA < enclB ? -1 : 1;
    }
    return int(slotA) - int(slotB);
}

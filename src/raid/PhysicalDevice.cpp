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
    return spare ? text + spare->toString() : text + "\n";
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

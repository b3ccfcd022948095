// The two registries that decouple the object model from the firmware-backed data classes.
#include "raid/RaidElementFactory.h"

#include "fwdata/config/RmDataZed.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/Spare.h"
#include "raid/VirtualDisk.h"

RaidElementFactory::RaidElementFactory() : creators() {}

RaidElementFactory::~RaidElementFactory() {
    for (ArrayList<ElementCreator>* list : creators) {
        delete list;
    }
}

RaidElementFactory* RaidElementFactory::getInstance() {
    static RaidElementFactory factory;
    return &factory;
}

int RaidElementFactory::registerCreator(u8 kind, ElementCreator creator) {
    if (kind >= kKinds) {
        return -1;
    }
    if (creators[kind] == nullptr) {
        creators[kind] = new ArrayList<ElementCreator>(4);
        if (creators[kind] == nullptr) {
            return -1;
        }
    }
    creators[kind]->add(creator);
    return 0;
}

RaidElement* RaidElementFactory::create(u8 kind, RaidElementData* data, Controller* controller) {
    if (kind >= kKinds || creators[kind] == nullptr) {
        return nullptr;
    }
    for (u32 i = 0; i < creators[kind]->size(); ++i) {
        ElementCreator creator = creators[kind]->get(i);
        RaidElement* element = creator ? creator(data, controller) : nullptr;
        if (element != nullptr) {
            return element;
        }
    }
    return nullptr;
}

RmDataFactory* RmDataFactory::getInstance() {
    static RmDataFactory factory;
    return &factory;
}

RmData* RmDataFactory::create(Controller* controller) {
    for (u32 i = 0; i < creators.size(); ++i) {
        RmDataCreator creator = creators.get(i);
        RmData* data = creator ? creator(controller) : nullptr;
        if (data != nullptr) {
            return data;
        }
    }
    return nullptr;
}

void RaidElementFactory::registerZedCreators() {
    RaidElementFactory* factory = getInstance();
    if (factory == nullptr) {
        return;
    }
    factory->registerCreator(ELEMENT_ADAPTER, &Adapter::create);
    factory->registerCreator(ELEMENT_PD, &PhysicalDevice::create);
    factory->registerCreator(ELEMENT_VD, &VirtualDisk::create);
    factory->registerCreator(ELEMENT_ARRAY, &ArrayHmg::create);
    factory->registerCreator(ELEMENT_DISK_GROUP, &DiskGroup::create);
    factory->registerCreator(ELEMENT_SPARE, &Spare::create);
    factory->registerCreator(ELEMENT_SPAN, &Span::create);
    RmDataFactory* dataFactory = RmDataFactory::getInstance();
    if (dataFactory != nullptr) {
        dataFactory->registerCreator(&RmDataZed::create);
    }
}

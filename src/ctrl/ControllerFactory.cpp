// Creators of controllers, indexed by controller kind.
#include "ctrl/ControllerFactory.h"

ControllerFactory* ControllerFactory::getInstance() {
    static ControllerFactory instance;
    return &instance;
}

void ControllerFactory::registerCreator(u16 kind, ControllerCreator creator) {
    if (kind < kSlots) {
        creators[kind] = creator;
    }
}

Controller* ControllerFactory::create(u16 kind, ControllerId* id) const {
    if (kind >= kSlots || !creators[kind]) {
        return nullptr;
    }
    return creators[kind](id);
}

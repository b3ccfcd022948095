// Creators of controllers, indexed by controller kind.
#pragma once

#include "core/Types.h"

class Controller;
class ControllerId;

typedef Controller* (*ControllerCreator)(ControllerId* id);

class ControllerFactory {
public:
    static const u32 kSlots = 32;
    static ControllerFactory* getInstance();

    void registerCreator(u16 kind, ControllerCreator creator);
    // None for a kind without a creator.
    Controller* create(u16 kind, ControllerId* id) const;

private:
    ControllerFactory() : creators{} {}
    ControllerCreator creators[kSlots];
};

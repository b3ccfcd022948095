#include "ctrl/Controller.h"

#include <cstring>

#include "ctrl/ControllerDetector.h"
#include "ctrl/DataProvider.h"
#include "ctrl/DpParams.h"

ControllerTypeList::ControllerTypeList(u16 capacity)
    : capacity(capacity), count(0), kinds(new u16[capacity]) {
    if (!kinds) {
        this->capacity = 0;
    }
}

ControllerTypeList::~ControllerTypeList() {
    delete[] kinds;
}

void ControllerTypeList::add(u16 kind) {
    if (count < capacity) {
        kinds[count++] = kind;
    }
}

u16 ControllerTypeList::get(u16 index) const {
    return index < count ? kinds[index] : u16(CTRL_KIND_NONE);
}

bool ControllerTypeList::contains(u16 kind) const {
    for (u16 i = 0; i < count; ++i) {
        if (kinds[i] == kind) {
            return true;
        }
    }
    return false;
}

Controller::Controller(ControllerId* id) : types(32), id(id), providers(new ArrayList<DataProvider*>(4)) {
    memset(pciInfo, 0, sizeof pciInfo);
    types.add(CTRL_KIND_BASE);
}

Controller::~Controller() {
    delete providers;
}

int Controller::sendCommand(DpParams* params) {
    if (!params) {
        return 0xFFFF;
    }
    u16 kind = u8(params->kind());
    params->setController(id);
    if (!providers) {
        return -1;
    }
    for (u32 i = 0; i < providers->size(); ++i) {
        DataProvider* p = providers->get(i);
        if (p && p->supports(kind)) {
            return p->process(params);
        }
    }
    return -1;
}

void Controller::addDataProvider(DataProvider* provider) {
    if (providers) {
        providers->add(provider);
    }
}

u8 Controller::getPciInfo(void* out) {
    ControllerDetectorDataProvider* reader = ControllerDetectorDataProvider::getInstance();
    if (!reader) {
        return 255;
    }
    u8 status = reader->getPciInfo(id, pciInfo);
    if (status != 0) {
        return status;
    }
    if (out) {
        memcpy(out, pciInfo, sizeof pciInfo);
    }
    return 0;
}

u8 getControllerIndexBase() {
    static const u8 base = 0;
    return base;
}

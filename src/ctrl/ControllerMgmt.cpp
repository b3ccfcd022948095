// Controller discovery and creation for the command framework.
#include "ctrl/ControllerMgmt.h"

#include "ctrl/Controller.h"
#include "ctrl/ControllerDetector.h"
#include "ctrl/ControllerExplorer.h"
#include "ctrl/ControllerFactory.h"
#include "ctrl/ControllerKinds.h"
#include "ctrl/DataProvider.h"
#include "ctrl/DetectMethods.h"

ArrayList<CtVendorDeviceId*>* ControllerMgmt::supportedIds = nullptr;
bool ControllerMgmt::registrationsDone = false;

ControllerMgmt* ControllerMgmt::getInstance(i8 kind) {
    if (kind != 0 && kind != -1) {
        return nullptr;
    }
    static ArZedControllerMgmt instance;
    return &instance;
}

ControllerMgmt::ControllerMgmt() {
    if (!registrationsDone) {
        registrationsDone = true;
        registerControllerClasses();
    }
}

ControllerMgmt::~ControllerMgmt() {
    releaseSupportedIds();
}

void ControllerMgmt::addSupportedIds(ArrayList<CtVendorDeviceId*>* ids) {
    if (!ids) {
        return;
    }
    if (!supportedIds) {
        supportedIds = new ArrayList<CtVendorDeviceId*>(4);
        if (!supportedIds) {
            return;
        }
    }
    for (u32 i = 0; i < ids->size(); ++i) {
        supportedIds->add(ids->get(i));
    }
}

void ControllerMgmt::releaseSupportedIds() {
    if (!supportedIds) {
        return;
    }
    for (u32 i = 0; i < supportedIds->size(); ++i) {
        delete supportedIds->get(i);
    }
    delete supportedIds;
    supportedIds = nullptr;
}

ArrayList<ControllerId*>* ArControllerMgmt::discover() {
    return ControllerExplorer::getInstance()->getControllerIds(getSupportedIds());
}

ArrayList<Controller*>* ArControllerMgmt::createControllers(ArrayList<ControllerId*>* ids) {
    if (!ids || ids->size() == 0) {
        return nullptr;
    }
    ArrayList<Controller*>* controllers = new ArrayList<Controller*>(ids->size());
    if (!controllers) {
        return nullptr;
    }
    for (u32 i = 0; i < ids->size(); ++i) {
        Controller* c = createController(ids->get(i));
        if (c) {
            controllers->add(c);
        }
    }
    return controllers;
}

Controller* ArControllerMgmt::createController(ControllerId* id) {
    CddpData* identity = ControllerDetectorDataProvider::getInstance()->getCtrlInfo(id);
    if (!identity) {
        return nullptr;
    }
    u16 kind = detectControllerKind(identity);
    delete identity;
    if (kind == CTRL_KIND_NONE) {
        return nullptr;
    }
    Controller* controller = ControllerFactory::getInstance()->create(kind, id);
    if (!controller) {
        return nullptr;
    }
    controller->addDataProvider(DataProvider::getInstance(0));
    return controller;
}

// The configuration manager of one controller: the one way from processors to its configuration.
#include "raid/RaidManager.h"

#include "ctrl/Controller.h"
#include "fwdata/config/RmData.h"
#include "raid/RaidElementFactory.h"
#include "raid/SnapShotRaidManager.h"

namespace {

constexpr u32 kMaxManagers = 32;
RaidManager* managers[kMaxManagers];
u8 managerCount;
u8 registered;

} // namespace

RaidManager::RaidManager(RmData* rmData, Controller* controller) : controller(controller), rmData(rmData) {}

RaidManager::~RaidManager() {
    delete rmData;
}

RaidManager* RaidManager::getInstance(Controller* controller) {
    if (!registered) {
        for (RaidManager*& entry : managers) {
            entry = nullptr;
        }
        RaidElementFactory::registerZedCreators();
        // A manager goes with its controller.
        setControllerReleaseHook(&RaidManager::release);
        registered = 1;
    }
    for (u32 i = 0; i < managerCount; ++i) {
        if (managers[i] != nullptr && managers[i]->getController() == controller) {
            return managers[i];
        }
    }
    // The table is full: refuse rather than store beyond it.
    if (managerCount >= kMaxManagers) {
        return nullptr;
    }
    RmDataFactory* factory = RmDataFactory::getInstance();
    RmData* data = factory ? factory->create(controller) : nullptr;
    if (data == nullptr) {
        return nullptr;
    }
    RaidManager* manager = new SnapShotRaidManager(data, controller);
    if (manager == nullptr) {
        delete data;
        return nullptr;
    }
    managers[managerCount++] = manager;
    return manager;
}

void RaidManager::releaseAll() {
    for (u32 i = 0; i < managerCount; ++i) {
        delete managers[i];
        managers[i] = nullptr;
    }
    managerCount = 0;
}

void RaidManager::release(Controller* controller) {
    for (u32 i = 0; i < managerCount; ++i) {
        if (managers[i] != nullptr && managers[i]->getController() == controller) {
            RaidManager* manager = managers[i];
            // Out of the table first, the later ones moved up: the table stays without gaps.
            for (u32 j = i + 1; j < managerCount; ++j) {
                managers[j - 1] = managers[j];
            }
            managers[--managerCount] = nullptr;
            delete manager;
            return;
        }
    }
}

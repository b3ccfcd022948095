// The allowed-operations word of a drive or virtual drive, read afresh on every query.
#include "fwdata/AllowedOps.h"

#include "fwdata/FwRead.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"

Adapter* controllerAdapter(Controller* controller) {
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (manager == nullptr || manager->getAdapter(&adapter) != 0) {
        return nullptr;
    }
    return adapter;
}

int readAllowedOpsWord(Controller* controller, u32 opcode, u32 mbox0, u32* word, u8* supported) {
    Adapter* adapter = controllerAdapter(controller);
    if (adapter == nullptr) {
        return -1;
    }
    u8 reported = 0;
    int status = adapter->isAllowedOpsSupported(&reported);
    if (status != 0) {
        return status;
    }
    *supported = reported;
    if (!reported) {
        return 0;
    }
    return dcmdRead(controller, opcode, mbox0, word, sizeof *word);
}

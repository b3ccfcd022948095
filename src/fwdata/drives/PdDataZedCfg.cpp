// Drive operations of the configuration commands: spinning a drive up and making it a hot spare.
#include "fwdata/drives/PdDataZed.h"

#include <cstring>

#include "ctrl/Controller.h"
#include "ctrl/DcmdZedDpParams.h"
#include "ctrl/System.h"
#include "fwdata/FwRead.h"
#include "fwdata/ZedData.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/RaidManager.h"
#include "wire/blocks/ConfigData.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/SpinUp.h"

namespace {

// Busy answers before giving up: ten minutes of waiting.
constexpr u32 kMaxSpinUpAnswers = 120;

bool spinUpBusy(int status) {
    return status == kFwStatusSpinUpBusy || status == kFwStatusSpinUpWait;
}

} // namespace

int PdDataZed::spinUp() {
    bool capable = false;
    int status = ZedData::canSpinUpConfigured(controller, &capable);
    if (status != 0 || !capable) {
        return status;
    }
    u16 power = 0;
    status = getPowerState(&power);
    if (status != 0 || power == 0) {
        return status;
    }
    u16 deviceId = 0;
    status = getDeviceId(&deviceId);
    if (status != 0) {
        return status;
    }
    const SpinUpRequestBlock copy = {spinUpLength(1), 1, 0, deviceId};
    for (u32 answers = 1;; ++answers) {
        // The firmware writes its count into the request: every send starts from the copy.
        SpinUpRequestBlock request = copy;
        DcmdZedDpParams params(kOpPdSpinUpRequest, 0, 0, 0, &request, sizeof request);
        status = controller->sendCommand(&params);
        if (!spinUpBusy(status) || answers >= kMaxSpinUpAnswers) {
            return status;
        }
        System::getInstance()->sleepSeconds(kSpinUpWaitSeconds);
    }
}

int PdDataZed::makeHotSpare(ArrayList<Array*>* arrays, u8 revertible, u8 enclAffinity) {
    RaidManager* manager = RaidManager::getInstance(controller);
    if (manager == nullptr) {
        return -1;
    }
    Adapter* adapter = nullptr;
    int status = manager->getAdapter(&adapter);
    if (status != 0) {
        return status;
    }
    if (adapter == nullptr) {
        return -1;
    }
    u16 revertibleSupported = 0;
    status = adapter->isRevertibleHotSpareSupported(&revertibleSupported);
    if (status != 0) {
        return status;
    }
    status = loadInfo();
    if (status != 0) {
        return status;
    }
    SpareRecord rec;
    std::memset(&rec, 0, sizeof rec);
    rec.deviceId = info->deviceId;
    rec.seqNum = info->seqNum;
    rec.spareType = u8((arrays != nullptr ? SPARE_DEDICATED : 0) |
                       (revertibleSupported && (revertible & 1) ? SPARE_REVERTIBLE : 0) |
                       ((enclAffinity & 1) ? SPARE_ENCL_AFFINITY : 0));
    if (arrays != nullptr) {
        // The record holds 16 references; more cannot be asked.
        if (arrays->size() > kMaxSpareArrays) {
            return -1;
        }
        for (u32 i = 0; i < arrays->size(); ++i) {
            Array* array = arrays->get(i);
            status = array == nullptr ? -1 : array->getArrayRef(&rec.arrayRefs[i]);
            if (status != 0) {
                return status;
            }
        }
        rec.arrayCount = u8(arrays->size());
    }
    DcmdZedDpParams params(kOpSpareMake, 0, 0, 0, &rec, sizeof rec);
    return controller->sendCommand(&params);
}

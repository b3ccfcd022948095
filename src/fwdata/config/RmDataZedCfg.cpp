// Configuration writes of the configuration data: sending a built configuration, and spinning up the
// drives of a new configuration first.
#include "fwdata/config/RmDataZed.h"

#include <cstring>
#include <vector>

#include "ctrl/Controller.h"
#include "ctrl/DcmdZedDpParams.h"
#include "ctrl/System.h"
#include "fwdata/FwRead.h"
#include "fwdata/ZedData.h"
#include "raid/PhysicalDevice.h"
#include "wire/blocks/ConfigData.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/SpinUp.h"

namespace {

// The drives still to spin up, kept across the calls of one spin-up until one succeeds.
std::vector<u16>& spinUpTable() {
    static std::vector<u16> table;
    return table;
}

} // namespace

int RmDataZed::writeConfig(void* config) {
    u8* data = static_cast<u8*>(config);
    if (data == nullptr) {
        return -1;
    }
    ConfigHead header;
    std::memcpy(&header, data, sizeof header);
    DcmdZedDpParams params(kOpConfigWrite, 0, 0, 0, data, header.size);
    int status = controller->sendCommand(&params);
    delete[] data;
    return status;
}

int RmDataZed::spinUpPds(ArrayList<ArrayList<PhysicalDevice*>*>* rows, u32* spun, u32* recorded) {
    std::vector<u16>& table = spinUpTable();
    if (table.empty()) {
        bool capable = false;
        int status = ZedData::canSpinUpConfigured(controller, &capable);
        if (status != 0 || !capable) {
            return status;
        }
        for (u32 r = 0; rows != nullptr && r < rows->size(); ++r) {
            ArrayList<PhysicalDevice*>* row = rows->get(r);
            for (u32 k = 0; row != nullptr && k < row->size(); ++k) {
                PhysicalDevice* pd = row->get(k);
                u16 power = 0;
                u16 deviceId = 0;
                status = pd == nullptr ? -1 : pd->getPowerState(&power);
                if (status == 0 && power != 0) {
                    status = pd->getDeviceId(&deviceId);
                    table.push_back(deviceId);
                }
                if (status != 0) {
                    table.clear();
                    return status;
                }
            }
        }
        if (recorded != nullptr) {
            *recorded = u32(table.size());
        }
    }
    if (table.empty()) {
        return 0;
    }
    ZedData* data = ZedData::getInstance(controller);
    int status = data == nullptr ? -1 : data->spinUpPds(u32(table.size()), table.data(), spun);
    if (status == 0) {
        table.clear();
    }
    return status;
}

int ZedData::canSpinUpConfigured(Controller* controller, bool* out) {
    CtrlInfoBlock ctrlInfo;
    int status = dcmdRead(controller, kOpCtrlInfoRead, 0, &ctrlInfo, sizeof ctrlInfo);
    *out = status == 0 && (ctrlInfo.powerCaps & kPowerCapsConfigured) != 0;
    return status;
}

int ZedData::spinUpPds(u32 count, const u16* deviceIds, u32* spun) {
    if (count == 0) {
        return 0;
    }
    std::vector<u8> request(spinUpLength(count), 0);
    const u32 length = spinUpLength(count);
    std::memcpy(request.data(), &length, sizeof length);
    std::memcpy(request.data() + 4, &count, sizeof count);
    std::memcpy(request.data() + kSpinUpHeaderSize, deviceIds, 2 * size_t(count));
    DcmdZedDpParams params(kOpPdSpinUpRequest, 0, 0, 0, request.data(), length);
    int status = controller->sendCommand(&params);
    // The drives need the time whatever the answer.
    System::getInstance()->sleepSeconds(kSpinUpWaitSeconds);
    if (spun != nullptr) {
        *spun = readU32(request.data(), 4);
    }
    return status;
}

// The spin-up request (kOpPdSpinUpRequest, data both ways): u32 length 10 + 2n, u32 n, u16 reserved,
// then n device ids. Every named drive spins up (powerState 0) and the count of drives comes back at
// byte 4. A wrong length word is refused with 3, an unknown drive with 0x0C, before anything changes.
#include <cstring>
#include <vector>

#include "spares.h"
#include "wire/blocks/SpinUp.h"

namespace {
constexpr uint32_t kSpinUpMinimum = spinUpLength(1);
} // namespace

SIM_DCMD(kOpPdSpinUpRequest, sim::Dir::Both, sim::atLeast(kSpinUpMinimum)) {
    std::vector<uint8_t> data(call.length);
    int status = call.request(data.data(), data.size(), kSpinUpMinimum);
    if (status != 0) {
        return status;
    }
    uint32_t length = 0;
    uint32_t count = 0;
    std::memcpy(&length, data.data(), sizeof length);
    std::memcpy(&count, data.data() + 4, sizeof count);
    if (count == 0 || count > (call.length - kSpinUpHeaderSize) / 2 || length != spinUpLength(count)) {
        return sim::kStatusInvalidArgs;
    }
    std::vector<sim::Json*> drives;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t id = 0;
        std::memcpy(&id, data.data() + kSpinUpHeaderSize + 2 * i, sizeof id);
        sim::Json* drive = sim::findDisk(call.ctrl, id);
        if (drive == nullptr) {
            return sim::kStatusNoDevice;
        }
        drives.push_back(drive);
    }
    for (sim::Json* drive : drives) {
        (*drive)["powerState"] = 0;
    }
    sim::markDirty();
    std::memcpy(data.data() + 4, &count, sizeof count);
    return call.reply(data.data(), data.size());
}

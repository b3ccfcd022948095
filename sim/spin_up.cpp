// The spin-up request (kOpPdSpinUpRequest, data both ways): u32 length 10 + 2n, u32 n, u16 reserved,
// then n device ids. Every named drive spins up (powerState 0) and the count of drives comes back at
// byte 4. A wrong length word, or more ids than there are device ids, is refused with 3, an unknown
// drive with 0x0C, before anything changes.
#include <cstring>
#include <vector>

#include "spares.h"
#include "wire/blocks/DeviceLists.h"
#include "wire/blocks/SpinUp.h"

namespace {
constexpr uint32_t kSpinUpMinimum = spinUpLength(1);
} // namespace

SIM_DCMD(kOpPdSpinUpRequest, sim::Dir::Both, sim::atLeast(kSpinUpMinimum)) {
    SpinUpRequestBlock head;
    int status = call.request(&head, sizeof head, kSpinUpMinimum);
    if (status != 0) {
        return status;
    }
    const uint32_t count = head.count;
    if (count == 0 || count > kMaxDeviceIds || count > (call.length - kSpinUpHeaderSize) / 2 ||
        head.length != spinUpLength(count)) {
        return sim::kStatusInvalidArgs;
    }
    std::vector<sim::Json*> drives;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t id = 0;
        std::memcpy(&id, call.in + kSpinUpHeaderSize + 2 * i, sizeof id);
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
    // The caller's data come back as sent, with the count of drives at byte 4.
    std::memcpy(call.out + offsetof(SpinUpRequestBlock, count), &count, sizeof count);
    return sim::kStatusOk;
}

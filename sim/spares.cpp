// The hot-spare write (kOpSpareMake, 40 bytes to the firmware): a spares entry for an unconfigured good
// drive, global or dedicated to existing arrays.
#include "spares.h"

#include "config_model.h"

namespace sim {

namespace {
constexpr uint8_t kStateUnconfiguredGood = 0x00;
} // namespace

Json* findDisk(Json& ctrl, uint16_t deviceId) {
    // The index only reads; the drive is the caller's to change.
    return const_cast<Json*>(findDrive(ctrl, deviceId));
}

int checkSpare(Json& ctrl, const SpareRecord& rec) {
    Json* drive = rec.deviceId == kNoDeviceId ? nullptr : findDisk(ctrl, rec.deviceId);
    if (drive == nullptr) {
        return kFwStatusNoDevice;
    }
    if (rec.seqNum != driveSeq(*drive)) {
        return kFwStatusSeqNumMismatch;
    }
    if (isArrayMember(ctrl, rec.deviceId) || spareKind(ctrl, rec.deviceId) != 0 ||
        effectiveDriveState(ctrl, *drive) != kStateUnconfiguredGood) {
        return kFwStatusDriveInUse;
    }
    if ((rec.spareType & SPARE_DEDICATED) != 0) {
        if (rec.arrayCount > kMaxSpareArrays) {
            return kStatusInvalidArgs;
        }
        for (uint8_t i = 0; i < rec.arrayCount; ++i) {
            if (findArray(ctrl, rec.arrayRefs[i]) == nullptr) {
                return kStatusInvalidArgs;
            }
        }
    }
    return kStatusOk;
}

void addSpare(Json& ctrl, const SpareRecord& rec) {
    Json spare = {{"deviceId", rec.deviceId}};
    if ((rec.spareType & SPARE_DEDICATED) != 0) {
        Json arrays = Json::array();
        for (uint8_t i = 0; i < rec.arrayCount && i < kMaxSpareArrays; ++i) {
            arrays.push_back(rec.arrayRefs[i]);
        }
        spare["arrays"] = arrays;
    }
    spare["revertible"] = (rec.spareType & SPARE_REVERTIBLE) != 0;
    spare["affinity"] = (rec.spareType & SPARE_ENCL_AFFINITY) != 0;
    Json* drive = findDisk(ctrl, rec.deviceId);
    if (drive != nullptr) {
        (*drive)["seq"] = driveSeq(*drive) + 1;
    }
    arrayMember(ctrl, "spares").push_back(spare);
    markDirty();
}

void postSpareEvent(Json& ctrl, const SpareRecord& rec) {
    Json* drive = findDisk(ctrl, rec.deviceId);
    if (drive == nullptr) {
        return;
    }
    // Drive reference, spare type at 8, array count at 11, the array references from 12.
    uint8_t args[12 + 2 * kMaxSpareArrays] = {};
    pdRefArg(ctrl, *drive, args);
    args[8] = rec.spareType;
    const uint8_t count = rec.arrayCount < kMaxSpareArrays ? rec.arrayCount : uint8_t(kMaxSpareArrays);
    args[11] = count;
    for (uint8_t i = 0; i < count; ++i) {
        args[12 + 2 * i] = uint8_t(rec.arrayRefs[i]);
        args[13 + 2 * i] = uint8_t(rec.arrayRefs[i] >> 8);
    }
    postEvent(ctrl, kEventSpareCreated, args, sizeof args);
}

} // namespace sim

SIM_DCMD(kOpSpareMake, sim::Dir::ToFw, sim::fixedLength(sizeof(SpareRecord))) {
    SpareRecord rec;
    int status = call.request(&rec, sizeof rec, sizeof rec);
    if (status == 0) {
        status = sim::checkSpare(call.ctrl, rec);
    }
    if (status == 0) {
        sim::addSpare(call.ctrl, rec);
        sim::postSpareEvent(call.ctrl, rec);
    }
    return status;
}

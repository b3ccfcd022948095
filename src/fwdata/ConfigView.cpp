// Walks a configuration data buffer: the header and the three record regions.
#include "fwdata/ConfigView.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "fwdata/FwRead.h"
#include "wire/blocks/DeviceLists.h"

namespace {

u32 spareRegion(const ConfigHead& h) {
    return ConfigView::ldRegion(h) + u32(h.ldCount) * h.ldSize;
}

ConfigHead headerOf(const u8* buffer) {
    ConfigHead h;
    std::memcpy(&h, buffer, sizeof h);
    return h;
}

} // namespace

SpareRecord* ConfigView::spare(u32 i) const {
    return reinterpret_cast<SpareRecord*>(buffer + spareRegion(*header()) + i * kSpareRecordSize);
}

ArrayRecord* ConfigView::findArray(u16 arrayRef) const {
    for (u32 i = 0; i < arrayCount(); ++i) {
        if (array(i)->arrayRef == arrayRef) {
            return array(i);
        }
    }
    return nullptr;
}

i32 ConfigView::arrayIndexOfDrive(u16 deviceId) const {
    u32 index = 0;
    u32 row = 0;
    return locateDrive(deviceId, &index, &row) ? i32(index) : -1;
}

bool ConfigView::locateDrive(u16 deviceId, u32* arrayIndex, u32* row) const {
    if (places != nullptr) {
        const DrivePlace* first =
            std::lower_bound(places, places + placeCount, deviceId,
                             [](const DrivePlace& p, u16 id) { return p.deviceId < id; });
        if (first == places + placeCount || first->deviceId != deviceId) {
            return false;
        }
        *arrayIndex = first->arrayIndex;
        *row = first->row;
        return true;
    }
    for (u32 a = 0; a < arrayCount(); ++a) {
        const ArrayRecord* rec = array(a);
        for (u32 k = 0; k < rec->numDrives; ++k) {
            if (rec->drives[k].deviceId == deviceId) {
                *arrayIndex = a;
                *row = k;
                return true;
            }
        }
    }
    return false;
}

u16 ConfigView::firstPresentDrive(u32 arrayIndex) const {
    const ArrayRecord* rec = array(arrayIndex);
    for (u32 k = 0; k < rec->numDrives && k < kMaxArrayDrives; ++k) {
        if (rec->drives[k].deviceId != kNoDevice) {
            return rec->drives[k].deviceId;
        }
    }
    return kNoDevice;
}

void ConfigView::reset(u8* other) {
    delete[] places;
    places = nullptr;
    placeCount = 0;
    buffer = other;
}

bool ConfigView::indexDrives() {
    reset(buffer);
    u32 total = 0;
    for (u32 a = 0; a < arrayCount(); ++a) {
        total += array(a)->numDrives;
    }
    DrivePlace* fresh = new DrivePlace[total ? total : 1];
    if (fresh == nullptr) {
        return false;
    }
    for (u32 a = 0; a < arrayCount(); ++a) {
        const ArrayRecord* rec = array(a);
        for (u32 k = 0; k < rec->numDrives; ++k) {
            fresh[placeCount++] = DrivePlace{rec->drives[k].deviceId, u16(a), k};
        }
    }
    std::sort(fresh, fresh + placeCount, [](const DrivePlace& x, const DrivePlace& y) {
        if (x.deviceId != y.deviceId) {
            return x.deviceId < y.deviceId;
        }
        return x.arrayIndex != y.arrayIndex ? x.arrayIndex < y.arrayIndex : x.row < y.row;
    });
    places = fresh;
    return true;
}

bool ConfigView::hasLdTargetId(u8 targetId) const {
    for (u32 i = 0; i < ldCount(); ++i) {
        if (ld(i)->properties.ldRef.targetId == targetId) {
            return true;
        }
    }
    return false;
}

u32 ConfigView::recordsLength(const ConfigHead& h) {
    const u32 length = kConfigHeaderSize + u32(h.arrayCount) * kArrayRecordSize +
                       u32(h.ldCount) * kLdRecordSize + u32(h.spareCount) * kSpareRecordSize;
    return length > kLargestConfigSize ? kRefuseBlock : length;
}

u32 ConfigView::fullLength(const u8* first, u32 firstLength) {
    if (firstLength < kConfigHeaderSize) {
        return kRefuseBlock;
    }
    ConfigHead h = headerOf(first);
    if (h.arraySize != kArrayRecordSize || h.ldSize != kLdRecordSize || h.spareSize != kSpareRecordSize ||
        h.ldCount > kMaxVds) {
        return kRefuseBlock;
    }
    const u32 layout = recordsLength(h);
    if (layout == kRefuseBlock || h.ldCount != 0) {
        return layout;
    }
    if (h.spareCount <= 1) {
        return layout <= firstLength ? 0 : kRefuseBlock;
    }
    // Room for one array record and one LD record before the spares.
    u32 length = u32(h.spareCount) * kSpareRecordSize + 576;
    return layout <= length ? length : kRefuseBlock;
}

bool ConfigView::isSound(const u8* buffer, u32 length) {
    if (buffer == nullptr || length < kConfigHeaderSize) {
        return false;
    }
    ConfigHead h = headerOf(buffer);
    if (h.arraySize != kArrayRecordSize || h.ldSize != kLdRecordSize || h.spareSize != kSpareRecordSize ||
        h.ldCount > kMaxVds || spareRegion(h) + u32(h.spareCount) * kSpareRecordSize > length) {
        return false;
    }
    ConfigView view(const_cast<u8*>(buffer));
    for (u32 i = 0; i < h.arrayCount; ++i) {
        if (view.array(i)->numDrives > kMaxArrayDrives) {
            return false;
        }
    }
    for (u32 i = 0; i < h.ldCount; ++i) {
        if (view.ld(i)->parameters.spanDepth > kMaxSpans) {
            return false;
        }
    }
    for (u32 i = 0; i < h.spareCount; ++i) {
        if (view.spare(i)->arrayCount > kMaxSpareArrays) {
            return false;
        }
    }
    return true;
}

int ConfigView::readInTwoSteps(Controller* controller, u32 opcode, u32 mbox0, FullLengthFn length, u8** out,
                               u32* outLength) {
    return twoStepRead(controller, opcode, mbox0, kConfigFirstReadSize, length, out, outLength,
                       offsetof(ConfigHead, arrayCount), offsetof(ConfigHead, reserved));
}

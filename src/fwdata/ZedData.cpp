// The firmware records of one controller: configuration data and the drive and virtual-drive lists.
#include "fwdata/ZedData.h"

#include <algorithm>
#include <cstring>

#include "ctrl/Controller.h"
#include "fwdata/ConfigView.h"
#include "fwdata/FwRead.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/CtrlInfoBlock.h"

namespace {

ZedData* table[ZedData::kMaxControllers];
u8 tableCount;

// A drive list longer than this is taken for a corrupt count.
constexpr u32 kMaxPdListEntries = 1024;

u32 pdListLength(const u8* first, u32) {
    u32 count = readU32(first, 4);
    return count > kMaxPdListEntries ? kRefuseBlock : count * sizeof(PdListEntry) + kPdListHeaderSize;
}

u32 changeCountOf(const Controller* controller) {
    return controller ? controller->getChangeCount() : 0;
}

// One read of exactly the kept block's length gives the same bytes.
bool readsTheSame(Controller* controller, u32 opcode, const u8* kept, u32 length) {
    std::vector<u8> again(length);
    return dcmdRead(controller, opcode, 0, again.data(), length) == 0 &&
           std::memcmp(again.data(), kept, length) == 0;
}

// The controller information block, or a status.
int readCtrlInfo(Controller* controller, CtrlInfoBlock* info) {
    return dcmdRead(controller, kOpCtrlInfoRead, 0, info, sizeof *info);
}

} // namespace

u32 targetIdListLength(const u8* first, u32) {
    u32 count = readU32(first, 4);
    if (count == 0) {
        return 0;
    }
    return count > kMaxTargetIds ? kRefuseBlock : count * 12;
}

int readAssocList(Controller* controller, u8 targetId, u8** out) {
    u8* list = nullptr;
    u32 length = 0;
    const int status = twoStepRead(controller, kOpLdAssocListRead, targetId, kTargetIdListHeaderSize,
                                   &targetIdListLength, &list, &length);
    if (status == 0) {
        *out = list;
    }
    return status;
}

bool targetIdListHolds(const u8* list, u8 targetId) {
    u32 count = readU32(list, 4);
    for (u32 i = 0; i < count; ++i) {
        if (list[kTargetIdListIdsOffset + i] == targetId) {
            return true;
        }
    }
    return false;
}

std::vector<u8> targetIdListIds(const u8* list) {
    const u32 count = readU32(list, 4);
    return std::vector<u8>(list + kTargetIdListIdsOffset, list + kTargetIdListIdsOffset + count);
}

std::vector<u32> associationRecord(const std::vector<u8>& ids) {
    const u32 length = ids.empty() ? kTargetIdListHeaderSize : u32(kTargetIdListHeaderSize * ids.size());
    std::vector<u32> record(length / 4, 0);
    record[0] = length;
    record[1] = u32(ids.size());
    u8* bytes = reinterpret_cast<u8*>(record.data());
    std::copy(ids.begin(), ids.end(), bytes + kTargetIdListIdsOffset);
    return record;
}

u32 pdListCount(const u8* list) {
    return list ? readU32(list, 4) : 0;
}

const PdListEntry* pdListEntry(const u8* list, u32 index) {
    return reinterpret_cast<const PdListEntry*>(list + kPdListHeaderSize + index * sizeof(PdListEntry));
}

ZedData* ZedData::getInstance(Controller* controller) {
    for (u32 i = 0; i < tableCount; ++i) {
        if (table[i] && table[i]->controller == controller) {
            return table[i];
        }
    }
    for (u32 i = 0; i < tableCount; ++i) {
        if (table[i] == nullptr) {
            table[i] = new ZedData(controller);
            return table[i];
        }
    }
    if (tableCount >= kMaxControllers) {
        return nullptr;
    }
    ZedData* data = new ZedData(controller);
    if (data != nullptr) {
        table[tableCount++] = data;
    }
    return data;
}

ZedData* ZedData::find(Controller* controller) {
    for (u32 i = 0; i < tableCount; ++i) {
        if (table[i] && table[i]->controller == controller) {
            return table[i];
        }
    }
    return nullptr;
}

int ZedData::release(Controller* controller) {
    for (u32 i = 0; i < tableCount; ++i) {
        if (table[i] && table[i]->controller == controller) {
            delete table[i];
            table[i] = nullptr;
            return 0;
        }
    }
    return -1;
}

ZedData::ZedData(Controller* controller)
    : controller(controller), pdListCopy(nullptr), vdListCopy(nullptr), pdQueryCopy(nullptr),
      configCopy(nullptr), keptView(nullptr), configLength(0), existingArrayIndex(0), retiredConfigs(4),
      copiesMark(0), recordsMark(0) {}

ZedData::~ZedData() {
    releaseCopies();
}

int ZedData::dropCache() {
    releaseCopies();
    copiesMark = changeCountOf(controller);
    recordsMark = copiesMark;
    return 0;
}

void ZedData::releaseCopies() {
    delete[] pdListCopy;
    delete vdListCopy;
    delete[] pdQueryCopy;
    keptView.reset(nullptr);
    delete[] configCopy;
    pdListCopy = nullptr;
    vdListCopy = nullptr;
    pdQueryCopy = nullptr;
    configCopy = nullptr;
    configLength = 0;
    while (retiredConfigs.size() > 0) {
        delete[] retiredConfigs.get(0);
        retiredConfigs.remove(0);
    }
    pdRecords.clear();
}

bool ZedData::keptCopiesCurrent() {
    if (pdListCopy == nullptr || configCopy == nullptr || changeCountOf(controller) != copiesMark) {
        return false;
    }
    const u32 listLength = kPdListHeaderSize + pdListCount(pdListCopy) * u32(sizeof(PdListEntry));
    return readsTheSame(controller, kOpPdListRead, pdListCopy, listLength) &&
           readsTheSame(controller, kOpConfigRead, configCopy, configLength);
}

void ZedData::expireRecords() {
    const u32 now = changeCountOf(controller);
    if (now != recordsMark) {
        pdRecords.clear();
        recordsMark = now;
    }
}

const PdInfoBlock* ZedData::keptPdInfo(u16 deviceId) {
    expireRecords();
    auto it = pdRecords.find(deviceId);
    return it == pdRecords.end() ? nullptr : &it->second;
}

void ZedData::keepPdInfo(u16 deviceId, const PdInfoBlock& record) {
    expireRecords();
    pdRecords[deviceId] = record;
}

void ZedData::retireConfig() {
    if (configCopy == nullptr) {
        return;
    }
    keptView.reset(nullptr);
    u32 before = retiredConfigs.size();
    retiredConfigs.add(configCopy);
    if (retiredConfigs.size() == before) {
        delete[] configCopy; // the list cannot grow; nothing better is left
    }
    configCopy = nullptr;
}

int ZedData::readConfig(u8** out, u8 refresh) {
    if (configCopy != nullptr && refresh == 0) {
        *out = configCopy;
        return 0;
    }
    u8* buffer = nullptr;
    u32 length = 0;
    int status =
        ConfigView::readInTwoSteps(controller, kOpConfigRead, 0, &ConfigView::fullLength, &buffer, &length);
    if (status != 0) {
        return status;
    }
    if (!ConfigView::isSound(buffer, length)) {
        delete[] buffer;
        return -1;
    }
    retireConfig();
    configCopy = buffer;
    keptView.reset(configCopy);
    keptView.indexDrives(); // without room for it the records are searched
    configLength = length;
    *out = configCopy;
    return 0;
}

int readWholePdList(Controller* controller, u32 opcode, u32 mbox0, u8** out) {
    u8* buffer = nullptr;
    u32 length = 0;
    int status = twoStepRead(controller, opcode, mbox0, kPdListFirstReadSize, &pdListLength, &buffer, &length);
    if (status != 0) {
        return status;
    }
    if (length < kPdListHeaderSize + pdListCount(buffer) * sizeof(PdListEntry)) {
        delete[] buffer;
        return -1;
    }
    *out = buffer;
    return 0;
}

int readPdRecord(Controller* controller, u16 deviceId, PdInfoBlock* out) {
    ZedData* data = ZedData::find(controller);
    const PdInfoBlock* known = data ? data->keptPdInfo(deviceId) : nullptr;
    if (known != nullptr) {
        *out = *known;
        return 0;
    }
    int status = dcmdRead(controller, kOpPdInfoRead, deviceId, out, sizeof *out);
    if (status == 0 && data != nullptr) {
        data->keepPdInfo(deviceId, *out);
    }
    return status;
}

int ZedData::readPdListKind(u32 opcode, u32 mbox0, u8** copy, u8** out) {
    if (*copy == nullptr) {
        int status = readWholePdList(controller, opcode, mbox0, copy);
        if (status != 0) {
            return status;
        }
    }
    *out = *copy;
    return 0;
}

int ZedData::readPdList(u8** out) {
    return readPdListKind(kOpPdListRead, 0, &pdListCopy, out);
}

int ZedData::readPdQueryList(u8** out) {
    return readPdListKind(kOpPdQueryListRead, kPdQueryAll, &pdQueryCopy, out);
}

int ZedData::readVdList(VdListBlock** out) {
    if (vdListCopy == nullptr) {
        VdListBlock* list = new VdListBlock;
        if (list == nullptr) {
            return -1;
        }
        int status = dcmdRead(controller, kOpVdListRead, 0, list, sizeof *list);
        if (status == 0 && list->count > kMaxVds) {
            status = -1;
        }
        if (status != 0) {
            delete list;
            return status;
        }
        vdListCopy = list;
    }
    *out = vdListCopy;
    return 0;
}

int ZedData::readEnclList(u8** out) {
    u8* buffer = new u8[sizeof(EnclListBlock)];
    *out = buffer;
    if (buffer == nullptr) {
        return -1;
    }
    int status = dcmdRead(controller, kOpEnclListRead, 0, buffer, sizeof(EnclListBlock));
    if (status == 0 && reinterpret_cast<EnclListBlock*>(buffer)->count > kMaxEnclosures) {
        status = -1;
    }
    return status;
}

int ZedData::readLdIdList(u8** out, u8 query) {
    u8* buffer = nullptr;
    u32 length = 0;
    int status = twoStepRead(controller, kOpLdIdListRead, query, kTargetIdListHeaderSize, &targetIdListLength,
                             &buffer, &length);
    if (status == 0) {
        *out = buffer;
    }
    return status;
}

u8 ZedData::isTargetIdListed(u8 targetId) {
    CtrlInfoBlock* info = new CtrlInfoBlock;
    if (info == nullptr) {
        return 0;
    }
    u8 snapshots = 0;
    if (readCtrlInfo(controller, info) == 0) {
        snapshots = (info->adapterOps[3] >> 6) & 1; // snapshots enabled
    }
    delete info;
    if (!snapshots) {
        return 0;
    }
    u8* list = nullptr;
    // An unreadable list counts the id as taken, so no new drive lands on a snapshot view.
    if (readLdIdList(&list, kLdIdQuerySnapshot) != 0) {
        return 1;
    }
    u8 found = targetIdListHolds(list, targetId) ? 1 : 0;
    delete[] list;
    return found;
}

u8 ZedData::isTargetIdConfigured(u8 targetId) {
    if (configCopy == nullptr) {
        return 0;
    }
    return ConfigView(configCopy).hasLdTargetId(targetId) ? 1 : 0;
}

int ZedData::getFreeTargetId(u8* out) {
    CtrlInfoBlock* info = new CtrlInfoBlock;
    if (info == nullptr) {
        return -1;
    }
    int status = readCtrlInfo(controller, info);
    u8 maxVds = info->maxVdCount;
    delete info;
    if (status != 0) {
        return status;
    }
    for (u32 t = 0; t < maxVds; ++t) {
        if (!isTargetIdConfigured(u8(t)) && !isTargetIdListed(u8(t))) {
            *out = u8(t);
            return 0;
        }
    }
    return -1;
}

i32 ZedData::findPdDeviceId(u16 enclDeviceId, u8 slot) {
    for (u32 i = 0; i < pdListCount(pdListCopy); ++i) {
        const PdListEntry* e = pdListEntry(pdListCopy, i);
        if (e->enclDeviceId == enclDeviceId && e->slotNumber == slot && e->scsiDeviceType == 0) {
            return e->deviceId;
        }
    }
    return -1;
}

u8 ZedData::findPdArray(u16 enclDeviceId, u8 slot) {
    i32 deviceId = findPdDeviceId(enclDeviceId, slot);
    if (deviceId < 0 || configCopy == nullptr) {
        return 0;
    }
    i32 index = keptView.arrayIndexOfDrive(u16(deviceId));
    if (index < 0) {
        return 0;
    }
    existingArrayIndex = u16(index);
    return 1;
}

int ZedData::getStripAlignMask(u8 exponent, u64* out) {
    *out = ~u64(0) << (exponent % 64);
    return 0;
}

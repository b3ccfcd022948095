// The configuration data of a controller over its firmware records.
#include "fwdata/config/RmDataZed.h"

#include <cstring>

#include "ctrl/Controller.h"
#include "ctrl/DcmdZedDpParams.h"
#include "wire/FwOpcodes.h"
#include "fwdata/controller/AdapterDataZed.h"
#include "fwdata/AllowedOps.h"
#include "fwdata/ConfigView.h"
#include "fwdata/FwRead.h"
#include "fwdata/drives/PdDataZed.h"
#include "fwdata/vds/VdDataZed.h"
#include "fwdata/ZedData.h"
#include "wire/blocks/LdInfo.h"
#include "raid/Adapter.h"
#include "core/EnclSlotId.h"
#include "raid/HandOut.h"
#include "raid/ListUtil.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElementFactory.h"
#include "raid/RaidManager.h"
#include "raid/RmCfg.h"
#include "raid/VirtualDisk.h"

namespace {

constexpr u32 kMaxListEntries = 4096; // beyond this a count is taken for corrupt

u32 snapshotInfoLength(const u8* first, u32) {
    return u32(first[32]) * 88 + u32(first[33]) * 144 + 288;
}

u32 snapshotListLength(const u8* first, u32) {
    u32 count = readU32(first, 4);
    return count > kMaxListEntries ? kRefuseBlock : count * 152 + 152;
}

bool isScsiDisk(u8 type) {
    return type == 0 || type == 1;
}

int compareTargetIds(const void* a, const void* b) {
    VirtualDisk* first = *static_cast<VirtualDisk* const*>(a);
    VirtualDisk* second = *static_cast<VirtualDisk* const*>(b);
    VdId* id1 = first ? dynamic_cast<VdId*>(first->getId()) : nullptr;
    VdId* id2 = second ? dynamic_cast<VdId*>(second->getId()) : nullptr;
    u8 t1 = id1 ? id1->getTargetId() : 255;
    u8 t2 = id2 ? id2->getTargetId() : 255;
    return t1 < t2 ? -1 : (t1 > t2 ? 1 : 0);
}

// Calls visit(entry) for each entry of the virtual-drive list until it answers false; the read's status.
template <typename F> int forEachVd(ZedData* zedData, F visit) {
    VdListBlock* list = nullptr;
    int status = zedData->readVdList(&list);
    for (u32 i = 0; status == 0 && i < list->count && i < kMaxVds; ++i) {
        if (!visit(list->entries[i])) {
            break;
        }
    }
    return status;
}

// The element of a new data object over a new id; null (id deleted) when any of them cannot be made.
template <class Facade, class Data, class Id, class... Args>
Facade* elementOver(u8 kind, Controller* controller, Id* id, Args... args) {
    return makeElement<Facade>(kind, makeDataOver<Data>(controller, id, args...), controller);
}

// A drive the firmware reports as bad, offline or failed.
bool isFailedPd(PhysicalDevice* pd) {
    u16 state = 0;
    return pd && pd->getFirmwareState(&state) == 0 &&
           (state == PD_STATE_UNCONFIGURED_BAD || state == PD_STATE_OFFLINE || state == PD_STATE_FAILED);
}

bool anyEnclFaulty(const EnclListBlock* encl) {
    for (u32 i = 0; i < encl->count && i < kMaxEnclosures; ++i) {
        if (encl->entries[i].fault) {
            return true;
        }
    }
    return false;
}

} // namespace

RmData::RmData(Controller* controller)
    : controller(controller), controllerId(controller ? controller->getControllerId() : nullptr) {}

RmData::~RmData() {}

RmDataZed::RmDataZed(Controller* controller)
    : RmData(controller), zedData(ZedData::getInstance(controller)), pdList(nullptr), enclList(nullptr) {}

RmDataZed::~RmDataZed() {
    ZedData::release(controller);
    deleteWithEntries<PhysicalDevice>(pdList);
    delete[] enclList;
}

RmData* RmDataZed::create(Controller* controller) {
    if (controller == nullptr) {
        return nullptr;
    }
    RmDataZed* data = new RmDataZed(controller);
    if (data != nullptr && data->zedData == nullptr) {
        delete data; // no room for the controller's firmware records
        return nullptr;
    }
    return data;
}

PhysicalDevice* RmDataZed::makePd(u8 enclIndex, u8 slot, u16 deviceId, u16 enclDeviceId) {
    return elementOver<PhysicalDevice, PdDataZed>(ELEMENT_PD, controller,
                                                  new PdIdZed(enclIndex, slot, deviceId, enclDeviceId));
}

PhysicalDevice* RmDataZed::getPd(u16 deviceId) {
    if (pdList == nullptr) {
        List<PhysicalDevice*>* fresh = nullptr;
        pdList = readAllPds(&fresh) == 0 ? static_cast<ArrayList<PhysicalDevice*>*>(fresh)
                                         : new ArrayList<PhysicalDevice*>(4);
        if (pdList == nullptr) {
            return nullptr;
        }
    }
    PhysicalDevice* known = pdIndex.find(pdList, deviceId, true);
    if (known != nullptr) {
        return known;
    }
    PhysicalDevice* pd = makePd(0xFF, 0xFF, deviceId, 0xFFFF);
    if (pd != nullptr) {
        pdList->add(pd);
    }
    return pd;
}

PhysicalDevice* RmDataZed::findPd(EnclSlotId* position) {
    if (position == nullptr) {
        return nullptr;
    }
    for (u32 i = 0; pdList && i < pdList->size(); ++i) {
        PhysicalDevice* pd = pdList->get(i);
        u8 type = 0xFF;
        u16 encl = 0;
        u8 slot = 0;
        if (pd && pd->getScsiDeviceType(&type) == 0 && type == 0 && pd->getEnclDeviceId(&encl) == 0 &&
            pd->getSlotNumber(&slot) == 0 && encl == position->getEnclId() && slot == position->getSlot()) {
            return pd;
        }
    }
    u8* list = nullptr;
    if (zedData->readPdList(&list) != 0) {
        return nullptr;
    }
    for (u32 i = 0; i < pdListCount(list); ++i) {
        const PdListEntry* e = pdListEntry(list, i);
        if (e->enclDeviceId != position->getEnclId() || e->slotNumber != position->getSlot() ||
            e->scsiDeviceType != 0) {
            continue;
        }
        if (pdList == nullptr) {
            pdList = new ArrayList<PhysicalDevice*>(4);
            if (pdList == nullptr) {
                return nullptr;
            }
        }
        // A drive whose own reads failed above is still the one object of its id.
        PhysicalDevice* known = pdIndex.find(pdList, e->deviceId, false);
        if (known != nullptr) {
            return known;
        }
        PhysicalDevice* pd = makePd(e->enclIndex, e->slotNumber, e->deviceId, e->enclDeviceId);
        if (pd != nullptr) {
            pdList->add(pd);
        }
        return pd;
    }
    return nullptr;
}

int RmDataZed::getPdCount(u16* out) {
    u8* list = nullptr;
    int status = zedData->readPdList(&list);
    if (status != 0) {
        return status;
    }
    u16 count = 0;
    for (u32 i = 0; i < pdListCount(list); ++i) {
        count += isScsiDisk(pdListEntry(list, i)->scsiDeviceType) ? 1 : 0;
    }
    *out = count;
    return 0;
}

int RmDataZed::countLockedPds(bool ekmOnly, u16* out) {
    List<PhysicalDevice*>* list = nullptr;
    int status = readAllPds(&list);
    if (status != 0) {
        return status;
    }
    u16 count = 0;
    for (u32 i = 0; i < list->size(); ++i) {
        PhysicalDevice* pd = list->get(i);
        u8 foreign = 0;
        u8 locked = 0;
        u8 ekm = 0;
        if (pd == nullptr || pd->isForeignSecured(&foreign) != 0 || !foreign || pd->isLocked(&locked) != 0 ||
            !locked) {
            continue;
        }
        if (ekmOnly && (pd->needsEkmAttention(&ekm) != 0 || !ekm)) {
            continue;
        }
        ++count;
    }
    deleteWithEntries(list);
    *out = count;
    return 0;
}

int RmDataZed::getLockedForeignPdCount(u16* out) {
    return countLockedPds(false, out);
}

int RmDataZed::getEkmLockedPdCount(u16* out) {
    return countLockedPds(true, out);
}

int RmDataZed::getVd(VdId* id, VirtualDisk** out) {
    VdIdZed* wanted = dynamic_cast<VdIdZed*>(id);
    if (wanted == nullptr || wanted->getTargetId() == 255) {
        return -1;
    }
    const VdListEntry* entry = nullptr;
    int status = forEachVd(zedData, [&](const VdListEntry& e) {
        entry = e.targetId == wanted->getTargetId() ? &e : nullptr;
        return entry == nullptr;
    });
    if (status != 0) {
        return status;
    }
    if (entry == nullptr) {
        return -1;
    }
    if (wanted->getSeqNum() == 0xFFFF) {
        wanted->setSeqNum(entry->seqNum);
    }
    if ((wanted->getLdRef() & 0xFF) == 255) {
        wanted->setLdRef(entry->targetId);
    }
    VdIdZed* own = new VdIdZed(0, wanted->getLdRef(), wanted->getSeqNum());
    return handOut(elementOver<VirtualDisk, VdDataZed>(ELEMENT_VD, controller, own), out);
}

int RmDataZed::fillVdSeqNum(VdId* id, VirtualDisk*, u8 enable) {
    VdIdZed* wanted = dynamic_cast<VdIdZed*>(id);
    if (enable == 0 || wanted == nullptr || wanted->getTargetId() == 255) {
        return -1;
    }
    return forEachVd(zedData, [&](const VdListEntry& e) {
        if (wanted->getSeqNum() != 0xFFFF) {
            return false;
        }
        if (e.targetId == wanted->getTargetId()) {
            wanted->setSeqNum(e.seqNum);
        }
        return true;
    });
}

int RmDataZed::getVdCount(u8* out) {
    VdListBlock* list = nullptr;
    int status = zedData->readVdList(&list);
    if (status == 0) {
        *out = static_cast<u8>(list->count & 0xFF);
    }
    return status;
}

int RmDataZed::refresh() {
    // Unchanged since the copies were read: the drive records read so far are taken again.
    if (!zedData->keptCopiesCurrent()) {
        zedData->dropCache();
    }
    deleteWithEntries<PhysicalDevice>(pdList);
    pdList = nullptr;
    pdIndex.reset();
    List<PhysicalDevice*>* fresh = nullptr;
    if (readAllPds(&fresh) == 0) {
        pdList = static_cast<ArrayList<PhysicalDevice*>*>(fresh);
    }
    return 0;
}

int RmDataZed::getAdapter(Adapter** out) {
    return handOut(makeElement<Adapter>(ELEMENT_ADAPTER, new AdapterDataZed(controller, nullptr), controller),
                   out);
}

int RmDataZed::readAllPds(List<PhysicalDevice*>** out) {
    u8* list = nullptr;
    int status = zedData->readPdList(&list);
    if (status != 0) {
        return status;
    }
    u32 count = pdListCount(list);
    ArrayList<PhysicalDevice*>* result = new ArrayList<PhysicalDevice*>(count & 0xFF);
    if (result == nullptr) {
        return -1;
    }
    for (u32 i = 0; i < count; ++i) {
        const PdListEntry* e = pdListEntry(list, i);
        PhysicalDevice* pd = makePd(e->enclIndex, e->slotNumber, e->deviceId, e->enclDeviceId);
        if (pd == nullptr) {
            deleteWithEntries<PhysicalDevice>(result);
            return -1;
        }
        result->add(pd);
    }
    *out = result;
    return 0;
}

int RmDataZed::getUnusedPdList(List<PhysicalDevice*>** out) {
    u8* list = nullptr;
    u8* config = nullptr;
    int status = zedData->readPdList(&list);
    if (status == 0) {
        status = zedData->readConfig(&config, 0);
    }
    if (status != 0) {
        return status;
    }
    const ConfigView& view = zedData->keptConfigView();
    ArrayList<PhysicalDevice*>* result = new ArrayList<PhysicalDevice*>(4);
    if (result == nullptr) {
        return -1;
    }
    for (u32 i = 0; i < pdListCount(list); ++i) {
        const PdListEntry* e = pdListEntry(list, i);
        if (!isScsiDisk(e->scsiDeviceType)) {
            continue;
        }
        if (view.arrayIndexOfDrive(e->deviceId) >= 0) {
            continue; // in an array
        }
        PhysicalDevice* pd = getPd(e->deviceId);
        if (pd == nullptr) {
            delete result;
            return kFwStatusInvalidArgs;
        }
        u16 state = 0;
        if (pd->getFirmwareState(&state) == 0 &&
            (state == PD_STATE_SYSTEM || state == PD_STATE_UNCONFIGURED_SHIELDED ||
             state == PD_STATE_HOT_SPARE_SHIELDED || state == PD_STATE_CONFIGURED_SHIELDED)) {
            continue;
        }
        result->add(pd);
    }
    *out = result;
    return 0;
}

int RmDataZed::getJbodPdList(List<PhysicalDevice*>** out) {
    u8* list = nullptr;
    int status = zedData->readPdQueryList(&list);
    if (status != 0) {
        return status;
    }
    ArrayList<PhysicalDevice*>* result = new ArrayList<PhysicalDevice*>(4);
    if (result == nullptr) {
        return -1;
    }
    for (u32 i = 0; i < pdListCount(list); ++i) {
        PhysicalDevice* pd = getPd(pdListEntry(list, i)->deviceId);
        if (pd == nullptr) {
            delete result;
            return kFwStatusInvalidArgs;
        }
        u16 state = 0;
        if (pd->getFirmwareState(&state) == 0 && state == PD_STATE_SYSTEM) {
            result->add(pd);
        }
    }
    *out = result;
    return 0;
}

int RmDataZed::keptEnclList(u8** out) {
    if (enclList == nullptr) {
        u8* buffer = nullptr;
        int status = zedData->readEnclList(&buffer);
        if (status != 0) {
            delete[] buffer;
            return status;
        }
        enclList = buffer;
    }
    *out = enclList;
    return 0;
}

int RmDataZed::getEnclCount(u32* out) {
    u8* list = nullptr;
    int status = keptEnclList(&list);
    if (status == 0) {
        *out = reinterpret_cast<EnclListBlock*>(list)->count;
    }
    return status;
}

int RmDataZed::getEnclDeviceId(u32 index, u16* out) {
    u8* list = nullptr;
    int status = keptEnclList(&list);
    if (status != 0) {
        return status;
    }
    const EnclListBlock* encl = reinterpret_cast<EnclListBlock*>(list);
    if (index >= encl->count || index >= kMaxEnclosures) {
        return -1;
    }
    *out = encl->entries[index].enclDeviceId;
    return 0;
}

int RmDataZed::getEnclIndex(u16 enclDeviceId, u8* out) {
    u8* list = nullptr;
    int status = keptEnclList(&list);
    if (status != 0) {
        return status;
    }
    const EnclListBlock* encl = reinterpret_cast<EnclListBlock*>(list);
    for (u32 i = 0; i < encl->count && i < kMaxEnclosures; ++i) {
        if (encl->entries[i].enclDeviceId == enclDeviceId) {
            *out = encl->entries[i].enclIndex;
            break;
        }
    }
    return 0;
}

int RmDataZed::isAnyEnclFlagged(u8* out) {
    u8* list = nullptr;
    int status = keptEnclList(&list);
    if (status != 0) {
        return status;
    }
    *out = anyEnclFaulty(reinterpret_cast<EnclListBlock*>(list)) ? 1 : 0;
    return 0;
}

int RmDataZed::getConfig(RmCfg** out) {
    u8* config = nullptr;
    int status = zedData->readConfig(&config, 0);
    return status != 0 ? status : buildConfigFrom(config, out, 0);
}

int RmDataZed::buildConfig(void* configData, RmCfg** out) {
    return buildConfigFrom(static_cast<u8*>(configData), out, 0);
}

int RmDataZed::createVdTemplate(VirtualDisk** out, u8 raidLevel, u8 stripSize, u8 currentCache,
                                u8 defaultCache, u8 encryption) {
    VdIdZed* id = new VdIdZed(255, 255, 0xFFFF);
    return handOut(elementOver<VirtualDisk, VdDataZed>(ELEMENT_VD, controller, id, raidLevel, stripSize,
                                                       currentCache, defaultCache, encryption, u8(0)),
                   out);
}

int RmDataZed::snapshotCmd(u32 mbox0, void* buffer, u32 length) {
    if (controller == nullptr) {
        return -1;
    }
    DcmdZedDpParams params(kOpSnapshotRequest, mbox0, 0, 0, buffer, length);
    return controller->sendCommand(&params);
}

int RmDataZed::readSnapshotInfo(u8 targetId, void** out) {
    u8* buffer = nullptr;
    u32 length = 0;
    // The two counts (bytes 32 and 33) give the length together: both must read as in the first read.
    int status = twoStepRead(controller, kOpSnapshotInfoRead, targetId, kLenSnapshotInfoDefault,
                             &snapshotInfoLength, &buffer, &length, 32, 34);
    if (status == 0) {
        *out = buffer;
    }
    return status;
}

int RmDataZed::readSnapshotRecord(u8 targetId, void* buffer) {
    return dcmdRead(controller, kOpSnapshotRecordRead, targetId, buffer, kLenSnapshotRecord);
}

int RmDataZed::readSnapshotList(void** out) {
    u8* buffer = nullptr;
    u32 length = 0;
    int status = twoStepRead(controller, kOpSnapshotListRead, 0, kLenSnapshotListDefault, &snapshotListLength,
                             &buffer, &length);
    if (status == 0) {
        *out = buffer;
    }
    return status;
}

int RmDataZed::readReservedLdIds(void** out) {
    u8* buffer = nullptr;
    int status = zedData->readLdIdList(&buffer, kLdIdQueryReserved);
    if (status == 0) {
        *out = buffer;
    }
    return status;
}

u8 RmDataZed::isVdInConfig(u8 targetId, u8 refresh) {
    u8* config = nullptr;
    if (zedData->readConfig(&config, refresh) != 0) {
        return 0;
    }
    return ConfigView(config).hasLdTargetId(targetId) ? 1 : 0;
}

int RmDataZed::sortVdList(List<VirtualDisk*>* list) {
    if (list == nullptr) {
        return -1;
    }
    list->sort(&compareTargetIds);
    return 0;
}

int RmDataZed::ensurePdList() {
    if (pdList == nullptr) {
        List<PhysicalDevice*>* fresh = nullptr;
        if (readAllPds(&fresh) != 0) {
            return -1;
        }
        pdList = static_cast<ArrayList<PhysicalDevice*>*>(fresh);
    }
    return 0;
}

int RmDataZed::getVdPds(List<PhysicalDevice*>* out, u8 targetId) {
    if (out == nullptr || ensurePdList() != 0) {
        return -1;
    }
    u8* config = nullptr;
    int status = zedData->readConfig(&config, 0);
    if (status != 0) {
        return status;
    }
    ConfigView view(config);
    for (u32 i = 0; i < view.ldCount(); ++i) {
        const LdRecord* ld = view.ld(i);
        if (ld->properties.ldRef.targetId != targetId) {
            continue;
        }
        for (u32 s = 0; s < ld->parameters.spanDepth; ++s) {
            for (u32 a = 0; a < view.arrayCount(); ++a) {
                const ArrayRecord* rec = view.array(a);
                if (rec->arrayRef != ld->spans[s].arrayRef) {
                    continue;
                }
                for (u32 k = 0; k < rec->numDrives; ++k) {
                    PhysicalDevice* pd = pdIndex.find(pdList, rec->drives[k].deviceId, false);
                    if (pd != nullptr) {
                        out->add(pd);
                    }
                }
            }
        }
    }
    return status;
}

int RmDataZed::getPdInfo(u16 deviceId, void* buffer) {
    return dcmdRead(controller, kOpPdInfoRead, deviceId, buffer, kLenPdInfo);
}

int RmDataZed::getEnclList(void* buffer) {
    return dcmdRead(controller, kOpEnclListRead, 0, buffer, sizeof(EnclListBlock));
}

u8 RmDataZed::needsAttention() {
    Adapter* adapter = controllerAdapter(controller);
    if (adapter != nullptr) {
        u16 errors = 0;
        if (adapter->getMemUncorrectableErrorCount(&errors) == 0 && errors != 0) {
            return 1;
        }
        u32 health = 0;
        if (adapter->getBbuHealth(&health) == 0 && health >= 2) {
            return 1;
        }
    }
    EnclListBlock* encl = new EnclListBlock;
    if (encl != nullptr) {
        bool fault = getEnclList(encl) == 0 && anyEnclFaulty(encl);
        delete encl;
        if (fault) {
            return 1;
        }
    }
    for (u32 i = 0; pdList && i < pdList->size(); ++i) {
        if (isFailedPd(pdList->get(i))) {
            return 1;
        }
    }
    bool degraded = false;
    forEachVd(zedData, [&](const VdListEntry& e) {
        VdDataZed vd(controller, new VdIdZed(0, e.targetId, e.seqNum));
        u8 state = 3;
        degraded = vd.getState(&state) == 0 && state != 3;
        return !degraded;
    });
    if (degraded) {
        return 1;
    }
    return 0;
}

int RmDataZed::readLdInfoByte(u8 targetId, u32 offset, u8* out) {
    LdInfoBlock* info = new LdInfoBlock;
    if (info == nullptr) {
        return -1;
    }
    int status = dcmdRead(controller, kOpLdInfoRead, targetId, info, sizeof *info);
    if (status == 0) {
        *out = reinterpret_cast<const u8*>(info)[offset];
    }
    delete info;
    return status;
}

int RmDataZed::getSscVdCount(u8* out) {
    u8 count = 0;
    int readStatus = 0;
    int status = forEachVd(zedData, [&](const VdListEntry& e) {
        u8 ssd = 0;
        readStatus = readLdInfoByte(e.targetId, 47, &ssd);
        count += ssd ? 1 : 0;
        return readStatus == 0;
    });
    status = status != 0 ? status : readStatus;
    if (status == 0) {
        *out = count;
    }
    return status;
}

int RmDataZed::getSscWriteMode(u8* out) {
    u8 mode = 0;
    int readStatus = 0;
    int status = forEachVd(zedData, [&](const VdListEntry& e) {
        u8 ssd = 0;
        u8 policy = 0;
        readStatus = readLdInfoByte(e.targetId, 47, &ssd);
        if (readStatus == 0 && ssd) {
            readStatus = readLdInfoByte(e.targetId, 20, &policy);
        }
        if (readStatus != 0 || !ssd) {
            return readStatus == 0;
        }
        mode = (policy & 1) ? 2 : 1; // a write-back SSD cache ends the walk
        return mode != 2;
    });
    status = status != 0 ? status : readStatus;
    if (status == 0) {
        *out = mode;
    }
    return status;
}

int RmDataZed::getSscAssociation(void** out, u8 targetId) {
    u8* list = nullptr;
    const int status = readAssocList(controller, targetId, &list);
    if (status == 0) {
        *out = list;
    }
    return status;
}

int RmDataZed::isVdSscAssociated(u8 targetId, u8* out) {
    void* list = nullptr;
    *out = 0;
    int status = getSscAssociation(&list, targetId);
    if (status != 0) {
        return status;
    }
    const u8* bytes = static_cast<const u8*>(list);
    *out = targetIdListHolds(bytes, targetId) ? 1 : 0;
    delete[] bytes;
    return 0;
}

u8 RmDataZed::scsiPassThroughToAllVds() {
    RaidManager* manager = RaidManager::getInstance(controller);
    List<VirtualDisk*>* vds = nullptr;
    if (manager == nullptr || manager->getVdList(&vds) != 0 || vds == nullptr) {
        return 1;
    }
    sortVdList(vds);
    for (u32 i = 0; i < vds->size(); ++i) {
        if (vds->get(i) == nullptr || vds->get(i)->scsiPassThroughToVd() != 0) {
            return 1;
        }
    }
    return 0;
}

int RmDataZed::areAllVdsOptimal(u8* out) {
    return forEachVd(zedData, [&](const VdListEntry& e) {
        if (e.state != 3) {
            *out = 0;
        }
        return true;
    });
}

int RmDataZed::areAllPdsGood(u8* out) {
    // Every drive is read, also after a failed one.
    for (u32 i = 0; pdList && i < pdList->size(); ++i) {
        if (isFailedPd(pdList->get(i))) {
            *out = 0;
        }
    }
    return 0;
}

int RmDataZed::getNonOptimalVdCount(u16* out) {
    u16 count = 0;
    int status = forEachVd(zedData, [&](const VdListEntry& e) {
        count += e.state != 3 ? 1 : 0;
        return true;
    });
    if (status == 0) {
        *out = count;
    }
    return status;
}

u8 RmDataZed::isArrayRowEmpty(u16 arrayRef, u8 row) {
    u8* config = nullptr;
    if (zedData->readConfig(&config, 0) != 0) {
        return 0;
    }
    ConfigView view(config);
    // By reference, not position: once an array has gone the two differ.
    const ArrayRecord* rec = view.findArray(arrayRef);
    if (rec == nullptr || row >= rec->numDrives || row >= kMaxArrayDrives) {
        return 0;
    }
    return rec->drives[row].deviceId < kNoDevice ? 0 : 1;
}

int RmDataZed::getRawConfig(void** out) {
    u8* config = nullptr;
    int status = zedData->readConfig(&config, 0);
    if (status == 0) {
        *out = config;
    }
    return status;
}

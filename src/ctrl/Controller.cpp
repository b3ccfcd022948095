// One discovered controller: its identifier, the data providers that reach it, its PCI location.
#include "ctrl/Controller.h"

#include <cstring>

#include <cstddef>
#include <typeinfo>

#include "ctrl/ControllerDetector.h"
#include "ctrl/DataProvider.h"
#include "ctrl/DcdbZedDpParams.h"
#include "ctrl/DcmdZedDpParams.h"
#include "ctrl/DpParams.h"

namespace {

// Reads that leave every drive, virtual-drive and configuration record as it is, and the SCSI reads of
// a drive's data.
const u32 kPlainReads[] = {kOpCtrlInfoRead,  kOpOemRecordRead,  kOpEventLogInfoRead, kOpEventsRead,
                           kOpTermLogRead,   kOpPdListRead,     kOpPdQueryListRead,  kOpPdInfoRead,
                           kOpVdListRead,    kOpLdInfoRead,     kOpConfigRead,       kOpBbuStatusRead,
                           kOpBbuDesignRead, kOpEnclListRead};
const u8 kPlainScsiReads[] = {kCdbInquiry, kCdbReadDefectData10, kCdbLogSense10};

template <typename T, size_t N> bool listed(const T (&list)[N], T value) {
    for (T entry : list) {
        if (entry == value) {
            return true;
        }
    }
    return false;
}

bool isPlainRead(const DpParams& params) {
    if (params.kind() == DP_KIND_DCMD && typeid(params) == typeid(DcmdZedDpParams)) {
        return listed(kPlainReads, static_cast<const DcmdZedDpParams&>(params).getOpcode());
    }
    if (params.kind() == DP_KIND_DCDB) {
        const DcdbZedDpParams& scsi = static_cast<const DcdbZedDpParams&>(params);
        return scsi.getCdbLength() > 0 && listed(kPlainScsiReads, scsi.getCdb()[0]);
    }
    return false;
}

ControllerReleaseHook releaseHook = nullptr;

} // namespace

ControllerTypeList::ControllerTypeList(u16 capacity)
    : capacity(capacity), count(0), kinds(new u16[capacity]) {
    if (!kinds) {
        this->capacity = 0;
    }
}

ControllerTypeList::~ControllerTypeList() {
    delete[] kinds;
}

void ControllerTypeList::add(u16 kind) {
    if (count < capacity) {
        kinds[count++] = kind;
    }
}

u16 ControllerTypeList::get(u16 index) const {
    return index < count ? kinds[index] : u16(CTRL_KIND_NONE);
}

bool ControllerTypeList::contains(u16 kind) const {
    for (u16 i = 0; i < count; ++i) {
        if (kinds[i] == kind) {
            return true;
        }
    }
    return false;
}

Controller::Controller(ControllerId* id)
    : types(32), id(id), providers(new ArrayList<DataProvider*>(4)), changeCount(0) {
    memset(pciInfo, 0, sizeof pciInfo);
    types.add(CTRL_KIND_BASE);
}

Controller::~Controller() {
    delete providers;
}

void Controller::destroy() {
    if (releaseHook) {
        releaseHook(this);
    }
    delete this;
}

int Controller::sendCommand(DpParams* params) {
    if (!params) {
        return 0xFFFF;
    }
    u16 kind = u8(params->kind());
    params->setController(id);
    if (!isPlainRead(*params)) {
        ++changeCount;
    }
    if (!providers) {
        return -1;
    }
    for (u32 i = 0; i < providers->size(); ++i) {
        DataProvider* p = providers->get(i);
        if (p && p->supports(kind)) {
            return p->process(params);
        }
    }
    return -1;
}

void Controller::addDataProvider(DataProvider* provider) {
    if (providers) {
        providers->add(provider);
    }
}

u8 Controller::getPciInfo(void* out) {
    ControllerDetectorDataProvider* reader = ControllerDetectorDataProvider::getInstance();
    if (!reader) {
        return 255;
    }
    u8 status = reader->getPciInfo(id, pciInfo);
    if (status != 0) {
        return status;
    }
    if (out) {
        memcpy(out, pciInfo, sizeof pciInfo);
    }
    return 0;
}

u8 getControllerIndexBase() {
    static const u8 base = 0;
    return base;
}

void setControllerReleaseHook(ControllerReleaseHook hook) {
    releaseHook = hook;
}

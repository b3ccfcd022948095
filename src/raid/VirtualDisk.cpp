// The virtual drive facade: the dedicated spares under it, the foreign-drive check of its arrays.
#include "raid/VirtualDisk.h"

#include "raid/Array.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/Spare.h"

VirtualDisk::VirtualDisk(VdData* data, Controller* controller)
    : RaidElement(data, controller), vdData(data), dedicatedSpares(nullptr) {}

VirtualDisk::~VirtualDisk() {
    delete dedicatedSpares;
}

RaidElement* VirtualDisk::create(RaidElementData* data, Controller* controller) {
    VdData* vd = dynamic_cast<VdData*>(data);
    return vd ? new VirtualDisk(vd, controller) : nullptr;
}

u16 VirtualDisk::getLdRef() {
    VdId* id = dynamic_cast<VdId*>(getId());
    return id ? id->getLdRef() : 0xFFFF;
}

namespace {

// The device id of a spare's drive; false when it has none or the id cannot be read.
bool spareDeviceId(Spare* spare, u16* id, int* status) {
    PhysicalDevice* pd = nullptr;
    *status = spare->getPhysicalDevice(&pd);
    return *status == 0 && pd != nullptr && pd->getDeviceId(id) == 0;
}

} // namespace

int VirtualDisk::getDedicatedSpares(ArrayList<Spare*>** out) {
    ArrayList<Span*>* spans = nullptr;
    int status = vdData->getSpanList(&spans);
    if (dedicatedSpares != nullptr) {
        *out = dedicatedSpares;
        return 0;
    }
    dedicatedSpares = new ArrayList<Spare*>(4);
    if (dedicatedSpares == nullptr) {
        return -1;
    }
    for (u32 s = 0; spans && s < spans->size(); ++s) {
        Array* array = nullptr;
        Span* span = spans->get(s);
        if (span == nullptr) {
            continue;
        }
        status = span->getArray(&array);
        if (status != 0 || array == nullptr) {
            continue;
        }
        ArrayList<Spare*>* spares = nullptr;
        status = array->getSpareList(&spares);
        if (status != 0 || spares == nullptr) {
            continue;
        }
        for (u32 i = 0; i < spares->size(); ++i) {
            Spare* spare = spares->get(i);
            u16 id = 0;
            if (spare == nullptr || !spareDeviceId(spare, &id, &status)) {
                continue;
            }
            bool duplicate = false;
            for (u32 k = 0; k < dedicatedSpares->size() && !duplicate; ++k) {
                u16 other = 0;
                duplicate = spareDeviceId(dedicatedSpares->get(k), &other, &status) && other == id;
            }
            if (!duplicate) {
                dedicatedSpares->add(spare);
            }
        }
    }
    if (dedicatedSpares->size() == 0) {
        delete dedicatedSpares;
        dedicatedSpares = nullptr;
    }
    *out = dedicatedSpares;
    return status;
}

int VirtualDisk::checkSpanArrays(u8* foreign) {
    ArrayList<Span*>* spans = nullptr;
    int status = vdData->getSpanList(&spans);
    if (status != 0) {
        return status;
    }
    if (spans == nullptr) {
        return -1;
    }
    for (u32 s = 0; s < spans->size(); ++s) {
        Span* span = spans->get(s);
        Array* array = nullptr;
        if (span == nullptr) {
            return -1;
        }
        status = span->getArray(&array);
        if (status != 0) {
            return status;
        }
        if (array == nullptr) {
            return -1;
        }
        u8 missing = 0;
        status = array->isMissing(&missing);
        if (status != 0) {
            return status;
        }
        if (missing) {
            continue;
        }
        u8 hasForeign = 0;
        status = array->hasForeignPd(&hasForeign);
        if (status != 0) {
            return status;
        }
        if (hasForeign == 1) {
            *foreign = 1;
            return 0;
        }
    }
    *foreign = 0;
    return 0;
}

// Turning a configuration data record into drive groups, arrays, virtual drives, spans and spares.
#include <cstring>
#include <unordered_map>

#include "fwdata/ConfigView.h"
#include "fwdata/config/RmDataZed.h"
#include "fwdata/config/SmallDataZed.h"
#include "fwdata/vds/VdDataZed.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElementFactory.h"
#include "raid/RmCfg.h"
#include "raid/Spare.h"
#include "raid/VirtualDisk.h"

namespace {

// The arrays built so far by their reference: each is built once, when a span first names it.
typedef std::unordered_map<u16, Array*> ArraysByRef;

Array* findArray(const ArraysByRef& built, u16 arrayRef) {
    auto it = built.find(arrayRef);
    return it == built.end() ? nullptr : it->second;
}

template <typename T> bool contains(List<T*>* list, T* item) {
    for (u32 i = 0; list && item && i < list->size(); ++i) {
        if (list->get(i) == item) {
            return true;
        }
    }
    return false;
}

} // namespace

void RmDataZed::unlinkDrives(RmCfg* cfg) {
    // The drive objects outlive a configuration that failed to build: drop their links into it.
    for (u32 i = 0; pdList && i < pdList->size(); ++i) {
        PhysicalDevice* pd = pdList->get(i);
        Array* array = nullptr;
        if (pd == nullptr) {
            continue;
        }
        if (pd->getArray(&array) == 0 && contains(cfg->getArrayList(), array)) {
            pd->setArray(nullptr);
        }
        if (contains(cfg->getSpareList(), pd->getSpare()) ||
            contains(cfg->getDedicatedSpareList(), pd->getSpare())) {
            pd->setSpare(nullptr);
        }
    }
}

int RmDataZed::buildConfigFrom(u8* configData, RmCfg** out, u8 foreign) {
    if (configData == nullptr || out == nullptr) {
        return -1;
    }
    ConfigView view(configData);
    // A record of the firmware's own is checked when read; one from elsewhere is checked here.
    u32 layout = kConfigHeaderSize + u32(view.arrayCount()) * kArrayRecordSize +
                 u32(view.ldCount()) * kLdRecordSize + u32(view.spareCount()) * kSpareRecordSize;
    if (!ConfigView::isSound(configData, layout)) {
        return -1;
    }
    RmCfg* cfg = new RmCfg;
    if (cfg == nullptr) {
        return -1;
    }
    ArrayList<DiskGroup*>* groups = new ArrayList<DiskGroup*>(4);
    ArrayList<Array*>* arrays = new ArrayList<Array*>(view.arrayCount());
    ArrayList<VirtualDisk*>* vds = new ArrayList<VirtualDisk*>(view.ldCount());
    ArrayList<Spare*>* spares = new ArrayList<Spare*>(4);
    ArrayList<Spare*>* dedicated = new ArrayList<Spare*>(4);
    cfg->setDiskGroupList(groups);
    cfg->setArrayList(arrays);
    cfg->setVdList(vds);
    cfg->setSpareList(spares);
    cfg->setDedicatedSpareList(dedicated);
    if (!groups || !arrays || !vds || !spares || !dedicated) {
        delete cfg;
        return -1;
    }
    ArraysByRef built;
    u8 groupCounter = 0;
    int status = 0;
    for (u32 i = 0; i < view.ldCount() && status == 0; ++i) {
        LdRecord* rec = view.ld(i);
        u16 ldRef = u16(rec->properties.ldRef.targetId | rec->properties.ldRef.reserved << 8);
        VdDataZed* data =
            makeDataOver<VdDataZed>(controller, new VdIdZed(u8(i), ldRef, rec->properties.ldRef.seqNum));
        if (data == nullptr) {
            status = -1;
            break;
        }
        data->setParameters(&rec->parameters);
        data->setProperties(&rec->properties);
        if (foreign) {
            data->markForeign();
        }
        VirtualDisk* vd = makeElement<VirtualDisk>(ELEMENT_VD, data, controller);
        if (vd == nullptr) {
            status = -1;
            break;
        }
        vds->add(vd);
        DiskGroup* group = nullptr;
        for (u32 s = 0; s < rec->parameters.spanDepth && status == 0; ++s) {
            u16 arrayRef = rec->spans[s].arrayRef;
            Array* array = findArray(built, arrayRef);
            if (array == nullptr) {
                ArrayRecord* arrayRec = view.findArray(arrayRef);
                ArrayDataZed* arrayData = makeDataOver<ArrayDataZed>(controller, new ArrayIdZed(arrayRef));
                if (arrayData == nullptr) {
                    status = -1;
                    break;
                }
                arrayData->setArrayRecord(arrayRec);
                array = makeElement<Array>(ELEMENT_ARRAY, arrayData, controller);
                if (array == nullptr) {
                    status = -1;
                    break;
                }
                arrays->add(array);
                built.emplace(arrayRef, array);
                for (u32 k = 0; arrayRec && k < arrayRec->numDrives; ++k) {
                    const ArrayDriveEntry& entry = arrayRec->drives[k];
                    PhysicalDevice* pd = getPd(entry.deviceId);
                    if (pd == nullptr) {
                        break;
                    }
                    if (foreign) {
                        pd->setCfgState(entry.state);
                        if (entry.seqNum == 0) {
                            pd->setCfgMissing();
                        }
                    }
                    array->addPd(pd);
                    pd->setArray(array);
                }
                if (group == nullptr) {
                    group = makeElement<DiskGroup>(ELEMENT_DISK_GROUP,
                                                   new DgData(controller, new DiskGroupId(groupCounter)),
                                                   controller);
                    if (group == nullptr) {
                        status = -1;
                        break;
                    }
                    ++groupCounter;
                    groups->add(group);
                }
                group->addArray(array);
                array->setDiskGroup(group);
            }
            array->addVd(vd);
            SpanDataZed* spanData = new SpanDataZed(controller);
            if (spanData != nullptr) {
                spanData->setSpanRecord(&rec->spans[s]);
            }
            Span* span = makeElement<Span>(ELEMENT_SPAN, spanData, controller);
            if (span == nullptr) {
                status = -1;
                break;
            }
            span->setArray(array);
            vd->addSpan(span);
        }
    }
    for (u32 j = 0; j < view.spareCount() && status == 0; ++j) {
        SpareRecord* rec = view.spare(j);
        SpareDataZed* data = new SpareDataZed(controller);
        if (data != nullptr) {
            data->setSpareRecord(rec);
        }
        Spare* spare = makeElement<Spare>(ELEMENT_SPARE, data, controller);
        if (spare == nullptr) {
            status = -1;
            break;
        }
        bool isDedicated = (rec->spareType & SPARE_DEDICATED) != 0;
        // Listed at once, so the configuration deletes it whatever happens below.
        (isDedicated ? dedicated : spares)->add(spare);
        PhysicalDevice* pd = getPd(rec->deviceId);
        if (pd == nullptr) {
            status = -1;
            break;
        }
        pd->setSpare(spare);
        spare->setPhysicalDevice(pd);
        for (u32 a = 0; isDedicated && a < rec->arrayCount; ++a) {
            Array* array = findArray(built, rec->arrayRefs[a]);
            if (array == nullptr) {
                status = -1;
                break;
            }
            array->addSpare(spare);
            spare->addArray(array);
        }
    }
    for (u32 i = 0; i < vds->size() && status == 0; ++i) {
        u8 foreignDrive = 0;
        status = vds->get(i)->checkSpanArrays(&foreignDrive);
        if (status == 0 && foreignDrive) {
            vds->get(i)->markNew();
        }
    }
    if (status != 0) {
        unlinkDrives(cfg);
        delete cfg;
        return status;
    }
    *out = cfg;
    return 0;
}

// One configuration read from the firmware: its drive groups, arrays, virtual drives and spares.
#include "raid/RmCfg.h"

#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/ListUtil.h"
#include "raid/Spare.h"
#include "raid/VirtualDisk.h"

RmCfg::RmCfg()
    : diskGroups(nullptr), arrays(nullptr), vds(nullptr), spares(nullptr), configBuffer(nullptr),
      isForeign(0), dedicatedSpares(nullptr) {}

RmCfg::~RmCfg() {
    // Arrays first: each unhooks itself from the spares dedicated to it.
    deleteWithEntries(arrays);
    deleteWithEntries(diskGroups);
    deleteWithEntries(vds);
    deleteWithEntries(spares);
    deleteWithEntries(dedicatedSpares);
    delete[] configBuffer;
}

int RmCfg::setDiskGroupList(List<DiskGroup*>* value) {
    diskGroups = value;
    return 0;
}

int RmCfg::setArrayList(List<Array*>* value) {
    arrays = value;
    return 0;
}

int RmCfg::setVdList(List<VirtualDisk*>* value) {
    vds = value;
    return 0;
}

int RmCfg::setSpareList(List<Spare*>* value) {
    spares = value;
    return 0;
}

int RmCfg::setDedicatedSpareList(List<Spare*>* value) {
    dedicatedSpares = value;
    return 0;
}

int RmCfg::setConfigBuffer(u8* value) {
    configBuffer = value;
    return 0;
}

int RmCfg::setFlag(u8 value) {
    isForeign = value;
    return 0;
}

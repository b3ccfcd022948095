// The SSD cache association both syntaxes edit.
#include "CpMgmt/CmdPro/config/SscAssociation.h"

#include <algorithm>

#include "fwdata/ZedData.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace ssc {

// Finds the controller's SSD-cache drive and reads, queries and writes the list of target ids tied
// to it. A write sends the complete list, so changing one id means reading the list, editing the
// vector and writing all of it back.
VirtualDisk* findCacheVd(RaidManager* manager) {
    List<VirtualDisk*>* vds = nullptr;
    if (manager == nullptr || manager->getVdList(&vds) != 0 || vds == nullptr) {
        return nullptr;
    }
    manager->sortVdList(vds);
    for (u32 i = 0; i < vds->size(); ++i) {
        if (vds->get(i) != nullptr && vds->get(i)->isSsdCacheVd()) {
            return vds->get(i);
        }
    }
    return nullptr;
}

int readAssociation(RaidManager* manager, u8 cacheTarget, std::vector<u8>* targets) {
    void* buffer = nullptr;
    int status = manager->getSscAssociation(&buffer, cacheTarget);
    // Success without a buffer is turned into -1, so a 0 result means *targets was filled; on
    // failure it stays untouched.
    if (status == 0 && buffer == nullptr) {
        status = -1;
    }
    if (status != 0) {
        return status;
    }
    const u8* record = static_cast<const u8*>(buffer);
    *targets = targetIdListIds(record);
    // The buffer belongs to this function after the read, and it goes once the ids have been
    // extracted.
    delete[] record;
    return 0;
}

int writeAssociation(Adapter* adapter, const std::vector<u8>& targets) {
    const std::vector<u32> record = associationRecord(targets);
    return adapter->setSscAssociation(record.data());
}

bool holds(const std::vector<u8>& targets, u8 target) {
    return std::find(targets.begin(), targets.end(), target) != targets.end();
}

} // namespace ssc
